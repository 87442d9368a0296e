#pragma once

#include <QString>
#include <QtGlobal>

namespace cantivo::dialogs {

// Deepest nesting of elements a page keeps for the text browser; its layout recurses per
// level (thousands of nested tables overflow the stack).
inline constexpr int kMaxHtmlNesting = 40;
// Deepest nesting of tables: the browser's layout of nested tables takes about twice as long
// for each level (a tenth of a second at 8, seconds at 14, minutes at 20).
inline constexpr int kMaxHtmlTableNesting = 8;

// Widest span a table cell keeps, in rows or columns.
inline constexpr int kMaxHtmlSpan = 64;
// Columns a table row keeps: the browser lays every row out as wide as the widest.
inline constexpr int kMaxHtmlTableColumns = 64;
// Cells of the grids of all tables of a page together (rows times columns of each).
inline constexpr qint64 kMaxHtmlPageCells = 20'000;
// Longest run of letters without a break opportunity: the layout of one long word takes time
// that grows with the square of its length.
inline constexpr int kMaxHtmlWordLength = 80;

// The page with every element opened deeper than maxDepth, and every table nested deeper than
// maxTables (with its rows and cells), flattened: their start and end tags are left out, their
// text and the elements after them stay. Comments, and the contents of script and style
// elements, pass as they are. The page is also kept within what its layout can take in time
// and memory: cell spans are capped at kMaxHtmlSpan; a cell past kMaxHtmlTableColumns of its
// row, or past kMaxHtmlPageCells, is left out (its text joins the cell before); a row past
// kMaxHtmlPageCells ends its table, whose remaining text follows it; a word longer than
// kMaxHtmlWordLength gets a zero-width space every kMaxHtmlWordLength letters.
QString flattenDeepNesting(const QString& html, int maxDepth = kMaxHtmlNesting,
                           int maxTables = kMaxHtmlTableNesting);

}  // namespace cantivo::dialogs
