#pragma once

#include "core/lang/language_folders.h"

#include <QDialog>

class QListWidget;
class QListWidgetItem;

namespace cantivo::lang {
class LanguageService;
}

class QPushButton;

namespace cantivo::dialogs {

// The language chooser: one entry per folder of "lang" that holds a "language.ini", shown by
// its "name.gif" picture or else by its name. Choosing an entry copies that folder's file
// over the target "language.ini" (by list position only) and closes the chooser; when the copy
// fails the old file stays and the chooser closes rejected.
class frmlang : public QDialog {
  Q_OBJECT
 public:
  frmlang(const lang::LanguageService& lang, const QString& langFolder, const QString& target,
          QWidget* owner = nullptr);

  const QList<lang::LanguageEntry>& entries() const { return entries_; }
  QListWidget* lstLang = nullptr;
  // Confirms the highlighted entry; its caption is the language text of "OK".
  QPushButton* cmdOK = nullptr;

 public slots:
  void choose(int row);

 private:
  QList<lang::LanguageEntry> entries_;
  QString target_;
};

// Shows the chooser for the program folder ("lang" into "language.ini"), modally.
void ShowLanguageChooser(const lang::LanguageService& lang, QWidget* owner);

// At start-up: when the program folder has no "language.ini", shows the chooser; then loads
// the language file.
void LoadLanguageAtStart(lang::LanguageService& lang, QWidget* owner);

}  // namespace cantivo::dialogs
