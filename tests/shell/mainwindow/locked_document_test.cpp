// An edit-locked document (its `sign` lock set) cannot be changed through the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <string>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "document/tabstrip/tab_strip.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/message_box_capture.h"
#include "shell/mainwindow/tool_window.h"

namespace cantivo::shell {
namespace {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the addresses the window would hand to the desktop.
class UrlSink : public QObject {
  Q_OBJECT
 public slots:
  void open(const QUrl&) {}
};

class LockedDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    home = dir.filePath("home");
    seedProgramFolder(home);
    lang.LoadLanguageFile(home + "/language.ini");
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString&, const QString& text) { messages << text; });
    window->setSaveAnswer([] { return document::SaveAnswer::kNo; });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  // A title, a score line and a lyric on page 0; the lock in `sign` field 5 when locked.
  QString document(const QString& name, bool locked) {
    const QString path = dir.filePath(name);
    testing::copyDocumentTemplate(path);
    auto db = db::Database::open(path.toStdString());
    {
      db::Recordset mem(db, document::memTable());
      struct R {
        int layer;
        double y, h;
        const char* text;
        bool note;
        const char* font;
      } recs[] = {{0, 500, 900, "Locked song", false, "Liberation Sans"},
                  {1, 1500, 2100, "1 2 3 1 / 3 4 5 0 \"", true, "rododudarodo"},
                  {2, 3800, 600, "words here", false, "Liberation Sans"}};
      for (const R& r : recs) {
        ids.push_back(testing::addRecord(mem, {.layer = r.layer, .y = r.y, .w = 9000, .h = r.h, .text = r.text,
                                               .note = r.note, .bak = r.note ? "DQY" : "JJ", .font = r.font}));
        boxes.push_back(QRectF(900, r.y, 9000, r.h));
      }
    }
    if (locked) testing::lockDocument(db);
    return path;
  }

  // Every record of the page selected, as a band would leave them.
  void selectAll() {
    auto& selection = window->editing().selection();
    selection.ClearSel();
    for (size_t i = 0; i < ids.size(); ++i) {
      const QRectF& b = boxes[i];
      selection.ToggleSelRec(ids[i], float(b.left()), float(b.top()), float(b.right()), float(b.bottom()), 0);
    }
  }

  QString workingCopy() const { return window->documents().WorkingCopyPath(); }

  QTemporaryDir dir;
  QString home;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
  std::vector<std::int64_t> ids;
  std::vector<QRectF> boxes;
};

TEST_F(LockedDocumentTest, OpeningTellsTheLockAndDisablesTheEditingMenus) {
  ASSERT_TRUE(window->openDocumentPath(document("locked.cvd", true)));
  EXPECT_TRUE(messages.contains(lang.GetLangText("Err_UnableEdit"))) << messages.join("|").toStdString();
  EXPECT_FALSE(window->editing().context().DocEditable);
  const auto menuEnabled = [this](const char* id) { return window->commands().menu(id)->menuAction()->isEnabled(); };
  for (const char* id : {"mnuedit", "mnuinsert", "mnuopt"}) EXPECT_FALSE(menuEnabled(id)) << id;
  EXPECT_TRUE(menuEnabled("mnufile"));

  // The next document is not locked: nothing of the lock stays behind.
  ASSERT_TRUE(window->openDocumentPath(document("free.cvd", false)));
  EXPECT_TRUE(window->editing().context().DocEditable);
  for (const char* id : {"mnuedit", "mnuinsert", "mnuopt"}) EXPECT_TRUE(menuEnabled(id)) << id;
  // And back by its tab: locked again.
  QTest::mouseClick(window->tabStrip()->labTab(0), Qt::LeftButton);
  EXPECT_FALSE(window->editing().context().DocEditable);
  for (const char* id : {"mnuedit", "mnuinsert", "mnuopt"}) EXPECT_FALSE(menuEnabled(id)) << id;
}

