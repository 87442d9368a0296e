#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class QLabel;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::document {

// One of the start dialog's five command images, drawn here: new, open, history, import MIDI
// and the program's own mark (no action). Highlighted, it carries a border.
class StartCommandImage : public QWidget {
  Q_OBJECT
 public:
  StartCommandImage(int index, const QString& caption, QWidget* parent);
  int index() const { return index_; }
  bool highlighted() const { return highlighted_; }
  void setHighlighted(bool on);

 signals:
  void hovered(int index);
  void clicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void drawIcon(class QPainter& p, const QRect& box) const;
  int index_;
  QString caption_;
  bool highlighted_ = false;
};

// The start dialog "MyRecentDoc": the first ten recent files as links and five command
// images. Its answer is StartDialogChoice(): empty (closed without a choice), "CMD0" to
// "CMD4", or a full path.
class frmOpenrecentFile : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kLinkCount = 10;
  static constexpr int kImageCount = 5;
  static constexpr int kHistoryImage = 2;
  static constexpr int kImportImage = 3;

  // mainWindowVisible: history and import are offered only once the main window shows.
  frmOpenrecentFile(const QStringList& recentFiles, bool mainWindowVisible,
                    const lang::LanguageService& lang, QWidget* parent = nullptr);

  const QString& StartDialogChoice() const { return choice_; }

  std::array<QLabel*, kLinkCount> links{};
  std::array<StartCommandImage*, kImageCount> images{};

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void fillLinks(const QStringList& recentFiles);
  void imageHovered(int index);
  void closeChosen();

  QStringList paths_;
  QString choice_;
};

// The caption of a link: the file name without its last four characters (".cvd").
QString recentLinkCaption(const QString& path);

}  // namespace cantivo::document
