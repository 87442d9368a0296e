#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace cantivo::layout {
class TextMeasurer;
}

namespace cantivo::render::batch {

// The pages of one score written into its folder ("1.ext", "2.ext" ...).
struct ScoreResult {
  bool opened = false;   // false: not a text score, or it could not be made a document
  bool skipped = false;  // "1.ext" was there and existing files are skipped
  int pagesWritten = 0;
  QStringList failedSaves;  // files that could not be written, with the reason
};

// `Txt2Pic`: one score to its folder. The seam lets tests count what is opened.
class ScoreConverter {
 public:
  virtual ~ScoreConverter() = default;
  virtual ScoreResult Txt2Pic(const QString& scoreFile, const QString& folder, const QString& extension,
                              bool skipExisting) = 0;
};

struct ConverterSetup {
  QString templatePath;   // "data.dat"
  QString scratchFolder;  // where the job's working copy lives while a score is drawn
  QString programFolder;  // picture records find their files here
  std::string sysFont;
  const layout::TextMeasurer* measurer = nullptr;  // for the format upgrade of old scores
};

// Reads the score as a text score file is opened (at least 256 characters, its text form into a
// fresh copy of the template, brought to the current format without a word), draws each page at
// zoom 1 with outlined text in its own drawing context, saves it, and deletes the working copy.
// Open documents and the window are never touched.
class DocumentScoreConverter : public ScoreConverter {
 public:
  explicit DocumentScoreConverter(ConverterSetup setup) : setup_(std::move(setup)) {}
  ScoreResult Txt2Pic(const QString& scoreFile, const QString& folder, const QString& extension,
                      bool skipExisting) override;

 private:
  ConverterSetup setup_;
};

// The conversion of every score below root/gp, one file per step(), so a dialog can keep its
// window alive and stop between files.
class BatchJob {
 public:
  BatchJob(QString root, QString extension, bool skipExisting, ScoreConverter& converter);

  // Counts the files; false (nothing to do) when root/gp is no folder.
  bool start();
  // Converts the next file; false when every file is done or the job was stopped.
  bool step();
  void stop() { stopped_ = true; }
  bool stopped() const { return stopped_; }

  int total() const { return static_cast<int>(files_.size()); }
  int converted() const { return next_; }
  // What went wrong, one line each: scores not opened and pictures not saved.
  const QStringList& problems() const { return problems_; }

 private:
  QString root_;
  QString extension_;
  bool skipExisting_;
  ScoreConverter& converter_;
  QStringList files_;
  int next_ = 0;
  bool stopped_ = false;
  QStringList problems_;
};

// "生成": the script "CVEMF2SWF.jsfl" at root, one line per folder below root/pic that holds files
// (sub-folders first), and the matching folders below root/swf made. False with the reason when
// root/pic is missing or the script cannot be written.
bool writeFlashScript(const QString& root, QString* error = nullptr);

// "删非swf文件": the regular files below root/swf whose names do not end in ".swf" (any case).
QStringList nonFlashFiles(const QString& root);
// Deletes them; returns the files that could not be deleted.
QStringList deleteFiles(const QStringList& files);

}  // namespace cantivo::render::batch
