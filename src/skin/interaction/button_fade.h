#pragma once

#include <vector>

namespace cantivo::skin {

// The look of a push button under mouse, keys, focus and the fade timer, free of widgets.
// Each event returns what the button has to do; "paint now" blends the picture of a state over
// what the button shows with a constant alpha.
class ButtonFade {
 public:
  struct Paint {
    int state;
    int alpha;
    bool operator==(const Paint&) const = default;
  };
  struct Effects {
    std::vector<Paint> paints;
    bool askLeave = false;      // the pointer's leaving must be reported
    bool renderStates = false;  // the four pictures are drawn again (focus rectangle)
  };

  static constexpr int kFadeStep = 3;
  static constexpr int kReleaseAlpha = 60;
  static constexpr int kLeaveAlpha = 140;
  static constexpr int kTimerMs = 15;

  explicit ButtonFade(bool enabled = true) : OLDSTATE(enabled ? 0 : 3) {}

  // overButton: the pointer lies inside the button (it is captured while pressed).
  Effects mouseMove(bool overButton);
  Effects press();  // left press or double click
  Effects release();
  Effects leave();
  Effects spaceDown();
  Effects spaceUp();
  Effects focusChanged();
  // The window repaints after its enabled state changes, so the new look shows at full alpha.
  Effects enableChanged(bool enabled);
  // One tick of the fade timer.
  Effects tick();
  // A full repaint (resize, new skin): ends the fade, the current state at full alpha.
  Effects repaint();

  bool timerRunning() const { return timer_; }

  int OLDSTATE = 0;
  int ALPHALEVEL = 0;
  int MOUSEFLAG = 0;

 private:
  void startFade() { timer_ = true; }
  void stopFade() { timer_ = false; }
  Paint paintNow() const { return {OLDSTATE, ALPHALEVEL}; }

  bool timer_ = false;
};

}  // namespace cantivo::skin
