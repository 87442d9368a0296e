#include "widgets/dialogs/html_nesting.h"

#include <gtest/gtest.h>

#include "support/hostile_documents.h"

namespace cantivo::dialogs {
namespace {

QString nested(const QString& open, const QString& close, int depth, const QString& inner) {
  return open.repeated(depth) + inner + close.repeated(depth);
}

TEST(FlattenDeepNesting, DeepLevelsLoseTheirTagsAndKeepTheirText) {
  struct Case {
    const char* name;
    QString html;
    int maxDepth;
    QString expected;
  };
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
  const QString flat = flattenDeepNesting(page);
  EXPECT_EQ(flat.count(QStringLiteral("<table>")), kMaxHtmlTableNesting);
  EXPECT_EQ(flat.count(QStringLiteral("</table>")), flat.count(QStringLiteral("<table>")));
  EXPECT_TRUE(flat.contains(QStringLiteral("deep")));
}

}  // namespace
}  // namespace cantivo::dialogs
