#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "document/loading/format_upgrade.h"
#include "document/open/document_host.h"
#include "document/options/document_settings.h"
#include "document/pages/bar_counts.h"
#include "document/pages/page_list.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::document {

// Why a load failed, as the user is told it.
enum class LoadFailure {
  kFileNotFound,  // "Err_SysFileLost"
  kFileInUse,     // "Err_FileOpened" + the file: in use or not writable
  kUnknown,       // "Err_UnkownSeriousErr"
};

// The language key of a failure's message.
QString loadFailureKey(LoadFailure failure);

// What the user is shown for a failure: a critical message box titled "Msg_Tips", or for an
// unknown failure the message dialog captioned "Msg_OprTips".
struct LoadFailureMessage {
  bool messageDialog = false;
  QString caption;
  QString text;
};
LoadFailureMessage loadFailureMessage(const lang::LanguageService& lang, LoadFailure failure,
                                      const QString& file);

// What a load drives in the main window, in the order of the load.
class LoadHost {
 public:
  virtual ~LoadHost() = default;
  // Selection cleared, page picture hidden, special-symbol picture state reset.
  virtual void beforeLoad() = 0;
  // The document's options were read: menu checks, the edit lock, the playback key and tempo.
  virtual void optionsLoaded(const DocumentSettings& settings, db::Recordset& header) = 0;
  // The stored page size was no size a page may have; the document is shown on A4.
  virtual void pageSizeReplaced() = 0;
  virtual void picreset() = 0;
  // The missing-font check (it decides itself whether it runs this time).
  virtual void CheckFonts(db::Database& workingCopy, const DocumentSettings& settings) = 0;
  virtual PageList& pageList() = 0;
  virtual PageListHost& pageListHost() = 0;
  virtual BarNumberSettings& barNumberSettings() = 0;
  // Redraws the current page.
  virtual void printdata(db::Database& workingCopy) = 0;
  // The load is complete: the page picture is shown again.
  virtual void afterLoad() = 0;
  // The load failed; the document stays closed and the other open documents are kept.
  virtual void reportLoadFailure(LoadFailure failure, const QString& file, const QString& reason) = 0;
  // The busy panel, by language key.
  virtual void ShowMsg(const QString& key) = 0;
  virtual void HideMsg() = 0;
};

struct LoaderConfig {
  QString programFolder;  // where the upgrade keeps its scratch copies
  QString templatePath;   // "data.dat"
  std::string sysFont;    // the language's "SysFont"
  const layout::TextMeasurer* measurer = nullptr;
};

// Loads documents into their working copies and upgrades new working copies. It keeps the
// current working copy open; release() closes it before a whole file is copied over it.
class FullDocumentLoader : public DocumentLoader {
 public:
  FullDocumentLoader(LoaderConfig config, LoadHost& host);

  bool loaddata(const QString& path, const QString& workingCopy, QString* error) override;
  bool ChangDB(const QString& workingCopy) override;
  // The same with the reason: too new, unreadable or failed.
  UpgradeResult upgrade(const QString& workingCopy, QString* error = nullptr) override;

  db::Database* database() { return db_ ? &*db_ : nullptr; }
  void release() { db_.reset(); }
  // The language's "SysFont", for documents loaded from now on.
  void setSysFont(std::string font) { config_.sysFont = std::move(font); }

 private:
  void dropForeignSchemaObjects(db::Database& workingCopy);
  bool failed(LoadFailure failure, const QString& file, const QString& reason, QString* error);

  LoaderConfig config_;
  LoadHost& host_;
  std::optional<db::Database> db_;
  std::optional<std::vector<db::SchemaObject>> template_objects_;
};

}  // namespace cantivo::document
