#include "shell/mainwindow/tab_group_commands.h"

#include <QAction>
#include <QStyle>
#include <QToolButton>

#include "core/lang/main_texts.h"
#include "document/tabstrip/tab_strip.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {

void addTabGroupCommands(frmmain& window) {
  frmmain* w = &window;
  document::OpenDocuments& docs = window.documents();
  window.commands().add({.id = QStringLiteral("imgnote13"),
                         .handler = [&docs] { docs.previousTabGroup(); },
                         .enabled = [&docs] { return docs.TabGroup() > 0; }});
  window.commands().add({.id = QStringLiteral("imgnote14"),
                         .handler = [&docs] { docs.nextTabGroup(); },
                         .enabled = [&docs] { return docs.TabGroup() < (docs.count() - 1) / 5; }});
  for (const auto& [index, icon] : {std::pair{13, QStyle::SP_ArrowLeft}, std::pair{14, QStyle::SP_ArrowRight}}) {
    auto* button = new QToolButton(window.tabStrip());
    const QString id = QStringLiteral("imgnote%1").arg(index);
    button->setObjectName(id);
    button->setAutoRaise(true);
    button->setIcon(window.style()->standardIcon(icon));
    button->setFixedSize(18, 18);
    QAction* action = window.commands().action(id);
    const auto follow = [button, action] { button->setEnabled(action && action->isEnabled()); };
    if (action) QObject::connect(action, &QAction::changed, button, follow);
    follow();
    QObject::connect(button, &QToolButton::clicked, w, [w, id] { w->commands().trigger(id); });
  }
  lang::LoadTips(window.language(), [w](const QString& control, int index, const QString& tip) {
    if (control != QLatin1String("imgnote") || (index != 13 && index != 14)) return;
    if (auto* button = w->findChild<QToolButton*>(QStringLiteral("imgnote%1").arg(index))) button->setToolTip(tip);
  });
  window.chgForm();
}

}  // namespace cantivo::shell
