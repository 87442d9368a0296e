/*
 * A widget with the list of symbol sets, a two-column grid of kSlotCount slot buttons and the two
 * picture-size boxes. Row 0 of the list is the general set, whose slots show palette button
 * pictures through CompactMap, painted at once or through the shared picture queue. Other rows are
 * folders under the wmf folder; their metafiles are read and drawn into the slots at once, and
 * their relative paths are kept in paths_ for slotPath. Queued pictures are collected before
 * another set is shown, so a late queued icon cannot land on the new set's slots.
 */
#include "editor/palettes_ui/symbol_library.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "editor/palettes/palette_tables.h"
#include "editor/palettes_ui/palette_button.h"
#include "editor/palettes_ui/palette_pictures.h"
#include "platform/wmf/wmf_player.h"
#include "widgets/dialogs/widget_captions.h"
#include "widgets/picture_queue/picture_queue.h"

namespace cantivo::editor::palettes_ui {
namespace {

using palettes::kSlotCount;

constexpr int kColumns = 2;
constexpr int kSlotSidePx = 32;
constexpr int kBoxHeightPx = 20;
constexpr int kRowButtonPx = 16;
// A metafile larger than this is not drawn into a slot.
constexpr qint64 kMaxSlotFileBytes = 4 * 1024 * 1024;

QPixmap metafilePicture(const QString& path, QSize size) {
  QFile file(path);
  // A file that cannot be opened or is too large gives a null pixmap, so its slot shows no
  // picture.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSlotFileBytes) return {};
  const QImage image = platform::wmf::renderWmf(file.readAll());
  if (image.isNull()) return {};
  // Stretched to the slot.
  return QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

SymbolLibrary::SymbolLibrary(const lang::LanguageService& lang, QString wmfFolder, QString pictureFolder,
                             QWidget* parent, std::shared_ptr<widgets::PictureQueue> pictures)
    : QWidget(parent),
      lang_(lang),
      wmf_folder_(std::move(wmfFolder)),
      picture_folder_(std::move(pictureFolder)),
      pictures_(std::move(pictures)) {
  setObjectName(QStringLiteral("SymbolLibrary"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstSS"));
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { lstSSClick(list_->row(item)); });
  for (int slot = 0; slot < kSlotCount; ++slot) {
    auto* button = new PaletteButton(QStringLiteral("imgQss"), slot, this);
    button->setIconSize(QSize(kSlotSidePx - 6, kSlotSidePx - 6));
    connect(button, &PaletteButton::pressed, this, &SymbolLibrary::slotPressed);
    slots_[static_cast<std::size_t>(slot)] = button;
  }
  const auto sizeBox = [this](const char* name, QLabel*& label, const char* caption) {
    label = new QLabel(this);
    lang::ShowKeyText(*label, QLatin1String(caption), lang_, dialogs::WidgetCaptionAccess());
    auto* box = new QLineEdit(QString::number(palettes::kDefaultPictureSidePx), this);
    box->setObjectName(QLatin1String(name));
    // The text is rewritten only when it changes. The setText call fires this handler once more,
    // which finds the new text already valid and stops; e.g. typing "0" sets "16", and "16" is
    // kept.
    connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
      const QString kept = palettes::pictureSideText(text);
      if (kept != text) box->setText(kept);
    });
    return box;
  };
  width_ = sizeBox("txtEmfW", width_label_, "EMFW");
  height_ = sizeBox("txtEmfH", height_label_, "EMFH");
  message_ = [this](const QString& key) {
    dialogs::plainMessage(window(), QMessageBox::Information, QString(), lang_.GetLangText(key));
  };
  showGeneralSet();
  layoutParts();
}

void SymbolLibrary::setSymbolSets(const lang::SymbolSetList& sets) {
  list_->clear();
  list_->addItems(sets.items);
  folder_names_ = sets.folderNames;
  if (list_->count() > 0) list_->setCurrentRow(0);
  // The general set's pictures depend on no folder: shown already, they stay.
  if (set_ == 0) return;
  collectPictures();
  set_ = 0;
  showGeneralSet();
}

void SymbolLibrary::collectPictures() {
  if (pictures_) pictures_->collect();
}

void SymbolLibrary::showGeneralSet() {
  paths_ = {};
  const QSize size(kSlotSidePx - 6, kSlotSidePx - 6);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    PaletteButton* button = slots_[static_cast<std::size_t>(slot)];
    // Slot s shows the picture of palette button CompactMap[s].
    setButtonPicture(button, palettes::CompactMap[static_cast<std::size_t>(slot)], size, picture_folder_,
                     pictures_.get());
    button->setToolTip(QString());
  }
}

void SymbolLibrary::lstSSClick(int row) {
  // Queued icons are applied first, so no queued general-set picture can land on a slot after that
  // slot shows a metafile.
  collectPictures();
  if (row <= 0) {
    set_ = 0;
    showGeneralSet();
    return;
  }
  // Row k takes the k-th name: with names "a|b|", row 1 opens folder "a" and row 2 opens folder
  // "b".
  const QString folder = palettes::symbolSetFolder(folder_names_, row);
  const std::optional<QStringList> files = palettes::symbolSetFiles(wmf_folder_, folder);
  if (!files) {
    // When the folder has vanished, an error is shown and the list is rebuilt from GetSSDir's
    // result, which also brings back the general set.
    message_(QStringLiteral("Err_DirNotFound"));
    setSymbolSets(lang::GetSSDir(lang_, wmf_folder_));
    return;
  }
  set_ = row;
  paths_ = palettes::symbolSetSlots(folder, *files);
  const QSize size(kSlotSidePx - 6, kSlotSidePx - 6);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    PaletteButton* button = slots_[static_cast<std::size_t>(slot)];
    const std::size_t i = static_cast<std::size_t>(slot);
    button->setToolTip(lang::plainToolTip(paths_[i]));
    // Slots past the last file have an empty path and get no icon; e.g. a folder with 3 files
    // leaves slot 3 onward blank.
    button->setIcon(paths_[i].isEmpty()
                        ? QIcon()
                        : QIcon(metafilePicture(QDir(wmf_folder_).filePath(folder + u'/' + files->at(slot)), size)));
  }
}

