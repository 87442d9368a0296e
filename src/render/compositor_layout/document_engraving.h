#pragma once
#include <QString>
#include <string>

#include "document/options/document_settings.h"
#include "platform/db/recordset.h"
#include "render/compositor_layout/engraving_layouter.h"
#include "render/draw/drawing_context.h"

namespace cantivo::render::compositor {

// The engraving options of a document's running settings; none: the defaults, bar numbers shown.
EngravingOptions documentEngravingOptions(const document::DocumentSettings* settings, const std::string& sysFont,
                                          const QString& programFolder);

// The bar-number options of the drawing context from the document's settings.
void setBarNumberContext(draw::DrawingContext& ctx, const document::DocumentSettings& settings);

// The bar numbers a page's score lines are engraved with: the font, size and box of the page's
// bar-count record over the document's style (the system font and 8 points where neither says).
// Every pass of a page, on screen or leaving the program, engraves with this.
engrave::BarNumberStyle pageBarNumbers(db::Recordset& cursor, int page, const engrave::BarNumberStyle& document,
                                       const std::string& sysFont);

}  // namespace cantivo::render::compositor
