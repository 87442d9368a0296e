// The tools on a document written on another system, whose records, line titles and bar numbers
// name "Arial" and "宋体" (and a family no system has): every record is drawn, in each output,
// although the tools run no font check.
#include <gtest/gtest.h>

#include <QByteArray>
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
#include "support/test_files.h"

namespace cantivo {
namespace {

using test_support::hostileSql;
using test_support::InkBox;
using test_support::inkInBox;
using test_support::kPagePixels;
using test_support::sqlText;

// Each text record, each score line's last bars (a line that stops early leaves them empty) and
// each line title, right-aligned to the left of its line.
const InkBox kBoxes[] = {
    {"Arial text", 900, 600, 4000, 1400},          {"Han text", 4300, 600, 7500, 1400},
    {"unknown family's text", 7800, 600, 11000, 1400},
    {"first line's end", 7500, 2000, 11000, 3400}, {"second line's end", 7500, 4200, 11000, 5600},
    {"first title", 900, 2000, 3000, 3400},        {"second title", 900, 4200, 3000, 5600},
};

class ForeignFontsTools : public test_support::ToolRunTest {
 protected:
  // Three text records and two titled score lines, bar numbers on every bar in "Arial".
  QString document() {
    const QString path = dir.filePath("foreign.cvd");
    test_support::hostileDocument(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), path, "1");
    const std::string score = "1 2 3 1 / 3 4 5 0 / 5 5 6 6 / 5 0 0 0 \"";
    const std::string insert = "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs, fc, fb, fi, exp) VALUES ";
    std::string sql = "DELETE FROM mem;";
    sql += insert + "(0, 0, 900, 600, 4000, 1400, 'Arial text', 0, 'JJ', 'Arial', 16, 0, 0, 0, '');";
    sql += insert + "(0, 0, 4300, 600, 7500, 1400, " + sqlText("\u6c11\u6b4c\u4e00\u9996") + ", 0, 'JJ', " +
           sqlText("\u5b8b\u4f53") + ", 16, 0, 0, 0, '');";
    sql += insert + "(0, 0, 7800, 600, 11000, 1400, 'Unknown', 0, 'JJ', 'NoSuchFontXYZ', 16, 0, 0, 0, '');";
    sql += insert + "(0, 1, 3000, 2000, 11000, 3400, " + sqlText(score) +
           ", -1, 'DQY', 'rododudarodo', 16, 0, 0, 0, " + sqlText("0,1,,,,,Vln.%RN%\\Arial\\12\\TTShow\\0\\0|,") + ");";
    sql += insert + "(0, 1, 3000, 4200, 11000, 5600, " + sqlText(score) + ", -1, 'DQY', 'rododudarodo', 16, 0, 0, 0, " +
           sqlText("0,1,,,,,\u5c0f\u63d0\u7434\\\u5b8b\u4f53\\12\\TTShow\\0\\0|,") + ");";
    std::string sign;
    for (int i = 0; i < 36; ++i) {
      if (i == 27 || i == 29 || i == 33) sign += "1";
      if (i == 34) sign += "Arial";
      if (i == 35) sign += "10";
      sign += "|";
    }
    sql += "UPDATE header SET sign = " + sqlText(sign) + ";";
    hostileSql(path, sql);
    return path;
  }
};

TEST_F(ForeignFontsTools, EveryRecordInAForeignFontIsDrawnByThePageAndPrintTools) {
  const auto outputs = pagesOfTheTools(document());
  ASSERT_EQ(outputs.size(), 3u);
  for (const auto& [output, page] : outputs) {
    ASSERT_EQ(page.size(), kPagePixels) << output;
    for (const InkBox& box : kBoxes) EXPECT_GT(inkInBox(page, box), 30) << output << ": " << box.what;
  }
}

}  // namespace
}  // namespace cantivo
