#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace cantivo::dialogs {
class LinkLabel;
}
namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::busy {

// Opens an address in the system's viewer; errors are ignored by the boxes.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener SystemUrlOpener();

// The version history shown in the about box.
QString VersionHistoryText();

// What the boxes show beside their captions.
struct AboutDetails {
  QString versionString;
  QString serviceBaseUrl;
};

// Tells the user that a file a box opens is not there, by its path.
using MissingFileReport = std::function<void(const QString& path)>;

// The about box of the Help menu. "Manual" opens "help.html" of the program folder in the
// desktop's browser, or reports it missing.
class frmshow : public QDialog {
  Q_OBJECT
 public:
  frmshow(const lang::LanguageService& lang, const AboutDetails& details, MissingFileReport missing,
          QWidget* owner = nullptr, UrlOpener open = SystemUrlOpener());

  QLabel* picLogo = nullptr;
  QPlainTextEdit* txtHistory = nullptr;
  QLabel* labVersion = nullptr;
  QLabel* labVersionText = nullptr;
  QLabel* labContact = nullptr;
  QLabel* labUpdate = nullptr;
  QLineEdit* txtContact1 = nullptr;
  QLineEdit* txtContact2 = nullptr;
  dialogs::LinkLabel* labManual = nullptr;

 public slots:
  void openManual();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  MissingFileReport missing_;
  UrlOpener open_;
};

// The contact box of the Help menu. "SoftUpdate" opens the online service's address.
class frmkvr : public QDialog {
  Q_OBJECT
 public:
  frmkvr(const lang::LanguageService& lang, const AboutDetails& details,
         QWidget* owner = nullptr, UrlOpener open = SystemUrlOpener());

  QLabel* labBrand = nullptr;
  QLabel* labContact = nullptr;
  QLineEdit* txtContact1 = nullptr;
  QLineEdit* txtContact2 = nullptr;
  QLabel* labAddress = nullptr;
  dialogs::LinkLabel* labUpdate = nullptr;

 public slots:
  // Only http and https addresses are opened.
  void openUpdatePage();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString serviceBaseUrl_;
  UrlOpener open_;
};

}  // namespace cantivo::busy
