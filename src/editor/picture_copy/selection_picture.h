#pragma once

#include <QString>

#include <memory>

#include "document/selection/selection_set.h"
#include "platform/db/database.h"
#include "render/page_output/document_page_output.h"

class QMimeData;

namespace cantivo::editor::picture_copy {

// `CopyToClipboard`'s picture: the selected records of the page drawn alone, framed by the
// selection's overall box, as an enhanced metafile, an SVG and a PNG picture, with the view's
// layers (records of hidden layers are not drawn). The records are drawn from a scratch copy of
// the document, so the document itself is never written. Null (with the reason) when nothing is
// selected or nothing could be drawn.
std::unique_ptr<QMimeData> selectionPicture(db::Database& document, const SelectionSet& selection,
                                            int page, const render::output::PageOutputOptions& options,
                                            const render::compositor::PageView& view,
                                            QString* error = nullptr);

}  // namespace cantivo::editor::picture_copy
