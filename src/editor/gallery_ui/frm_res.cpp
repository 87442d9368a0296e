/*
 * A modal dialog for browsing the gallery: a category combo, the category's file list, a preview
 * and two buttons. Combo indexes map to folder names through categories_. Picking a file loads a
 * preview, and AddPic2Doc hands the stored name to the add callback. The Operation menu copies a
 * chosen file into the current category through LoadPic, then refills the list. Tests can replace
 * the file dialog, the overwrite question and the error box with hooks.
 */
#include "editor/gallery_ui/frm_res.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "editor/gallery/picture_gallery.h"
#include "render/records/picture_cache.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {

using dialogs::TwipsRect;
using lang::LangKey;

frmres::frmres(const lang::LanguageService& lang, const QString& gallery, AddPicture add, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      lang_(lang),
      gallery_(gallery),
      add_(std::move(add)) {
  setObjectName("frmres");
  setModal(true);
  lang::SetDesignKey(*this, LangKey("Gallery"), dialogs::WidgetCaptionAccess());

  auto* menuBar = new QMenuBar(this);
  QMenu* mnufile = menuBar->addMenu(QString());
  mnufile->setObjectName("mnufile");
  mnufileload = mnufile->addAction(lang_.GetLangText(QStringLiteral("LoadPic")));
  mnufileload->setObjectName("mnufileload");
  mnufiledir = mnufile->addAction(lang_.GetLangText(QStringLiteral("OpenDir")));
  mnufiledir->setObjectName("mnufiledir");
  mnufile->setTitle(lang_.GetLangText(QStringLiteral("Operation")));

  auto* body = new QWidget(this);
  // The body is 7200 by 5400 twips, converted to pixels with the shared twips constant; together
  // with SetFixedSize this gives the dialog a fixed size.
  body->setFixedSize(7200 / dialogs::kTwipsPerPixel, 5400 / dialogs::kTwipsPerPixel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(menuBar);
  layout->addWidget(body);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Combo1 = new QComboBox(body);
  Combo1->setObjectName("Combo1");
  Combo1->setGeometry(TwipsRect(120, 120, 2700, 330));
  File1 = new QListWidget(body);
  File1->setObjectName("File1");
  File1->setGeometry(TwipsRect(120, 540, 2700, 4700));
  Image1 = new QLabel(body);
  Image1->setObjectName("Image1");
  Image1->setGeometry(TwipsRect(3000, 120, 4080, 4400));
  Image1->setFrameShape(QFrame::Box);
  Image1->setScaledContents(true);
  Command2 = new QPushButton(body);
  Command2->setObjectName("Command2");
  lang::SetDesignKey(*Command2, LangKey("AddPic2Doc"), dialogs::WidgetCaptionAccess());
  Command2->setGeometry(TwipsRect(3000, 4740, 1900, 450));
  Command1 = new QPushButton(body);
  Command1->setObjectName("Command1");
  lang::SetDesignKey(*Command1, LangKey("Exit"), dialogs::WidgetCaptionAccess());
  Command1->setGeometry(TwipsRect(5180, 4740, 1900, 450));

  // Index 0 is the general category, whose folder is the gallery itself, so categories_ and the
  // combo items line up index for index.
  categories_ << QString();
  Combo1->addItem(lang_.GetLangText(QStringLiteral("Cap_General")));
  for (const QString& name : galleryCategories(gallery_)) {
    categories_ << name;
    // The folder name is shown through the language service, while categories_ keeps the real
    // folder name.
    Combo1->addItem(lang_.GetLangText(name));
  }
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { fillFiles(); });
  connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
  // Arrow-key moves reach the preview as well as clicks do.
  connect(File1, &QListWidget::currentRowChanged, this, [this] { File1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
  connect(mnufileload, &QAction::triggered, this, [this] { mnufileload_Click(); });
  connect(mnufiledir, &QAction::triggered, this, [this] { mnufiledir_Click(); });
  // The combo already stood at 0 after its first addItem, so this emits nothing, and the list is
  // filled by the explicit call below.
  Combo1->setCurrentIndex(0);
  fillFiles();
  dialogs::ApplyLangToForm(*this, lang_);
}

QString frmres::currentCategory() const {
  const int at = Combo1->currentIndex();
  // An empty combo gives -1, which falls back to "", the gallery folder.
  return at >= 0 && at < categories_.size() ? categories_[at] : QString();
}

void frmres::fillFiles() {
  // Blocking signals keeps clear() and addItems from firing currentRowChanged into File1_Click,
  // which itself calls fillFiles on a bad file.
  const QSignalBlocker block(File1);
  File1->clear();
  File1->addItems(galleryPictures(gallery_, currentCategory()));
}

void frmres::File1_Click() {
  const QListWidgetItem* item = File1->currentItem();
  if (!item) return;
  const QString path = QDir(categoryFolder(gallery_, currentCategory())).filePath(item->text());
  const render::records::LoadedPicture picture = render::records::loadPictureFile(path);
  if (picture.problem != render::records::PictureProblem::None) {
    // Refilling also drops the current item.
    fillFiles();  // the file may have gone or changed; the preview stays
    return;
  }
  Image1->setPixmap(QPixmap::fromImage(picture.image));
}

void frmres::Command2_Click() {
  const QListWidgetItem* item = File1->currentItem();
  if (!item || !add_) return;
  // For example, category "Birds" and file "a.bmp" are stored as "Birds\a.bmp".
  add_(storedPictureName(currentCategory(), item->text()));
}

void frmres::mnufileload_Click() {
  const QString title = lang_.GetLangText(QStringLiteral("Msg_Open"));
  const QString filter = QString::fromLatin1(kGalleryFilter);
  QString source;
  if (choose_file_) {
    source = choose_file_(title, filter);
  } else {
    source = QFileDialog::getOpenFileName(this, title, QString(),
                                          QStringLiteral("(*.wmf,*.bmp,*.gif,*.jpg) (*.wmf *.bmp *.jpg *.gif "
                                                         "*.WMF *.BMP *.JPG *.GIF)"));
  }
  // An empty path means the chooser was cancelled.
  if (source.isEmpty()) return;
  const LoadPicOutcome outcome = LoadPic(source, gallery_, currentCategory(), [this](const QString&) {
    // The question hook gets the text key, while the built-in box shows the translated text; only
    // Yes replaces the file.
    if (question_) return question_(QStringLiteral("Msg_OverwriteFiles"));
    return dialogs::plainMessage(this, QMessageBox::Question, lang_.GetLangText(QStringLiteral("Msg_Tips")),
                                 lang_.GetLangText(QStringLiteral("Msg_OverwriteFiles"))) == QMessageBox::Yes;
  });
  // kKept and kSameFile are silent; only a failed copy reports the target path in native
  // separators.
  if (outcome.result == LoadPicResult::kFailed) {
    const QString text = lang_.GetLangText(QStringLiteral("Err_FileOpened")) + QDir::toNativeSeparators(outcome.target);
    if (message_) {
      message_(text);
    } else {
      dialogs::plainMessage(this, QMessageBox::Information, lang_.GetLangText(QStringLiteral("Msg_Tips")), text);
    }
  }
  // The list is refilled after every outcome, so a newly copied file shows up at once.
  fillFiles();
}

// Opens the gallery folder with the desktop's default handler.
void frmres::mnufiledir_Click() { QDesktopServices::openUrl(QUrl::fromLocalFile(gallery_)); }

}  // namespace cantivo::editor
