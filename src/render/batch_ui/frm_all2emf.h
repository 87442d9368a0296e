#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "render/batch/batch_job.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cantivo::render::batch_ui {

// The batch converter: every text score below <root>/gp into page pictures below <root>/pic,
// the conversion script and the clean-up of <root>/swf. Its texts are its own, not language keys.
class frmall2emf : public QDialog {
  Q_OBJECT
 public:
  frmall2emf(batch::ScoreConverter& converter, QWidget* owner = nullptr);

  // Replace the folder chooser, the question before deleting and the message box (tests).
  void setFolderChooser(std::function<QString()> choose) { choose_ = std::move(choose); }
  void setDeleteQuestion(std::function<bool(int count)> ask) { ask_delete_ = std::move(ask); }
  void setMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

  void startStopClick();
  void generateClick();
  void deleteClick();
  bool running() const { return job_ != nullptr; }

  QLineEdit* Drive1 = nullptr;    // the folder that holds "gp", "pic" and "swf"
  QPushButton* cmdDrive = nullptr;
  QComboBox* Combo1 = nullptr;
  QCheckBox* chkSkip = nullptr;
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdScript = nullptr;
  QPushButton* cmdDelete = nullptr;
  QLabel* labStatus = nullptr;

 private:
  void showStatus(const QString& text);
  void message(const QString& text);
  void nextFile();
  void finish();

  batch::ScoreConverter& converter_;
  std::unique_ptr<batch::BatchJob> job_;
  std::function<QString()> choose_;
  std::function<bool(int)> ask_delete_;
  std::function<void(const QString&)> message_;
};

}  // namespace cantivo::render::batch_ui
