#pragma once

#include <QString>

namespace cantivo::dialogs {

// Deepest nesting of elements a page keeps for the text browser; its layout recurses per
// level (thousands of nested tables overflow the stack).
inline constexpr int kMaxHtmlNesting = 40;
// Deepest nesting of tables: the browser's layout of nested tables takes about twice as long
// for each level (a tenth of a second at 8, seconds at 14, minutes at 20).
inline constexpr int kMaxHtmlTableNesting = 8;

// The page with every element opened deeper than maxDepth, and every table nested deeper than
// maxTables (with its rows and cells), flattened: their start and end tags are left out, their
// text and the elements after them stay. Comments, and the contents of script and style
// elements, pass as they are.
QString flattenDeepNesting(const QString& html, int maxDepth = kMaxHtmlNesting,
                           int maxTables = kMaxHtmlTableNesting);

}  // namespace cantivo::dialogs
