/*
 * Keeps a skinned button's fade as three public counters: OLDSTATE, the picture index (1 on
 * entering, 2 pressed, 3 disabled, 0 otherwise); ALPHALEVEL, the blend alpha; and MOUSEFLAG, set
 * while the pointer is known to be inside. Each event updates them and returns the paints to make
 * now. While timerRunning() is true, tick paints at the current alpha and then raises it.
 */
#include "skin/interaction/button_fade.h"

namespace cantivo::skin {

ButtonFade::Effects ButtonFade::mouseMove(bool overButton) {
  Effects e;
  // The first move after entering asks for the leave report and fades the entered picture in from
  // alpha 0. Later moves inside do nothing.
  if (MOUSEFLAG == 0) {
    MOUSEFLAG = 1;
    e.askLeave = true;
    OLDSTATE = 1;
    ALPHALEVEL = 0;
    startFade();
  } else if (!overButton) {
    stopFade();
    ALPHALEVEL = 255;
    e.paints.push_back(paintNow());
  }
  return e;
}

ButtonFade::Effects ButtonFade::press() {
  Effects e;
  stopFade();
  OLDSTATE = 2;
  ALPHALEVEL = 255;
  // The pressed face is painted at once at full alpha. The reset to 0 makes any later fade start
  // from zero.
  e.paints.push_back(paintNow());
  ALPHALEVEL = 0;
  return e;
}

ButtonFade::Effects ButtonFade::release() {
  MOUSEFLAG = 0;
  OLDSTATE = 0;
  ALPHALEVEL = kReleaseAlpha;
  startFade();
  return {};
}

ButtonFade::Effects ButtonFade::leave() {
  Effects e;
  MOUSEFLAG = 0;
  OLDSTATE = 1;
  ALPHALEVEL = kLeaveAlpha;
  e.paints.push_back(paintNow());
  OLDSTATE = 0;
  ALPHALEVEL = 0;
  startFade();
  return e;
}

ButtonFade::Effects ButtonFade::spaceDown() { return press(); }

ButtonFade::Effects ButtonFade::spaceUp() {
  MOUSEFLAG = 0;
  ALPHALEVEL = 0;
  OLDSTATE = 0;
  startFade();
  return {};
}

ButtonFade::Effects ButtonFade::focusChanged() {
  Effects e;
  e.renderStates = true;
  ALPHALEVEL = 0;
  startFade();
  return e;
}

ButtonFade::Effects ButtonFade::enableChanged(bool enabled) {
  OLDSTATE = enabled ? 0 : 3;
  return repaint();
}

ButtonFade::Effects ButtonFade::tick() {
  Effects e;
  e.paints.push_back(paintNow());
  // From 0 the fade paints at 0, 3, …, 255 (86 ticks, about 1.3 s at kTimerMs). 255 + 3 = 258
  // stops the timer and resets alpha to 0. From kReleaseAlpha the fade takes 66 ticks.
  const int sum = ALPHALEVEL + kFadeStep;
  if (sum >= 256) {
    stopFade();
    ALPHALEVEL = 0;
  } else {
    ALPHALEVEL = sum;
  }
  return e;
}

ButtonFade::Effects ButtonFade::repaint() {
  Effects e;
  stopFade();
  ALPHALEVEL = 255;
  e.paints.push_back(paintNow());
  return e;
}

}  // namespace cantivo::skin
