/*
 * Builds the tool box widgets and wires them to an EditorFonts object, which makes every decision.
 * Each handler forwards the user's action and then calls showState, which copies the resulting
 * layer, mode, font, size and mode-button state back into the widgets. The showing_ flag and the
 * signal blockers keep these programmatic updates from being taken as new user actions. The font
 * combo is filled with the full lists only after its first focus, press, wheel or key event.
 */
#include "editor/fonts_ui/font_tool_box.h"

#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

namespace cantivo::editor {
namespace {

constexpr int kFirstSize = 6, kLastSize = 60;
// The row order is the layer index passed to EditorFonts: row 0 is text, 1 score, 2 lyrics and 3
// the remaining layer.
constexpr const char* kLayerKeys[kLayerCount] = {"TitlePart", "NotePart", "WordPart", "MorePart"};

}  // namespace

FontToolBox::FontToolBox(EditorFonts& fonts, const lang::LanguageService& lang, QWidget* parent)
    : QWidget(parent), fonts_(fonts) {
  setObjectName("FontToolBox");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);

  lstlayer = new QListWidget(this);
  lstlayer->setObjectName("lstlayer");
  for (const char* key : kLayerKeys) {
    auto* item = new QListWidgetItem(lang.GetLangText(QString::fromLatin1(key)), lstlayer);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // Every layer starts ticked; ticks_ is the accepted state that a refused change returns to.
  ticks_ = shownLayers();
  lstlayer->setFixedHeight(4 * 18 + 6);
  column->addWidget(lstlayer);

  auto* modes = new QWidget(this);
  auto* row = new QHBoxLayout(modes);
  row->setContentsMargins(0, 0, 0, 0);
  const char* modeKeys[] = {"Word", "Note"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new widgets::owOptionButton(modes);
    b->setObjectName(QStringLiteral("opChar%1").arg(i));
    lang::ShowKeyText(*b, QString::fromLatin1(modeKeys[i]), lang, dialogs::WidgetCaptionAccess());
    b->setMinimumSize(60, 18);
    row->addWidget(b);
    opChar[size_t(i)] = b;
    // Button 0 is text entry and button 1 notation, matching the index that showState marks.
    connect(b, &widgets::OwnerDrawnMark::Click, this, [this, i] {
      if (showing_) return;
      fonts_.opCharClick(i == 0 ? EntryMode::kText : EntryMode::kNotation);
      showState();
    });
  }
  column->addWidget(modes);

  cbowtype = new QComboBox(this);
  cbowtype->setObjectName("cbowtype");
  // The combo holds only the current font until it is used: the lists are built then.
  cbowtype->installEventFilter(this);
  column->addWidget(cbowtype);

  auto* styleRow = new QWidget(this);
  auto* styles = new QHBoxLayout(styleRow);
  styles->setContentsMargins(0, 0, 0, 0);
  cmbfontSize = new QComboBox(styleRow);
  cmbfontSize->setObjectName("cmbfontSize");
  for (int s = kFirstSize; s <= kLastSize; ++s) cmbfontSize->addItem(QString::number(s));
  styles->addWidget(cmbfontSize, 1);
  bold = new QToolButton(styleRow);
  bold->setObjectName("imgnote18");
  bold->setText(QStringLiteral("B"));
  lang::ShowKeyTip(*bold, QStringLiteral("Bold"), lang);
  styles->addWidget(bold);
  italic = new QToolButton(styleRow);
  italic->setObjectName("imgnote19");
  italic->setText(QStringLiteral("I"));
  lang::ShowKeyTip(*italic, QStringLiteral("Italic"), lang);
  styles->addWidget(italic);
  column->addWidget(styleRow);

  connect(lstlayer, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 arrives when the list has no current row and is ignored.
    if (showing_ || row < 0) return;
    const bool switched = fonts_.lstlayerClick(row);
    showState();
    // A refusing gate keeps the old layer; the list's own press selects the clicked row after
    // this, so the old one is selected again once the press is done.
    if (!switched) QTimer::singleShot(0, this, [this] { showState(); });
  });
  connect(lstlayer, &QListWidget::itemChanged, this, [this] {
    // itemChanged also fires for changes other than a tick; comparing with ticks_ lets only real
    // tick changes reach the gate.
    if (showing_ || shownLayers() == ticks_) return;
    if (!fonts_.layerTickClick()) {
      // Puts the ticks back to ticks_ under showing_, so this handler ignores the changes it
      // makes.
      showTicks();
      return;
    }
    ticks_ = shownLayers();
    // Emitted only after the gate agreed, with ticks_ already updated.
    emit layersShownChanged();
  });
  connect(cbowtype, &QComboBox::activated, this, [this](int index) {
    if (showing_) return;
    fonts_.cbowtypeClick(cbowtype->itemText(index));
    showState();
  });
  connect(cmbfontSize, &QComboBox::activated, this, [this](int index) {
    if (showing_) return;
    fonts_.cmbfontSizeClick(cmbfontSize->itemText(index));
    showState();
  });
  // Bold and italic change nothing the tool box shows, so no showState follows.
  connect(bold, &QToolButton::clicked, this, [this] { fonts_.SetFontBold(); });
  connect(italic, &QToolButton::clicked, this, [this] { fonts_.SetFontItalic(); });
  showState();
}