TEST_F(LockedDocumentTest, NoCommandKeyOrMouseToolChangesALockedDocument) {
  ASSERT_TRUE(window->openDocumentPath(document("locked.cvd", true)));
  const QString copy = workingCopy();
  const QByteArray before = bytesOf(copy);
  ASSERT_FALSE(before.isEmpty());
  QGuiApplication::clipboard()->setText("1 2 3 4");
  // Nothing goes to the desktop's browser or file manager.
  UrlSink sink;
  for (const char* scheme : {"file", "http", "https"}) QDesktopServices::setUrlHandler(scheme, &sink, "open");

  // Dialogs and pop-ups that a command opens are closed unanswered.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  closer.start(10);

  // Commands that go to another document or end the program are left out: they do not touch
  // this one's working copy, but the walk would lose it.
  const QStringList leaving = {"mnufilenew", "mnufileopenjp", "mnufileclose0", "mnufileclose1", "mnufileexit",
                               "mnufileopenmidi"};
  const auto leaves = [&leaving](const QString& id) {
    return leaving.contains(id) || id.startsWith("mnufilesp(");  // the recent files
  };
  QStringList changedBy, openedEditor;
  for (const QString& id : window->commands().ids()) {
    // The toolbar's refresh rewrites only the cached drawings (a test of its own below).
    if (leaves(id) || id == "imgToolCmd(5)") continue;
    selectAll();
    window->commands().trigger(id);
    if (window->editing().TxtTemp().isVisible()) openedEditor << id;
    closer.stop();
    closer.start(10);
    ASSERT_EQ(window->documents().WorkingCopyPath(), copy) << "the walk left the document at " << id.toStdString();
    if (bytesOf(copy) != before) {
      // The first command that changed it; the ones after would start from a changed copy.
      changedBy << id;
      break;
    }
  }
  EXPECT_TRUE(changedBy.isEmpty()) << changedBy.join(", ").toStdString();
  EXPECT_TRUE(openedEditor.isEmpty()) << openedEditor.join(", ").toStdString();

  // Every button of the tool windows and palettes, but the one that closes the document.
  for (ToolWindow* tools : window->findChildren<ToolWindow*>()) {
    for (QAbstractButton* button : tools->findChildren<QAbstractButton*>()) {
      if (button->objectName() == "imgnote15" || !button->isEnabled()) continue;
      selectAll();
      button->click();
      ASSERT_EQ(window->documents().WorkingCopyPath(), copy) << button->objectName().toStdString();
      if (bytesOf(copy) != before) {
        changedBy << button->objectName() + " of " + tools->objectName();
        break;
      }
    }
    if (!changedBy.isEmpty()) break;
  }
  EXPECT_TRUE(changedBy.isEmpty()) << changedBy.join(", ").toStdString();

  // Keys and the mouse on the page.
  selectAll();
  QTest::keyClick(window->canvas(), Qt::Key_Delete);
  QTest::keyClick(window->canvas(), Qt::Key_Left);
  QTest::keyClick(window->canvas(), Qt::Key_V, Qt::ControlModifier);
  testing::doubleClickCanvas(window->canvas(), QPoint(200, 115));
  EXPECT_FALSE(window->editing().TxtTemp().isVisible());
  QTest::mousePress(window->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 115));
  QTest::mouseMove(window->canvas(), QPoint(260, 200));
  QTest::mouseRelease(window->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(260, 200));
  // The tool box's page buttons.
  for (const char* button : {"imgnote25", "imgnote26", "imgnote27", "imgnote2"}) {
    if (auto* b = window->findChild<QAbstractButton*>(QLatin1String(button))) b->click();
  }
  closer.stop();
  for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  EXPECT_EQ(bytesOf(copy), before);
  EXPECT_EQ(window->pageCount(), 1);
}

TEST_F(LockedDocumentTest, TheToolbarRefreshesALockedPageAndItsGalleryButtonTellsTheLock) {
  ASSERT_TRUE(window->openDocumentPath(document("locked.cvd", true)));
  // Refresh empties the cached drawings and draws them again, the records themselves untouched.
  {
    db::Recordset row(*window->workingCopy(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(ids[1])));
    row.edit();
    row.set("draw", std::string("stale"));
    row.update();
  }
  ASSERT_TRUE(window->toolbar().button(5)->isEnabled());
  window->toolbar().imgToolCmdMouseUp(5);
  {
    db::Recordset row(*window->workingCopy(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(ids[1])));
    EXPECT_NE(row.value("draw").toText(), "stale");
    EXPECT_EQ(row.value("datap").toText(), "1 2 3 1 / 3 4 5 0 \"");
  }

  // The gallery button: "Err_UnableEdit" as a tip, and no gallery.
  ASSERT_TRUE(window->toolbar().button(26)->isEnabled());
  window->setMessageSink({});
  testing::ShownMessageBox box;
  testing::captureNextMessageBox(box);
  window->toolbar().imgToolCmdMouseUp(26);
  EXPECT_EQ(box.title, lang.GetLangText("Msg_Tips"));
  EXPECT_EQ(box.text, lang.GetLangText("Err_UnableEdit"));
  EXPECT_EQ(box.icon, QMessageBox::Information);
}

}  // namespace
}  // namespace cantivo::shell

#include "locked_document_test.moc"
