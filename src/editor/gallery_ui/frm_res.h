#pragma once

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// The picture gallery: the pictures of the gallery folder by category, a preview, "AddPic2Doc"
// to place the chosen one on the page, and the "Operation" menu to add files to the gallery
// and to open its folder.
class frmres : public QDialog {
  Q_OBJECT
 public:
  // Receives the stored name of the chosen picture ("category\file" or "file").
  using AddPicture = std::function<void(const QString& storedName)>;
  using ChooseFile = std::function<QString(const QString& title, const QString& filter)>;
  using Question = std::function<bool(const QString& textKey)>;
  using Message = std::function<void(const QString& text)>;

  frmres(const lang::LanguageService& lang, const QString& gallery, AddPicture add, QWidget* owner = nullptr);

  // Replace the file dialog, the Yes/No question and the error box (tests).
  void setChooseFile(ChooseFile choose) { choose_file_ = std::move(choose); }
  void setQuestion(Question ask) { question_ = std::move(ask); }
  void setMessage(Message message) { message_ = std::move(message); }

  // The folder name of each category, index 0 empty (the general category).
  const QStringList& categories() const { return categories_; }
  QString currentCategory() const;

  void mnufileload_Click();
  void mnufiledir_Click();

  QComboBox* Combo1 = nullptr;
  QListWidget* File1 = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* Command2 = nullptr;  // "AddPic2Doc"
  QPushButton* Command1 = nullptr;  // "Exit"
  QAction* mnufileload = nullptr;
  QAction* mnufiledir = nullptr;

 private:
  void fillFiles();
  void File1_Click();
  void Command2_Click();

  const lang::LanguageService& lang_;
  QString gallery_;
  QStringList categories_;
  AddPicture add_;
  ChooseFile choose_file_;
  Question question_;
  Message message_;
};

}  // namespace cantivo::editor
