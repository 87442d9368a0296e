/*
 * Builds the language chooser: one list row per entry found under the language folder, shown as a
 * picture or by name. OK, Enter or a double click passes the highlighted row to choose, which
 * installs that entry over the target file and closes the dialog accepted or rejected. The
 * start-up helper opens the chooser only when the program folder lacks "language.ini", then loads
 * the language file.
 */
#include "widgets/dialogs/frm_lang.h"

#include "platform/files/program_folder.h"
#include "widgets/dialogs/widget_captions.h"
#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace cantivo::dialogs {

frmlang::frmlang(const lang::LanguageService& lang, const QString& langFolder,
                 const QString& target, QWidget* owner)
    : QDialog(owner), entries_(lang::ListLanguages(langFolder)), target_(target) {
  setObjectName("frmlang");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  lang::SetDesignKey(*this, lang::LangKey("Language"), WidgetCaptionAccess());
  lstLang = new QListWidget(this);
  lstLang->setObjectName("lstLang");
  lstLang->setIconSize(QSize(160, 32));
  for (const lang::LanguageEntry& entry : entries_) {
    auto* item = new QListWidgetItem(lstLang);
    // When there is no picture path, or the picture fails to load, the pixmap is null and the row
    // falls back to the name.
    const QPixmap picture = entry.picture.isEmpty() ? QPixmap() : QPixmap(entry.picture);
    if (picture.isNull()) {
      item->setText(entry.name);
    } else {
      item->setIcon(QIcon(picture));
      // A picture row has no visible text, so its name moves to the tool tip.
      item->setToolTip(lang::plainToolTip(entry.name));
      item->setSizeHint(picture.size() + QSize(8, 8));
    }
  }
  // The first row starts highlighted so OK is enabled; with no entries OK stays disabled.
  if (lstLang->count() > 0) lstLang->setCurrentRow(0);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);  // a key, translated with the form
  cmdOK->setObjectName("cmdOK");
  cmdOK->setDefault(true);
  cmdOK->setEnabled(lstLang->currentRow() >= 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstLang);
  layout->addWidget(cmdOK, 0, Qt::AlignRight);
  connect(lstLang, &QListWidget::currentRowChanged, cmdOK,
          [this](int row) { cmdOK->setEnabled(row >= 0); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { choose(lstLang->currentRow()); });
  resize(240, 200);
  // A click only highlights: a chooser gone at the first click would leave the next click, meant
  // for OK, to whatever lies under it. OK, Enter or a double click choose.
  connect(lstLang, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { choose(lstLang->row(item)); });
  dialogs::ApplyLangToForm(*this, lang);
}

void frmlang::choose(int row) {
  // A row of -1 (nothing highlighted) or one beyond the list does nothing and leaves the chooser
  // open.
  if (row < 0 || row >= entries_.size()) return;
  if (lang::InstallLanguage(entries_, row, target_)) {
    accept();
  } else {
    reject();
  }
}

void ShowLanguageChooser(const lang::LanguageService& lang, QWidget* owner) {
  frmlang chooser(lang, platform::programPath("lang/"), platform::programPath("language.ini"),
                  owner);
  // The dialog result is ignored; the caller sees only the file the chooser may have written.
  chooser.exec();
}

void LoadLanguageAtStart(lang::LanguageService& lang, QWidget* owner) {
  if (!QFileInfo(platform::programPath("language.ini")).isFile()) {
    ShowLanguageChooser(lang, owner);
  }
  // The load runs whether or not the chooser was shown or a language was installed.
  lang.LoadLanguageFile();
}

}  // namespace cantivo::dialogs
