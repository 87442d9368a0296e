/*
 * Runs the batch conversion from a small fixed tool dialog. Start builds a BatchJob for the chosen
 * folder and drives it one file per zero-delay timer call, so the event loop repaints the status
 * and can deliver a click on the same button, which then stops the job between files. finish()
 * shows the collected problems and drops the job, which turns the button back into Start. The
 * script and delete buttons call the batch functions directly, and three hooks replace the folder
 * chooser, the delete question and the message box.
 */
#include "render/batch_ui/frm_all2emf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "widgets/dialogs/widget_captions.h"

namespace cantivo::render::batch_ui {
namespace {

using dialogs::TwipsRect;

// kStart and kStop are the two captions of cmdStart, which thereby shows whether a job is running.
const QString kStart = QStringLiteral("开始");
const QString kStop = QStringLiteral("停止");
const QString kNoFolder = QStringLiteral("目录不存在");

}  // namespace

frmall2emf::frmall2emf(batch::ScoreConverter& converter, QWidget* owner) : QDialog(owner), converter_(converter) {
  setObjectName("frmall2emf");
  setWindowTitle(QStringLiteral("转换文档"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Sizes are given in twips; 5400 by 4200 twips are divided by dialogs::kTwipsPerPixel into
  // pixels.
  setFixedSize(5400 / dialogs::kTwipsPerPixel, 4200 / dialogs::kTwipsPerPixel);

  auto* driveFrame = new QGroupBox(QStringLiteral("数据文件所在驱动"), this);
  driveFrame->setGeometry(TwipsRect(120, 120, 5160, 900));
  Drive1 = new QLineEdit(driveFrame);
  Drive1->setObjectName("Drive1");
  Drive1->setReadOnly(true);
  Drive1->setGeometry(TwipsRect(120, 360, 3900, 360));
  cmdDrive = new QPushButton(QStringLiteral("..."), driveFrame);
  cmdDrive->setGeometry(TwipsRect(4140, 345, 900, 390));

  auto* convertFrame = new QGroupBox(QStringLiteral("批量转换成图片"), this);
  convertFrame->setGeometry(TwipsRect(120, 1140, 5160, 1200));
  Combo1 = new QComboBox(convertFrame);
  Combo1->setObjectName("Combo1");
  Combo1->addItems({".jpg", ".gif", ".png", ".emf"});
  Combo1->setCurrentText(".emf");
  Combo1->setGeometry(TwipsRect(120, 360, 1200, 360));
  chkSkip = new QCheckBox(QStringLiteral("文件存在则跳过"), convertFrame);
  chkSkip->setGeometry(TwipsRect(1440, 360, 2200, 360));
  cmdStart = new QPushButton(kStart, convertFrame);
  cmdStart->setObjectName("cmdStart");
  cmdStart->setGeometry(TwipsRect(3840, 330, 1200, 420));

  auto* flashFrame = new QGroupBox(QStringLiteral("生成swf目录及JSFL文件"), this);
  flashFrame->setGeometry(TwipsRect(120, 2460, 5160, 900));
  cmdScript = new QPushButton(QStringLiteral("生成"), flashFrame);
  cmdScript->setGeometry(TwipsRect(120, 330, 1800, 420));
  cmdDelete = new QPushButton(QStringLiteral("删非swf文件"), flashFrame);
  cmdDelete->setGeometry(TwipsRect(2040, 330, 1800, 420));

  labStatus = new QLabel(QStringLiteral("就绪"), this);
  labStatus->setObjectName("labStatus");
  labStatus->setGeometry(TwipsRect(120, 3480, 5160, 600));
  labStatus->setWordWrap(true);

  connect(cmdDrive, &QPushButton::clicked, this, [this] {
    // A cancelled chooser returns an empty string, which keeps the folder shown before.
    const QString folder = choose_ ? choose_() : QFileDialog::getExistingDirectory(this);
    if (!folder.isEmpty()) Drive1->setText(folder);
  });
  connect(cmdStart, &QPushButton::clicked, this, [this] { startStopClick(); });
  connect(cmdScript, &QPushButton::clicked, this, [this] { generateClick(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { deleteClick(); });
  // Centres the dialog on its owner's window.
  if (owner) move(owner->geometry().center() - rect().center());
}

void frmall2emf::showStatus(const QString& text) { labStatus->setText(text); }

void frmall2emf::message(const QString& text) {
  if (message_) {
    message_(text);
  } else {
    dialogs::plainMessage(this, QMessageBox::Information, windowTitle(), text);
  }
}

void frmall2emf::startStopClick() {
  if (job_) {
    job_->stop();  // the current score ends; the next step finishes the run
    return;
  }
  auto job = std::make_unique<batch::BatchJob>(Drive1->text(), Combo1->currentText(), chkSkip->isChecked(),
                                               converter_);
  showStatus(QStringLiteral("统计需要转换的文件数..."));
  // The empty test comes first: an empty root would make start() look for "/gp" at the file-system
  // root.
  if (Drive1->text().isEmpty() || !job->start()) {
    message(kNoFolder);
    showStatus(QStringLiteral("就绪"));
    return;
  }
  job_ = std::move(job);
  cmdStart->setText(kStop);
  // The first file waits for the event loop, so the counting status and the Stop caption appear
  // before any score is drawn.
  QTimer::singleShot(0, this, [this] { nextFile(); });
}

void frmall2emf::nextFile() {
  if (!job_) return;
  // After stop(), this step returns false without converting, so the run ends here.
  const bool more = job_->step();
  showStatus(QStringLiteral("图片转换中:") + QString::number(job_->converted()) + QLatin1Char('/') +
             QString::number(job_->total()));
  if (more) {
    QTimer::singleShot(0, this, [this] { nextFile(); });
  } else {
    finish();
  }
}

void frmall2emf::finish() {
  QString text = QStringLiteral("转换完成!");
  // What could not be converted is listed once, not a box per page.
  if (!job_->problems().isEmpty()) text += QLatin1Char('\n') + job_->problems().join(QLatin1Char('\n'));
  // Resetting job_ lets the next click start a new run and makes running() report false.
  job_.reset();
  cmdStart->setText(kStart);
  showStatus(text);
}

void frmall2emf::generateClick() {
  QString error;
  if (Drive1->text().isEmpty() || !batch::writeFlashScript(Drive1->text(), &error)) {
    // The missing-pic error and an empty folder both show the common message; a failure to write
    // the script shows its own reason.
    message(error.endsWith(QStringLiteral("no folder")) || Drive1->text().isEmpty() ? kNoFolder : error);
    return;
  }
  showStatus(QStringLiteral("就绪"));
}

void frmall2emf::deleteClick() {
  // Checked here so that a missing swf folder gets the common message instead of an empty list.
  const QString flash = Drive1->text() + QStringLiteral("/swf");
  if (Drive1->text().isEmpty() || !QFileInfo(flash).isDir()) {
    message(kNoFolder);
    return;
  }
  const QStringList files = batch::nonFlashFiles(Drive1->text());
  // The question is asked even when the count is 0; the hook receives only the count.
  const bool yes = ask_delete_ ? ask_delete_(int(files.size()))
                               : dialogs::plainMessage(this, QMessageBox::Question, windowTitle(),
                                                       QString::number(files.size()) + QStringLiteral(" ?")) ==
                                     QMessageBox::Yes;
  if (!yes) return;
  const QStringList failed = batch::deleteFiles(files);
  // Files that could not be deleted are listed in one message; nothing is shown when all were
  // removed.
  if (!failed.isEmpty()) message(failed.join(QLatin1Char('\n')));
}

}  // namespace cantivo::render::batch_ui
