/*
 * Draws a skinned check box and option button into an image. Refresh composes the back colour, a
 * frame of the mark strip, an optional dotted focus rectangle and the caption. When BackStyle is
 * 0, masked then makes every pixel of the back colour transparent. Setters store a field and call
 * paintAgain, which only marks the picture stale, so recomposition waits for the next paint, a
 * picture() call or an explicit Refresh. UnRefreshControl freezes the picture. Value (0, 1 or 2)
 * is kept apart from QAbstractButton's checked state, and syncing_ stops the two from echoing each
 * other. Option buttons share a group number across their window, and setting one to 1 clears the
 * others in that group.
 */
#include "widgets/owner_drawn/owner_drawn_mark.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/keys/windows_key_codes.h"
#include "widgets/owner_drawn/mark_strips.h"

namespace cantivo::widgets {
namespace {

// Used to place the caption vertically in twips before converting back to pixels.
constexpr int kTwipsPerPixel = 15;

// Under the default rounding mode, halves go to even: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// OleColor keeps red in the low byte and blue in the third byte; for example, 0x0000FF is pure
// red. fromQRgb packs the bytes the other way.
QRgb toQRgb(OleColor c) {
  return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
OleColor fromQRgb(QRgb c) { return OleColor(qRed(c)) | OleColor(qGreen(c)) << 8 | OleColor(qBlue(c)) << 16; }

// Maps system colour indexes to palette roles; any unlisted index falls back to Window.
QPalette::ColorRole systemColorRole(int index) {
  switch (index) {
    case 5: return QPalette::Base;              // window
    case 7: return QPalette::WindowText;        // menu text
    case 8: return QPalette::Text;              // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Dark;             // button shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;            // button highlight
    case 21: return QPalette::Shadow;
    case 22: return QPalette::Midlight;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
  }
}

// The caption as drawn: "&&" shows one "&", a single "&" only underlines the next letter.
QString shownCaption(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // A trailing single "&" is dropped, and "&&" keeps its second "&". For example, "A&&B" shows
    // "A&B" and "&File" shows "File".
    if (caption[i] == QLatin1Char('&') && ++i == caption.size()) break;
    shown += caption[i];
  }
  return shown;
}

}  // namespace

// A high byte of 0x80 marks a system colour whose low byte indexes the palette, so 0x8000000F
// resolves to the Button colour. Any other value keeps just its low 24 bits.
OleColor TranslateColor(OleColor color, const QPalette& palette) {
  if ((color & 0xFF000000u) != 0x80000000u) return color & 0xFFFFFFu;
  return fromQRgb(palette.color(systemColorRole(int(color & 0xFF))).rgb());
}

// The kind property is what WidgetCaptionAccess::kind reports. Being checkable lets forms drive
// the control through setChecked. Each click, from the mouse or from space via click(), runs the
// subclass's act. System colours are resolved at once against the current palette.
OwnerDrawnMark::OwnerDrawnMark(const char* kind, const QImage& strip, QWidget* parent)
    : QAbstractButton(parent), strip_(strip) {
  setProperty("cantivoKind", QLatin1String(kind));
  setFocusPolicy(Qt::StrongFocus);
  setText(QStringLiteral("Caption"));
  setCheckable(true);
  connect(this, &QAbstractButton::clicked, this, [this] { act(); });
  translateColors();
}

// Value 2 leaves the Qt state unchecked while value_ stays 2. Setting syncing_ stops checkStateSet
// from feeding this change back as a new value.
void OwnerDrawnMark::storeValue(int value) {
  value_ = value;
  syncing_ = true;
  setChecked(value == 1);
  syncing_ = false;
}

void OwnerDrawnMark::checkStateSet() {
  // Changes made by storeValue itself are ignored here.
  if (syncing_) return;
  // setChecked from a form: the same as setting Value.
  setValueFromChecked(isChecked() ? 1 : 0);
}

// The picture is recomposed when it is next painted or asked for: a form sets several
// properties in a row, and a hidden control may never be painted at all.
void OwnerDrawnMark::paintAgain() {
  drawn_ = false;
  // While the picture is frozen, colours are not re-resolved either.
  if (!unrefresh_) translateColors();
  update();
}

void OwnerDrawnMark::translateColors() {
  back_color_ = TranslateColor(back_color_, palette());
  fore_color_ = TranslateColor(fore_color_, palette());
}

const QImage& OwnerDrawnMark::picture() const {
  // Composes lazily on first request; const_cast is needed because composing fills the cached
  // images.
  if (!drawn_ && !unrefresh_) const_cast<OwnerDrawnMark*>(this)->Refresh();
  return picture_;
}

void OwnerDrawnMark::setCaption(const QString& caption) {
  setText(caption);
  paintAgain();
}
void OwnerDrawnMark::setAlignment(int alignment) {
  alignment_ = alignment;
  paintAgain();
}
void OwnerDrawnMark::setBackColor(OleColor color) {
  back_color_ = color;
  paintAgain();
}
void OwnerDrawnMark::setBackStyle(int style) {
  back_style_ = style;
  paintAgain();
}
void OwnerDrawnMark::setForeColor(OleColor color) {
  fore_color_ = color;
  paintAgain();
}
void OwnerDrawnMark::setUnRefreshControl(bool on) {
  // What is kept is the picture of the properties set so far, composed or not yet.
  if (on && !drawn_) Refresh();
  unrefresh_ = on;
  paintAgain();
}
void OwnerDrawnMark::setEnabledValue(bool enabled) {
  setEnabled(enabled);
  paintAgain();
}

QSize OwnerDrawnMark::sizeHint() const {
  const QFontMetrics metrics(font());
  // The mark and its gaps take 24 pixels beside the shown caption, and the height is at least one
  // mark.
  return {metrics.horizontalAdvance(shownCaption(text())) + 24, std::max(kMarkSize, metrics.height() + 4)};
}

// When enabled, value 1 picks frame 3, value 2 picks frame 5 and anything else picks frame 0. When
// disabled, any nonzero value picks frame 5 and 0 picks frame 2.
int OwnerDrawnMark::markFrame() const {
  if (isEnabled()) {
    if (value_ == 1) return 3;
    if (value_ == 2) return 5;
    return 0;
  }
  return value_ != 0 ? 5 : 2;
}

void OwnerDrawnMark::drawMark(QImage& image) const {
  QPainter p(&image);
  // Centres the mark vertically. A height of 21 gives (21 - 13) / 2 = 4, and a height of 20 gives
  // 3.5, which rounds to 4.
  p.drawImage(QPoint(0, roundEven((height() - kMarkSize) / 2.0)), strip_,
              QRect(markFrame() * kMarkSize, 0, kMarkSize, kMarkSize));
}

void OwnerDrawnMark::drawFocusRect(QImage& image) const {
  const QFontMetrics metrics(font());
  const int hA = metrics.height();
  const int r = roundEven((height() - hA) / 2.0);
  const QString plain = shownCaption(text());
  // Spans from x 17 to the caption width plus 23, and from one pixel above the text line to two
  // below it. A 40-pixel caption ends at x 63.
  const int left = 17, top = r - 1;
  const int right = roundEven(metrics.horizontalAdvance(plain) + 23), bottom = r + hA + 2;
  // A dotted rectangle: every second pixel of the outline inverted.
  auto invert = [&](int x, int y) {
    // Only pixels with an even x + y are inverted. The sides skip the top and bottom rows, so no
    // pixel is inverted twice, which would cancel out.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || (x + y) % 2) return;
    const QRgb c = image.pixel(x, y);
    image.setPixel(x, y, qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c)));
  };
  for (int x = left; x < right; ++x) {
    invert(x, top);
    invert(x, bottom - 1);
  }
  for (int y = top + 1; y < bottom - 1; ++y) {
    invert(left, y);
    invert(right - 1, y);
  }
}

