#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace cantivo::editor {

// The separator item of the font combo between the recent fonts and all fonts.
inline constexpr char kFontSeparator[] = "----------------------";
// Installed notation fonts are known by this prefix of their family name.
inline constexpr char kNotationFontPrefix[] = "CVNF";
inline constexpr char kDefaultNotationFont[] = "rododudarodo";
inline constexpr int kLayerCount = 4;

enum class EntryMode { kText = 0, kNotation = 1 };  // `opChar` items "Word" and "Note"

struct LayerFont {
  QString name;
  int size = 11;
  friend bool operator==(const LayerFont&, const LayerFont&) = default;
};

// The fonts of the editor, kept for the whole run across documents.
struct EditorFontState {
  std::array<LayerFont, kLayerCount> LayerFonts;
  QString NotationFontName = kDefaultNotationFont;
  QStringList TextFontList;      // every drawable installed family
  QStringList NotationFontList;  // the notation families among them
  QStringList RecentFontList;    // text fonts chosen during the run, first chosen first

  // The start-up values: the system text font for the text layers and the notation font for
  // score lines; sizes 20, 16, 11, 11.
  static EditorFontState defaults(const QString& sysFont, QStringList drawableFamilies);
};

// The notation fonts among the drawable families: those named with the notation prefix. The
// combo lists the default notation font before them; the mark fonts are never offered.
QStringList notationFontsOf(const QStringList& drawableFamilies);

// The items of the font combo in a mode: in notation mode the default notation font and the
// notation fonts; in text mode up to 11 recent fonts and the separator (when there are recent
// fonts), then every text font.
QStringList fontComboItems(const EditorFontState& state, EntryMode mode);

// `getfont`: an empty name becomes the system text font (in the caller's variable too); the
// index of the first item equal to it, 0 when none.
int getfont(QString& name, const QStringList& items, const QString& sysFont);

// What the editor fonts change outside themselves.
class EditorFontHost {
 public:
  virtual ~EditorFontHost() = default;
  virtual bool DoTxttemp() = 0;  // the editor's gate before a layer switch
  virtual bool editorVisible() const = 0;
  virtual void setEditorFont(const QString& family) = 0;
  virtual void setEditorSize(double points) = 0;
  virtual void setEditorColour(int rgb) = 0;
  virtual void toggleEditorBold() = 0;
  virtual void toggleEditorItalic() = 0;
  // A property command on every selected record (`ApplySelItemChg`).
  virtual void ApplySelItemChg(const QString& command) = 0;
  virtual void setItemChangeLock(bool locked) = 0;
  virtual void setCurrentLayer(int layer, bool notationMode) = 0;
  // Empties and hides the editor and drops the pending exp.
  virtual void emptyEditor() = 0;
  // Sizes the open editor to its text; false when its new font was too large and went back.
  virtual bool GetTxtSize() = 0;
  // "Err_NotTTFFont" in the HTML message box, titled "Msg_Tips".
  virtual void showNotDrawable() = 0;
  virtual void setPageBackground(int rgb) = 0;
  // The font combo shows another font: a record opened new takes it.
  virtual void toolFontChanged(const QString& family) = 0;
};

// Where the font lists come from when they are built on first need: testing every installed
// family takes long, and until the combo opens it shows only the layer's font.
struct FontListSource {
  std::function<void(EditorFontState&)> fill;    // fills TextFontList and NotationFontList
  std::function<bool(const QString&)> listed;    // the family is in TextFontList, told without it
};

// The tool box's layer list, mode buttons, font and size combos, bold, italic and colours.
class EditorFonts {
 public:
  // Without a source the state's lists are taken as they are.
  EditorFonts(EditorFontState& state, EditorFontHost& host,
              std::function<bool(const QString&)> drawable, QString sysFont, FontListSource lists = {});

  int currentLayer() const { return layer_; }
  EntryMode mode() const { return mode_; }
  bool modeButtonsEnabled() const { return modeButtonsEnabled_; }
  // The combo's items; empty until the lists are built, when the combo holds only fontText().
  const QStringList& fontItems() const { return items_; }
  bool fontListBuilt() const { return listBuilt_; }
  // Builds the lists once (the combo is about to open) and fills the items from them.
  void buildFontList();
  const QString& fontText() const { return fontText_; }
  const QString& sizeText() const { return sizeText_; }
  int fontColour() const { return fontColour_; }
  int backColour() const { return backColour_; }
  const EditorFontState& state() const { return state_; }

  // `lstlayer` Click: false when the editor's gate kept the old layer.
  bool lstlayerClick(int layer);
  // The layer was made current elsewhere (a record command): the controls follow it without the
  // gate and without touching the editor or the selection.
  void syncLayer(int layer);
  // The editor got the focus: the combos show its font and its size rounded, nothing else
  // changes.
  void showEditorFont(const QString& family, double points);
  // `opChar` Click.
  void opCharClick(EntryMode mode);
  // `cbowtype` Click with the chosen item.
  void cbowtypeClick(const QString& item);
  // `cmbfontSize` Click with the chosen item.
  void cmbfontSizeClick(const QString& item);
  void SetFontBold();
  void SetFontItalic();
  void fontColourChosen(int rgb);
  // A layer ticked or unticked: the page is drawn again, so the gate first; false keeps the
  // old ticks.
  bool layerTickClick() { return host_.DoTxttemp(); }
  // The page background; a refusing gate keeps the old one.
  void backColourChosen(int rgb);

 private:
  void fillFontCombo();
  // The combo would show the layer's own font: until it opens the lists need not be built.
  bool layerFontShownAlone() const;
  // Mode, buttons and size of a layer as the layer switch sets them.
  void takeLayer(int layer);
  void selectLayerFont();
  void setFontText(const QString& family);

  EditorFontState& state_;
  EditorFontHost& host_;
  std::function<bool(const QString&)> drawable_;
  QString sysFont_;
  FontListSource lists_;
  bool listBuilt_ = true;
  int layer_ = 0;
  EntryMode mode_ = EntryMode::kText;
  bool modeButtonsEnabled_ = false;
  QStringList items_;
  QString fontText_;
  QString sizeText_ = QStringLiteral("16");
  int fontColour_ = 0;
  int backColour_ = 0xFFFFFF;
  bool switching_ = false;
};

}  // namespace cantivo::editor
