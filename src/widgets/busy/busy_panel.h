#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;

namespace cantivo::busy {

// The panel shown while a long operation runs. It disables the work area and the document tab
// strip so the page takes no input; the menus stay usable.
class BusyPanel : public QFrame {
  Q_OBJECT
 public:
  // Rounds of the event loop after showing or hiding, so that the change is painted.
  static constexpr int kPaintRounds = 11;

  // The panel is a child of host, centred over workArea; either widget may be null.
  BusyPanel(QWidget* host, QWidget* workArea, QWidget* tabStrip);

  // Shows the panel with the text. No user input is handled while it is being painted, so no
  // command can start inside the one that shows the panel. On a window not yet shown (the
  // document opened at start-up) nothing is seen and no input can come: the text is kept and
  // nothing else is done.
  void ShowMsg(const QString& text);
  // Hides the panel and enables the work area and the tab strip again. Clicks and keys that
  // were queued meanwhile are dropped rather than run against the finished work.
  void HideMsg();

  QLabel* labmsg = nullptr;

 private:
  void placeOverWorkArea();

  QPointer<QWidget> workArea_;
  QPointer<QWidget> tabStrip_;
  QPointer<QWidget> focus_;  // the widget in the work area that had the focus before showing
  bool holding_ = false;     // shown over a visible window, with the work area disabled
};

}  // namespace cantivo::busy
