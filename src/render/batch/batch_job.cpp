/*
 * Converts every score below root/gp into page pictures and prepares the Flash step. BatchJob
 * lists the files once in start(); each step() then derives the score's picture folder, makes it,
 * and hands the score to a ScoreConverter. DocumentScoreConverter turns the text into a throwaway
 * document in a temporary folder and saves its pages one by one. Problems from both levels collect
 * in problems_, one line each. writeFlashScript, nonFlashFiles and deleteFiles work on root/pic
 * and root/swf without a job.
 */
#include "render/batch/batch_job.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include "document/file_menu/text_score.h"
#include "document/loading/format_upgrade.h"
#include "platform/db/db_error.h"
#include "render/batch/batch_paths.h"
#include "render/page_output/page_export.h"
#include "render/page_output/document_page_output.h"
#include "render/page_output/picture_save.h"

namespace cantivo::render::batch {
namespace {

constexpr char kEmf[] = ".emf";

// Pages are counted from 0 but named from 1: folder "r/pic/a", page 2 and ".png" give
// "r/pic/a/3.png".
QString pageFile(const QString& folder, int page, const QString& extension) {
  return folder + QLatin1Char('/') + QString::number(page + 1) + extension;
}

}  // namespace

ScoreResult DocumentScoreConverter::Txt2Pic(const QString& scoreFile, const QString& folder,
                                            const QString& extension, bool skipExisting) {
  ScoreResult result;
  // Page 1 stands for the whole score, so a rerun can skip it without reading the file; the same
  // test in step() usually returns before this is reached.
  if (skipExisting && QFileInfo::exists(pageFile(folder, 0, extension))) {
    result.skipped = true;
    return result;
  }
  const std::optional<QString> text = document::ReadTextScoreFile(scoreFile);
  // An unreadable or non-text score leaves opened false, which step() reports as not opened.
  if (!text) return result;
  // The working copy lives in a fresh folder that QTemporaryDir removes when scratch goes out of
  // scope, so every return below also drops the copy.
  QTemporaryDir scratch(setup_.scratchFolder + QStringLiteral("/batch-XXXXXX"));
  if (!scratch.isValid()) return result;
  const QString workingCopy = scratch.filePath(QStringLiteral("score.tmp"));
  if (!document::makeDocumentFromText(*text, setup_.templatePath, workingCopy)) return result;
  document::UpgradeEnv env;
  env.scratchFolder = scratch.path();
  env.templatePath = setup_.templatePath;
  env.measurer = setup_.measurer;
  document::ChangDB(workingCopy, env);  // an old score is brought up to date without a word
  try {
    db::Database file = db::Database::open(workingCopy.toStdString(), db::Database::Durability::kScratch);
    output::DocumentPageOutput pages(
        file, {.sysFont = setup_.sysFont, .programFolder = setup_.programFolder, .storeDisplayLists = false});
    pages.scene().ctx.OutlineCurves = true;
    // Set only once the database and page output exist; an exception before here leaves opened
    // false and also adds the score to failedSaves.
    result.opened = true;
    const int count = pages.pageCount();
    for (int page = 0; page < count; ++page) {
      const QString target = pageFile(folder, page, extension);
      QString why;
      bool saved = false;
      // The extension is compared without case, so ".EMF" also takes the EMF path.
      if (extension.compare(QLatin1String(kEmf), Qt::CaseInsensitive) == 0) {
        saved = pages.saveEmf(page, target, &why);
      } else {
        // Reached only when page 1 was missing, so pages left from an earlier run are kept; a
        // skipped page counts neither as written nor as failed.
        if (skipExisting && QFileInfo::exists(target)) continue;
        try {
          saved = output::SavePictureAs(pages.picture(page, 1), target, extension, output::kPictureQuality,
                                        output::kPictureColourDepth, output::kPictureCompressionNone, &why);
        } catch (const output::PageDrawError& e) {
          why = QString::fromStdString(e.what());  // the other pages are still written
        }
      }
      if (saved) {
        ++result.pagesWritten;
      } else {
        result.failedSaves << target + QStringLiteral(": ") + why;
      }
    }
  } catch (const std::exception& e) {
    // Anything else thrown, such as a failed open, ends this score's remaining pages; pages
    // already saved stay counted.
    result.failedSaves << scoreFile + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
  }
  return result;
}

// cleanPath drops a trailing slash, so "r/" and "r" both give "r/gp" in start().
BatchJob::BatchJob(QString root, QString extension, bool skipExisting, ScoreConverter& converter)
    : root_(QDir::cleanPath(std::move(root))), extension_(std::move(extension)), skipExisting_(skipExisting),
      converter_(converter) {}

bool BatchJob::start() {
  const QString scores = root_ + QLatin1Char('/') + QLatin1String(kScoreFolder);
  if (!QFileInfo(scores).isDir()) return false;
  // Every file is listed whatever its name; one that is not a text score fails later in the
  // converter. Resetting the counters lets the same job start again.
  files_ = filesBelow(scores);
  next_ = 0;
  stopped_ = false;
  problems_.clear();
  return true;
}

bool BatchJob::step() {
  if (stopped_ || next_ >= total()) return false;
  // next_ advances first, so converted() counts the file being worked on and an early return below
  // still moves on.
  const QString file = files_[next_++];
  const QString folder = pictureFolderFor(root_, file);
  if (!QDir().mkpath(folder)) {
    problems_ << folder + QStringLiteral(": cannot make the folder");
    return next_ < total();
  }
  // A score whose first page is there already is not opened again.
  if (skipExisting_ && QFileInfo::exists(pageFile(folder, 0, extension_))) return !stopped_ && next_ < total();
  const ScoreResult result = converter_.Txt2Pic(file, folder, extension_, skipExisting_);
  // A skipped score is not a problem; one that could not be opened is, and any save failures
  // follow it.
  if (!result.opened && !result.skipped) problems_ << file + QStringLiteral(": not opened");
  problems_ << result.failedSaves;
  return !stopped_ && next_ < total();
}

bool writeFlashScript(const QString& root, QString* error) {
  const QString clean = QDir::cleanPath(root);
  const QString pictures = clean + QLatin1Char('/') + QLatin1String(kPictureFolder);
  if (!QFileInfo(pictures).isDir()) {
    if (error) *error = pictures + QStringLiteral(": no folder");
    return false;
  }
  QString script;
  // foldersBelow lists sub-folders before their parent, with root/pic itself last.
  for (const QString& folder : foldersBelow(pictures)) {
    // Only regular files directly in this folder count, without links and, lacking QDir::Hidden,
    // without hidden files; an empty folder gets no line.
    const int n = static_cast<int>(QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks).size());
    if (n == 0) continue;
    const QString parent = QFileInfo(folder).path();
    // Makes the swf counterpart of the folder's parent: root/pic/a/b gives root/swf/a. A failure
    // here is not reported.
    QDir().mkpath(replaceBelowRoot(clean, parent, QLatin1String(kPictureFolder), QLatin1String(kFlashFolder)));
    script += jsflLine(clean, folder, n);
  }
  // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
  // any earlier script whole.
  QSaveFile file(clean + QLatin1Char('/') + QLatin1String(kScriptFile));
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  file.write(script.toUtf8());
  // Each line already ends in CRLF, so the script ends with an empty line; with no folders it
  // holds only this CRLF.
  file.write("\r\n");
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

QStringList nonFlashFiles(const QString& root) {
  QStringList out;
  const QString flash = QDir::cleanPath(root) + QLatin1Char('/') + QLatin1String(kFlashFolder);
  if (!QFileInfo(flash).isDir()) return out;
  for (const QString& file : filesBelow(flash)) {
    if (!file.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive)) out << file;
  }
  return out;
}

QStringList deleteFiles(const QStringList& files) {
  QStringList failed;
  for (const QString& file : files) {
    const QFileInfo info(file);
    // Each file is checked again at deletion: a link or anything not a regular file is reported as
    // failed rather than removed.
    if (info.isSymLink() || !info.isFile() || !QFile::remove(file)) failed << file;
  }
  return failed;
}

}  // namespace cantivo::render::batch
