#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/record_properties_ui/pic_chi_cun.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/selection/selection_drawing.h"
#include "shell/commands/command_table.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/page_tools.h"
#include "shell/mainwindow/tool_window.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"
#include "widgets/picture_queue/picture_queue.h"

namespace cantivo::shell {
namespace {

using editor::PointerKind;

// A document with one text record from 1500,1500 twips (100,100 pixels), 3000 twips wide; its
// height is its text's once the page is drawn.
class PageToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString home = dir.filePath("home");
    QDir().mkpath(home + "/doc");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", home + "/data.dat");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini",
                home + "/language.ini");
    QDir().mkpath(home + "/DORU");
    for (const char* icon : {"move.ico", "zoomin.ico", "zoomout.ico"}) {
      QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/DORU/" + icon, home + "/DORU/" + icon);
    }
    qputenv("CANTIVO_HOME", home.toUtf8());
    lang.LoadLanguageFile(home + "/language.ini");
    const QString path = dir.filePath("doc.cvd");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
      auto db = db::Database::open(path.toStdString());
      db::Recordset mem(db, document::memTable());
      mem.addNew();
      mem.set("p", 0);
      mem.set("t", 0);
      mem.set("x", 1500.0);
      mem.set("y", 1500.0);
      mem.set("w", 4500.0);
      mem.set("h", 2400.0);
      mem.set("datap", std::string("Title"));
      mem.set("fn", std::string("Liberation Sans"));
      mem.set("fs", 12);
      mem.update();
      record = *mem.lastModified();
    }
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString&, const QString& text) { messages.append(text); });
    window->resize(1280, 860);
    window->show();
    ASSERT_TRUE(window->openDocumentPath(path));
    // The record lies on the current layer, where a plain click finds it.
    db::Recordset rs(*window->editing().workingCopy(), document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(record)));
    rs.edit();
    rs.set("t", window->editing().context().CurrentLayer);
    rs.update();
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  QWidget* canvas() const { return window->canvas(); }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), canvas()->mapToGlobal(QPointF(at)), button, held, mods);
    QApplication::sendEvent(canvas(), &e);
  }
  void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    send(QEvent::MouseButtonPress, at, button, button);
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  void releaseButton(int index) {
    ToolButton* b = window->toolbar().button(index);
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
  }
  std::array<double, 4> boxOf() {
    db::Recordset rs(*window->editing().workingCopy(), document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(record)));
    return {rs.value("x").toDouble(), rs.value("y").toDouble(), rs.value("w").toDouble(),
            rs.value("h").toDouble()};
  }
  static std::array<double, 4> moved(std::array<double, 4> b, double dx, double dy) {
    return {b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy};
  }
  int snapshots() { return window->documents().current().undo.UndoPosition; }

  QTemporaryDir dir;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
  std::int64_t record = 0;
};

TEST_F(PageToolsTest, StartsWithTheEditToolAndTheButtonsChooseTheTools) {
  PageTools& tools = window->tools();
  EXPECT_EQ(tools.mouse().currentPointer(), PointerKind::kIBeam);
  EXPECT_EQ(canvas()->cursor().shape(), Qt::IBeamCursor);
  releaseButton(23);
  EXPECT_EQ(tools.mouse().currentPointer(), PointerKind::kDefault);
  releaseButton(11);
  EXPECT_EQ(tools.mouse().currentPointer(), PointerKind::kCross);
  EXPECT_TRUE(window->toolbar().button(11)->isEnabled());
  EXPECT_EQ(canvas()->cursor().shape(), Qt::CrossCursor);
  releaseButton(15);
  EXPECT_TRUE(tools.mouse().zoomToolActive());
  EXPECT_EQ(canvas()->cursor().shape(), Qt::BitmapCursor);  // "DORU/zoomin.ico"
  EXPECT_EQ(window->toolbar().button(15)->toolTip(), lang.GetLangText("Tip_Zoom"));
}

