/*
 * Keeps the list of open documents, each backed by its own numbered working copy in the doc folder
 * that this instance claims with a lock, and switches which one is shown. Opening copies the file
 * or the template into a fresh working copy, runs the loader's upgrade on it, then switches to it.
 * Switching stores the outgoing tab's undo state, modified flag and page as text and restores the
 * incoming tab's. Saving copies the working copy back over the document file after a check for
 * changes on disk.
 */
#include "document/open/open_documents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "document/open/tab_state.h"
#include "document/undo/file_copy.h"
#include "platform/files/program_folder.h"
#include "platform/files/same_file.h"

namespace cantivo::document {
namespace {

constexpr char kErrFileNotExist[] = "Err_FileNotExist";
constexpr char kErrFileOpened[] = "Err_FileOpened";
constexpr char kErrFileVerTooNew[] = "Err_FileVerTooNew";
constexpr char kErrFileOpenInTab[] = "Err_FileOpenInTab";
constexpr char kErrDiskFull[] = "Err_DiskFull";
constexpr char kErrFileReadOnly[] = "Err_FileReadOnly";
constexpr char kErrFileHardLinked[] = "Err_FileHardLinked";

// The message of a failed write: what the user can act on, not a guess.
const char* writeFailureKey(platform::WriteFailure failure) {
  switch (failure) {
    case platform::WriteFailure::kDiskFull: return kErrDiskFull;
    case platform::WriteFailure::kReadOnly: return kErrFileReadOnly;
    case platform::WriteFailure::kHardLinked: return kErrFileHardLinked;
    // kOther, kNone and any other cause fall back to the general open-file message.
    default: return kErrFileOpened;
  }
}
constexpr char kErrFileDamaged[] = "Err_FileDamaged";
// Working copy numbers tried before giving up.
constexpr int kMaxWorkingCopyTries = 10000;

bool hasDocumentExtension(const QString& path) {
  // Compares the last three characters case-insensitively, so "song.CVD" and "song.cvd" both count
  // as documents.
  return path.right(3).toUpper() == QLatin1String("CVD");
}

}  // namespace

WorkFolders WorkFolders::programDefaults() {
  return {platform::programPath("doc"), platform::programPath("data.dat"),
          platform::programPath("temp.tmp")};
}

OpenDocuments::OpenDocuments(QString untitledText, WorkFolders folders, DocumentLoader& loader,
                             DocumentView& view, DocumentQuestions& questions)
    : untitled_text_(std::move(untitledText)),
      folders_(std::move(folders)),
      loader_(loader),
      view_(view),
      questions_(questions) {
  // Before any tab exists, the current document points at the start working copy from WorkFolders.
  current_.WorkingCopyPath = folders_.startWorkingCopy;
}

QStringList OpenDocuments::lstOpenFile() const {
  QStringList list;
  for (const OpenEntry& e : entries_) list << e.lstOpenFile;
  return list;
}

TabStripView OpenDocuments::tabStrip() const {
  return OpenMutilFile(lstOpenFile(), tab_group_, current_index_);
}

bool OpenDocuments::AddFileToList(const QString& path) {
  // A path equal to the untitled caption opens a new untitled document from the template rather
  // than a file of that name.
  if (path == untitled_text_) return add(QString(), true);
  return add(path, false);
}

bool OpenDocuments::addUntitled() { return add(QString(), true); }

bool OpenDocuments::add(const QString& path, bool untitled, const QString& from) {
  // An explicit from wins; otherwise an untitled document starts from the template and a named one
  // from its own file.
  const QString source = !from.isEmpty() ? from : untitled ? folders_.templatePath : path;
  // A working copy left by an earlier run must never stand in for this document: without a
  // fresh copy there is no tab.
  if (!QFile::exists(source)) {
    questions_.reportError(kErrFileNotExist, source, QString());
    return false;
  }
  if (!QDir().mkpath(folders_.docFolder)) {
    questions_.reportError(kErrFileOpened, folders_.docFolder, "cannot create " + folders_.docFolder);
    return false;
  }
  // The next number whose copy is free on disk and not claimed by a running instance.
  int number = working_copy_counter_;
  std::shared_ptr<platform::ProcessLock> claim;
  // Each try takes the claim first, then skips a number whose .tmp still exists even when its
  // claim is free, so a leftover copy is never reused. Example: counter 3, 3.lock held elsewhere,
  // 4.tmp left over, 5 free, so the number becomes 5. After kMaxWorkingCopyTries misses, claim
  // stays empty.
  for (int tries = 0; tries < kMaxWorkingCopyTries; ++tries, ++number) {
    auto lock =
        std::make_shared<platform::ProcessLock>(QStringLiteral("%1/%2.lock").arg(folders_.docFolder).arg(number));
    if (!lock->tryLock()) continue;
    if (QFileInfo::exists(QStringLiteral("%1/%2.tmp").arg(folders_.docFolder).arg(number))) continue;
    claim = std::move(lock);
    break;
  }
  const QString workingCopy = QStringLiteral("%1/%2.tmp").arg(folders_.docFolder).arg(number);
  if (!claim) {
    questions_.reportError(kErrFileOpened, workingCopy, "no free working copy number");
    return false;
  }
  // Only a document opened from its own path gets a stamp read from disk; untitled documents and
  // copies made from another file get a default FileStamp.
  const platform::FileStamp stamp = untitled || !from.isEmpty() ? platform::FileStamp{} : platform::fileStamp(path);
  QString reason;
  if (!CopyFile(source, workingCopy, &reason, CopyDurability::kScratch)) {
    // The partial copy is removed so that its .tmp does not block this number in later searches.
    QFile::remove(workingCopy);
    questions_.reportError(kErrFileOpened, workingCopy, reason);
    return false;
  }
  OpenEntry entry;
  entry.lstOpenFile = untitled ? untitled_text_ : path;
  entry.lstOpenFileTmp = workingCopy;
  entry.lstOpenFileSign = kNewTabState;
  entry.workingCopyNumber = number;
  entry.untitled = untitled;
  entry.stamp = stamp;
  entry.claim = std::move(claim);
  entries_.push_back(std::move(entry));
  // The counter moves past the number used, so the next search starts there.
  working_copy_counter_ = number + 1;
  // The shown group jumps to the last one so that the new tab is visible.
  tab_group_ = lastTabGroup(count());
  tabsChanged();
  return true;
}

OpenDocuments::~OpenDocuments() { dropEntries(entries_.begin(), entries_.end()); }

void OpenDocuments::dropEntries(std::vector<OpenEntry>::iterator first,
                                std::vector<OpenEntry>::iterator last) {
  // Only copies this instance claimed are removed; the claim goes with the entry.
  for (auto it = first; it != last; ++it) {
    if (it->claim && it->claim->isLocked()) QFile::remove(it->lstOpenFileTmp);
  }
  entries_.erase(first, last);
}

QString OpenDocuments::currentStateText(bool withPage) const {
  TabState state;
  state.undo = current_.undo;
  state.DocModified = current_.DocModified ? 1 : 0;
  // Without withPage the text carries no page, and switching back then keeps whatever page is on
  // screen.
  if (withPage) state.pageIndex = view_.pageIndex();
  return tabStateText(state);
}

bool OpenDocuments::switchTo(int index, Store store, bool followGroup,
                             std::optional<int> carryPage) {
  if (index < 0 || index >= count()) return false;
  const int shownPage = carryPage ? *carryPage : view_.pageIndex();
  // The outgoing tab's state is written into its entry only while the current index names a real
  // entry.
  if (store != Store::kNothing && current_index_ >= 0 && current_index_ < count()) {
    entries_[static_cast<size_t>(current_index_)].lstOpenFileSign =
        currentStateText(store == Store::kStateAndPage);
  }
  if (followGroup) tab_group_ = tabGroupOf(index);
  current_index_ = index;
  const OpenEntry& entry = entries_[static_cast<size_t>(index)];
  // Reset so nothing of the outgoing document carries over before the undo state and the flag are
  // read back below.
  current_ = OpenDocument{};
  current_.WorkingCopyPath = entry.lstOpenFileTmp;
  current_.workingCopyNumber = entry.workingCopyNumber;
  current_.DocumentPath = entry.untitled ? QString() : entry.lstOpenFile;

  QString reason;
  // The working copy is passed as both the path and the working copy, so the loader loads it in
  // place without copying.
  const bool loaded = loader_.loaddata(entry.lstOpenFileTmp, entry.lstOpenFileTmp, &reason);

  const TabState state = HuanYuanCanShu(entry.lstOpenFileSign);
  current_.undo = state.undo;
  current_.DocModified = state.DocModified > 0;
  const int pages = std::max(1, view_.pageCount());
  // A stored page wins over the page on screen and is then clamped to the new page count: stored
  // page 7 with 3 pages shows page 2, and a page count of 0 still counts as one page, giving page
  // 0.
  view_.showPage(std::clamp(state.pageIndex ? *state.pageIndex : shownPage, 0, pages - 1));
  view_.statuchg();
  tabsChanged();
  // The state is restored and the tab strip redrawn even when the load failed; only the return
  // value reports the failure.
  return loaded;
}

bool OpenDocuments::LoadMutilFile2(int index) {
  return switchTo(index, Store::kState, /*followGroup=*/true);
}

bool OpenDocuments::LoadMutilFile(int tab) {
  if (tab < 0 || tab >= kTabsPerGroup) return false;
  // tab counts within the shown group: in group 2, tab 3 is entry 2 * kTabsPerGroup + 3.
  const int index = tab_group_ * kTabsPerGroup + tab;
  if (index >= count()) return false;
  font_check_pending_ = false;
  return switchTo(index, Store::kStateAndPage, /*followGroup=*/false);
}

int OpenDocuments::indexOfFile(const QString& path) const {
  for (int i = 0; i < count(); ++i) {
    const OpenEntry& e = entries_[static_cast<size_t>(i)];
    if (!e.untitled && platform::sameFile(e.lstOpenFile, path)) return i;
  }
  return -1;
}

bool OpenDocuments::openDocument(const QString& path) {
  if (const int open = indexOfFile(path); open >= 0) {
    // The tab already holds the file and its edits; it was checked when it was opened.
    font_check_pending_ = false;
    if (open == current_index_) return true;
    return LoadMutilFile2(open);
  }
  // Remembered so that a failed open can return to the tab and page shown before it.
  const int previous = current_index_;
  const int previousPage = view_.pageIndex();
  if (!AddFileToList(path)) return false;
  return showAdded(path, previous, previousPage, /*reportTooNew=*/true);
}

bool OpenDocuments::openUntitledFrom(const QString& source, bool reportTooNew) {
  const int previous = current_index_;
  const int previousPage = view_.pageIndex();
  if (!add(QString(), /*untitled=*/true, source)) return false;
  return showAdded(untitled_text_, previous, previousPage, reportTooNew);
}

bool OpenDocuments::showAdded(const QString& path, int previous, int previousPage, bool reportTooNew) {
  // Set for a freshly added document, as ClearFileList does for its new one; the tab-switching and
  // closing paths clear it.
  font_check_pending_ = true;
  const int last = count() - 1;
  QString why;
  // The upgrade runs on the new working copy before its first load, so that load sees the current
  // format.
  switch (loader_.upgrade(entries_.back().lstOpenFileTmp, &why)) {
    case UpgradeResult::kUpgraded: break;
    case UpgradeResult::kTooNew:
    case UpgradeResult::kUnreadable:
      // Opened as it is, unconverted.
      if (reportTooNew) questions_.reportError(kErrFileVerTooNew, path, QString());
      break;
    case UpgradeResult::kDamaged:
      // Nothing to load: said once, naming the file, and no tab is left for it.
      if (reportTooNew) questions_.reportError(kErrFileDamaged, path, QString());
      qWarning("cantivo: %s holds no document: %s", qPrintable(path), qPrintable(why));
      dropAdded(previous, previousPage);
      return false;
    case UpgradeResult::kFailed:
      // The copy is loaded as it is; when it cannot be, the load says why.
      qWarning("cantivo: %s not rebuilt: %s", qPrintable(path), qPrintable(why));
      break;
  }
  // carryPage 0 opens a new document on its first page unless its stored state names another.
  if (switchTo(last, Store::kState, true, /*carryPage=*/0)) return true;
  // The load told the user what failed; no tab is left for a document that is not there.
  dropAdded(previous, previousPage);
  return false;
}

void OpenDocuments::dropAdded(int previous, int previousPage) {
  // The added entry is always the last one, so dropping the back removes exactly that entry.
  dropEntries(entries_.end() - 1, entries_.end());
  if (previous >= 0 && previous < count()) {
    // Nothing is stored, because the entry last made current may be the one just dropped.
    switchTo(previous, Store::kNothing, true, previousPage);
  } else {
    // With no earlier tab to return to, the state goes back to what the constructor set up.
    current_index_ = -1;
    current_ = OpenDocument{};
    current_.WorkingCopyPath = folders_.startWorkingCopy;
    tab_group_ = 0;
    tabsChanged();
  }
}

bool OpenDocuments::newDocument() {
  // The inline editor must give way first; if it refuses, nothing is made.
  if (!view_.DoTxttemp()) return false;
  font_check_pending_ = false;
  if (!addUntitled()) return false;
  return LoadMutilFile2(count() - 1);
}

bool OpenDocuments::modified(int index) const {
  if (index == current_index_) return current_.DocModified;
  // Other tabs answer from their stored state text, the current one from its live flag.
  return HuanYuanCanShu(entries_[static_cast<size_t>(index)].lstOpenFileSign).DocModified > 0;
}

bool OpenDocuments::askToSave() {
  if (!current_.DocModified) return true;
  switch (questions_.askNeedToSave()) {
    case SaveAnswer::kYes: return Save();  // a cancelled or failed save keeps the document
    case SaveAnswer::kNo: return true;
    case SaveAnswer::kCancel: return false;
  }
  return false;
}

bool OpenDocuments::RemoveFileFromList() {
  if (current_index_ < 0) return false;
  if (!askToSave()) return false;
  // At least one document always stays open; the save question comes first, so closing the only
  // tab can still save it.
  if (count() <= 1) return false;
  dropEntries(entries_.begin() + current_index_, entries_.begin() + current_index_ + 1);
  // Closing the last tab moves to the new last one: with 3 entries, closing index 2 leaves index
  // 1.
  current_index_ = std::min(current_index_, count() - 1);
  font_check_pending_ = false;
  // The closed document's state goes with it; the one shown next brings its own.
  return switchTo(current_index_, Store::kNothing, true);
}

bool OpenDocuments::ClearFileList() {
  if (current_index_ >= 0) {
    // The current document first, then the others in list order, each shown while asked about.
    std::vector<int> order{current_index_};
    for (int i = 0; i < count(); ++i) {
      if (i != current_index_) order.push_back(i);
    }
    for (int i : order) {
      if (!modified(i)) continue;
      // Switching makes the tab shown and current, so askToSave reads its flag and Save writes
      // that document.
      if (i != current_index_) LoadMutilFile2(i);
      if (!askToSave()) return false;
    }
  }
  // The new document is made before the others go, so a failure leaves them all open.
  if (!addUntitled()) return false;
  dropEntries(entries_.begin(), entries_.end() - 1);
  current_index_ = -1;
  tab_group_ = 0;
  font_check_pending_ = true;
  return switchTo(0, Store::kNothing, true);
}

bool OpenDocuments::mnufileclose(int index) {
  // Menu item 0 closes the current document and 1 closes all of them; any other index does
  // nothing.
  if (index == 0) return RemoveFileFromList();
  if (index == 1) return ClearFileList();
  return false;
}

bool OpenDocuments::savedata(const QString& path, QString* error) {
  QString reason;
  // Unlike saveReported, this neither reports the failure nor updates the entry's stamp.
  if (!document::savedata(current_, path, &reason, before_replace_)) {
    if (error) *error = reason;
    return false;
  }
  return true;
}

bool OpenDocuments::Save() {
  if (current_index_ < 0) return false;
  if (!view_.DoTxttemp()) return false;
  const OpenEntry& entry = entries_[static_cast<size_t>(current_index_)];
  // Untitled documents, and any whose path is at most one character long, go through Save As.
  if (entry.untitled || current_.DocumentPath.size() <= 1) return saveAsChecked();
  view_.commitEditor();
  OpenEntry& saved = entries_[static_cast<size_t>(current_index_)];
  // A file that changed on disk since it was opened or last saved here needs the user's consent
  // before it is overwritten.
  if (saved.stamp.exists && platform::fileStamp(current_.DocumentPath) != saved.stamp &&
      !questions_.confirmSaveOverChanged(current_.DocumentPath))
    return false;
  return saveReported(current_.DocumentPath);
}

bool OpenDocuments::saveReported(const QString& path) {
  QString reason;
  platform::WriteFailure failure = platform::WriteFailure::kNone;
  if (!document::savedata(current_, path, &reason, before_replace_, &failure)) {
    questions_.reportError(writeFailureKey(failure), path, reason);
    return false;
  }
  // The stamp is taken after the write, so the next Save compares against this file rather than
  // the one first opened.
  entries_[static_cast<size_t>(current_index_)].stamp = platform::fileStamp(path);
  return true;
}

bool OpenDocuments::SaveAs() {
  if (current_index_ < 0) return false;
  if (!view_.DoTxttemp()) return false;
  return saveAsChecked();
}

bool OpenDocuments::saveAsChecked() {
  const QString path = questions_.askSaveAsPath(view_.proposedFileName());
  if (path.isEmpty()) return false;
  return saveAsTo(path);
}

bool OpenDocuments::saveAsTo(QString path) {
  if (current_index_ < 0 || path.isEmpty()) return false;
  // The extension is settled before the overwrite question, so the file asked about is the
  // file written.
  if (!hasDocumentExtension(path)) path += ".cvd";
  // Refused when another tab already holds that file, which would leave two working copies for one
  // file.
  if (const int holder = indexOfFile(path); holder >= 0 && holder != current_index_) {
    questions_.reportError(kErrFileOpenInTab, path, QString());
    return false;
  }
  if (QFile::exists(path) && !questions_.confirmOverwrite(path)) return false;
  view_.commitEditor();
  if (!saveReported(path)) return false;
  // From here on the tab is a titled document, so indexOfFile and Save find it by the new path.
  OpenEntry& entry = entries_[static_cast<size_t>(current_index_)];
  entry.lstOpenFile = path;
  entry.untitled = false;
  current_.DocumentPath = path;
  tabsChanged();
  view_.statuchg();
  view_.savedAs(path);
  return true;
}

bool OpenDocuments::previousTabGroup() {
  // Stays between 0 and lastTabGroup(count()); returns false when already at that end.
  if (tab_group_ <= 0) return false;
  --tab_group_;
  tabsChanged();
  return true;
}

bool OpenDocuments::nextTabGroup() {
  if (tab_group_ >= lastTabGroup(count())) return false;
  ++tab_group_;
  tabsChanged();
  return true;
}

}  // namespace cantivo::document
