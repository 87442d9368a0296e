/*
 * Turns a document's settings into the options the engraver, the record drawings and the drawing
 * context read. documentEngravingOptions starts from defaults of system font, default bar-number
 * size, no box and numbers shown, and overwrites them when settings are given. pageBarNumbers then
 * lays a page's bar-count record over the document's bar-number style.
 */
#include "render/compositor_layout/document_engraving.h"

#include "document/pages/bar_counts.h"
#include "render/engrave/engrave_settings.h"
#include "render/layout/document_layout_settings.h"

namespace cantivo::render::compositor {

EngravingOptions documentEngravingOptions(const document::DocumentSettings* settings, const std::string& sysFont,
                                          const QString& programFolder) {
    EngravingOptions options;
    options.systemFont = sysFont;
    options.programFolder = programFolder;
    options.barNumbers = {sysFont, double(document::kDefaultBarNumberFontSize), 0, true};
    if (settings) {
        options.engrave = engrave::EngraveSettings::fromDocument(*settings);
        options.layout = layout::layoutSettingsFrom(*settings);
        options.autoAlign = settings->autoAlign;
        options.autoBraces = settings->autoBraces;
        // An empty font name falls back to the system font and a size of zero or less to the
        // default size, so blank bar-number fields still engrave readable numbers; the box field
        // is 0 on both paths.
        options.barNumbers = {settings->barNumFontName.empty() ? sysFont : settings->barNumFontName,
                              double(settings->barNumFontSize > 0 ? settings->barNumFontSize
                                                                  : document::kDefaultBarNumberFontSize),
                              0, settings->showsBarCount};
    }
    return options;
}

void setBarNumberContext(draw::DrawingContext& ctx, const document::DocumentSettings& settings) {
    ctx.showBarNumbers = settings.showsBarCount;
    // bnShowInLineStart is held as a number; only the value 1 turns the line-start option on.
    ctx.barNumbers = {QString::fromStdString(settings.barNumText), settings.bnShowInBars, settings.bnCountFrom,
                      settings.bnStartFrom, settings.bnShowInLineStart == 1,
                      QString::fromStdString(settings.bnHideText)};
}

engrave::BarNumberStyle pageBarNumbers(db::Recordset& cursor, int page, const engrave::BarNumberStyle& document,
                                       const std::string& sysFont) {
    // The record starts as the document's style and goes to GetCurBars by reference, so any field
    // GetCurBars does not set keeps the document's value.
    document::BarNumberSettings record{document.fontName, int(document.fontSize), document.boxed != 0};
    document::GetCurBars(cursor, page, record);
    // Copying the document style keeps its other fields; only font name, size and box come from
    // the record, with the same empty-name and non-positive-size fallbacks as
    // documentEngravingOptions.
    engrave::BarNumberStyle style = document;
    style.fontName = record.fontName.empty() ? sysFont : record.fontName;
    style.fontSize = double(record.fontSize > 0 ? record.fontSize : document::kDefaultBarNumberFontSize);
    style.boxed = record.BarShowBorder ? 1 : 0;
    return style;
}

}  // namespace cantivo::render::compositor
