#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <memory>
#include <string>

#include "core/lang/language_service.h"
#include "document/records/record_ports.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"

namespace cantivo::shell::testing {

// One record written into a fixture document; every field is stored.
struct FixtureRecord {
  int page = 0;
  int layer = 1;
  double x = 900, y = 1500, w = 11000, h = 2100;
  std::string text{};
  bool note = false;
  std::string bak{};  // empty: "DQY" on a notation record
  std::string font = "Liberation Sans";
  int size = 16;
};

// Copies the program's empty document template to path, writable.
inline void copyDocumentTemplate(const QString& path) {
  QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", path);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

inline std::int64_t addRecord(db::Recordset& mem, const FixtureRecord& r) {
  mem.addNew();
  mem.set("p", r.page);
  mem.set("t", r.layer);
  mem.set("x", r.x);
  mem.set("y", r.y);
  mem.set("w", r.w);
  mem.set("h", r.h);
  mem.set("datap", r.text);
  mem.set("note", r.note);
  mem.set("bak", r.bak.empty() && r.note ? std::string("DQY") : r.bak);
  mem.set("fn", r.font);
  mem.set("fs", r.size);
  mem.set("fc", 0);
  mem.set("fb", false);
  mem.set("fi", false);
  mem.update();
  return *mem.lastModified();
}

// Sets the edit lock (field 5 of the header's `sign`).
inline void lockDocument(db::Database& db) {
  db::Recordset header(db, document::headerTable());
  QStringList sign = QString::fromStdString(header.value("sign").toText()).split('|');
  while (sign.size() < 36) sign << QString();
  sign[5] = "1";
  header.edit();
  header.set("sign", sign.join('|').toStdString());
  header.update();
}

// A field of record id in db, or "<gone>".
inline std::string recordField(db::Database& db, std::int64_t id, const char* name) {
  db::Recordset mem(db, document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
  return mem.eof() ? std::string("<gone>") : mem.value(name).toText();
}

// The record commands' messages by key instead of boxes; links are refused.
class MessageKeys : public document::RecordUi {
 public:
  void showMessage(const QString& textKey, const QString&, document::MessageIcon) override { keys << textKey; }
  void showHtmlMessage(const QString&, const QString& textKey) override { keys << textKey; }
  bool confirmOpenUrl(const QUrl&) override { return false; }
  void openUrl(const QUrl&) override {}
  QStringList keys;
};

constexpr char kFixtureScoreLine[] = "1 2 3 1 / 3 4 5 0 \"";

// A shown, active window in a private program folder over a document with a title and one
// score line on page 0; keys go where the keyboard focus is, as they do for a user.
class ScoreLineWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    home = dir.filePath("home");
    seedProgramFolder(home);
    lang.LoadLanguageFile(home + "/language.ini");
    path = dir.filePath("song.cvd");
    copyDocumentTemplate(path);
    {
      auto db = db::Database::open(path.toStdString());
      db::Recordset mem(db, document::memTable());
      title = addRecord(mem, {.layer = 0, .y = 500, .w = 6000, .h = 900, .text = "Fixture", .size = 18});
      score = addRecord(mem, {.text = kFixtureScoreLine, .note = true, .font = "rododudarodo"});
    }
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString&, const QString& text) { messages.append(text); });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(window->openDocumentPath(path));
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  static std::int64_t add(db::Recordset& mem, int layer, double x, double y, double w, double h,
                          const std::string& text, bool note, const std::string& font, int size) {
    return addRecord(mem, {.layer = layer, .x = x, .y = y, .w = w, .h = h, .text = text, .note = note,
                           .font = font, .size = size});
  }
  db::Database& dbOf() { return *window->editing().workingCopy(); }
  std::string datap(std::int64_t id) { return recordField(dbOf(), id, "datap"); }

  QTemporaryDir dir;
  QString home;
  QString path;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
  std::int64_t title = 0;
  std::int64_t score = 0;
};

}  // namespace cantivo::shell::testing
