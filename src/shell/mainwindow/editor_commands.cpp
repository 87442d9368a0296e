/*
 * Registers the selection's Edit entry, the input-method switch and the spelling toggle on the
 * window's command list, then adds the marking commands. The handlers hold references to the
 * window and its PageEditing, so both must outlive the commands.
 */
#include "shell/mainwindow/editor_commands.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>

#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/marking_commands.h"

namespace cantivo::shell {

void addEditorCommands(frmmain& window) {
  PageEditing& editing = window.editing();
  window.commands().add({.id = QStringLiteral("mnupop2BianJi"),
                         .captionKey = QStringLiteral("Edit"),
                         .handler = [&editing] { editing.mnupop2BianJi(); },
                         .enabled = [&editing] { return editing.selection().isSingle(); }});
  window.commands().add({.id = QStringLiteral("mnuoptshurufa"),
                         .menu = QStringLiteral("mnuopt"),
                         .captionKey = QStringLiteral("IMSwitch"),
                         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_D),
                         .handler = [&window, &editing] {
                           editing.mnuoptshurufa();
                           // The layout box shows the layout the keys now follow.
                           if (auto* box = window.findChild<QComboBox*>(QStringLiteral("cmbkeystyle"))) {
                             // The blocker keeps setCurrentIndex from firing the box's signals, so
                             // updating the box does not run its own change handler.
                             const QSignalBlocker quiet(box);
                             // The enum value is used as the index, so the box's entries must stay
                             // in the enum's order.
                             box->setCurrentIndex(int(editing.keyLayout()));
                           }
                         }});
  // The entry offers the other spelling.
  const auto spellingCaption = [&window, &editing] {
    return window.language().GetLangText(editor::note_entry::spellingMenuKey(editing.noteEntryState()));
  };
  QAction* spelling = window.commands().add(
      {.id = QStringLiteral("mnuoptUnd"),
       .menu = QStringLiteral("mnuopt"),
       .captionKey = editor::note_entry::spellingMenuKey(editing.noteEntryState()),
       .handler = [&window, &editing, spellingCaption] {
         editing.noteEntry().toggleSpelling();
         if (QAction* action = window.commands().action(QStringLiteral("mnuoptUnd"))) {
           action->setText(spellingCaption());
         }
         window.statuchg();
       }});
  if (spelling) spelling->setText(spellingCaption());
  addMarkingCommands(window);
}

}  // namespace cantivo::shell
