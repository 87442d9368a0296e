// Copy, voice copy, picture copy and paste of records through the Edit menu of the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/page_output/area_clipboard.h"
#include "shell/mainwindow/clipboard_commands.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/message_box_capture.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "widgets/dialogs/frm_input.h"

namespace cantivo::shell {
namespace {

// Each test gets its own program folder under a temporary directory and a shown window holding one
// untitled document. A message sink appends each message's text to messages instead of showing it,
// so tests can check that nothing was reported.
class ClipboardCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = dir.filePath("home");
    seedProgramFolder(home);
    lang.LoadLanguageFile(home + "/language.ini");
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString&, const QString& text) { messages << text; });
    window->show();
    ASSERT_TRUE(window->openUntitled());
    // The ClipboardCommands object is found by its object name, so tests can swap its voice
    // question and read its record clipboard directly.
    clipboard = window->findChild<ClipboardCommands*>(QStringLiteral("ClipboardCommands"));
    ASSERT_NE(clipboard, nullptr);
    // The system clipboard is emptied so content left by earlier runs cannot change what the copy
    // and paste commands find.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  // Inserts one record on page 0 and returns its id. Its box is at x 1000, 9000 wide and 500 tall,
  // so add(1, 2000, ...) spans y 2000 to 2500. Layer 1 records get the other font and have note
  // set true. A null bak leaves the column unset, which records() reports as "<null>".
  std::int64_t add(int layer, double y, const char* bak, const char* datap) {
    db::Recordset mem(*window->workingCopy(), document::memTable(), db::Query{}.where("bh", db::Op::kEq, -1));
    mem.addNew();
    for (auto [f, v] : {std::pair<const char*, db::Value>{"x", 1000.0}, {"y", y}, {"w", 9000.0}, {"h", y + 500},
                        {"t", layer}, {"p", 0}, {"fn", layer == 1 ? "rododudarodo" : "Liberation Sans"},
                        {"fs", 16.0}, {"note", layer == 1}, {"datap", datap}, {"exp", "0,"}}) {
      mem.set(f, v);
    }
    if (bak) mem.set("bak", bak);
    mem.update();
    return *mem.lastModified();
  }
  // Looks the record up by bh and toggles it into the selection with its stored box, narrowed to
  // float.
  void select(std::int64_t id) {
    db::Recordset row(*window->workingCopy(), document::memTable(),
                      db::Query{}.where("bh", db::Op::kEq, static_cast<long long>(id)));
    window->editing().selection().ToggleSelRec(id, float(row.value("x").toDouble()), float(row.value("y").toDouble()),
                                              float(row.value("w").toDouble()), float(row.value("h").toDouble()), 0);
  }
  // The records of the current document, in id order: datap and bak.
  std::vector<std::pair<std::string, std::string>> records() {
    std::vector<std::pair<std::string, std::string>> out;
    // Rows tagged "BC" are left out. Untagged rows come from the second query and follow all
    // tagged ones, whatever their ids.
    db::Recordset mem(*window->workingCopy(), document::memTable(), db::Query{}.where("bak", db::Op::kNe, "BC"));
    for (; !mem.eof(); mem.moveNext()) out.emplace_back(mem.value("datap").toText(), mem.value("bak").toText());
    db::Recordset untagged(*window->workingCopy(), document::memTable(), db::Query{}.where("bak", db::Op::kIsNull));
    for (; !untagged.eof(); untagged.moveNext()) out.emplace_back(untagged.value("datap").toText(), "<null>");
    return out;
  }
  // Returns whether the command ran; tests read false as the command being disabled, as with the
  // picture copy when nothing is selected.
  bool trigger(const char* id) { return window->commands().trigger(QString::fromLatin1(id)); }

  QTemporaryDir dir;
  QString home;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  ClipboardCommands* clipboard = nullptr;
  QStringList messages;
};

