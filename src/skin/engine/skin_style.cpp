/*
 * Paints the skinned look of widgets that carry a SkinState. Each override first looks up the
 * widget's state, and draws from the engine's bitmaps only when the state's kind matches the
 * element. Everything else falls through to QProxyStyle. The looks come from states that the
 * engine's event filter writes into SkinState before calling update; painting mostly reads them.
 * Two exceptions: an open combo popup forces its state to pressed, and button painting asks the
 * engine to rebuild its pictures first.
 */
#include "skin/engine/skin_style.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>

#include "skin/engine/skin_state.h"
#include "skin/engine/skinner.h"
#include "skin/painting/control_pictures.h"

namespace cantivo::skin {
namespace {

SkinState* stateOf(const QWidget* widget) { return SkinState::of(widget); }

// A null state means an unskinned widget, so every kind test fails for it and the caller falls
// through to the base style.
bool isKind(const SkinState* state, WindowKind kind) { return state && state->kind == kind; }

// True while the combo's popup list is visible. A widget that is not a QComboBox, or one with no
// view, counts as closed.
bool comboDropped(const QWidget* widget) {
  const auto* combo = qobject_cast<const QComboBox*>(widget);
  return combo && combo->view() && combo->view()->isVisible();
}

// The mark sits at (0, rounded((h - 13) / 2)) of its window.
int markTop(const QWidget& widget) { return roundEven((widget.height() - kMenuCheckSize) / 2.0); }

// QColor::fromRgb with a QRgb ignores its alpha, so every skin color is drawn opaque.
QColor color(WinColor c) { return QColor::fromRgb(toQRgb(c)); }

// Draws a one-pixel outline from four filled strips, so the right and bottom edges lie at x + w -
// 1 and y + h - 1; for example x=1, w=10 covers columns 1 to 10. A zero or negative size draws
// nothing, which covers the inner outline of a combo 2 pixels wide or less (w - 2 <= 0).
void frame(QPainter& p, int x, int y, int w, int h, WinColor c) {
  if (w <= 0 || h <= 0) return;
  p.fillRect(x, y, w, 1, color(c));
  p.fillRect(x, y + h - 1, w, 1, color(c));
  p.fillRect(x, y, 1, h, color(c));
  p.fillRect(x + w - 1, y, 1, h, color(c));
}

}  // namespace

// The engine is held by reference and its bitmaps are fetched on each paint, so reloadSkin can
// swap them without touching the style.
SkinStyle::SkinStyle(SkinEngine& engine) : engine_(engine) {}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  SkinState* state = stateOf(widget);
  const SkinBitmaps& strips = engine_.bitmaps();
  // A skinned push button is one picture. The engine first rebuilds its four state pictures if
  // size, caption, font or focus changed, then the blended shown image is drawn at the origin in
  // place of bevel, label and focus frame.
  if (element == CE_PushButton && isKind(state, WindowKind::kButton)) {
    // The const_cast is needed because a rebuild after a resize sets a new mask on the widget.
    engine_.ensureButtonPictures(*state, const_cast<QWidget&>(*widget));
    painter->drawImage(0, 0, state->shown);
    return;
  }
  // Orientation comes only from State_Horizontal: an option without it is drawn vertical. If the
  // option is not a progress bar option, control goes on to the later checks and the base style.
  if (element == CE_ProgressBar && isKind(state, WindowKind::kProgressBar)) {
    if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
      const double f = ProgressFraction(bar->progress, bar->minimum, bar->maximum);
      const bool vertical = !(bar->state & State_Horizontal);
      painter->drawImage(bar->rect.topLeft(),
                         ProgressBarPicture(strips, bar->rect.width(), bar->rect.height(), f,
                                            vertical));
      return;
    }
  }
  if (isKind(state, WindowKind::kHeader)) {
    if (element == CE_HeaderSection) {
      const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
      // An option that is not a header option gives item -1 to HeaderLooks.
      const int item = header ? header->section : -1;
      const QRect r = option->rect;
      painter->drawImage(r.topLeft(),
                         HeaderItemFace(strips, r.width(), r.height(),
                                        state->header.shownState(item)));
      return;
    }
    if (element == CE_HeaderLabel) {
      if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
        // An empty caption draws nothing. Other captions are cut with an ellipsis to the section
        // width and centered on one line; save and restore keep the pen change from leaking into
        // later elements.
        if (header->text.isEmpty()) return;
        painter->save();
        painter->setPen(option->palette.color(QPalette::ButtonText));
        const QString text = option->fontMetrics.elidedText(header->text, Qt::ElideRight,
                                                            option->rect.width());
        painter->drawText(option->rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        painter->restore();
        return;
      }
    }
    if (element == CE_HeaderEmptyArea) {
      const QRect r = option->rect;
      // The area right of the last section is filled by stretching the 1 by 20 slice at x=1 of the
      // header face strip; a null image is not drawn.
      QImage area = CreateMemDC(r.width(), r.height());
      StretchBlt(area, 0, 0, r.width(), r.height(), strips.HeaderFaceStrip, 1, 0, 1, 20);
      if (!area.isNull()) painter->drawImage(r.topLeft(), area);
      return;
    }
  }
  // Only sunken frames with a nonzero frame width on a skinned widget are redrawn; raised and
  // plain frames keep the base style.
  if (element == CE_ShapedFrame && state) {
    const auto* frameOption = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const auto* frameWidget = qobject_cast<const QFrame*>(widget);
    if (frameOption && frameWidget && frameWidget->frameShadow() == QFrame::Sunken &&
        frameWidget->frameWidth() > 0) {
      const bool enabled = widget->isEnabled();
      // Grids let the base style paint first and then get a one-pixel outline over the whole
      // widget. Other sunken frames are drawn wholly by PaintClientEdge, using the palette's base
      // color as background and the widget's own frame width.
      if (state->kind == WindowKind::kGrid) {
        QProxyStyle::drawControl(element, option, painter, widget);
        frame(*painter, 0, 0, widget->width(), widget->height(), FrameColor(strips, enabled));
      } else {
        const WinColor background = fromQRgb(option->palette.color(QPalette::Base).rgb());
        PaintClientEdge(*painter, widget->size(), FrameColor(strips, enabled), background,
                        frameWidget->frameWidth());
      }
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
  SkinState* state = stateOf(widget);
  if (control == CC_ComboBox &&
      (isKind(state, WindowKind::kCombo) || isKind(state, WindowKind::kDriveList))) {
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    const SkinBitmaps& strips = engine_.bitmaps();
    const int w = widget->width(), h = widget->height();
    const bool enabled = widget->isEnabled();
    // An open popup overrides whatever the mouse filter last set, so the arrow stays pressed while
    // the list is shown.
    if (comboDropped(widget)) state->OLDSTATE = kStatePressed;
    // Only an editable kCombo gets the flat white field with one outline. Drive lists and
    // non-editable combos let the base style draw the box first, then get the frame color outside
    // and white one pixel in.
    const bool editField = combo && combo->isEditable() && state->kind == WindowKind::kCombo;
    if (editField) {
      painter->fillRect(0, 0, w, h, color(kWhite));
      frame(*painter, 0, 0, w, h, FrameColor(strips, enabled));
    } else {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      frame(*painter, 0, 0, w, h, FrameColor(strips, enabled));
      frame(*painter, 1, 1, w - 2, h - 2, kWhite);
    }
    const QImage cell = ComboArrowCell(strips, h, state->OLDSTATE, enabled);
    // The cell sits one pixel from the top and right edges, matching subControlRect: for w=100 and
    // a cell width of 17, it starts at x=82.
    if (!cell.isNull()) painter->drawImage(w - ComboArrowCellWidth() - 1, 1, cell);
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  SkinState* state = stateOf(widget);
  const SkinBitmaps& strips = engine_.bitmaps();
  const bool enabled = option->state & State_Enabled;
  if (element == PE_IndicatorCheckBox && isKind(state, WindowKind::kCheckBox)) {
    // The cell index is 2 for State_NoChange, which is tested before State_On, then 1 for on and 0
    // for off.
    const int check = (option->state & State_NoChange) ? 2 : ((option->state & State_On) ? 1 : 0);
    // The top ignores option->rect and uses markTop on the whole widget height: for h=21 and the
    // 13-pixel mark, (21 - 13) / 2 gives 4.
    painter->drawImage(option->rect.x(), markTop(*widget),
                       CheckBoxCell(strips, state->OLDSTATE, check, enabled));
    return;
  }
  if (element == PE_IndicatorRadioButton && isKind(state, WindowKind::kOptionButton)) {
    painter->drawImage(option->rect.x(), markTop(*widget),
                       OptionMark(strips, state->OLDSTATE, option->state & State_On, enabled));
    return;
  }
  // Line edits with a frame are filled with the base color and edged one pixel wide by
  // PaintClientEdge; frameless ones keep the base style panel.
  if (element == PE_PanelLineEdit && state && qobject_cast<const QLineEdit*>(widget)) {
    const auto* frameOption = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (frameOption && frameOption->lineWidth > 0) {
      const QColor base = option->palette.color(QPalette::Base);
      painter->fillRect(option->rect, base);
      PaintClientEdge(*painter, option->rect.size(), FrameColor(strips, widget->isEnabled()),
                      fromQRgb(base.rgb()), 1);
      return;
    }
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
  SkinState* state = stateOf(widget);
  // Check boxes and option buttons report 13-pixel indicators, so layout reserves exactly the
  // skin's mark cell. Other metrics and other widgets go to the base style.
  if (state && (state->kind == WindowKind::kCheckBox || state->kind == WindowKind::kOptionButton)) {
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return kMenuCheckSize;
      default:
        break;
    }
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect SkinStyle::subElementRect(SubElement element, const QStyleOption* option,
                                const QWidget* widget) const {
  SkinState* state = stateOf(widget);
  // The indicator is the 13 by 13 square at the option's left edge, centered vertically with the
  // same rounding markTop uses; for a rect at y=0 with height 20, y is roundEven(3.5).
  if ((element == SE_CheckBoxIndicator && isKind(state, WindowKind::kCheckBox)) ||
      (element == SE_RadioButtonIndicator && isKind(state, WindowKind::kOptionButton))) {
    const QRect r = option->rect;
    return QRect(r.x(), r.y() + roundEven((r.height() - kMenuCheckSize) / 2.0), kMenuCheckSize,
                 kMenuCheckSize);
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl sub, const QWidget* widget) const {
  SkinState* state = stateOf(widget);
  if (control == CC_ComboBox &&
      (isKind(state, WindowKind::kCombo) || isKind(state, WindowKind::kDriveList))) {
    const QRect r = option->rect;
    const int a = ComboArrowCellWidth();
    // For a 100 by 22 rect with a=17, the arrow is QRect(82, 1, 17, 20), the same place
    // drawComplexControl paints the cell. The edit field is 3, 2, 78 by 18, leaving a + 5 pixels
    // on the right.
    if (sub == SC_ComboBoxArrow) return QRect(r.right() - a, r.top() + 1, a, r.height() - 2);
    if (sub == SC_ComboBoxEditField)
      return QRect(r.left() + 3, r.top() + 2, r.width() - a - 5, r.height() - 4);
  }
  return QProxyStyle::subControlRect(control, option, sub, widget);
}

}  // namespace cantivo::skin
