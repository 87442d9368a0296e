/*
 * Builds a flat tool button for a registered command. Its enabled state mirrors the command's
 * QAction, and a click triggers the command by id.
 */
#include "shell/mainwindow/command_buttons.h"

#include <QAction>
#include <QToolButton>

#include "shell/mainwindow/frm_main.h"
#include "widgets/standard_pictures/standard_pictures.h"

namespace cantivo::shell {

QToolButton* commandImageButton(frmmain& w, QWidget* parent, const QString& id, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(id);
  button->setAutoRaise(true);
  button->setIcon(widgets::standardPicture(icon, *w.style()));
  QAction* action = w.commands().action(id);
  // When no action is registered under id, the button stays disabled.
  const auto follow = [button, action] { button->setEnabled(action && action->isEnabled()); };
  if (action) QObject::connect(action, &QAction::changed, button, follow);
  // This sets the starting state; after that, the action's changed signal keeps the button in
  // step.
  follow();
  QObject::connect(button, &QToolButton::clicked, &w, [&w, id] { w.commands().trigger(id); });
  return button;
}

}  // namespace cantivo::shell
