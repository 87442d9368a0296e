/*
 * Registers the commands for the previous and next tab group, puts their arrow buttons on the tab
 * strip at 18×18 pixels, and then calls chgForm.
 */
#include "shell/mainwindow/tab_group_commands.h"

#include <QStyle>
#include <QToolButton>

#include "document/tabstrip/tab_strip.h"
#include "shell/mainwindow/command_buttons.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {

void addTabGroupCommands(frmmain& window) {
  document::OpenDocuments& docs = window.documents();
  window.commands().add({.id = QStringLiteral("imgnote13"),
                         .handler = [&docs] { docs.previousTabGroup(); },
                         .enabled = [&docs] { return docs.TabGroup() > 0; }});
  window.commands().add({.id = QStringLiteral("imgnote14"),
                         .handler = [&docs] { docs.nextTabGroup(); },
                         .enabled = [&docs] { return docs.TabGroup() < (docs.count() - 1) / 5; }});
  for (const auto& [index, icon] : {std::pair{13, QStyle::SP_ArrowLeft}, std::pair{14, QStyle::SP_ArrowRight}}) {
    QToolButton* button =
        commandImageButton(window, window.tabStrip(), QStringLiteral("imgnote%1").arg(index), icon);
    button->setFixedSize(18, 18);
  }
  window.chgForm();
}

}  // namespace cantivo::shell