TEST_F(PageToolsTest, ButtonsFollowTheirCommandsAndWaitWhileADocumentOpens) {
  EXPECT_TRUE(window->toolbar().button(0)->isEnabled());  // File New is in the table
  // On a table of its own, a button whose command is not built yet stays disabled until the
  // command comes, named (button 0) or the button's own (button 1 has one, "imgToolCmd(N)" the others).
  QWidget owner, bar, mini;
  CommandTable table(lang, owner);
  bool dialogOpen = false;
  widgets::PictureQueue pictures;
  MainToolbar toolbar(table, &bar, &mini, [&dialogOpen] { return dialogOpen; }, pictures);
  for (int i = 0; i < kToolButtonCount; ++i) EXPECT_FALSE(toolbar.button(i)->isEnabled()) << i;
  std::array<int, kToolButtonCount> ran{};
  for (int i : {1, 11, 5}) {
    table.add({.id = toolButtonCommand(i), .handler = [&ran, i] { ++ran[size_t(i)]; }});
    EXPECT_TRUE(toolbar.button(i)->isEnabled()) << i;
  }
  for (int i = 0; i < kToolButtonCount; ++i) {
    if (i != 1 && i != 11 && i != 5) {
      EXPECT_FALSE(toolbar.button(i)->isEnabled()) << i;
    }
  }
  ToolButton* b = toolbar.button(11);
  dialogOpen = true;
  QTest::mousePress(b, Qt::LeftButton);
  QTest::mouseRelease(b, Qt::LeftButton);
  EXPECT_EQ(ran[11], 0);
  dialogOpen = false;
  QTest::mousePress(b, Qt::LeftButton);
  // Pressed it is sunken; released it is flat again.
  EXPECT_EQ(b->look(), ToolButton::Look::kSunken);
  QTest::mouseRelease(b, Qt::LeftButton);
  EXPECT_EQ(b->look(), ToolButton::Look::kFlat);
  EXPECT_EQ(ran[11], 1);
  EXPECT_EQ(ran[1] + ran[5], 0);
}

TEST_F(PageToolsTest, DraggingASelectedRecordMovesItWithOneUndoStep) {
  releaseButton(23);
  click({150, 105});
  ASSERT_EQ(window->editing().selection().selectedIds(), std::vector<editor::SelRecordId>{record});
  const int before = snapshots();
  const auto start = boxOf();
  send(QEvent::MouseButtonPress, {150, 105}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {160, 110}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, {170, 115}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {170, 115}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(boxOf(), moved(start, 300, 150));
  EXPECT_EQ(snapshots(), before + 1);
  // The arrow keys move it 10 twips a press.
  canvas()->setFocus();
  QTest::keyClick(canvas(), Qt::Key_Left);
  EXPECT_EQ(boxOf(), moved(start, 290, 150));
  EXPECT_EQ(snapshots(), before + 2);
}

// The canvas picture follows the selection however often it is drawn: marks where the
// selection is now, none where it was, and the same picture while nothing changed.
TEST_F(PageToolsTest, TheCanvasShowsTheSelectionAsItIsNow) {
  const auto marksInColumn = [this](int x) {
    const QImage& picture = window->canvas()->Piczoom();
    int n = 0;
    for (int y = 0; y < picture.height(); ++y) n += picture.pixelColor(x, y) == editor::kSelectionColor;
    return n;
  };
  const auto marks = [&] {
    int n = 0;
    for (int x = 0; x < window->canvas()->Piczoom().width(); ++x) n += marksInColumn(x);
    return n;
  };
  ASSERT_EQ(marks(), 0);
  releaseButton(23);
  click({150, 105});
  ASSERT_FALSE(window->editing().selection().empty());
  EXPECT_GT(marksInColumn(100), 0);  // the box's left edge at 1500 twips
  const QImage selected = window->canvas()->Piczoom().copy();
  canvas()->setFocus();
  QTest::keyClick(canvas(), Qt::Key_Control);
  EXPECT_EQ(window->canvas()->Piczoom(), selected);
  // Ctrl's release went back to the edit tool the default tool was chosen over.
  ASSERT_EQ(window->tools().mouse().currentPointer(), PointerKind::kIBeam);
  releaseButton(23);
  // Dragged 300 twips (20 pixels) to the right: the left edge is drawn there, not here.
  send(QEvent::MouseButtonPress, {150, 105}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {170, 105}, Qt::NoButton, Qt::LeftButton);
  EXPECT_GT(marksInColumn(120), 0);
  EXPECT_EQ(marksInColumn(100), 0);
  send(QEvent::MouseButtonRelease, {170, 105}, Qt::LeftButton, Qt::NoButton);
  EXPECT_GT(marksInColumn(120), 0);
  EXPECT_EQ(marksInColumn(100), 0);
  // A click on the empty page clears the selection and its marks.
  click({600, 700});
  EXPECT_TRUE(window->editing().selection().empty());
  EXPECT_EQ(marks(), 0);
}

TEST_F(PageToolsTest, ZoomToolZoomsAtTheClickAndCtrlTurnsItRound) {
  releaseButton(15);
  click({100, 100});
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{1.25, 1.25}));
  window->activateWindow();
  canvas()->setFocus();
  QTest::keyPress(canvas(), Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(window->pointerIconName(), "zoomout.ico");
  click({100, 100});
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{1, 1}));
  EXPECT_EQ(canvas()->size(), window->pageImage().size());
  QTest::keyRelease(canvas(), Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(window->pointerIconName(), "zoomin.ico");
  // A right click shows the mini toolbar at the pointer; its close button hides it.
  click({50, 60}, Qt::RightButton);
  QWidget* mini = window->panel(Panel::kMouseToolBox);
  EXPECT_TRUE(mini->isVisible());
  EXPECT_EQ(mini->pos(), canvas()->pos() + QPoint(50, 60));
  releaseButton(31);
  EXPECT_TRUE(mini->isHidden());
}

