#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::render {

inline constexpr double kTwipsPerMillimetre = 56.7;
// The step the rulers use until the frame and ruler dialog sets one: 2 mm.
inline constexpr int kDefaultRulerStepTwips = 113;
inline constexpr int kRulerTwipsPerPixel = 15;

// Tick spacing of the two rulers in twips; 0 means the default step.
struct RulerStep {
  int horizontal = 0;
  int vertical = 0;
};

inline int effectiveRulerStep(int stepTwips) {
  return stepTwips > 0 ? stepTwips : kDefaultRulerStepTwips;
}
// The step for a spacing typed in millimetres, rounded to whole twips.
int rulerStepFromMillimetres(double millimetres);
// The step in whole millimetres, as the tool tip names it.
int rulerStepMillimetres(int stepTwips);

enum class RulerKind {
  kHorizontal,  // `picRuler`(0), along the top: ticks rise from the bottom edge
  kVertical,    // `picRuler`(1), along the left: ticks reach in from the right edge
};

struct RulerTick {
  int positionTwips = 0;     // along the ruler
  int lengthTwips = 0;       // across it, from the edge
  std::optional<int> label;  // the tick count, on every tenth tick
};

// Where the ruler lies and how long it is, in ruler coordinates (twips).
struct RulerGeometry {
  int lengthTwips = 0;     // width of the horizontal ruler, height of the vertical one
  int thicknessTwips = 0;  // the other side
  double pageEdgeTwips = 0;  // the page's left (or top) edge as seen from the ruler
};

// The first tick: one pixel inside the page's edge, rounded.
int firstTickTwips(double pageEdgeTwips);

// Ticks from the first one, step apart, while they lie on the ruler.
std::vector<RulerTick> rulerTicks(RulerKind kind, int stepTwips, int firstTwips, int lengthTwips);

// "Cap_RulerTips" with "[VAL]" as the step in millimetres.
QString rulerToolTip(const lang::LanguageService& lang, int stepTwips);

// Paints the skin background of a ruler (0 horizontal, 1 vertical); none: a plain fill.
using RulerSkinPainter = std::function<void(QPainter& painter, int ruler)>;

struct RulerPicture {
  QImage image;  // at 15 twips per pixel
  QString toolTip;
  std::vector<RulerTick> ticks;
};

// Redraws the horizontal ruler.
RulerPicture ShowV(const RulerGeometry& geometry, const RulerStep& step,
                   const lang::LanguageService& lang, const RulerSkinPainter& skin = {});
// Redraws the vertical ruler.
RulerPicture showH(const RulerGeometry& geometry, const RulerStep& step,
                   const lang::LanguageService& lang, const RulerSkinPainter& skin = {});

}  // namespace cantivo::render