QString SymbolLibrary::slotPath(int slot) const {
  // Out-of-range slots and the general set give "", so callers can tell a picture slot apart from
  // an empty slot or a general-set slot.
  if (slot < 0 || slot >= kSlotCount || generalSet()) return QString();
  return paths_[static_cast<std::size_t>(slot)];
}

int SymbolLibrary::pictureWidthPx() const { return palettes::pictureSidePx(width_->text()); }
int SymbolLibrary::pictureHeightPx() const { return palettes::pictureSidePx(height_->text()); }

void SymbolLibrary::resizeEvent(QResizeEvent*) { layoutParts(); }

void SymbolLibrary::layoutParts() {
  const int w = width();
  const int listHeight = 56;
  list_->setGeometry(0, 0, w, listHeight);
  // The grid is centred; in a 50-pixel-wide widget (50 - 64) / 2 is negative and is clamped to 0.
  const int left = std::max(0, (w - kColumns * kSlotSidePx) / 2);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    slots_[static_cast<std::size_t>(slot)]->setGeometry(left + (slot % kColumns) * kSlotSidePx,
                                                        listHeight + 4 + (slot / kColumns) * kSlotSidePx,
                                                        kSlotSidePx, kSlotSidePx);
  }
  // y starts 8 pixels below the list and all grid rows; the integer division leaves a last half
  // row out of this sum when kSlotCount is odd.
  int y = listHeight + 8 + (kSlotCount / kColumns) * kSlotSidePx;
  // The extra buttons are right-aligned on the first label's line, 16 pixels each, so three of
  // them in a 100-pixel widget start at x = 52.
  const int rowButtonsLeft = w - static_cast<int>(row_buttons_.size()) * kRowButtonPx;
  for (std::size_t i = 0; i < row_buttons_.size(); ++i) {
    row_buttons_[i]->setGeometry(rowButtonsLeft + static_cast<int>(i) * kRowButtonPx, y, kRowButtonPx, kRowButtonPx);
  }
  for (auto [label, box] : {std::pair{width_label_, width_}, std::pair{height_label_, height_}}) {
    // Only the width label is shortened, to leave room for the row buttons. Each label and box
    // pair takes 40 pixels: a 16-pixel label, then a 20-pixel box.
    label->setGeometry(0, y, label == width_label_ ? rowButtonsLeft : w, kBoxHeightPx - 4);
    box->setGeometry(0, y + kBoxHeightPx - 4, w, kBoxHeightPx);
    y += 2 * kBoxHeightPx;
  }
}

void SymbolLibrary::addLabelRowButton(QWidget* button) {
  button->setParent(this);
  row_buttons_.push_back(button);
  layoutParts();
  button->show();
}

QListWidget* makeSpecialCharList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QStringLiteral("lstspels"));
  QFont font{QString::fromLatin1(kScoreFont)};
  font.setPointSize(48);
  list->setFont(font);
  list->addItem(QStringLiteral("\""));
  return list;
}

}  // namespace cantivo::editor::palettes_ui
