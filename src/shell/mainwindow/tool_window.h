#pragma once

#include <QFrame>
#include <QPoint>

#include "core/lang/language_service.h"
#include "shell/mainlayout/panels.h"

class QLabel;

namespace cantivo::shell {

// A panel that floats in the work area: the tool windows, palettes and the busy panel. Its
// object name is the control's name and its "PanelName" property the panel name. Features
// fill it with their own widgets; a press on its bare background (or on a title label made a
// drag handle) starts a drag that moves it while exactly the left button is held.
class ToolWindow : public QFrame {
  Q_OBJECT
 public:
  ToolWindow(shell::Panel panel, QWidget* desk);

  shell::Panel panel() const { return panel_; }
  // Presses and moves on that child move the window, as on its background.
  void addDragHandle(QWidget* handle);
  // The title label of the tiny-operations and mouse-input windows; null for the others.
  QLabel* titleLabel() const { return title_; }
  // The title label's caption, looked up by its name.
  void translateTitle(const lang::LanguageService& lang);

 signals:
  // A press on the window or one of its children: the window wants to be on top.
  void activated(ToolWindow* window);
  void titleClicked(ToolWindow* window);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  void pressAt(QPoint local);
  void moveTo(QPoint local, Qt::MouseButtons buttons);

  shell::Panel panel_;
  QLabel* title_ = nullptr;
};

// Mouse buttons in the numbering of the rules: 1 left, 2 right, 4 middle.
int ruleButtons(Qt::MouseButtons buttons);

}  // namespace cantivo::shell
