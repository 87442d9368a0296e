/*
 * Keeps the tool box's font state: the current layer, text or notation entry, the combo's font
 * items and the size. Changes go to the open editor, or to the selected records through the host
 * when the editor is hidden. The shared EditorFontState holds each layer's font and size and the
 * font lists; fillFontCombo rebuilds the combo items from it on every layer or mode change.
 * Building the full font lists waits until the combo is first used, unless the layer's font cannot
 * be shown without them.
 */
#include "editor/fonts/editor_fonts.h"

namespace cantivo::editor {
namespace {

constexpr int kRecentShown = 11;
constexpr int kLayerText = 0;
constexpr int kLayerScore = 1;
constexpr int kLayerLyrics = 2;

// Fonts that draw marks of the notation and never become a layer's font.
bool isHelperNotationFont(const QString& family) {
  // Compared case-insensitively, so any casing of these two names is kept out of the layer fonts.
  return family.compare(QLatin1String("ZAzi"), Qt::CaseInsensitive) == 0 ||
         family.compare(QLatin1String("ZUVO2"), Qt::CaseInsensitive) == 0;
}

}  // namespace

EditorFontState EditorFontState::defaults(const QString& sysFont, QStringList drawableFamilies) {
  EditorFontState s;
  s.LayerFonts = {LayerFont{sysFont, 20}, LayerFont{kDefaultNotationFont, 16}, LayerFont{sysFont, 11},
                  LayerFont{sysFont, 11}};
  s.TextFontList = std::move(drawableFamilies);
  return s;
}

QStringList notationFontsOf(const QStringList& drawableFamilies) {
  QStringList out;
  for (const QString& f : drawableFamilies) {
    if (f.startsWith(QLatin1String(kNotationFontPrefix))) out.append(f);
  }
  return out;
}

QStringList fontComboItems(const EditorFontState& state, EntryMode mode) {
  QStringList items;
  if (mode == EntryMode::kNotation) {
    items.append(QLatin1String(kDefaultNotationFont));
    items += state.NotationFontList;
    return items;
  }
  int shown = 0;
  for (const QString& f : state.RecentFontList) {
    // Empty names are skipped and not counted; once 11 are taken, the rest of the list adds
    // nothing.
    if (f.isEmpty() || shown == kRecentShown) continue;
    items.append(f);
    ++shown;
  }
  if (shown > 0) items.append(QLatin1String(kFontSeparator));
  items += state.TextFontList;
  return items;
}

// With items "A", "B": name "B" gives 1 and name "C" gives 0; an empty name is first replaced by
// sysFont and then looked up.
int getfont(QString& name, const QStringList& items, const QString& sysFont) {
  if (name.isEmpty()) name = sysFont;
  const int at = int(items.indexOf(name));
  return at < 0 ? 0 : at;
}

EditorFonts::EditorFonts(EditorFontState& state, EditorFontHost& host,
                         std::function<bool(const QString&)> drawable, QString sysFont, FontListSource lists)
    : state_(state), host_(host), drawable_(std::move(drawable)), sysFont_(std::move(sysFont)),
      lists_(std::move(lists)), listBuilt_(!lists_.fill) {
  fillFontCombo();
}

void EditorFonts::buildFontList() {
  if (listBuilt_) return;
  lists_.fill(state_);
  listBuilt_ = true;
  // The items are rebuilt here because fillFontCombo left them empty while the lists were unbuilt.
  items_ = fontComboItems(state_, mode_);
}

bool EditorFonts::layerFontShownAlone() const {
  QString name = state_.LayerFonts[size_t(layer_)].name;
  if (name.isEmpty()) name = sysFont_;
  // Text mode with nothing recent lists the text fonts alone; a listed font is shown as itself.
  return mode_ == EntryMode::kText && state_.RecentFontList.isEmpty() && lists_.listed && lists_.listed(name);
}

void EditorFonts::selectLayerFont() {
  QString name = state_.LayerFonts[size_t(layer_)].name;
  const int at = getfont(name, items_, sysFont_);
  // With no items (lists unbuilt), the layer's own name, or sysFont when it had none, is shown
  // directly.
  setFontText(items_.isEmpty() ? name : items_.at(at));
}

void EditorFonts::setFontText(const QString& family) {
  fontText_ = family;
  host_.toolFontChanged(fontText_);
}

void EditorFonts::fillFontCombo() {
  // Builds at once unless the layer font can be shown without the lists, such as a listed font in
  // text mode with no recent fonts.
  if (!listBuilt_ && !layerFontShownAlone()) buildFontList();
  items_ = listBuilt_ ? fontComboItems(state_, mode_) : QStringList();
  selectLayerFont();
}

void EditorFonts::takeLayer(int layer) {
  layer_ = layer;
  sizeText_ = QString::number(state_.LayerFonts[size_t(layer)].size);
  mode_ = layer == kLayerScore ? EntryMode::kNotation : EntryMode::kText;
  // Only the last layer lets the user switch between text and notation.
  modeButtonsEnabled_ = layer != kLayerText && layer != kLayerScore && layer != kLayerLyrics;
  fillFontCombo();
}

void EditorFonts::syncLayer(int layer) {
  // An out-of-range or already current layer changes nothing.
  if (layer < 0 || layer >= kLayerCount || layer == layer_) return;
  takeLayer(layer);
}

bool EditorFonts::lstlayerClick(int layer) {
  if (layer < 0 || layer >= kLayerCount || layer == layer_) return true;
  // A refusing gate leaves every setting on the old layer.
  if (!host_.DoTxttemp()) return false;
  layer_ = layer;
  host_.setItemChangeLock(true);
  // Suppresses setCurrentLayer inside opCharClick, so the host hears it once, below, with the
  // final mode.
  switching_ = true;
  const LayerFont& font = state_.LayerFonts[size_t(layer)];
  sizeText_ = QString::number(font.size);
  // Every layer types in its own size.
  host_.setEditorSize(font.size);
  if (layer == kLayerText || layer == kLayerLyrics) {
    opCharClick(EntryMode::kText);
    modeButtonsEnabled_ = false;
  } else if (layer == kLayerScore) {
    opCharClick(EntryMode::kNotation);
    modeButtonsEnabled_ = false;
  } else {
    opCharClick(EntryMode::kText);
    modeButtonsEnabled_ = true;
  }
  switching_ = false;
  host_.setItemChangeLock(false);
  host_.setCurrentLayer(layer_, mode_ == EntryMode::kNotation);
  host_.emptyEditor();
  return true;
}

void EditorFonts::showEditorFont(const QString& family, double points) {
  setFontText(family);
  // A size of 11.6 points shows as "12".
  sizeText_ = QString::number(qRound(points));
}

void EditorFonts::opCharClick(EntryMode mode) {
  mode_ = mode;
  fillFontCombo();
  host_.setEditorFont(fontText_);
  if (mode == EntryMode::kNotation) host_.setEditorColour(fontColour_);
  // During a layer switch, lstlayerClick reports the layer itself afterwards.
  if (!switching_) host_.setCurrentLayer(layer_, mode_ == EntryMode::kNotation);
}

void EditorFonts::cbowtypeClick(const QString& item) {
  if (item == QLatin1String(kFontSeparator)) {
    QString sys = sysFont_;
    // Picking the separator only shows the system font, or the first item when that font is not
    // listed; the state and the editor are unchanged.
    setFontText(items_.value(getfont(sys, items_, sysFont_), sys));
    return;
  }
  // An undrawable font is still applied after the warning.
  if (drawable_ && !drawable_(item)) host_.showNotDrawable();
  if (!isHelperNotationFont(item)) state_.LayerFonts[size_t(layer_)].name = item;
  // Compared by whole names: a font whose name is part of another's is a font of its own.
  if (!item.startsWith(QLatin1String(kNotationFontPrefix)) && item != QLatin1String(kDefaultNotationFont) &&
      !state_.RecentFontList.contains(item)) {
    state_.RecentFontList.append(item);
  }
  if (mode_ == EntryMode::kNotation) state_.NotationFontName = item;
  setFontText(item);
  // The open editor takes the font; otherwise every selected record gets an fn command.
  if (host_.editorVisible()) {
    host_.setEditorFont(item);
  } else {
    host_.ApplySelItemChg(QStringLiteral("fn=") + item);
  }
}

void EditorFonts::cmbfontSizeClick(const QString& item) {
  bool ok = false;
  const double points = item.toDouble(&ok);
  if (!ok) return;
  const QString before = sizeText_;
  sizeText_ = item;
  if (host_.editorVisible()) {
    host_.setEditorSize(points);
  } else {
    host_.ApplySelItemChg(QStringLiteral("fs=") + item);
  }
  // A size too large for the open editor's text is refused: the layer and the combo keep theirs.
  if (!host_.GetTxtSize()) {
    sizeText_ = before;
    return;
  }
  // The size is stored rounded: 10.5 points becomes 11.
  state_.LayerFonts[size_t(layer_)].size = qRound(points);
}

void EditorFonts::SetFontBold() {
  if (host_.editorVisible()) {
    host_.toggleEditorBold();
  } else {
    // "not" toggles the flag on each selected record.
    host_.ApplySelItemChg(QStringLiteral("fb=not"));
  }
}

void EditorFonts::SetFontItalic() {
  if (host_.editorVisible()) {
    host_.toggleEditorItalic();
  } else {
    host_.ApplySelItemChg(QStringLiteral("fi=not"));
  }
}

void EditorFonts::fontColourChosen(int rgb) {
  // Kept even when only records change, so a later switch to notation mode gives the editor this
  // colour.
  fontColour_ = rgb;
  if (host_.editorVisible()) {
    host_.setEditorColour(rgb);
  } else {
    host_.ApplySelItemChg(QStringLiteral("fc=") + QString::number(rgb));
  }
}

void EditorFonts::backColourChosen(int rgb) {
  // The page is drawn again in the new colour.
  if (!host_.DoTxttemp()) return;
  backColour_ = rgb;
  host_.setPageBackground(rgb);
}

}  // namespace cantivo::editor