TEST_F(ClipboardCommandsTest, TheEditMenuHoldsTheFourCommandsWithTheirKeys) {
  QMenu* edit = window->commands().menu("mnuedit");
  ASSERT_NE(edit, nullptr);
  const std::pair<const char*, QKeySequence> commands[] = {
      {"mnueditcopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"mnueditcopy2cb", QKeySequence(Qt::CTRL | Qt::Key_B)},
      {"mnueditvoicecopy", QKeySequence()},
      {"mnueditpaste", QKeySequence(Qt::CTRL | Qt::Key_V)}};
  for (const auto& [id, key] : commands) {
    QAction* action = window->commands().action(id);
    ASSERT_NE(action, nullptr) << id;
    EXPECT_TRUE(edit->actions().contains(action)) << id;
    EXPECT_EQ(action->shortcut(), key) << id;
  }
}

TEST_F(ClipboardCommandsTest, PasteAddsCopiesAtTheirPlaceAndSelectsOnlyThem) {
  const auto a = add(1, 2000, "YM", "1 2 3/");
  const auto b = add(2, 2600, nullptr, "la la");
  select(a);
  select(b);
  // The record clipboard is the program's own: text copied elsewhere stays on the system's.
  QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
  ASSERT_TRUE(trigger("mnueditcopy"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "copied elsewhere");
  ASSERT_TRUE(trigger("mnueditpaste"));
  // Two pastes of two records each: the 2 originals plus 4 copies make the 6 rows checked below.
  ASSERT_TRUE(trigger("mnueditpaste"));
  const auto rows = records();
  ASSERT_EQ(rows.size(), 6u);
  // The lyric has no tag: its copies take the score line's, as the text form reads them.
  int nullTags = 0;
  int lyricsTaggedYm = 0;
  for (const auto& row : rows) {
    nullTags += row.second == "<null>";
    lyricsTaggedYm += row.first == "la la" && row.second == "YM";
  }
  // Only the original lyric stays untagged; both of its copies carry "YM".
  EXPECT_EQ(nullTags, 1);
  EXPECT_EQ(lyricsTaggedYm, 2);
  auto& selection = window->editing().selection();
  ASSERT_EQ(selection.occupiedCount(), 2);
  // The check expects the first paste's copies to take ids b + 1 and b + 2, so a selection whose
  // ids are all above b + 2 holds only the second paste.
  for (auto id : selection.selectedIds()) EXPECT_GT(id, b + 2);
  // A paste marks the document modified, makes undo available and reports nothing.
  EXPECT_TRUE(window->documents().current().DocModified);
  EXPECT_TRUE(window->documents().current().undo.undoEnabled);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ClipboardCommandsTest, RecordsCopiedInOneDocumentPasteIntoAnother) {
  select(add(1, 2000, "JJabc", "1 2/\r\n3 4/\r\n5 6/"));
  // The answer "2" keeps only the second of the three lines, "3 4/". From the tag "JJabc" it keeps
  // only the second letter after "JJ", giving "JJb".
  clipboard->setVoiceQuestion([] { return std::optional<QString>("2"); });
  ASSERT_TRUE(trigger("mnueditvoicecopy"));
  // The paste goes into a new untitled document, so its single row is the copy itself.
  ASSERT_TRUE(window->openUntitled());
  ASSERT_TRUE(trigger("mnueditpaste"));
  const auto rows = records();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].first, "3 4/");
  EXPECT_EQ(rows[0].second, "JJb");

  // A cancelled voice copy keeps what the clipboard holds.
  select(add(1, 4000, "JJx", "7 7/"));
  // The question returns nullopt, the cancelled answer, so the record clipboard must still hold
  // the earlier "3 4/".
  clipboard->setVoiceQuestion([] { return std::nullopt; });
  ASSERT_TRUE(trigger("mnueditvoicecopy"));
  ASSERT_EQ(clipboard->RecordClipboard().records().size(), 1u);
  EXPECT_EQ(clipboard->RecordClipboard().records()[0].field("datap")->toText(), "3 4/");
}

TEST_F(ClipboardCommandsTest, VoiceCopyAsksInTheTextInputBoxAndAClosedBoxCopiesNothing) {
  select(add(1, 2000, "JJabc", "1 2/\r\n3 4/\r\n5 6/"));
  struct Answer {
    QString shown;
    QString typed;
    bool ok;
  };
  // The box opens with "1,2"; OK copies the typed voices; Esc leaves a stale "OK" unused.
  for (const Answer& answer : {Answer{"1,2", "3", true}, Answer{"1,2", "1", false}}) {
    window->mailbox().text = QStringLiteral("OK");
    QString shown;
    // A zero-delay timer fires once the command's modal box runs its own event loop, so the box
    // can be read and answered while trigger waits.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<dialogs::frmStrInput*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shown = box->Text1->text();
      EXPECT_EQ(box->Label1->text(), lang.GetLangText("Msg_VoiceCopy"));
      box->Text1->setText(answer.typed);
      if (answer.ok) {
        box->cmdOK->click();
      } else {
        QTest::keyClick(box, Qt::Key_Escape);
      }
    });
    ASSERT_TRUE(trigger("mnueditvoicecopy"));
    EXPECT_EQ(shown, answer.shown);
  }
  // The first run copied voice 3, "5 6/"; the box closed in the second run left that copy in
  // place.
  ASSERT_EQ(clipboard->RecordClipboard().records().size(), 1u);
  EXPECT_EQ(clipboard->RecordClipboard().records()[0].field("datap")->toText(), "5 6/");
}

