/*
 * A modal picker that draws characters 33..126 of a chosen font into a 14-wide grid of SymbolCell
 * labels. Clicking a drawn cell emits picked, and cellPicked appends that character to Text1. The
 * font is chosen in cbowtype, or in Combo1's preferred list, which writes the family into cbowtype
 * with its signals blocked and then calls showFonts. showFonts renders each glyph into picprint
 * with one CellScaler and shows Err_NotTTFFont when the font cannot be drawn. IntoDoc stores
 * Text1's characters, font and size in picked_ and accepts.
 */
#include "editor/insert_dialogs_ui/frm_font_show.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <exception>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "render/draw/drawing_context.h"
#include "render/draw/painter_target.h"
#include "render/draw/primitives.h"
#include "render/draw/text_font.h"
#include "render/fonts/font_drawability.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

// The grid's left and top offsets in twips; the controls below the grid are placed from the same
// left edge.
constexpr int kCellLeft = 120;
constexpr int kCellTop = 600;

template <typename W>
W* captioned(QWidget& parent, const QString& name, const char* key, QRect geometry) {
  auto* w = new W(&parent);
  w->setObjectName(name);
  lang::SetDesignKey(*w, key, dialogs::WidgetCaptionAccess());
  w->setGeometry(geometry);
  return w;
}

QComboBox* list(QWidget& parent, const QString& name, QRect geometry) {
  auto* c = new QComboBox(&parent);
  c->setObjectName(name);
  c->setGeometry(geometry);
  return c;
}

}  // namespace

SymbolCell::SymbolCell(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Plain);
  setLineWidth(1);
  setAlignment(Qt::AlignCenter);
  setScaledContents(true);
}

void SymbolCell::setSymbol(QChar symbol, const QImage& picture) {
  symbol_ = symbol;
  setPixmap(QPixmap::fromImage(picture));
  setToolTip(symbol.isNull() ? QString() : QString(symbol));
}

void SymbolCell::mousePressEvent(QMouseEvent* event) {
  // Only a left press on a cell that holds a symbol sinks the frame.
  if (event->button() != Qt::LeftButton || symbol_.isNull()) return;
  setFrameShadow(QFrame::Sunken);
}

void SymbolCell::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed()) return;
  setFrameShadow(QFrame::Plain);
  // The symbol is emitted only when the release is still inside the cell.
  if (rect().contains(event->position().toPoint())) emit picked(symbol_);
}

frmFontShow::frmFontShow(const lang::LanguageService& lang, const QStringList& fonts, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), lang_(lang) {
  setObjectName("frmFontShow");
  setModal(true);
  // 615 twips × 14 cells = 8610 twips across.
  const int cellsWidth = int(kSymbolCellWidthTwips) * kSymbolCellsPerRow;
  // This rounds up: (98 + 13) / 14 = 7 rows. That gives 600 + 735 × 7 = 5745 twips for
  // cellsBottom, and the 1200 twips below it hold the text box, the direction buttons and IntoDoc.
  const int rows = (kSymbolCellCount + kSymbolCellsPerRow - 1) / kSymbolCellsPerRow;
  const int cellsBottom = kCellTop + int(kSymbolCellHeightTwips) * rows;
  setFixedSize((cellsWidth + 2 * kCellLeft) / dialogs::kTwipsPerPixel, (cellsBottom + 1200) / dialogs::kTwipsPerPixel);
  lang::SetDesignKey(*this, LangKey("SplSignSel"), dialogs::WidgetCaptionAccess());

  captioned<QLabel>(*this, "Label1", LangKey("FontSel"), TwipsRect(kCellLeft, 160, 900, 300));
  cbowtype = list(*this, "cbowtype", TwipsRect(1080, 120, 2800, 330));
  cbowtype->addItems(fonts);
  captioned<QLabel>(*this, "Label2", LangKey("Preferences"), TwipsRect(4000, 160, 2300, 300));
  // Combo1 runs from 6400 twips to the grid's right edge at 8730 twips.
  Combo1 = list(*this, "Combo1", TwipsRect(6400, 120, cellsWidth + kCellLeft - 6400, 330));
  for (std::string_view f : kPreferredSymbolFonts) Combo1->addItem(QString::fromLatin1(f.data(), qsizetype(f.size())));
  // With nothing selected, the first choice the user makes fires currentIndexChanged; the -1 index
  // is ignored below.
  Combo1->setCurrentIndex(-1);

  for (int i = 0; i < kSymbolCellCount; ++i) {
    auto* cell = new SymbolCell(this);
    cell->setObjectName(QStringLiteral("imgfontshow%1").arg(i));
    const int col = i % kSymbolCellsPerRow;
    const int row = i / kSymbolCellsPerRow;
    cell->setGeometry(TwipsRect(kCellLeft + col * int(kSymbolCellWidthTwips), kCellTop + row * int(kSymbolCellHeightTwips),
                                int(kSymbolCellWidthTwips), int(kSymbolCellHeightTwips)));
    connect(cell, &SymbolCell::picked, this, &frmFontShow::cellPicked);
    imgfontshow[i] = cell;
  }

  Text1 = new QLineEdit(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(TwipsRect(kCellLeft, cellsBottom + 180, 6000, 400));
  Option2[0] = captioned<widgets::owOptionButton>(*this, "Option2_0", LangKey("HDirection"),
                                       TwipsRect(kCellLeft, cellsBottom + 700, 2800, 330));
  Option2[1] = captioned<widgets::owOptionButton>(*this, "Option2_1", LangKey("VDirection"),
                                       TwipsRect(kCellLeft + 3000, cellsBottom + 700, 2800, 330));
  Option2[0]->setChecked(true);
  Command1 = captioned<QPushButton>(*this, "Command1", LangKey("IntoDoc"),
                                    TwipsRect(cellsWidth + kCellLeft - 1500, cellsBottom + 180, 1500, 400));

  // activated fires only on a choice made by the user, so chooseFont's programmatic selection does
  // not redraw twice.
  connect(cbowtype, &QComboBox::activated, this, [this] { showFonts(); });
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int item) {
    if (item >= 0) chooseFont(Combo1->itemText(item));
  });
  connect(Command1, &QPushButton::clicked, this, &frmFontShow::intoDoc);
  dialogs::ApplyLangToForm(*this, lang_);
}

