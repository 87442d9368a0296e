/*
 * Registers the toolbar commands "imgToolCmd(n)" on the command table, creates the page pop-up
 * menu and copies into it those record commands that are already registered. The close-document
 * button is tied to "mnufileclose0": it is bound at once if that command exists, otherwise when
 * commandAdded reports it. Several tools act only after DoTxttemp returns true. The mini-toolbar
 * tools hide the mini toolbar before acting.
 */
#include "shell/mainwindow/toolbar_commands.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>


#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/page_tools.h"

namespace cantivo::shell {
namespace {

QString toolId(int index) { return QStringLiteral("imgToolCmd(%1)").arg(index); }

void bindCloseButton(frmmain& w) {
  QToolButton* button = w.closeDocumentButton();
  // The button's enabled state follows the action's enabled state through changed, starting from
  // its current value. A click triggers the command by its id.
  const auto bind = [button, &w](QAction* action) {
    const auto follow = [button, action] { button->setEnabled(action->isEnabled()); };
    QObject::connect(action, &QAction::changed, button, follow);
    follow();
    QObject::connect(button, &QToolButton::clicked, &w,
                     [&w] { w.commands().trigger(QStringLiteral("mnufileclose0")); });
  };
  if (QAction* action = w.commands().action(QStringLiteral("mnufileclose0"))) {
    bind(action);
    return;
  }
  QObject::connect(&w.commands(), &CommandTable::commandAdded, button, [&w, bind](const QString& id) {
    if (id == QLatin1String("mnufileclose0")) bind(w.commands().action(id));
  });
}

}  // namespace

void addToolbarCommands(frmmain& w) {
  CommandTable& c = w.commands();
  bindCloseButton(w);
  // The pop-up menu of the page; the record commands fill it.
  c.addMenu(QStringLiteral("mnupop2"), QStringLiteral("mnupop2"));
  // The record commands of other menus that the pop-up shows as well: Edit, the copies, Paste.
  for (const char* id : {"mnupop2BianJi", "mnueditcopy", "mnueditcopy2cb", "mnueditvoicecopy",
                         "mnueditpaste"}) {
    // Ids not registered yet are skipped, so they do not appear in the pop-up.
    if (QAction* action = c.action(QLatin1String(id))) c.menu(QStringLiteral("mnupop2"))->addAction(action);
  }

  // The last flag is passed as passesEditorGate.
  const auto add = [&c](int index, std::function<void()> handler, std::function<bool()> enabled = {},
                        bool changesDocument = false, bool redraws = false) {
    c.add({.id = toolId(index), .handler = std::move(handler), .enabled = std::move(enabled),
           .changesDocument = changesDocument, .passesEditorGate = redraws});
  };
  const auto hasDocument = [&w] { return w.editing().workingCopy() != nullptr; };
  const auto tool = [&w](const char* name) { w.tools().SetMousePointer(QLatin1String(name)); };
  // The pointer changes and the inline editor hides only when DoTxttemp returns true.
  const auto freeSelect = [&w, tool] {
    if (!w.editing().DoTxttemp()) return;
    tool("select");
    w.editing().HideTxtTemp();
  };
  const auto hideMini = [&w] { w.setPanelVisible(Panel::kMouseToolBox, false); };
  // The zoom steps of the mini toolbar zoom about the point where it was shown.
  const auto miniPoint = [&w] {
    const QWidget* mini = w.panel(Panel::kMouseToolBox);
    // The mini toolbar's offset from the canvas, converted from pixels to twips.
    return QPointF(pixelsToTwips(mini->x() - w.canvas()->x()),
                   pixelsToTwips(mini->y() - w.canvas()->y()));
  };

  // Refresh empties only the cached drawings: a locked document is refreshed as well.
  add(5, [&w] {
    w.editing().withRecords([](document::RecordOperations& ops) { ops.ClearNotePart(-1); });
    w.editing().printdata();
  }, hasDocument, /*changesDocument=*/false, /*redraws=*/true);
  add(10, [&w] { w.tools().deleteSelected(); }, hasDocument, /*changesDocument=*/true, /*redraws=*/true);
  add(11, freeSelect);
  add(12,
      [&w, &c] {
        // Resets the zoom to 1:1 and redraws, then plays the current position or the selection.
        // The tool is enabled only when that play command is registered.
        w.setZoomFactor({1, 1});
        w.editing().printdata();
        c.trigger(w.editing().selection().empty() ? QStringLiteral("mnuplaycur")
                                                  : QStringLiteral("mnuplaysel"));
      },
      [&w, &c] {
        return c.contains(w.editing().selection().empty() ? QStringLiteral("mnuplaycur")
                                                          : QStringLiteral("mnuplaysel"));
      },
      false, /*redraws=*/true);
  add(15, [tool] { tool("zoomin.ico"); });
  // Each page name is emitted with webPanelRequested and the resources panel is shown. These tools
  // are enabled only while a web panel is attached.
  for (const auto& [index, page] : {std::pair{19, "cvlist2.asp"}, std::pair{20, "cvupload.asp"}}) {
    const QString name = QLatin1String(page);
    add(index,
        [&w, name] {
          emit w.webPanelRequested(name);
          w.setPanelVisible(Panel::kResourcesBox, true);
        },
        [&w] { return w.webPanelAttached(); });
  }
  add(23, [tool] { tool("default"); });
  add(24, [tool] { tool("edit"); });
  add(25, [tool] { tool("move.ico"); });
  add(27, [hideMini, tool] { hideMini(); tool("edit"); });
  add(28, [hideMini, tool] { hideMini(); tool("default"); });
  add(29, [hideMini, freeSelect] { hideMini(); freeSelect(); });
  add(30, [hideMini, tool] { hideMini(); tool("move.ico"); });
  add(31, hideMini);
  add(32, [&w, miniPoint] { w.ZoomIn(miniPoint().x(), miniPoint().y()); });
  add(33, [&w, miniPoint] { w.ZoomOut(miniPoint().x(), miniPoint().y()); });
  add(34, [&w] { w.ZoomAuto(); });
  // The canvas is hidden while the zoom is reset and the page is drawn again, then shown.
  add(35, [&w] {
    if (!w.editing().DoTxttemp()) return;
    w.canvas()->hide();
    w.setZoomFactor({1, 1});
    w.picreset();
    w.editing().printdata();
    w.canvas()->show();
  });
}

}  // namespace cantivo::shell
