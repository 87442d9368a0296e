/*
 * Builds ruler pictures. rulerTicks places a tick every step twips from just past the page edge,
 * with every tenth tick longer and numbered. draw paints the ticks into an RGB image sized in
 * pixels and scaled so that it can draw in twips, and adds a tooltip naming the step in
 * millimetres. The tick layout and the tooltip both pass the step through effectiveRulerStep, so
 * they agree.
 */
#include "render/rulers/rulers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "core/lang/language_service.h"
#include "core/lang/placeholders.h"

namespace cantivo::render {
namespace {

constexpr int kTickTwips = 100;
constexpr int kLongTickHorizontalTwips = 150;
constexpr int kLongTickVerticalTwips = 200;
constexpr int kLabelEvery = 10;
constexpr int kHorizontalLabelLiftTwips = 150;  // label bottom above the bottom edge
constexpr int kVerticalLabelInsetTwips = 100;   // label right end from the right edge
constexpr double kHorizontalLabelPoints = 7;
constexpr double kVerticalLabelPoints = 6;
constexpr int kTwipsPerPoint = 20;
constexpr int kDotsPerMetre96 = 3780;

// std::nearbyint in the default rounding mode sends halves to even: 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

RulerPicture draw(RulerKind kind, const RulerGeometry& g, int stepTwips,
                  const lang::LanguageService& lang, const RulerSkinPainter& skin) {
  const bool horizontal = kind == RulerKind::kHorizontal;
  const int step = effectiveRulerStep(stepTwips);
  RulerPicture out;
  out.ticks = rulerTicks(kind, step, firstTickTwips(g.pageEdgeTwips), g.lengthTwips);
  out.toolTip = rulerToolTip(lang, step);

  // Ceiling of the twips divided by twips per pixel, never below one pixel, so a zero or partial
  // length still gets an image.
  const int along = std::max(1, (g.lengthTwips + kRulerTwipsPerPixel - 1) / kRulerTwipsPerPixel);
  const int across = std::max(1, (g.thicknessTwips + kRulerTwipsPerPixel - 1) / kRulerTwipsPerPixel);
  out.image = horizontal ? QImage(along, across, QImage::Format_RGB32)
                         : QImage(across, along, QImage::Format_RGB32);
  out.image.setDotsPerMeterX(kDotsPerMetre96);
  out.image.setDotsPerMeterY(kDotsPerMetre96);
  out.image.fill(Qt::white);

  QPainter p(&out.image);
  // The skin paints before the scale is set, so it works in pixels; it gets 0 for the horizontal
  // ruler and 1 for the vertical one.
  if (skin) skin(p, horizontal ? 0 : 1);
  p.scale(1.0 / kRulerTwipsPerPixel, 1.0 / kRulerTwipsPerPixel);  // draw in twips
  QPen pen(Qt::black);
  // A cosmetic pen keeps lines one pixel wide under the twips scale.
  pen.setCosmetic(true);
  p.setPen(pen);
  QFont font;
  // The size is set in twips because of the scale: 7 points is 140 twips and 6 points is 120.
  font.setPixelSize(static_cast<int>((horizontal ? kHorizontalLabelPoints : kVerticalLabelPoints) *
                                     kTwipsPerPoint));
  p.setFont(font);
  const QFontMetricsF fm(font, &out.image);
  const double edge = g.thicknessTwips;  // bottom edge, or right edge
  for (const RulerTick& t : out.ticks) {
    const double at = t.positionTwips;
    if (horizontal) {
      // Ticks grow inward from the bottom edge on the horizontal ruler and from the right edge on
      // the vertical one.
      p.drawLine(QPointF(at, edge), QPointF(at, edge - t.lengthTwips));
    } else {
      p.drawLine(QPointF(edge, at), QPointF(edge - t.lengthTwips, at));
    }
    if (!t.label) continue;
    const QString text = QString::number(*t.label);
    const double w = fm.horizontalAdvance(text);
    if (horizontal) {
      const double bottom = edge - kHorizontalLabelLiftTwips;
      // Horizontal labels are centred on their tick, with their bottom 150 twips above the edge;
      // vertical labels end 100 twips left of the right edge, with their top at the tick.
      p.drawText(QRectF(at - w / 2, bottom - fm.height(), w, fm.height()), Qt::AlignCenter, text);
    } else {
      const double right = edge - kVerticalLabelInsetTwips;
      p.drawText(QRectF(right - w, at, w, fm.height()), Qt::AlignRight | Qt::AlignTop, text);
    }
  }
  return out;
}

}  // namespace

int rulerStepFromMillimetres(double millimetres) {
  return roundHalfEven(millimetres * kTwipsPerMillimetre);
}

int rulerStepMillimetres(int stepTwips) { return roundHalfEven(stepTwips / kTwipsPerMillimetre); }

int firstTickTwips(double pageEdgeTwips) {
  // Places the first tick one pixel's worth of twips past the page edge, rounded half to even.
  return roundHalfEven(pageEdgeTwips + kRulerTwipsPerPixel);
}

std::vector<RulerTick> rulerTicks(RulerKind kind, int stepTwips, int firstTwips, int lengthTwips) {
  const int step = effectiveRulerStep(stepTwips);
  const int longTick =
      kind == RulerKind::kHorizontal ? kLongTickHorizontalTwips : kLongTickVerticalTwips;
  std::vector<RulerTick> ticks;
  // Ticks left of the ruler (a page scrolled past it) are skipped; their count still numbers
  // the labels from the page edge.
  long long k = 0;
  // Starts at the first tick at or after 0: first -250 with step 100 gives k 3 at 50, and the tick
  // at k 10 still reads 10, at 750. long long keeps first + k * step from overflowing.
  if (firstTwips < 0) k = (-static_cast<long long>(firstTwips) + step - 1) / step;
  for (;; ++k) {
    const long long at = firstTwips + k * step;
    // A tick exactly at the length is kept.
    if (at > lengthTwips) break;
    RulerTick t;
    t.positionTwips = static_cast<int>(at);
    // Every tenth tick counted from the page edge is long and labelled with its index k, which is
    // a count of steps rather than a distance.
    if (k % kLabelEvery == 0) {
      t.lengthTwips = longTick;
      t.label = static_cast<int>(k);
    } else {
      t.lengthTwips = kTickTwips;
    }
    ticks.push_back(t);
  }
  return ticks;
}

QString rulerToolTip(const lang::LanguageService& lang, int stepTwips) {
  // Puts the effective step, in whole millimetres, in place of "[VAL]" in the Cap_RulerTips text.
  return lang::ReplacePlaceholders(
      lang.GetLangText(QStringLiteral("Cap_RulerTips")),
      {{u"[VAL]", QString::number(rulerStepMillimetres(effectiveRulerStep(stepTwips)))}});
}

// ShowV draws the horizontal ruler with the horizontal step; showH below draws the vertical ruler
// with the vertical step.
RulerPicture ShowV(const RulerGeometry& geometry, const RulerStep& step,
                   const lang::LanguageService& lang, const RulerSkinPainter& skin) {
  return draw(RulerKind::kHorizontal, geometry, step.horizontal, lang, skin);
}

RulerPicture showH(const RulerGeometry& geometry, const RulerStep& step,
                   const lang::LanguageService& lang, const RulerSkinPainter& skin) {
  return draw(RulerKind::kVertical, geometry, step.vertical, lang, skin);
}

}  // namespace cantivo::render
