// The page and print tools number bars as the document's options ask, as the window does: the
// interval, the numbers at line starts and the switch that shows them at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>

#include "support/hang_guard.h"
#include "support/hostile_documents.h"
#include "support/page_ink.h"
#include "support/tool_run_fixture.h"

namespace cantivo {
namespace {

using test_support::hostileSql;
using test_support::kPagePixels;
using test_support::sqlText;

constexpr double kTwipsPerPixel = 15;
// The tops of the two score lines, in twips; a line's bar numbers stand in the band just below
// its top, above its notes.
const double kLineTops[] = {1500, 3700};
constexpr double kNumberBandTwips = 300;

// The separate marks in a line's bar-number band: runs of inked columns apart by a few pixels.
int numbersOnLine(const QImage& page, double lineTop) {
  const int top = int(lineTop / kTwipsPerPixel);
  const int bottom = int((lineTop + kNumberBandTwips) / kTwipsPerPixel);
  constexpr int kGap = 4;
  int marks = 0;
  int blank = kGap;
  for (int x = 0; x < page.width(); ++x) {
    bool ink = false;
    for (int y = top; y < bottom && y < page.height() && !ink; ++y) ink = qGray(page.pixel(x, y)) < 128;
    if (ink && blank >= kGap) ++marks;
    blank = ink ? 0 : blank + 1;
  }
  return marks;
}

class BarNumberTools : public test_support::ToolRunTest {
 protected:
  // Two score lines of four bars; `sign` items 27 (numbers at line starts), 29 (a number every
  // this many bars) and 33 (bar numbers shown) as given.
  QString document(const std::string& lineStart, const std::string& interval, const std::string& shown) {
    const QString path = dir.filePath("bars.cvd");
    test_support::hostileDocument(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), path, "1");
    const std::string score = "1 2 3 1 / 3 4 5 0 / 5 5 6 6 / 5 0 0 0 \"";
    std::string sql = "DELETE FROM mem;";
    for (const double top : kLineTops) {
      sql += "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs, fc, fb, fi, exp) VALUES (0, 1, 900, " +
             std::to_string(int(top)) + ", 11000, " + std::to_string(int(top) + 1400) + ", " + sqlText(score) +
             ", -1, 'DQY', 'rododudarodo', 16, 0, 0, 0, '');";
    }
    std::string sign;
    for (int i = 0; i < 36; ++i) {
      if (i == 27) sign += lineStart;
      if (i == 29) sign += interval;
      if (i == 33) sign += shown;
      sign += "|";
    }
    sql += "UPDATE header SET sign = " + sqlText(sign) + ";";
    hostileSql(path, sql);
    return path;
  }
};

TEST_F(BarNumberTools, PageAndPrintToolsNumberTheBarsTheDocumentAsksFor) {
  struct Case {
    const char* what;
    std::string lineStart, interval, shown;
    int firstLine, secondLine;  // bar numbers expected on each line
  };
  const Case cases[] = {
      {"every bar", "1", "1", "1", 4, 4},
      {"every second bar", "0", "2", "1", 3, 2},
      {"line starts only", "1", "0", "1", 1, 1},
      {"the first bar only", "0", "0", "1", 1, 0},
      {"numbers not shown", "1", "1", "0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto outputs = pagesOfTheTools(document(c.lineStart, c.interval, c.shown));
    ASSERT_EQ(outputs.size(), 3u);
    for (const auto& [output, page] : outputs) {
      ASSERT_EQ(page.size(), kPagePixels) << output;
      EXPECT_EQ(numbersOnLine(page, kLineTops[0]), c.firstLine) << output << ": first line";
      EXPECT_EQ(numbersOnLine(page, kLineTops[1]), c.secondLine) << output << ": second line";
    }
  }
}

}  // namespace
}  // namespace cantivo