void frmFontShow::chooseFont(const QString& family) {
  // The blocker stops the add and selection from emitting signals, and showFonts is then called
  // once, directly.
  const QSignalBlocker block(cbowtype);
  int at = cbowtype->findText(family);
  if (at < 0) {
    cbowtype->addItem(family);
    at = cbowtype->count() - 1;
  }
  cbowtype->setCurrentIndex(at);
  showFonts();
}

bool frmFontShow::showFonts() {
  const QString family = cbowtype->currentText();
  const QSize cellPixels = imgfontshow[0]->size();
  const QImage blank(cellPixels, QImage::Format_RGB32);
  try {
    // The throw sends an undrawable or empty family to the same catch, and so the same message, as
    // a drawing failure.
    if (family.isEmpty() || !render::isZhiCHiXiaoJuChi(family)) throw std::runtime_error("not drawable");
    // The surface works at zoom 1 in twips, whatever the page's zoom.
    render::draw::DrawingContext ctx;
    CellScaler scaler;
    const render::draw::TextFont glyphs =
        render::draw::TextFont::find(family, kSymbolDrawSize, /*bold=*/false, /*italic=*/false);
    const double cellW = kSymbolCellWidthTwips;
    const double cellH = kSymbolCellHeightTwips;
    // These 94 characters fill cells 0..93, and the rest are blanked after the loop.
    for (int code = kFirstSymbolCode; code <= kLastSymbolCode; ++code) {
      const QString ch{QChar(char16_t(code))};
      // Each character gets a fresh image because setSymbol keeps a pixmap made from it.
      picprint = QImage(cellPixels, QImage::Format_RGB32);
      picprint.fill(Qt::white);
      // A character the font has no glyph for leaves its cell empty, with nothing to pick,
      // rather than show the font's missing-glyph box.
      if (!glyphs.holds(char32_t(code))) {
        imgfontshow[code - kFirstSymbolCode]->setSymbol(QChar(), picprint);
        continue;
      }
      const QSizeF text = render::draw::measureTextTwips(ch, family, kSymbolDrawSize);
      // One scaler is used for all the characters, so a character without width reuses the width
      // ratio of the one before it.
      const CellPlacement place = scaler.place(cellW, cellH, text.width(), text.height());
      // A scale of 0 leaves the cell white, but its character can still be picked.
      if (place.scale > 0) {
        QPainter painter(&picprint);
        render::draw::PainterTarget target(painter);
        render::draw::DrawAntiAliasText(ctx, target, ch, float(place.x), 0, float(place.scale), float(place.scale),
                                        family, kSymbolDrawSize, 0);
      }
      imgfontshow[code - kFirstSymbolCode]->setSymbol(ch.at(0), picprint);
    }
  } catch (const std::exception&) {
    showMessage(QStringLiteral("Err_NotTTFFont"));
    return false;
  }
  QImage empty = blank;
  empty.fill(Qt::white);
  // The leftover cells 94..97 are blanked and left without a symbol only when drawing succeeded.
  for (int i = kLastSymbolCode - kFirstSymbolCode + 1; i < kSymbolCellCount; ++i) imgfontshow[i]->setSymbol(QChar(), empty);
  return true;
}

void frmFontShow::cellPicked(QChar symbol) {
  if (symbol.isNull()) return;
  // Each pick sets Text1 to the current family at 12 pt, so the whole box shows in the last picked
  // font, and intoDoc records that family.
  QFont font(cbowtype->currentText());
  font.setPointSizeF(kPickedTextSize);
  Text1->setFont(font);
  Text1->insert(QString(symbol));
}

void frmFontShow::intoDoc() {
  const std::u32string picked = Text1->text().toStdU32String();
  // Empty text leaves picked_ as it was, but the dialog is still accepted.
  if (!picked.empty()) {
    picked_ = PickedSymbols{symbolText(picked, Option2[1]->isChecked()), Text1->font().family().toStdString(),
                            kPickedTextSize};
  }
  accept();
}

void frmFontShow::showMessage(const QString& key) {
  // When a message callback is set, it replaces the message box.
  if (message_) {
    message_(key);
    return;
  }
  dialogs::plainMessage(this, QMessageBox::Information, lang_.GetLangText(QStringLiteral("Msg_Tips")), lang_.GetLangText(key),
                           QMessageBox::Ok);
}

}  // namespace cantivo::editor
