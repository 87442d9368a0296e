/*
 * Option-menu commands of the main window are tested end to end against a fresh two-page document
 * opened in a temporary folder. Most tests first queue a callback with whenShown that fills in the
 * modal dialog a command opens. They then fire the command by its action name and check the
 * result: header fields, the undo position, the modified flag, view options, action check marks or
 * the rendered page image. The callback must be queued before trigger, because the dialog runs its
 * own event loop inside trigger and the zero-delay timer fires from that loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include "core/lang/language_service.h"
#include "document/options/option_codec.h"
#include "document/pages/bar_counts.h"
#include "document/schema/document_schema.h"
#include "document/properties_ui/frm_picsiz.h"
#include "editor/options_ui/frm_jsx_setup.h"
#include "editor/options_ui/frm_page_options.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/compositor/printdata.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/compositor_renderer.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"

namespace cantivo::shell {
namespace {

using editor::options::frmBX;
using editor::options::frmJSXsetup;
using editor::options::frmSetBar;
using editor::options::frmWGX;

// Stored as the datap text of each score record the fixture writes.
constexpr char kEighths[] = "z5z6 z5z4 3 1 / z5z6 z5z4 3 1 / 2 5 1 0 \"";
// Top of each score record in twips. The tests divide it by 15 to get a pixel row, so 1500 becomes
// row 100.
constexpr int kScoreTop = 1500;

// Runs act on the modal dialog of type D as soon as it shows.
template <typename D>
void whenShown(std::function<void(D&)> act) {
  // The zero-delay timer only fires once an event loop runs, which here is the modal loop the
  // command opens. It fails the test if the active modal widget is absent or not a D.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

// Replaces the whole content, so typing "6" over "3" gives "6" and not "36".
void retype(QLineEdit* box, const QString& text) {
  box->selectAll();
  box->setText(text);
}

// A program folder and a two-page document: a score line of eighth notes on each page.
class OptionCommandsTest : public ::testing::Test {
 protected:
  // Font registration must succeed before the window draws anything. The language file is loaded
  // from the seeded home folder before the window is built with it.
  void SetUp() override {
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    const QString home = dir.filePath("home");
    seedProgramFolder(home);
    lang.LoadLanguageFile(home + "/language.ini");
    path = document("song.cvd");
    window = std::make_unique<frmmain>(lang);
    // Collects the text of every message the window would show, so nothing blocks on a message
    // box.
    window->setMessageSink([this](const QString&, const QString& text) { messages.append(text); });
    window->show();
    ASSERT_TRUE(window->openDocumentPath(path));
  }
  // The window is destroyed before the cached fonts are released.
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  // Copies the template database into the temporary folder and makes the copy owner-writable
  // before opening it. It adds one score record for each of pages 0 and 1: box at x 900, y 1500,
  // width 11000, height 2100, font size 16.
  QString document(const QString& name) {
    const QString p = dir.filePath(name);
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", p);
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    auto db = db::Database::open(p.toStdString());
    db::Recordset mem(db, document::memTable());
    for (int page = 0; page < 2; ++page) {
      mem.addNew();
      mem.set("p", page);
      mem.set("t", 1);
      mem.set("x", 900.0);
      mem.set("y", double(kScoreTop));
      mem.set("w", 11000.0);
      mem.set("h", double(kScoreTop + 600));
      mem.set("datap", std::string(kEighths));
      mem.set("note", true);
      mem.set("bak", std::string("DQY"));
      mem.set("fn", std::string("rododudarodo"));
      mem.set("fs", 16);
      mem.set("fc", 0);
      mem.update();
    }
    return p;
  }

  // Reads from the window's working copy, so it sees edits that have not been saved to the file.
  std::string header(const char* field) {
    db::Recordset h(*window->workingCopy(), document::headerTable());
    return h.value(field).toText();
  }
  // Field i of the sign header split on '|', with 40 passed as the padded count. The tests read
  // fields 8, 12, 33, 34 and 35.
  std::string signField(int i) { return document::splitPadded(header("sign"), '|', 40)[size_t(i)]; }
  int undoPosition() { return window->documents().current().undo.UndoPosition; }
  const QImage& page() { return window->canvas()->Piczoom(); }
  // Assumes the window's page renderer is a CompositorPageRenderer.
  const render::compositor::PrintResult& lastPass() {
    return dynamic_cast<CompositorPageRenderer*>(window->pageRenderer())->lastResult();
  }

  // The lowest row with ink in a band of the page, in pixels.
  static int lowestInk(const QImage& image, int top, int bottom) {
    // A row counts as inked if any pixel has gray below 100. Returns -1 when no row in the band
    // has ink. Example: band 100 to 160 scans rows 100..159.
    int lowest = -1;
    for (int y = top; y < std::min(bottom, image.height()); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 100) {
          lowest = y;
          break;
        }
      }
    }
    return lowest;
  }
  // Compares only the area the two images share.
  static int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
      for (int x = 0; x < std::min(a.width(), b.width()); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
  }

  // Declared first, so it is destroyed after the other fields.
  QTemporaryDir dir;
  lang::LanguageService lang;
  QString path;
  std::unique_ptr<frmmain> window;
  QStringList messages;
};

TEST_F(OptionCommandsTest, SpacingDialogStoresOneUndoStepAndTheUnderlinesMoveDown) {
  const QImage before = page();
  // 1500 / 15 = row 100. The scan covers rows 100 to 159 under the score line.
  const int band = kScoreTop / 15;
  const int lowBefore = lowestInk(before, band, band + 60);
  // Proves ink was found in the band, since lowestInk returns -1 otherwise.
  ASSERT_GT(lowBefore, band);
  const int undo = undoPosition();
  whenShown<frmJSXsetup>([](frmJSXsetup& d) {
    EXPECT_EQ(d.Text[editor::options::kText1]->text(), "3");
    retype(d.Text[editor::options::kText1], "6");
    // Command1 confirms the dialog.
    QTest::mouseClick(d.Command1, Qt::LeftButton);
  });
  ASSERT_TRUE(window->commands().trigger("mnuoptJSXST"));
  EXPECT_EQ(signField(8), "6");
  EXPECT_EQ(undoPosition(), undo + 1);
  EXPECT_TRUE(window->documents().current().DocModified);
  // Every record of the page was laid out again, none replayed from its old drawing.
  EXPECT_EQ(lastPass().replayed, 0);
  EXPECT_GE(lastPass().laidOut, 1);
  // 3 pixels more between note and underline at size 16: 45 twips.
  EXPECT_EQ(lowestInk(page(), band, band + 60), lowBefore + 3);
}

// Text1 is valid, Text5 holds 9 and Text4 holds "x". Field 8 keeps the 6 and field 12 keeps the
// window's pp spacing, so the 9 is not stored. The undo step is still recorded after Cancel.
TEST_F(OptionCommandsTest, ABadBoxInTheSpacingDialogKeepsTheBoxesBeforeItAfterCancel) {
  const std::string ppSpace = std::to_string(window->settings().ppSpacePx);
  const int undo = undoPosition();
  whenShown<frmJSXsetup>([](frmJSXsetup& d) {
    // A silent notifier, so the error about "x" opens no message box.
    d.setNotifier([](QWidget*, const QString&) {});
    retype(d.Text[editor::options::kText1], "6");
    retype(d.Text[editor::options::kText5], "9");
    retype(d.Text[editor::options::kText4], "x");
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    // The bad box keeps the dialog open after the confirm click.
    EXPECT_TRUE(d.isVisible());
    QTest::mouseClick(d.Command2, Qt::LeftButton);
  });
  window->commands().trigger("mnuoptJSXST");
  EXPECT_EQ(signField(8), "6");
  EXPECT_EQ(signField(12), ppSpace);
  EXPECT_EQ(undoPosition(), undo + 1);
}

// Cancel with no error leaves the sign header and undo position untouched.
TEST_F(OptionCommandsTest, CancellingTheSpacingDialogWritesNothing) {
  const std::string sign = header("sign");
  const int undo = undoPosition();
  whenShown<frmJSXsetup>([](frmJSXsetup& d) {
    retype(d.Text[editor::options::kText1], "6");
    QTest::mouseClick(d.Command2, Qt::LeftButton);
  });
  window->commands().trigger("mnuoptJSXST");
  EXPECT_EQ(header("sign"), sign);
  EXPECT_EQ(undoPosition(), undo);
}

// Field 33 holds the shown flag. More than 20 changed pixels show that numbers were drawn.
TEST_F(OptionCommandsTest, ShowsBarCountPutsTheBarNumbersOnThePage) {
  const QImage before = page();
  ASSERT_TRUE(window->commands().trigger("mnuoptshowXJS"));
  EXPECT_EQ(signField(33), "1");
  EXPECT_TRUE(window->commands().action("mnuoptshowXJS")->isChecked());
  EXPECT_GT(differingPixels(before, page()), 20);
}

// Grid and ruler are view options. They add no undo step, leave sign and ver alone and keep
// DocModified false. They also carry over to a newly opened document, along with their check
// marks.
TEST_F(OptionCommandsTest, GridAndRulerWriteNothingAndSurviveATabSwitch) {
  const std::string sign = header("sign");
  const std::string ver = header("ver");
  const int undo = undoPosition();
  ASSERT_TRUE(window->commands().trigger("mnuoptMore(1)"));
  ASSERT_TRUE(window->commands().trigger("mnuoptMore(3)"));
  EXPECT_EQ(header("sign"), sign);
  EXPECT_EQ(header("ver"), ver);
  EXPECT_EQ(undoPosition(), undo);
  EXPECT_FALSE(window->documents().current().DocModified);
  EXPECT_FALSE(window->ShowRuler()) << "the window's frame hides the rulers";
  ASSERT_TRUE(window->openDocumentPath(document("other.cvd")));
  EXPECT_TRUE(window->viewOptions().showGrid);
  EXPECT_FALSE(window->viewOptions().showRuler);
  EXPECT_TRUE(window->commands().action("mnuoptMore(1)")->isChecked());
  EXPECT_FALSE(window->commands().action("mnuoptMore(3)")->isChecked());
}

// This check mark belongs to each document. It clears for the new document and returns when
// LoadMutilFile2(0) switches back to the first, with the window's autoAlign setting restored.
TEST_F(OptionCommandsTest, CheckMarksFollowTheDocumentOnATabSwitch) {
  ASSERT_TRUE(window->commands().trigger("mnuoptDQSY"));
  EXPECT_TRUE(window->commands().action("mnuoptDQSY")->isChecked());
  ASSERT_TRUE(window->openDocumentPath(document("plain.cvd")));
  EXPECT_FALSE(window->commands().action("mnuoptDQSY")->isChecked());
  ASSERT_TRUE(window->documents().LoadMutilFile2(0));
  EXPECT_TRUE(window->commands().action("mnuoptDQSY")->isChecked());
  EXPECT_TRUE(window->settings().autoAlign);
}

// Bar counts are switched on first so bar-count records exist to be rewritten.
TEST_F(OptionCommandsTest, BarNumberDialogRewritesEveryPagesBarCountRecordInOneStep) {
  ASSERT_TRUE(window->commands().trigger("mnuoptshowXJS"));
  const QImage unboxed = page();
  const int undo = undoPosition();
  whenShown<frmSetBar>([](frmSetBar& d) {
    d.cbowtype->setCurrentText("Liberation Serif");
    retype(d.txtFontSize, "10");
    // Check1 is the box border, read back through BarCountData::parse.
    d.Check1->setChecked(true);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  ASSERT_TRUE(window->commands().trigger("mnuoptnoselectmore(2)"));
  EXPECT_EQ(undoPosition(), undo + 1);
  EXPECT_EQ(signField(34), "Liberation Serif");
  EXPECT_EQ(signField(35), "10");
  // Selects every record whose bak field holds the bar-count tag. Exactly two are expected, one
  // per page.
  db::Recordset bc(*window->workingCopy(), document::memTable(),
                   db::Query().where("bak", db::Op::kEq, std::string(document::kBarCountTag)));
  int pages = 0;
  for (; !bc.eof(); bc.moveNext(), ++pages) {
    EXPECT_EQ(bc.value("fn").toText(), "Liberation Serif");
    EXPECT_EQ(bc.value("fs").toInt(), 10);
    EXPECT_TRUE(document::BarCountData::parse(bc.value("datap").toText()).border);
  }
  EXPECT_EQ(pages, 2);
  EXPECT_GT(differingPixels(unboxed, page()), 20) << "boxed numbers in another font";
}

TEST_F(OptionCommandsTest, FrameMarginsMoveTheFrameOnThePage) {
  // Returns the first column in the row drawn in the frame color, or -1.
  const auto frameColumn = [](const QImage& image, int row) {
    for (int x = 0; x < image.width(); ++x) {
      if (QColor(image.pixel(x, row)) == render::compositor::kFrameColor) return x;
    }
    return -1;
  };
  // 16840 / 15 / 2 = row 561. The starting frame column is 1191 / 15 = 79.
  const int row = 16840 / 15 / 2;
  EXPECT_EQ(frameColumn(page(), row), 1191 / 15);
  whenShown<frmBX>([](frmBX& d) {
    // Entering 20 in every margin box gives a left margin of 1134 twips, so the frame moves to
    // column 1134 / 15 = 75.
    for (QLineEdit* box : d.Text1) retype(box, "20");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  ASSERT_TRUE(window->commands().trigger("mnuoptnoselectmore(1)"));
  EXPECT_EQ(window->settings().PageFrame.left, 1134);
  EXPECT_EQ(frameColumn(page(), row), 1134 / 15);
}

// A horizontal step of 50 is refused with the GridSettingTips text, and the dialog stays open.
// Retyping 100 is then accepted.
TEST_F(OptionCommandsTest, AGridOfFiftyTwipsIsRefusedWithTheHundredTwipTip) {
  bool stayedOpen = false;
  QString tip;
  whenShown<frmWGX>([&](frmWGX& d) {
    retype(d.Text1[0], "50");
    retype(d.Text1[1], "500");
    // Queued before the click, so it runs inside the message box's own modal loop. It records the
    // text and accepts the box.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      tip = box->text();
      box->accept();
    });
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    stayedOpen = d.isVisible();
    retype(d.Text1[0], "100");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  ASSERT_TRUE(window->commands().trigger("mnuoptnoselectmore(0)"));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(tip, lang.GetLangText("GridSettingTips"));
  EXPECT_TRUE(tip.contains("100")) << tip.toStdString();
  EXPECT_EQ(window->viewOptions().GridStep.horizontal, 100);
}

// Grid settings add no undo step. Column 3 is scanned for rows drawn in the grid color. Each of
// the first three gaps must be 500·i twips within one pixel of 15 twips. Example: a 33-pixel gap
// is 495 twips.
TEST_F(OptionCommandsTest, GridOfFiveHundredTwipsIsDrawnFiveHundredTwipsApart) {
  const int undo = undoPosition();
  whenShown<frmWGX>([](frmWGX& d) {
    retype(d.Text1[0], "500");
    retype(d.Text1[1], "500");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  ASSERT_TRUE(window->commands().trigger("mnuoptnoselectmore(0)"));
  ASSERT_TRUE(window->commands().trigger("mnuoptMore(1)"));
  EXPECT_EQ(undoPosition(), undo);
  std::vector<int> rows;
  const QImage& image = page();
  for (int y = 0; y < image.height(); ++y) {
    if (QColor(image.pixel(3, y)) == render::compositor::kGridColor) rows.push_back(y);
  }
  ASSERT_GE(rows.size(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_NEAR((rows[i] - rows[0]) * 15.0, 500.0 * double(i), 15.0) << i;
  }
}

// A 297 by 210 size sets picw to 16840 and the frame left to 1684. The name is written to the
// title record tagged JJ0,BT,title, all in one undo step.
TEST_F(OptionCommandsTest, PropertiesWriteHeaderTitleBlockAndFrameInOneUndoStep) {
  const int undo = undoPosition();
  whenShown<document::frmpicsiz>([](document::frmpicsiz& d) {
    d.txtname->setText("Spring");
    d.txtcopyright->setText("Words: A");
    d.txtwidth->setText("297");
    d.txtheight->setText("210");
    QTest::mouseClick(d.cmdok, Qt::LeftButton);
  });
  ASSERT_TRUE(window->commands().trigger("mnuoptpre"));
  EXPECT_EQ(undoPosition(), undo + 1);
  EXPECT_EQ(header("picw"), "16840");
  EXPECT_EQ(window->settings().PageFrame.left, 1684);
  db::Recordset title(*window->workingCopy(), document::memTable(),
                      db::Query().where("bak", db::Op::kEq, std::string("JJ0,BT,title")));
  ASSERT_FALSE(title.eof());
  EXPECT_EQ(title.value("datap").toText(), "Spring");
}

// A width of 0 sends exactly one notice key, Err_InputInvalid, and keeps the dialog open.
// Rejecting then leaves the name header and undo position unchanged.
TEST_F(OptionCommandsTest, PropertiesWithABadSizeWriteNothing) {
  const std::string name = header("name");
  const int undo = undoPosition();
  whenShown<document::frmpicsiz>([](document::frmpicsiz& d) {
    QStringList shown;
    // shown lives only while this callback runs, which covers the click that calls the notifier.
    d.setNotifier([&](QWidget*, const QString& key) { shown.append(key); });
    d.txtname->setText("Spring");
    d.txtcopyright->setText("Words: A");
    d.txtwidth->setText("0");
    QTest::mouseClick(d.cmdok, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{"Err_InputInvalid"});
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  window->commands().trigger("mnuoptpre");
  EXPECT_EQ(header("name"), name);
  EXPECT_EQ(undoPosition(), undo);
}

}  // namespace
}  // namespace cantivo::shell
