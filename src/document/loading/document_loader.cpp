/*
 * Loads a document into its working copy and drives the main window through LoadHost in a fixed
 * order: beforeLoad, options, page size, picture reset, font check, page list, bar counts, redraw,
 * afterLoad. On a failure the database is closed and the host is told. Database error codes are
 * mapped to the three user-facing kinds and their language texts.
 */
#include "document/loading/document_loader.h"

#include <QFileInfo>

#include <algorithm>

#include "document/options/document_options.h"
#include "document/schema/document_schema.h"
#include "document/undo/file_copy.h"
#include "platform/db/db_error.h"
#include "core/lang/language_service.h"

namespace cantivo::document {
namespace {

bool sameFile(const QString& a, const QString& b) {
  // Compares absolute paths, so "./a.cvd" and "a.cvd" count as one file; letter case still counts.
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

LoadFailure failureOf(const db::DbError& e) {
  switch (e.code()) {
    case db::ErrorCode::kFileNotFound: return LoadFailure::kFileNotFound;
    // A file in use and a file that cannot be opened are both reported as in use, and that message
    // names the file.
    case db::ErrorCode::kFileInUse:
    case db::ErrorCode::kCannotOpen: return LoadFailure::kFileInUse;
    default: return LoadFailure::kUnknown;
  }
}

}  // namespace

QString loadFailureKey(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::kFileNotFound: return QStringLiteral("Err_SysFileLost");
    case LoadFailure::kFileInUse: return QStringLiteral("Err_FileOpened");
    case LoadFailure::kUnknown: break;
  }
  // kUnknown reaches this key by leaving the switch, and so does any value outside the
  // enumerators.
  return QStringLiteral("Err_UnkownSeriousErr");
}

LoadFailureMessage loadFailureMessage(const lang::LanguageService& lang, LoadFailure failure,
                                      const QString& file) {
  LoadFailureMessage m;
  m.text = lang.GetLangText(loadFailureKey(failure));
  switch (failure) {
    case LoadFailure::kFileNotFound: m.caption = lang.GetLangText(QStringLiteral("Msg_Tips")); break;
    case LoadFailure::kFileInUse:
      m.caption = lang.GetLangText(QStringLiteral("Msg_Tips"));
      // Only the in-use message gets the file name, appended straight after the text with no
      // separator.
      m.text += file;
      break;
    case LoadFailure::kUnknown:
      m.messageDialog = true;
      m.caption = lang.GetLangText(QStringLiteral("Msg_OprTips"));
      break;
  }
  return m;
}

FullDocumentLoader::FullDocumentLoader(LoaderConfig config, LoadHost& host)
    : config_(std::move(config)), host_(host) {}

bool FullDocumentLoader::failed(LoadFailure failure, const QString& file, const QString& reason,
                                QString* error) {
  // The working copy is closed before the host is told, so database() returns null from then on.
  db_.reset();
  if (error) *error = reason;
  host_.reportLoadFailure(failure, file, reason);
  return false;
}

bool FullDocumentLoader::loaddata(const QString& path, const QString& workingCopy,
                                  QString* error) {
  host_.beforeLoad();
  // Any working copy already open is closed before the file may be copied over it.
  db_.reset();
  if (!sameFile(path, workingCopy)) {
    if (!QFileInfo::exists(path))
      return failed(LoadFailure::kFileNotFound, path, QStringLiteral("missing"), error);
    QString why;
    // A copy failure is reported as in use and names the working copy.
    if (!CopyFile(path, workingCopy, &why, CopyDurability::kScratch)) return failed(LoadFailure::kFileInUse, workingCopy, why, error);
  }
  if (!QFileInfo::exists(workingCopy))
    return failed(LoadFailure::kFileNotFound, workingCopy, QStringLiteral("missing"), error);
  try {
    db_.emplace(db::Database::open(workingCopy.toStdString(), db::Database::Durability::kScratch));
    // Triggers and views that the template lacks are dropped before any read or write, so the
    // header edit below cannot fire them.
    dropForeignSchemaObjects(*db_);
    requireDocumentFields(*db_);
    db::Recordset cursor(*db_, headerTable());
    // The window keeps the options; the loader hands them over and keeps no copy.
    const DocumentSettings settings = LoadOptions(cursor, config_.sysFont);
    if (settings.pageSizeReplaced) {
      // Every reader of the working copy (pages, print, export) then sees the same A4 page.
      cursor.open(headerTable());
      // A header table with no row keeps its stored size, but the host is still told of the
      // replacement.
      if (!cursor.eof()) {
        cursor.edit();
        cursor.set("picw", settings.PageWidth);
        cursor.set("pich", settings.PageHeight);
        cursor.update();
      }
      host_.pageSizeReplaced();
    }
    host_.optionsLoaded(settings, cursor);

    host_.picreset();
    host_.CheckFonts(*db_, settings);
    // The same cursor is reopened on the record table and serves both the page list and the bar
    // count, which uses the page count just built.
    cursor.open(memTable());
    PageList& pages = host_.pageList();
    pages.UpdatePageLst(PageList::kLoad, cursor, host_.pageListHost());
    BarNumberSettings& bars = host_.barNumberSettings();
    bars.fontName = settings.barNumFontName;
    bars.fontSize = settings.barNumFontSize;
    CountBar(cursor, pages.count(), bars, config_.sysFont);
    host_.printdata(*db_);
  } catch (const db::DbError& e) {
    return failed(failureOf(e), workingCopy, QString::fromStdString(e.what()), error);
  } catch (const std::exception& e) {
    return failed(LoadFailure::kUnknown, workingCopy, QString::fromStdString(e.what()), error);
  }
  // afterLoad runs only on success.
  host_.afterLoad();
  return true;
}

void FullDocumentLoader::dropForeignSchemaObjects(db::Database& workingCopy) {
  // The template's triggers and views are read once per loader and then kept. A missing or
  // unreadable template leaves an empty list, so every trigger and view of later files is dropped.
  if (!template_objects_) {
    template_objects_.emplace();
    try {
      if (QFileInfo::exists(config_.templatePath)) {
        const db::Database t = db::Database::open(config_.templatePath.toStdString());
        *template_objects_ = t.triggersAndViews();
      }
    } catch (const db::DbError&) {
    }
  }
  // A trigger or view that a file brought with it never runs on a redraw or an edit.
  for (const db::SchemaObject& o : workingCopy.triggersAndViews()) {
    if (std::find(template_objects_->begin(), template_objects_->end(), o) == template_objects_->end())
      workingCopy.drop(o);
  }
}

UpgradeResult FullDocumentLoader::upgrade(const QString& workingCopy, QString* error) {
  // The open working copy is closed first when it is the file to upgrade, because the upgrade
  // copies its result over that file.
  if (db_ && sameFile(QString::fromStdString(db_->path()), workingCopy)) db_.reset();
  UpgradeEnv env;
  env.scratchFolder = config_.programFolder;
  env.templatePath = config_.templatePath;
  env.measurer = config_.measurer;
  env.ShowMsg = [this](const QString& key) { host_.ShowMsg(key); };
  env.HideMsg = [this] { host_.HideMsg(); };
  return upgradeDocument(workingCopy, env, error);
}

bool FullDocumentLoader::ChangDB(const QString& workingCopy) {
  // Every result except kUpgraded, such as too new or damaged, reads as false.
  return upgrade(workingCopy) == UpgradeResult::kUpgraded;
}

}  // namespace cantivo::document
