/*
 * Tests flattenDeepNesting, which rewrites HTML to fit caps. Tags nested too deeply are dropped
 * while their text stays. Table nesting, cell spans, columns per row and cells per page are
 * limited, and very long words get zero-width-space break opportunities. Scripts, quoted
 * attributes, comments and end-tag-less siblings are handled so that only real nesting counts.
 * Results are compared as exact strings or by counting tags and the longest run of characters
 * between breaks.
 */
#include "widgets/dialogs/html_nesting.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/hostile_documents.h"

namespace cantivo::dialogs {
namespace {

QString nested(const QString& open, const QString& close, int depth, const QString& inner) {
  // For example, nested("<div>", "</div>", 2, "x") gives "<div><div>x</div></div>".
  return open.repeated(depth) + inner + close.repeated(depth);
}

TEST(FlattenDeepNesting, DeepLevelsLoseTheirTagsAndKeepTheirText) {
  struct Case {
    const char* name;
    QString html;
    int maxDepth;
    QString expected;
  };
  // With cap 1, "<div><div><div>deep</div></div></div>" keeps only the outer div, and the
  // following <p> keeps its tags because the depth is back to 0. <li> items without end tags count
  // as siblings, so cap 2 is enough for that case.
  const Case cases[] = {
      {"shallow page unchanged", QStringLiteral("<p>a <b>b</b><br><img src='x'/></p><!-- <div> -->"), 3,
       QStringLiteral("<p>a <b>b</b><br><img src='x'/></p><!-- <div> -->")},
      {"levels past the cap are flattened", nested("<div>", "</div>", 5, "x"), 2, nested("<div>", "</div>", 2, "x")},
      {"what follows a flattened part keeps its tags",
       QStringLiteral("<div><div><div>deep</div></div></div><p>after</p>"), 1,
       QStringLiteral("<div>deep</div><p>after</p>")},
      {"siblings that leave out their end tag do not nest", QStringLiteral("<ul><li>a<li>b<li>c</ul>"), 2,
       QStringLiteral("<ul><li>a<li>b<li>c</ul>")},
      {"a '>' inside an attribute's quotes", QStringLiteral("<div title='a>b'><div>x</div></div>"), 1,
       QStringLiteral("<div title='a>b'>x</div>")},
      {"script text is no markup", QStringLiteral("<div><script>if (a<b) x('<div><div>');</script></div>"), 2,
       QStringLiteral("<div><script>if (a<b) x('<div><div>');</script></div>")},
      {"an end tag of nothing open is dropped", QStringLiteral("</td>text<p>x</p>"), 2, QStringLiteral("text<p>x</p>")},
  };
  for (const Case& c : cases) EXPECT_EQ(flattenDeepNesting(c.html, c.maxDepth), c.expected) << c.name;
}

TEST(FlattenDeepNesting, TablesPastTheirCapGoWithTheirRowsAndCells) {
  const QString two = QStringLiteral("<table><tr><td>a<table><tr><td>b</td></tr></table></td></tr></table>");
  // The third argument caps table nesting on its own. Cap 2 keeps both tables; with cap 1 the
  // inner table loses its table, tr and td tags, and its text "b" joins the outer cell's "a".
  EXPECT_EQ(flattenDeepNesting(two, 40, 2), two);
  EXPECT_EQ(flattenDeepNesting(two, 40, 1), QStringLiteral("<table><tr><td>ab</td></tr></table>"));
  // A table beside a flattened one, not inside it, keeps its tags.
  const QString beside = QStringLiteral("<table><tr><td><table><tr><td>x</td></tr></table>"
                                        "</td></tr></table><table><tr><td>y</td></tr></table>");
  EXPECT_EQ(flattenDeepNesting(beside, 40, 1),
            QStringLiteral("<table><tr><td>x</td></tr></table><table><tr><td>y</td></tr></table>"));
}

TEST(FlattenDeepNesting, ThousandsOfNestedTablesComeOutAtTheCap) {
  const QString page = test_support::nestedTables(3000);
  // With the default caps, 3000 nested tables come out with exactly kMaxHtmlTableNesting opening
  // tags, balanced end tags, and the innermost text still present.
  const QString flat = flattenDeepNesting(page);
  EXPECT_EQ(flat.count(QStringLiteral("<table>")), kMaxHtmlTableNesting);
  EXPECT_EQ(flat.count(QStringLiteral("</table>")), flat.count(QStringLiteral("<table>")));
  EXPECT_TRUE(flat.contains(QStringLiteral("deep")));
}

// The longest run of characters without a space or a zero-width space.
qsizetype longestWord(const QString& text) {
  qsizetype longest = 0, run = 0;
  for (const QChar c : text) {
    // Whitespace or U+200B ends a run; any other character, tag characters included, extends it.
    run = (c.isSpace() || c == QChar(0x200B)) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(FlattenDeepNesting, TablesKeepToTheSpansColumnsAndCellsTheirLayoutCanTake) {
  struct Case {
    const char* name;
    QString html;
    QString expected;
  };
  const QString wide = QString::number(kMaxHtmlSpan + 1);
  // Quoted spans are written out unquoted; 65535 and kMaxHtmlSpan + 1 are both cut to
  // kMaxHtmlSpan. A cell that falls past the row's column count loses its tags and its text joins
  // the cell before it.
  const Case cases[] = {
      {"spans within the cap are kept", QStringLiteral("<table><tr><td colspan=2 rowspan='3'>a</td></tr></table>"),
       QStringLiteral("<table><tr><td colspan=2 rowspan=3>a</td></tr></table>")},
      {"a span past the cap is capped", "<table><tr><td colspan=\"" + wide + "\" rowspan=65535>a</td></tr></table>",
       QStringLiteral("<table><tr><td colspan=%1 rowspan=%1>a</td></tr></table>").arg(kMaxHtmlSpan)},
      {"a cell past the row's columns joins the cell before",
       QStringLiteral("<table><tr><td colspan=%1>a<td>b</tr></table>").arg(kMaxHtmlTableColumns),
       QStringLiteral("<table><tr><td colspan=%1>ab</tr></table>").arg(kMaxHtmlTableColumns)},
  };
  for (const Case& c : cases) EXPECT_EQ(flattenDeepNesting(c.html), c.expected) << c.name;
}

// Rows of wide cells past the page's cells end the table; their text stays after it.
TEST(FlattenDeepNesting, RowsPastThePageCellsEndTheTable) {
  // Each row's colspan of 65535 is capped to kMaxHtmlSpan, so each row costs kMaxHtmlSpan cells;
  // integer division gives how many whole rows fit, and 5 rows more are built.
  const qint64 rowsThatFit = kMaxHtmlPageCells / kMaxHtmlSpan;
  QString page = QStringLiteral("<table>");
  for (qint64 r = 0; r < rowsThatFit + 5; ++r) page += QStringLiteral("<tr><td colspan=65535>r%1</td></tr>").arg(r);
  page += QStringLiteral("</table><p>after</p>");
  const QString flat = flattenDeepNesting(page);
  EXPECT_EQ(flat.count(QStringLiteral("<tr>")), rowsThatFit);
  EXPECT_EQ(flat.count(QStringLiteral("</table>")), 1);
  EXPECT_TRUE(flat.contains(QStringLiteral("r%1").arg(rowsThatFit + 4)));
  EXPECT_TRUE(flat.endsWith(QStringLiteral("<p>after</p>")));
  // The table's end tag comes before the first row that did not fit, so the rows past the limit
  // survive as text after the table.
  EXPECT_LT(flat.indexOf(QStringLiteral("</table>")), flat.indexOf(QStringLiteral("r%1").arg(rowsThatFit)));
}

TEST(FlattenDeepNesting, LongWordsGetBreakOpportunitiesAndReferencesStayWhole) {
  // 3L + 7 characters, with L = kMaxHtmlWordLength, come out as pieces of L, L, L and 7 between
  // break marks.
  const QString word = QString(3 * kMaxHtmlWordLength + 7, u'w');
  const QString flat = flattenDeepNesting("<p>" + word + "</p>");
  // The longest run is L + 3 because "<p>" joins directly onto the first piece of L characters.
  EXPECT_EQ(longestWord(flat), kMaxHtmlWordLength + 3);  // "<p>" and the first piece
  EXPECT_EQ(QString(flat).remove(QChar(0x200B)), "<p>" + word + "</p>");
  const QString entities = QStringLiteral("&amp;").repeated(2 * kMaxHtmlWordLength);
  EXPECT_EQ(QString(flattenDeepNesting(entities)).remove(QChar(0x200B)), entities);
  // 2L references get exactly one break, and removing it restores the input, so no reference is
  // split.
  EXPECT_EQ(flattenDeepNesting(entities).count(QChar(0x200B)), 1);
  const QString spaced = QStringLiteral("a short text <b>with</b> words");
  EXPECT_EQ(flattenDeepNesting(spaced), spaced);
}

}  // namespace
}  // namespace cantivo::dialogs
