/*
 * Checks the palette's symbol-set helpers: how typed picture-side text is cleaned, how a folder is
 * picked from a bar-separated name list, and which metafiles a set folder lists and places into
 * slots. Each test builds its own inputs, with the folders made in a temporary directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "editor/palettes/symbol_sets.h"
#include "support/test_files.h"
#include "support/wmf_file.h"

namespace cantivo::editor::palettes {
namespace {

// Only whole numbers from 1 to 32767 are kept as typed. Anything else, including 0, negatives,
// decimals, empty text and values past 32767, falls back to "16".
TEST(SymbolSetsTest, PictureSideBoxesKeepOnlyUsableWholeNumbers) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {{"24", "24"}, {"1", "1"}, {"32767", "32767"}, {"abc", "16"}, {"70000", "16"},
               {"32768", "16"}, {"0", "16"}, {"-3", "16"},  {"", "16"},     {"2.5", "16"}};
  for (const auto& c : cases) {
    EXPECT_EQ(pictureSideText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
  }
  // The numeric form falls back to the same 16.
  EXPECT_EQ(pictureSidePx(QStringLiteral("0")), 16);
}

TEST(SymbolSetsTest, FolderNamesAreCountedFromOne) {
  const QString names = QStringLiteral("Music|Shapes|");
  EXPECT_EQ(symbolSetFolder(names, 1), QStringLiteral("Music"));
  EXPECT_EQ(symbolSetFolder(names, 2), QStringLiteral("Shapes"));
  // The empty field after the trailing bar gives an empty name.
  EXPECT_EQ(symbolSetFolder(names, 3), QString());
  // Counting starts at 1, so index 0 matches no name.
  EXPECT_EQ(symbolSetFolder(names, 0), QString());
}

TEST(SymbolSetsTest, ASetShowsItsFirstMetafilesByName) {
  QTemporaryDir wmf;
  // 30 pictures written out of order, in both cases of the extension, and files of other kinds.
  for (int i = 29; i >= 0; --i) {
    // Odd numbers get the upper-case extension, so the sorted list mixes both cases.
    const QString name = QStringLiteral("p%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(i % 2 ? "WMF" : "wmf");
    test_support::writeFile(wmf.filePath("Big/" + name), test_support::blankWmf(8, 8));
  }
  test_support::writeFile(wmf.filePath("Big/a.png"), "png");
  QDir(wmf.path()).mkpath("Big/dir.wmf");
  // Only files whose extension is wmf in either case count; the PNG and the directory named
  // dir.wmf are passed over.
  const std::optional<QStringList> big = symbolSetFiles(wmf.path(), "Big");
  ASSERT_TRUE(big);
  // Thirty pictures are cut to kSlotCount after sorting by name. The expected last name p25 means
  // 26 slots are kept.
  ASSERT_EQ(big->size(), kSlotCount);
  EXPECT_EQ(big->front(), "p00.wmf");
  EXPECT_EQ(big->at(1), "p01.WMF");
  EXPECT_EQ(big->back(), "p25.WMF");

  for (const char* name : {"c.wmf", "A.wmf", "b.wmf"}) {
    test_support::writeFile(wmf.filePath(QStringLiteral("Small/") + name), test_support::blankWmf(8, 8));
  }
  const std::optional<QStringList> small = symbolSetFiles(wmf.path(), "Small");
  ASSERT_TRUE(small);
  // Sorting ignores case, so A.wmf comes before b.wmf and c.wmf. Each slot joins the folder and
  // the name with a backslash, and slots past the last file stay empty.
  const SlotPaths shown = symbolSetSlots("Small", *small);
  EXPECT_EQ(shown[0], "Small\\A.wmf");
  EXPECT_EQ(shown[2], "Small\\c.wmf");
  EXPECT_EQ(shown[3], QString());
  EXPECT_EQ(shown[25], QString());

  ASSERT_TRUE(QDir(wmf.filePath("Small")).removeRecursively());
  // A removed folder, or an empty folder name, gives no list at all rather than an empty one.
  EXPECT_FALSE(symbolSetFiles(wmf.path(), "Small"));
  EXPECT_FALSE(symbolSetFiles(wmf.path(), ""));
}

}  // namespace
}  // namespace cantivo::editor::palettes
