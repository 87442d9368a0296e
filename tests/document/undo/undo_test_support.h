#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/schema/document_schema.h"
#include "document/undo/file_copy.h"
#include "document/undo/undo_commands.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace cantivo::document::testing {

// A fresh document made from the built template.
inline void copyTemplate(const QString& to) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), to)) << to.toStdString();
  QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Stands in for the document loader: holds the working copy open like the shared cursor,
// and on a load closes it, copies the file over it, reopens it and clears the flag.
class DocHost : public UndoHost {
 public:
  explicit DocHost(OpenDocument& doc) : doc_(doc) { reopen(); }

  bool loaddata(const QString& path) override {
    loads.push_back(QFileInfoName(path));
    file_.reset();
    const bool ok = CopyFile(path, doc_.WorkingCopyPath);
    reopen();
    doc_.DocModified = false;
    return ok;
  }
  bool restoreEditorText() override { return editorChanged; }
  void clearEditorText() override { ++editorCleared; }
  void clearFontCheckPending() override {}

  // The document's state, kept in the header's copyright field.
  std::string content() {
    db::Recordset rs(*file_, headerTable());
    return rs.value("copyright").toText();
  }
  void write(const std::string& text) {
    db::Recordset rs(*file_, headerTable());
    rs.edit();
    rs.set("copyright", text);
    rs.update();
  }
  db::Database& file() { return *file_; }

  std::vector<QString> loads;  // file names loaded, in order
  bool editorChanged = false;
  int editorCleared = 0;

 private:
  static QString QFileInfoName(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }
  void reopen() { file_.emplace(db::Database::open(doc_.WorkingCopyPath.toStdString())); }

  OpenDocument& doc_;
  std::optional<db::Database> file_;
};

}  // namespace cantivo::document::testing