TEST_F(PageToolsTest, ActualSizeButtonResetsZoomAndSelection) {
  releaseButton(23);
  click({150, 105});
  ASSERT_FALSE(window->editing().selection().empty());
  window->setZoomFactor({2, 2});
  releaseButton(35);
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{1, 1}));
  EXPECT_TRUE(window->editing().selection().empty());
  EXPECT_EQ(canvas()->width(), twipsToPixels(11907));
}

TEST_F(PageToolsTest, RightClickShowsTheRecordPopUpWithTheSelectionsCommands) {
  releaseButton(23);
  click({150, 105});
  click({150, 105}, Qt::RightButton);
  QMenu* popup = window->commands().menu("mnupop2");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(popup->actions().contains(window->commands().action("mnupop2BianJi")));
  EXPECT_TRUE(window->commands().action("mnupop2BianJi")->isEnabled());  // one record selected
  popup->hide();
  // The pop-up is no menu of the menu bar.
  for (QAction* a : window->menuBar()->actions()) EXPECT_NE(a->menu(), popup);
}


TEST_F(PageToolsTest, CtrlsReleaseGoesBackWheneverTheToolBeforeIsTheEditTool) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The default tool chosen over the start-up edit tool: Ctrl's release brings the edit tool back.
  releaseButton(23);
  click({150, 105});
  canvas()->setFocus();
  QTest::keyPress(canvas(), Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(window->tools().mouse().currentPointer(), PointerKind::kDefault);
  QTest::keyRelease(canvas(), Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(window->tools().mouse().currentPointer(), PointerKind::kIBeam);
  // Over the edit tool Ctrl is the default tool while it is held.
  releaseButton(24);
  QTest::keyPress(canvas(), Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(window->tools().mouse().currentPointer(), PointerKind::kDefault);
  QTest::keyRelease(canvas(), Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(window->tools().mouse().currentPointer(), PointerKind::kIBeam);
}

// A second record B below A, from 1500,4500 to 4500,5400 twips (100,300 to 300,360 pixels), on
// the same layer; the window is active so that its menu shortcuts take keys.
class PageBandTest : public PageToolsTest {
 protected:
  void SetUp() override {
    PageToolsTest::SetUp();
    if (HasFatalFailure()) return;
    {
      db::Recordset mem(*window->editing().workingCopy(), document::memTable());
      mem.addNew();
      mem.set("p", 0);
      mem.set("t", window->editing().context().CurrentLayer);
      mem.set("x", 1500.0);
      mem.set("y", 4500.0);
      mem.set("w", 4500.0);
      mem.set("h", 5400.0);
      mem.set("datap", std::string("Words"));
      mem.set("fn", std::string("Liberation Sans"));
      mem.set("fs", 12);
      mem.update();
      other = *mem.lastModified();
    }
    window->editing().printdata();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->setPanelVisible(Panel::kPropertiesBox, true);
    properties = window->findChild<editor::picChiCun*>("picChiCun");
    ASSERT_NE(properties, nullptr);
  }

  std::array<double, 4> boxOf(std::int64_t id) {
    db::Recordset rs(*window->editing().workingCopy(), document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    if (rs.eof()) return {-1, -1, -1, -1};
    return {rs.value("x").toDouble(), rs.value("y").toDouble(), rs.value("w").toDouble(),
            rs.value("h").toDouble()};
  }
  std::string bakOf(std::int64_t id) {
    db::Recordset rs(*window->editing().workingCopy(), document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    return rs.eof() ? std::string("<gone>") : rs.value("bak").toText();
  }
  void makeOtherAPicture() {
    db::Recordset rs(*window->editing().workingCopy(), document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(other)));
    rs.edit();
    rs.set("t", 3);
    rs.set("datap", std::string(">img3star.wmf"));
    rs.set("bak", std::string("DQY"));
    rs.update();
    window->editing().printdata();
  }
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, mods);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, mods);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
  }
  // The free-select tool's band over A and B.
  void bandOverBoth() {
    releaseButton(11);
    drag({80, 80}, {320, 380});
  }
  void selectAllLayers() {
    window->tools().setScopeQuestion([] {
      editor::LayerScope scope;
      scope.layers = {true, true, true, true};
      return std::optional<editor::LayerScope>(scope);
    });
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_A, Qt::ControlModifier);
  }
  void ctrlClick(QPoint at) {
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  }
  std::vector<editor::SelRecordId> selected() { return window->editing().selection().selectedIds(); }
  void change() { QTest::mouseClick(properties->cmdPosChg, Qt::LeftButton); }

  std::int64_t other = 0;
  editor::picChiCun* properties = nullptr;
};

