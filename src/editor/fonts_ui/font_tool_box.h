#pragma once

#include <QWidget>

#include <array>

#include "editor/fonts/editor_fonts.h"

class QComboBox;
class QListWidget;
class QToolButton;

namespace cantivo::lang {
class LanguageService;
}
namespace cantivo::widgets {
class owOptionButton;
}

namespace cantivo::editor {

// The tool box's layer list, mode buttons, font and size combos and bold and italic buttons;
// each event goes to the editor fonts, and the controls show their state again afterwards.
class FontToolBox : public QWidget {
  Q_OBJECT
 public:
  FontToolBox(EditorFonts& fonts, const lang::LanguageService& lang, QWidget* parent = nullptr);

  // Shows the state of the editor fonts; the controls' own events are held meanwhile.
  void showState();
  // Ticked layers are drawn.
  std::array<bool, kLayerCount> shownLayers() const;

  QListWidget* lstlayer = nullptr;
  std::array<widgets::owOptionButton*, 2> opChar{};
  QComboBox* cbowtype = nullptr;
  QComboBox* cmbfontSize = nullptr;
  QToolButton* bold = nullptr;    // `imgnote` 18
  QToolButton* italic = nullptr;  // `imgnote` 19

 signals:
  // A layer was ticked or unticked: the page is drawn again.
  void layersShownChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The ticks last drawn.
  void showTicks();

  EditorFonts& fonts_;
  bool showing_ = false;
  std::array<bool, kLayerCount> ticks_{};
};

}  // namespace cantivo::editor
