#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/lang/main_texts.h"
#include "editor/palettes/symbol_sets.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::widgets {
class PictureQueue;
}

namespace cantivo::editor::palettes_ui {

class PaletteButton;

// The contents of the left symbol library `picSs2`: the list of symbol sets `lstSS`, the 26
// slots `imgQss` and the picture size boxes `txtEmfW` and `txtEmfH`. The general set shows
// the pictures of the buttons its slots stand for; a picture set shows the metafiles of its
// folder under wmfFolder.
class SymbolLibrary : public QWidget {
  Q_OBJECT
 public:
  // The general set's first pictures are queued on `pictures` when one is given.
  SymbolLibrary(const lang::LanguageService& lang, QString wmfFolder, QString pictureFolder, QWidget* parent,
                std::shared_ptr<widgets::PictureQueue> pictures = nullptr);

  // The list of symbol sets anew; the general set is chosen.
  void setSymbolSets(const lang::SymbolSetList& sets);
  // `lstSS` Click on item row.
  void lstSSClick(int row);
  bool generalSet() const { return set_ == 0; }
  // The slot's path relative to the "wmf" folder; "" in the general set and for empty slots.
  QString slotPath(int slot) const;
  int pictureWidthPx() const;
  int pictureHeightPx() const;
  // The plain message box of a symbol folder that went away (tests replace it).
  void setMessage(std::function<void(const QString& key)> message) { message_ = std::move(message); }

  QListWidget* lstSS() const { return list_; }
  QLineEdit* txtEmfW() const { return width_; }
  QLineEdit* txtEmfH() const { return height_; }
  PaletteButton* slotButton(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  // A small button of the window's own, placed at the right end of the width label's row.
  void addLabelRowButton(QWidget* button);

 signals:
  // `imgQss` MouseDown: button 1 left, 2 right, 4 middle.
  void slotPressed(int slot, int button, QPoint global);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showGeneralSet();
  void layoutParts();
  // The queued pictures are in before a slot's picture changes.
  void collectPictures();

  const lang::LanguageService& lang_;
  QString wmf_folder_;
  QString picture_folder_;
  QString folder_names_;
  int set_ = 0;
  palettes::SlotPaths paths_;
  QListWidget* list_ = nullptr;
  QLabel* width_label_ = nullptr;
  QLabel* height_label_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  std::array<PaletteButton*, palettes::kSlotCount> slots_{};
  std::function<void(const QString&)> message_;
  std::vector<QWidget*> row_buttons_;
  std::shared_ptr<widgets::PictureQueue> pictures_;
};

// The special-characters list `lstspels`: its one item in the score font at size 48.
QListWidget* makeSpecialCharList(QWidget* parent);

}  // namespace cantivo::editor::palettes_ui