TEST_F(PageBandTest, ChangeAfterSelectingSeveralRecordsKeepsEveryRecordInItsPlace) {
  const struct {
    const char* how;
    bool band;
  } cases[] = {{"band", true}, {"select all", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    releaseButton(23);
    click({500, 500});
    click({150, 105});  // A is read into the properties window
    ASSERT_EQ(selected(), std::vector<editor::SelRecordId>{record});
    ASSERT_FALSE(properties->txtPosY->text().isEmpty());
    const auto a = boxOf(record);
    const auto b = boxOf(other);
    if (c.band) {
      bandOverBoth();
    } else {
      selectAllLayers();
    }
    ASSERT_EQ(selected().size(), 2u);
    for (QLineEdit* box : {properties->txtPosX, properties->txtPosY, properties->txtPosW, properties->txtPosH}) {
      EXPECT_TRUE(box->text().isEmpty()) << qPrintable(box->objectName());
    }
    EXPECT_TRUE(properties->chkshuxing[1]->isEnabled());  // "AlignWithNote"
    EXPECT_TRUE(properties->chkshuxing[2]->isEnabled());  // "BarEquallySpilt"
    change();
    EXPECT_EQ(boxOf(record), a);
    EXPECT_EQ(boxOf(other), b);
  }
}

TEST_F(PageBandTest, ABandThatTakesOneRecordEmptiesThePositionBoxesToo) {
  releaseButton(23);
  click({150, 105});  // A is read into the properties window
  ASSERT_FALSE(properties->txtPosX->text().isEmpty());
  releaseButton(11);
  drag({80, 280}, {320, 380});  // B's centre only
  ASSERT_EQ(selected(), std::vector<editor::SelRecordId>{other});
  window->editing().printdata();
  for (QLineEdit* box : {properties->txtPosX, properties->txtPosY, properties->txtPosW, properties->txtPosH}) {
    EXPECT_TRUE(box->text().isEmpty()) << qPrintable(box->objectName());
  }
  EXPECT_TRUE(properties->chkshuxing[1]->isEnabled());  // "AlignWithNote"
  EXPECT_TRUE(properties->chkshuxing[2]->isEnabled());  // "BarEquallySpilt"
  const auto b = boxOf(other);
  change();
  EXPECT_EQ(boxOf(other), b);
}

TEST_F(PageBandTest, ChangeKeepsAPicturesAlignmentUnlessItsOwnBoxSaysOtherwise) {
  makeOtherAPicture();
  const struct {
    const char* how;
    bool band;
  } cases[] = {{"band", true}, {"select all", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    releaseButton(23);
    click({500, 500});
    click({150, 105});  // a text record: the alignment box is disabled
    EXPECT_FALSE(properties->chkshuxing[1]->isEnabled());
    if (c.band) {
      bandOverBoth();
    } else {
      selectAllLayers();
    }
    ASSERT_EQ(selected().size(), 2u);
    // The enabled box shows the picture's own flag.
    EXPECT_EQ(properties->chkshuxing[1]->Value(), 1);
    change();
    EXPECT_EQ(bakOf(other), "DQY");
  }
  // Ctrl adds the picture while the window still shows the text record: its box stays
  // disabled and no picture's flag comes from it.
  releaseButton(23);
  click({500, 500});
  click({150, 105});
  ctrlClick({105, 303});
  ASSERT_EQ(selected().size(), 2u);
  EXPECT_FALSE(properties->chkshuxing[1]->isEnabled());
  change();
  EXPECT_EQ(bakOf(other), "DQY");
  // The user's own choice on the picture is written.
  click({500, 500});
  ctrlClick({105, 303});  // the picture is on another layer
  ASSERT_EQ(selected(), std::vector<editor::SelRecordId>{other});
  ASSERT_TRUE(properties->chkshuxing[1]->isEnabled());
  properties->chkshuxing[1]->setValue(0);
  change();
  EXPECT_EQ(bakOf(other), "DQN");
}

TEST_F(PageBandTest, ChangeOfOneBoxLeavesTheOtherSidesWhereTheyWere) {
  {
    // A box off the whole pixels: the window shows it rounded.
    db::Recordset rs(*window->editing().workingCopy(), document::memTable(),
                     db::Query().where("bh", db::Op::kEq, static_cast<long long>(record)));
    rs.edit();
    rs.set("x", 1507.0);
    rs.set("w", 4493.0);
    rs.update();
    window->editing().printdata();
  }
  releaseButton(23);
  click({150, 105});
  ASSERT_EQ(properties->txtPosX->text(), "100");
  const auto before = boxOf(record);
  properties->txtPosY->setText("200");
  change();
  EXPECT_EQ(boxOf(record), (std::array<double, 4>{1507, 3000, 4493, 3000 + before[3] - before[1]}));
  EXPECT_EQ(properties->txtPosY->text(), "200");  // the window shows what it wrote
  // A box typed to the value it showed is still the user's: the record takes it.
  properties->txtPosX->setText("99");
  change();
  properties->txtPosX->setText("100");
  change();
  EXPECT_EQ(boxOf(record)[0], 1500);
}

TEST_F(PageBandTest, AFreeSelectClickWithoutMovingIsAnEmptyBandAtThePoint) {
  bandOverBoth();
  ASSERT_EQ(selected().size(), 2u);
  click({500, 500});  // the default tool: the selection is cleared
  ASSERT_TRUE(selected().empty());
  releaseButton(11);
  click({500, 500});
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(window->editing().selection().band(), (std::array<float, 4>{7500, 7500, 7500, 7500}));

  // With Ctrl the band's area is copied: a click copies nothing, not the last band's area.
  releaseButton(11);
  drag({80, 80}, {320, 380}, Qt::ControlModifier);
  QClipboard* clipboard = QGuiApplication::clipboard();
  ASSERT_TRUE(clipboard->mimeData()->hasImage());
  clipboard->setText(QStringLiteral("kept"));
  releaseButton(11);
  send(QEvent::MouseButtonPress, {500, 500}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  send(QEvent::MouseButtonRelease, {500, 500}, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  EXPECT_FALSE(clipboard->mimeData()->hasImage());
  EXPECT_EQ(clipboard->text(), "kept");
}

TEST_F(PageBandTest, DeleteKeyDeletesOnceWithOneUndoStepAndNothingWhenNothingIsSelected) {
  releaseButton(23);
  canvas()->setFocus();
  const int start = snapshots();
  QTest::keyClick(canvas(), Qt::Key_Delete);
  EXPECT_EQ(snapshots(), start);
  EXPECT_FALSE(window->documents().current().DocModified);

  const auto a = boxOf(record);
  click({150, 105});
  ASSERT_EQ(selected(), std::vector<editor::SelRecordId>{record});
  canvas()->setFocus();
  QTest::keyClick(canvas(), Qt::Key_Delete);
  EXPECT_EQ(boxOf(record)[0], -1);
  EXPECT_EQ(boxOf(other)[1], 4500);
  EXPECT_EQ(snapshots(), start + 1);
  // One Undo brings the record back.
  QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(boxOf(record), a);

  // A band's selection (the window's commands not refreshed since) goes the same way.
  bandOverBoth();
  ASSERT_EQ(selected().size(), 2u);
  const int beforeBand = snapshots();
  canvas()->setFocus();
  QTest::keyClick(canvas(), Qt::Key_Delete);
  EXPECT_EQ(boxOf(record)[0], -1);
  EXPECT_EQ(boxOf(other)[0], -1);
  EXPECT_EQ(snapshots(), beforeBand + 1);
}

}  // namespace
}  // namespace cantivo::shell
