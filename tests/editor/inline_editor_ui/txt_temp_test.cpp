/*
 * Drives the TxtTemp widget with real Qt key, mouse and thread events over an InlineEditor,
 * checking the widget's text, the editor's model text and the host calls. open() loads a session
 * box into the editor, then shows the widget over a visible canvas and gives it focus. When a
 * queue is set, the host queues a '1' back through the widget each time it receives the '1'
 * release.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <vector>

#include "core/code/utf.h"
#include "editor/inline_editor/inline_editor.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "support/hang_guard.h"

namespace cantivo::editor::inline_editor_ui {
namespace {

using inline_editor::InlineEditor;

class FakeMeasure : public document::TextMeasure {
 public:
  double widthTwips(std::string_view text, const document::EditorFont&) const override {
    return 100.0 * double(text.size());
  }
  double heightTwips(std::string_view, const document::EditorFont&) const override { return 300; }
};

class FakeHost : public inline_editor::EditorHost {
 public:
  void commit() override { ++commits; }
  void discard() override { ++discards; }
  void noteKey(int keyCode, int shift) override {
    noteKeys.push_back(keyCode);
    // Queues only while a queue is set, so tests that leave it null see no character come back.
    if (queue && keyCode == '1') queue->queueChar(U'1');
  }
  // Messages and the pointer are not looked at here.
  void showMessage(const std::string&, const std::string&) override {}
  void ctrlPointer(bool) override {}
  int commits = 0;
  int discards = 0;
  std::vector<int> noteKeys;
  inline_editor::TypedCharQueue* queue = nullptr;
};

class TxtTempTest : public ::testing::Test {
 protected:
  void open(const std::string& text, bool notation) {
    context.notationMode = notation;
    context.CurrentLayer = notation ? document::kLayerScore : document::kLayerText;
    session.text = text;
    // With these values the expected place and width of the widget are 1500, 3000 and 6000 divided
    // by 15: 100, 200 and 400 pixels.
    session.Left = 1500;
    session.Top = 3000;
    session.Width = 6000;
    session.Height = 700;
    session.font.name = "Liberation Sans";
    session.font.sizePoints = 12;
    session.visible = true;
    editor.setCanvasSize(11907, 16840);
    // The editor gets the canvas size and the text before showEditor, so the widget opens on the
    // loaded text and box.
    editor.load();
    box.showEditor();
    canvas.activateWindow();
    box.setFocus();
  }
  std::string model() const { return textcode::u32ToUtf8(editor.edit().text); }

  // Members are built top to bottom and destroyed in reverse, so the box, a child of canvas, is
  // destroyed before its parent and before the editor it uses.
  QWidget canvas;
  document::EditSession session;
  document::RecordContext context;
  FakeMeasure measure;
  FakeHost host;
  InlineEditor editor{session, context, measure, host};
  TxtTemp box{editor, session, &canvas};

  void SetUp() override {
    canvas.resize(800, 1100);
    canvas.show();
  }
};

TEST_F(TxtTempTest, OpensOverTheBoxWithItsButtonsUnderTheCorner) {
  open("1 2", true);
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.geometry().topLeft(), QPoint(100, 200));
  EXPECT_EQ(box.geometry().width(), 400);  // score lines keep their width
  EXPECT_EQ(box.toPlainText(), "1 2");
  // The caret opens at the end of the text.
  EXPECT_EQ(box.textCursor().position(), 3);
  EXPECT_TRUE(box.okButton()->isVisible());
  EXPECT_LT(box.cancelButton()->x(), box.okButton()->x());
  EXPECT_GT(box.okButton()->y(), box.geometry().bottom());
}

TEST_F(TxtTempTest, NotationModeDropsTypedLettersAndKeepsLineBreaks) {
  open("1", true);
  QTest::keyClick(&box, Qt::Key_Z);
  EXPECT_EQ(box.toPlainText(), "1");
  QTest::keyClick(&box, Qt::Key_Return);
  // The widget shows a single line break where the model holds CR LF, and only the 'Z' release
  // reaches the host, not Return's.
  EXPECT_EQ(box.toPlainText(), "1\n");
  EXPECT_EQ(model(), "1\r\n");
  EXPECT_EQ(host.noteKeys, std::vector<int>{'Z'});
  QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(host.commits, 1);
  EXPECT_EQ(model(), "1\r\n");
}

TEST_F(TxtTempTest, ReleasesWithoutTheirPressAreNoKeys) {
  open("1", true);
  // The press of Ctrl+Q went to a menu shortcut; its release comes without Ctrl.
  QTest::keyRelease(&box, Qt::Key_Q, Qt::NoModifier);
  EXPECT_TRUE(host.noteKeys.empty());
  QTest::keyPress(&box, Qt::Key_W, Qt::NoModifier);
  QTest::keyRelease(&box, Qt::Key_W, Qt::NoModifier);
  EXPECT_EQ(host.noteKeys, std::vector<int>{'W'});
}

TEST_F(TxtTempTest, NoteEntryCharactersLandAfterTheKey) {
  open("z1 ", true);
  host.queue = &box;
  // The pressed '1' is dropped as a typed character; the '1' the host queues back lands after the
  // key, which gives "z1 1".
  QTest::keyClick(&box, Qt::Key_1);
  EXPECT_EQ(box.toPlainText(), "z1 1");
  EXPECT_EQ(model(), "z1 1");
}

TEST_F(TxtTempTest, BackspaceAndDeleteTakeWholeTokens) {
  open("B<z1", true);
  QTest::keyClick(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.toPlainText(), "B<");
  open("z1z2\r\n3", true);
  QTextCursor start = box.textCursor();
  start.setPosition(0);
  box.setTextCursor(start);
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.toPlainText(), "z2\n3");
  QTest::keyClick(&box, Qt::Key_Right);
  // After Delete at 0 took "z1", Right moves over "z2" to 2, the end of the first line.
  EXPECT_EQ(box.textCursor().position(), 2);
  QTest::keyClick(&box, Qt::Key_Delete);
  // Delete at the line end removes the line break from the widget and the model alike.
  EXPECT_EQ(box.toPlainText(), "z23");
  EXPECT_EQ(model(), "z23");
}

TEST_F(TxtTempTest, TextModeTypesAndCtrlZPutsTheSnapshotBack) {
  open("Title", false);
  QTest::keyClicks(&box, " one");
  // Each click takes a snapshot first, so Ctrl+Z takes back only the last 'e'.
  EXPECT_EQ(model(), "Title one");
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(model(), "Title on");
  EXPECT_EQ(box.toPlainText(), "Title on");
}

TEST_F(TxtTempTest, MiddleButtonCommitsWithoutPastingAndCancelDiscards) {
  open("1 2", true);
  QTest::mouseClick(box.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(host.commits, 1);
  // The text is unchanged, so the middle click pasted nothing.
  EXPECT_EQ(box.toPlainText(), "1 2");
  QTest::mouseClick(box.cancelButton(), Qt::LeftButton);
  EXPECT_EQ(host.discards, 1);
}

TEST_F(TxtTempTest, CharactersQueuedFromAnotherThreadArriveInOrder) {
  open("", true);
  QThread* worker = QThread::create([this] {
    // queueChar is called off the GUI thread; the wait below lets the event loop deliver the four
    // characters.
    for (char32_t c : std::u32string_view(U"z1z2")) box.queueChar(c);
  });
  worker->start();
  // The thread is joined before it is deleted.
  worker->wait();
  delete worker;
  // qWaitFor keeps processing events until the model matches or kHangGuardMs runs out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return model() == "z1z2"; }, kHangGuardMs));
  EXPECT_EQ(box.toPlainText(), "z1z2");
}

}  // namespace
}  // namespace cantivo::editor::inline_editor_ui
