#include "shell/mainwindow/window_commands.h"

#include <QAction>

#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {

void addWindowCommands(frmmain& w) {
  for (int item = 0; item < kWindowMenuItems; ++item) {
    const Panel panel = *windowMenuPanel(item);
    const PanelInfo& info = panelInfo(panel);
    QAction* action = w.commands().add(
        {.id = QStringLiteral("mnuwindowitem%1").arg(item),
         .menu = QStringLiteral("mnuwindow"),
         .captionKey = QLatin1String(info.menuKey),
         .handler =
             [&w, panel] {
               const bool show = !w.panelVisible(panel);
               if (panel == Panel::kResourcesBox && show) emit w.webPanelRequested(QStringLiteral("cvlist.asp"));
               w.setPanelVisible(panel, show);
               if (panel == Panel::kLeftBox) {
                 DeskLayout desk;
                 desk[Panel::kLeftBox].width = pixelsToTwips(w.panel(Panel::kLeftBox)->width());
                 desk.visible[size_t(Panel::kLeftBox)] = show;
                 QWidget* page = w.canvas();
                 page->move(twipsToPixels(pageLeftAfterLibraryToggle(desk)), page->y());
                 w.redrawRulers();
               }
             },
         .checked = [&w, panel] { return w.panelVisible(panel); }});
    // The record-selection window has an item that is never shown.
    if (action && panel == Panel::kRecordSel) action->setVisible(false);
  }
}

}  // namespace cantivo::shell
