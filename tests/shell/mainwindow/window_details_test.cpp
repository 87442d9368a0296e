/*
 * Tests assorted details of the main window on the three-page fixture: the starting layer and
 * click selection, the layout switch key, the caption, the page pop-up menu, which widgets the
 * skin leaves alone, layout after print preview, the bottom bar and mouse input images, and the
 * tool bar during File > Open. The helpers turn page twips into canvas pixels, send raw left and
 * right clicks to the canvas, and look up the first page's records by layer.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "document/records/record_context.h"
#include "document/tabstrip/tab_strip.h"
#include "document/schema/document_schema.h"
#include "editor/shortcut_keys/shortcut_key_table.h"
#include "platform/db/recordset.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/desk_top.h"
#include "shell/mainwindow/file_commands.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/page_tools.h"
#include "shell/mainwindow/window_fixture.h"
#include "skin/engine/skin_state.h"

namespace cantivo::shell {
namespace {

using testing::ThreePageWindowTest;

class WindowDetailsTest : public ThreePageWindowTest {
 protected:
  QAction* action(const char* id) { return window_->commands().action(QLatin1String(id)); }
  // The pixel of the canvas over a point of the page in twips.
  QPoint pixelAt(double x, double y) {
    // Divides twips by 15 to get pixels at zoom 1, then scales by the window's zoom factor; for
    // example, 3000 twips at zoom 1 gives pixel 200.
    return {int(x * window_->zoomFactor().x / 15), int(y * window_->zoomFactor().y / 15)};
  }
  void leftClick(QPoint at) {
    // Press and release take their time stamps from nextMouseTime, with the release one after the
    // press.
    const quint64 t = testing::nextMouseTime();
    testing::sendLeftButton(window_->canvas(), QEvent::MouseButtonPress, at, t);
    testing::sendLeftButton(window_->canvas(), QEvent::MouseButtonRelease, at, t + 1);
  }
  void rightClick(QPoint at) {
    QWidget* canvas = window_->canvas();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The press carries RightButton among the held buttons; the release carries NoButton because
      // nothing is held after it.
      QMouseEvent e(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), Qt::RightButton,
                    type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(canvas, &e);
    }
  }
  // The records of the first page, by layer: the score line and the title of the fixture.
  std::int64_t recordOn(int layer) {
    // Reads page 0's records on the given layer from the window's working copy, not from the saved
    // file.
    db::Recordset mem(*window_->workingCopy(), document::memTable(),
                      db::Query().where("p", db::Op::kEq, 0LL).where("t", db::Op::kEq, static_cast<long long>(layer)));
    while (!mem.eof() && mem.value("h").toDouble() <= 0) mem.moveNext();  // past the bar counts
    return mem.eof() ? -1 : mem.value("bh").toInt();
  }
};

TEST_F(WindowDetailsTest, TheWindowStartsOnTheScoreLayerWhereAPlainClickSelectsAScoreLine) {
  auto* layers = window_->findChild<QListWidget*>(QStringLiteral("lstlayer"));
  ASSERT_NE(layers, nullptr);
  // Row 1 of the layer list is the score layer, which matches the CurrentLayer checked next.
  EXPECT_EQ(layers->currentRow(), 1);
  EXPECT_EQ(window_->editing().context().CurrentLayer, document::kLayerScore);
  EXPECT_TRUE(window_->editing().context().notationMode);
  // Every layer is shown.
  for (int row = 0; row < layers->count(); ++row) EXPECT_EQ(layers->item(row)->checkState(), Qt::Checked);

  window_->toolbar().imgToolCmdMouseUp(23);  // the pointer tool
  leftClick(pixelAt(3000, 1800));            // on the fixture's score line
  EXPECT_TRUE(window_->editing().selection().isSingle());
}

TEST_F(WindowDetailsTest, TheImSwitchKeyMovesTheLayoutBoxWithTheLayout) {
  auto* box = window_->findChild<QComboBox*>(QStringLiteral("cmbkeystyle"));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->currentIndex(), 0);
  ASSERT_EQ(action("mnuoptshurufa")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  using editor::inline_editor::KeyLayout;
  // Each trigger of the Ctrl+D command moves to the next layout, starting from index 0, and the
  // combo box index follows the layout's value.
  for (const KeyLayout next : {KeyLayout::kKeyboard, KeyLayout::kFreeInput, KeyLayout::kNumberKeys}) {
    ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuoptshurufa")));
    EXPECT_EQ(window_->editing().keyLayout(), next);
    EXPECT_EQ(box->currentIndex(), int(next));
  }
}

TEST_F(WindowDetailsTest, TheCaptionNamesTheDocumentsPathOrSaysItIsUnsaved) {
  const QString path = window_->documents().DocumentPath();
  ASSERT_FALSE(path.isEmpty());
  // A saved document's caption is its path, then " - ", then the base caption.
  EXPECT_EQ(window_->windowTitle(), path + " - " + window_->BaseCaption());
  ASSERT_TRUE(window_->openUntitled());
  // An untitled document shows the language text UnSaveDoc in place of a path.
  EXPECT_EQ(window_->windowTitle(), lang_.GetLangText("UnSaveDoc") + " - " + window_->BaseCaption());
}

// The page's pop-up prepares its record entries for the selection and hides the bar moves.
TEST_F(WindowDetailsTest, ThePopUpMenuEnablesItsEntriesForTheSelection) {
  // The score line sits on layer 1 and the title on layer 0; both must exist for the cases to be
  // meaningful.
  const std::int64_t score = recordOn(1), title = recordOn(0);
  ASSERT_GE(score, 0);
  ASSERT_GE(title, 0);
  QMenu* popup = window_->commands().menu(QStringLiteral("mnupop2"));
  ASSERT_NE(popup, nullptr);
  struct Case {
    const char* name;
    std::vector<std::int64_t> selected;
    bool copy;    // Copy2CB, VoiceCopy, Delete
    bool single;  // Edit, DisBracesSettings, LineSettings
  };
  // With nothing selected, both entry groups are off. One record turns both on. Two records turn
  // on only the copy group, because the single group needs exactly one record.
  const Case cases[] = {{"nothing", {}, false, false}, {"one", {score}, true, true}, {"two", {score, title}, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& selection = window_->editing().selection();
    selection.ClearSel();
    for (const std::int64_t id : c.selected) selection.ToggleSelRec(id, 900, 1500, 11900, 2100, 0);
    // The pop-up must open for the selection built just above.
    rightClick(pixelAt(6000, 8000));
    ASSERT_TRUE(popup->isVisible());
    for (const char* id : {"mnueditcopy2cb", "mnueditvoicecopy", "mnupop2del"}) {
      EXPECT_EQ(action(id)->isEnabled(), c.copy) << id;
    }
    for (const char* id : {"mnupop2BianJi", "mnupop2JJ", "mnupop2KH"}) EXPECT_EQ(action(id)->isEnabled(), c.single) << id;
    // The bar move entries stay in the menu but are hidden in every case.
    for (const char* id : {"mnupop2more(0)", "mnupop2more(1)"}) {
      EXPECT_TRUE(popup->actions().contains(action(id))) << id;
      EXPECT_FALSE(action(id)->isVisible()) << id;
    }
    // The menu is hidden before the next case, so that its isVisible check reflects the new right
    // click.
    popup->hide();
  }
  // Ctrl+B with nothing selected is off and has nothing to report.
  window_->editing().selection().ClearSel();
  // With no selection, the copy command refuses to run and reports nothing through messages_.
  EXPECT_FALSE(window_->commands().trigger(QStringLiteral("mnueditcopy2cb")));
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(WindowDetailsTest, ThePageAndThePanelsAreLeftToTheirOwnDrawingWhileTheirControlsAreSkinned) {
  window_->AttachSkin();
  // The canvas, the tool bar, the tab strip, the desktop and these three panels must carry no skin
  // state.
  QWidget* boxes[] = {window_->canvas(), window_->toolBar(), window_->tabStrip(), window_->deskTop(),
                      window_->panel(Panel::kToolBox), window_->panel(Panel::kLeftBox),
                      window_->panel(Panel::kBottomBox)};
  for (QWidget* box : boxes) {
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(skin::SkinState::of(box), nullptr) << qPrintable(box->objectName());
  }
  // The controls inside them are skinned all the same.
  EXPECT_NE(skin::SkinState::of(window_.get()), nullptr);
  auto* keys = window_->findChild<QComboBox*>(QStringLiteral("cmbkeystyle"));
  ASSERT_NE(keys, nullptr);
  EXPECT_NE(skin::SkinState::of(keys), nullptr);
  window_->DeachSkin();
}

TEST_F(WindowDetailsTest, EndingThePreviewLaysTheWindowOutInTheRoomItGivesBack) {
  QApplication::processEvents();
  // The geometries below are taken after events are processed and chgForm runs, so they are the
  // layout that ending the preview must give back.
  window_->chgForm();
  auto* bottom = window_->findChild<QWidget*>(QStringLiteral("picBottomBar"));
  ASSERT_NE(bottom, nullptr);
  const QRect bar = bottom->geometry();
  const QRect desk = window_->deskTop()->geometry();
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufileprintviwe")));
  QApplication::processEvents();  // the preview shows as the user looks at it
  auto* preview = window_->findChild<QToolBar*>(QStringLiteral("previewBar"));
  ASSERT_NE(preview, nullptr);
  // The preview must take real height; otherwise ending it would hand back no room and the
  // geometry checks would pass without testing anything.
  ASSERT_GT(preview->height(), 0);
  preview->findChild<QAction*>(QStringLiteral("endPreview"))->trigger();
  EXPECT_EQ(bottom->geometry(), bar);
  EXPECT_EQ(window_->deskTop()->geometry(), desk);
}

TEST_F(WindowDetailsTest, TheBottomBarsImageShowsAndHidesTheSymbolLibrary) {
  auto* image = window_->panel(Panel::kBottomBox)->findChild<QToolButton*>(QStringLiteral("imgnote21"));
  ASSERT_NE(image, nullptr);
  // The tooltip offers to close, because the symbol library starts shown.
  EXPECT_EQ(image->toolTip(), lang_.GetLangText("Tip_Close"));
  ASSERT_TRUE(window_->panelVisible(Panel::kLeftBox));
  QTest::mouseClick(image, Qt::LeftButton);
  EXPECT_FALSE(window_->panelVisible(Panel::kLeftBox));
  // Hiding the library through the image also unchecks its Window menu entry.
  EXPECT_FALSE(action("mnuwindowitem6")->isChecked());
  QTest::mouseClick(image, Qt::LeftButton);
  EXPECT_TRUE(window_->panelVisible(Panel::kLeftBox));
  // The page moves beside the library again.
  EXPECT_EQ(window_->canvas()->x(), window_->panel(Panel::kLeftBox)->width() + twipsToPixels(10));
}

TEST_F(WindowDetailsTest, TheMouseInputWindowsImageWritesTheShortcutKeys) {
  // mnuwindowitem7 opens the mouse input panel that holds imgnote8.
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuwindowitem7")));
  auto* image = window_->panel(Panel::kMouseBox)->findChild<QToolButton*>(QStringLiteral("imgnote8"));
  ASSERT_NE(image, nullptr);
  // The file is removed first, so the file read below can only come from this click.
  QFile::remove(home_ + "/" + editor::kShortcutKeyFile);
  window_->editing().shortcutKeys().entries[75] = 12;  // K: palette item 11
  QTest::mouseClick(image, Qt::LeftButton);
  QFile file(home_ + "/" + editor::kShortcutKeyFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_EQ(bytes.size(), editor::ShortcutKeyTable::kFileBytes);
  // The file holds two bytes per key, so entry 75 starts at byte 150: its value 12 is the first
  // byte and 0 the second.
  EXPECT_EQ(bytes[150], 12);
  EXPECT_EQ(bytes[151], 0);
}

// While File > Open runs the tool bar ignores its buttons; it takes them again however the open ends.
TEST_F(WindowDetailsTest, TheToolBarWaitsForTheOpenToEnd) {
  const QString other = dir_.filePath("other.cvd");
  ASSERT_TRUE(QFile::copy(window_->documents().DocumentPath(), other));
  QString answer;
  bool activeWhileAsked = false;
  // The open hook records whether OpenDialogActive is set while the dialog is asked, and presses
  // the tool box button, which must be ignored at that point.
  setFileDialogs(*window_, {.save = {}, .open = [&](const QString&, const QStringList&) {
                              activeWhileAsked = window_->OpenDialogActive;
                              window_->toolbar().imgToolCmdMouseUp(16);  // the tool box button
                              return answer;
                            }});
  const bool toolBox = window_->panelVisible(Panel::kToolBox);
  // A cancelled open (empty answer) runs first, then a chosen file. Either way the flag must be
  // cleared afterwards and the tool box panel left as it was.
  for (const QString& chosen : {QString(), other}) {
    SCOPED_TRACE(qPrintable(chosen));
    const int documents = window_->documents().count();
    answer = chosen;
    ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufileopenjp")));
    EXPECT_TRUE(activeWhileAsked);
    EXPECT_FALSE(window_->OpenDialogActive);
    EXPECT_EQ(window_->panelVisible(Panel::kToolBox), toolBox);
    // A cancel adds no document; choosing other adds one.
    EXPECT_EQ(window_->documents().count(), documents + (chosen.isEmpty() ? 0 : 1));
  }
  // Afterwards the button works again.
  window_->toolbar().imgToolCmdMouseUp(16);
  // Now the same button toggles the tool box panel.
  EXPECT_EQ(window_->panelVisible(Panel::kToolBox), !toolBox);
}

}  // namespace
}  // namespace cantivo::shell