QImage OwnerDrawnMark::masked(const QImage& surface) const {
  QImage image = surface;
  if (back_style_ != 0) return image;
  // Any pixel of the back colour turns fully transparent, including matching pixels in the mark or
  // caption.
  const QRgb key = toQRgb(back_color_) & 0xFFFFFFu;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0xFFFFFFu) == key) line[x] = 0;
    }
  }
  return image;
}

void OwnerDrawnMark::Refresh() {
  if (unrefresh_) return;
  translateColors();
  // At least 1 x 1, so a control of zero size still gets a valid image.
  QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
  image.fill(toQRgb(back_color_));
  // Whether the focus rectangle goes down before or after the mark is set by focusBeforeMark.
  const bool focusFirst = focusBeforeMark();
  if (focusFirst && focused_) drawFocusRect(image);
  drawMark(image);
  if (!focusFirst && focused_) drawFocusRect(image);
  {
    QPainter p(&image);
    p.setFont(font());
    p.setPen(QColor::fromRgb(toQRgb(isEnabled() ? fore_color_ : kDisabledCaptionColor)));
    const int hA = QFontMetrics(font()).height();
    const int heightTwips = height() * kTwipsPerPixel;
    // Worked in twips and converted back: a height of 21 and a font height of 16 give (315 - 240)
    // / 2 = 37.5, which rounds to 38, and 38 / 15 rounds to a top of 3.
    const int t = roundEven((heightTwips - hA * kTwipsPerPixel) / 2.0);
    const QRect box(QPoint(kCaptionLeft, roundEven(double(t) / kTwipsPerPixel)),
                    QPoint(width() - 1, height() - 1));
    // TextShowMnemonic underlines the letter after "&", matching what shownCaption measures.
    int flags = Qt::TextShowMnemonic | Qt::AlignTop;
    flags |= alignment_ == 1 ? Qt::AlignRight : (alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    p.drawText(box, flags, text());
  }
  surface_ = image;
  picture_ = masked(surface_);
  // Remembered so that paintEvent can tell when the text was changed without setCaption.
  shown_caption_ = text();
  drawn_ = true;
  update();
}

void OwnerDrawnMark::paintEvent(QPaintEvent*) {
  // A caption set from outside (translation) is drawn as its setter would.
  if ((!drawn_ || shown_caption_ != text()) && !unrefresh_) Refresh();
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

void OwnerDrawnMark::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  paintAgain();
}

void OwnerDrawnMark::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
      // Through click(), so that forms listening to clicked hear the space bar too.
      if (!event->isAutoRepeat()) click();
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
      focusNextPrevChild(false);
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      focusNextPrevChild(true);
      break;
    default:
      break;
  }
  // Recomposes at once, so a value changed by the space bar shows before the key events go out.
  Refresh();
  // KeyDown goes out for every key, arrows and space included. KeyPress goes out only for a single
  // typed character with a code from 1 to 255.
  emit KeyDown(platform::windowsKeyCode(*event), platform::shiftState(event->modifiers()));
  const QString typed = event->text();
  if (typed.size() == 1 && typed.at(0).unicode() < 256 && typed.at(0).unicode() > 0)
    emit KeyPress(typed.at(0).unicode());
  event->accept();
}