TEST_F(ClipboardCommandsTest, RecordsInTheTextFormOnTheSystemClipboardAreNotPasted) {
  select(add(1, 2000, "", "1/"));
  // setMimeData hands the object to the system clipboard, which then owns it.
  auto* data = new QMimeData;
  data->setText(QStringLiteral("X(1000)=Y(2000)=W(9000)=H(2500)=T(1)=DATAP(5 5/)="));
  // The text form is offered both as plain text and under a records MIME type; neither one may be
  // pasted.
  data->setData(QStringLiteral("application/x-cantivo-records"), "X(1000)=Y(2000)=T(1)=DATAP(5 5/)=");
  QGuiApplication::clipboard()->setMimeData(data);
  // The command states are refreshed after the clipboard change. With no records copied, paste
  // stays disabled and trigger returns false.
  window->commands().refresh();
  EXPECT_FALSE(trigger("mnueditpaste"));
  clipboard->mnupop2ZhanTie();
  EXPECT_EQ(records().size(), 1u);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ClipboardCommandsTest, ALockedDocumentRefusesThePaste) {
  select(add(1, 2000, "", "1/"));
  ASSERT_TRUE(trigger("mnueditcopy"));
  // The document is locked after the copy, so only the paste meets the lock. The paste command
  // still runs and reports Err_UnableEdit through the sink.
  window->editing().context().DocEditable = false;
  ASSERT_TRUE(trigger("mnueditpaste"));
  EXPECT_EQ(records().size(), 1u);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(lang.GetLangText("Err_UnableEdit")));
}

TEST_F(ClipboardCommandsTest, ThePictureCopyNeedsASelectionAndPutsPicturesOnTheClipboard) {
  // Without a selection the command is off: nothing to report.
  EXPECT_FALSE(trigger("mnueditcopy2cb"));
  EXPECT_TRUE(messages.isEmpty());
  select(add(1, 2000, "", "1 2 3 4/"));
  // With one record selected, the clipboard then offers EMF, SVG and a bitmap image.
  ASSERT_TRUE(trigger("mnueditcopy2cb"));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(render::output::kEmfMimeType));
  EXPECT_TRUE(data->hasFormat(render::output::kSvgMimeType));
  EXPECT_TRUE(data->hasImage());
}

TEST_F(ClipboardCommandsTest, ThePictureCopyWithNothingSelectedIsATip) {
  // An empty sink lets the tip reach a real message box, which captureNextMessageBox records.
  window->setMessageSink({});
  testing::ShownMessageBox box;
  testing::captureNextMessageBox(box);
  // The menu entry is off then; the command itself still answers.
  clipboard->mnupop2FuZi(1);
  EXPECT_EQ(box.title, lang.GetLangText("Msg_Tips"));
  EXPECT_EQ(box.text, lang.GetLangText("Err_SelectFirst"));
  EXPECT_EQ(box.icon, QMessageBox::Information);
}

TEST_F(ClipboardCommandsTest, WithTheEditorOpenCopyAndPasteWorkOnItsText) {
  select(add(0, 2000, "", "hello world"));
  // mnupop2BianJi opens the inline editor on the selected layer 0 record, whose text is "hello
  // world".
  window->editing().mnupop2BianJi();
  auto& editor = window->editing().TxtTemp();
  ASSERT_TRUE(editor.isVisible());
  editor.selectAll();
  // With the editor open, copy puts its selected text on the system clipboard. Paste then replaces
  // the editor's text instead of adding records.
  ASSERT_TRUE(trigger("mnueditcopy"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello world");
  QGuiApplication::clipboard()->setText("typed");
  ASSERT_TRUE(trigger("mnueditpaste"));
  EXPECT_EQ(editor.toPlainText(), "typed");
  EXPECT_EQ(records().size(), 1u);
}

}  // namespace
}  // namespace cantivo::shell