bool FontToolBox::eventFilter(QObject* watched, QEvent* event) {
  // Once the lists exist, the filter lets everything through untouched.
  if (watched == cbowtype && !fonts_.fontListBuilt()) {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
        fonts_.buildFontList();
        showState();
        break;
      default:
        break;
    }
  }
  // The event still goes on to the combo, which then opens on the items just filled.
  return QWidget::eventFilter(watched, event);
}

void FontToolBox::showState() {
  showing_ = true;
  {
    const QSignalBlocker l(lstlayer), c(cbowtype), s(cmbfontSize);
    lstlayer->setCurrentRow(fonts_.currentLayer(), QItemSelectionModel::ClearAndSelect);
    // The items are rebuilt from scratch each time because they depend on the mode and on the
    // recent fonts.
    cbowtype->clear();
    cbowtype->addItems(fonts_.fontItems());
    int at = cbowtype->findText(fonts_.fontText());
    // A font not among the items, as when the lists are unbuilt, is added so the combo can still
    // show it.
    if (at < 0 && !fonts_.fontText().isEmpty()) {
      cbowtype->addItem(fonts_.fontText());
      at = cbowtype->count() - 1;
    }
    cbowtype->setCurrentIndex(at);
    const int size = cmbfontSize->findText(fonts_.sizeText());
    if (size >= 0) cmbfontSize->setCurrentIndex(size);
    else cmbfontSize->setEditText(fonts_.sizeText());
  }
  const int mode = fonts_.mode() == EntryMode::kNotation ? 1 : 0;
  for (int i = 0; i < 2; ++i) {
    opChar[size_t(i)]->setValue(i == mode ? 1 : 0);
    opChar[size_t(i)]->setEnabledValue(fonts_.modeButtonsEnabled());
  }
  // Cleared only after the option buttons are set, so any signal they raise is ignored too.
  showing_ = false;
}

void FontToolBox::showTicks() {
  showing_ = true;
  for (int i = 0; i < kLayerCount && i < lstlayer->count(); ++i) {
    lstlayer->item(i)->setCheckState(ticks_[size_t(i)] ? Qt::Checked : Qt::Unchecked);
  }
  showing_ = false;
}

std::array<bool, kLayerCount> FontToolBox::shownLayers() const {
  std::array<bool, kLayerCount> shown{};
  for (int i = 0; i < kLayerCount && i < lstlayer->count(); ++i) {
    shown[size_t(i)] = lstlayer->item(i)->checkState() == Qt::Checked;
  }
  return shown;
}

}  // namespace cantivo::editor
