#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "editor/insert_dialogs/font_symbols.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// One cell of the picker: its character's picture; pressed while the button is down, and
// `picked` when it is released over it.
class SymbolCell : public QLabel {
  Q_OBJECT
 public:
  explicit SymbolCell(QWidget* parent = nullptr);
  QChar symbol() const { return symbol_; }
  void setSymbol(QChar symbol, const QImage& picture);
  bool pressed() const { return frameShadow() == QFrame::Sunken; }

 signals:
  void picked(QChar symbol);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QChar symbol_;
};

// What IntoDoc hands to the document: the text and the font of the picked characters.
struct PickedSymbols {
  std::string text;  // UTF-8; one per line joined by CR LF
  std::string fontName;
  float fontSize = kPickedTextSize;
};

// The font-symbol picker: the characters 33 to 126 of a font as cells; released cells go into
// `Text1` at its caret, IntoDoc keeps them.
class frmFontShow : public QDialog {
  Q_OBJECT
 public:
  using Message = std::function<void(const QString& key)>;

  // fonts: the drawable fonts offered.
  frmFontShow(const lang::LanguageService& lang, const QStringList& fonts, QWidget* owner = nullptr);

  void setMessage(Message message) { message_ = std::move(message); }
  // Draws the 94 characters of the chosen font into the cells; false (after "Err_NotTTFFont")
  // when it cannot be drawn.
  bool showFonts();
  // The picked symbols, once IntoDoc was pressed with something picked.
  const std::optional<PickedSymbols>& picked() const { return picked_; }

  QComboBox* cbowtype = nullptr;
  QComboBox* Combo1 = nullptr;  // preferences
  std::array<SymbolCell*, kSymbolCellCount> imgfontshow{};
  QImage picprint;
  QLineEdit* Text1 = nullptr;
  std::array<widgets::owOptionButton*, 2> Option2{};  // one line, one per line
  QPushButton* Command1 = nullptr;                    // IntoDoc

 private:
  void chooseFont(const QString& family);
  void cellPicked(QChar symbol);
  void intoDoc();
  void showMessage(const QString& key);

  const lang::LanguageService& lang_;
  Message message_;
  std::optional<PickedSymbols> picked_;
};

}  // namespace cantivo::editor