void OwnerDrawnMark::keyReleaseEvent(QKeyEvent* event) {
  emit KeyUp(platform::windowsKeyCode(*event), platform::shiftState(event->modifiers()));
  event->accept();
}

void OwnerDrawnMark::focusInEvent(QFocusEvent* event) {
  QAbstractButton::focusInEvent(event);
  if (!isEnabled()) return;
  // The focus is drawn over the picture as it stands.
  if (!drawn_) Refresh();
  // Set only after Refresh: had Refresh drawn the rectangle already, drawing it again below would
  // invert it back away.
  focused_ = true;
  // On the opaque surface, so that the dotted pixels never match the mask colour.
  drawFocusRect(surface_);
  picture_ = masked(surface_);
  update();
}

void OwnerDrawnMark::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  focused_ = false;
  // The recomposition leaves the rectangle out now that focused_ is false.
  paintAgain();
}

void OwnerDrawnMark::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  // These changes alter the frame chosen, the font metrics and the resolved system colours.
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange ||
      event->type() == QEvent::PaletteChange)
    paintAgain();
}

owCheck::owCheck(QWidget* parent) : OwnerDrawnMark("owcheck", CheckMarkStrip(), parent) {}

void owCheck::setValue(int value) {
  storeValue(value);
  paintAgain();
}

void owCheck::act() {
  if (!isEnabled()) return;
  // Toggles between 1 and 0. A value of 2 stays 2, yet Change and Click are still emitted.
  int value = Value();
  if (value == 1) {
    value = 0;
  } else if (value == 0) {
    value = 1;
  }
  storeValue(value);
  emit Change(value);
  emit Click();
  paintAgain();
}

owOptionButton::owOptionButton(QWidget* parent)
    : OwnerDrawnMark("owoptionbutton", OptionMarkStrip(), parent) {
  chooseGroup();
}

void owOptionButton::setGroup(int group) {
  // Group numbers are kept within 0 to 255. An explicit group stops chooseGroup from picking one.
  group_ = std::clamp(group, 0, 255);
  group_chosen_ = true;
  paintAgain();
}

// Runs only once, and only once the button has a parent; until then the ParentChange event calls
// it again. A button with the same ContainerHwnd as another shares that one's group. Otherwise it
// takes the lowest number no other button in the window uses, or 0 when all 256 are taken.
void owOptionButton::chooseGroup() {
  if (group_chosen_ || !parentWidget()) return;
  group_chosen_ = true;
  const auto others = window()->findChildren<owOptionButton*>();
  std::set<int> used;
  for (owOptionButton* other : others) {
    if (other == this) continue;
    if (other->ContainerHwnd() == ContainerHwnd()) {
      group_ = other->Group();
      return;
    }
    used.insert(other->Group());
  }
  for (int g = 0; g < 256; ++g) {
    if (!used.count(g)) {
      group_ = g;
      return;
    }
  }
  group_ = 0;
}

void owOptionButton::changeEvent(QEvent* event) {
  OwnerDrawnMark::changeEvent(event);
  if (event->type() == QEvent::ParentChange) chooseGroup();
}

void owOptionButton::clearGroup() {
  // Other buttons are reset through setValue(0), which never clears further. Storing 1 afterwards
  // reasserts this button's own value.
  for (owOptionButton* other : window()->findChildren<owOptionButton*>()) {
    if (other != this && other->Group() == group_ && other->Value() != 0) other->setValue(0);
  }
  storeValue(1);
}

void owOptionButton::setValue(int value) {
  storeValue(value);
  if (value == 1) clearGroup();
  paintAgain();
}

// Value 0 becomes 1, and a value of 1 clears the group again even when it was already set. A value
// of 2 is left alone. Only Click is emitted, never Change, and the picture is recomposed at once.
void owOptionButton::act() {
  if (!isEnabled()) return;
  if (Value() == 0) storeValue(1);
  if (Value() == 1) clearGroup();
  emit Click();
  Refresh();
}

}  // namespace cantivo::widgets
