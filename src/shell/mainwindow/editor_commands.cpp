#include "shell/mainwindow/editor_commands.h"

#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {

void addEditorCommands(frmmain& window) {
  PageEditing& editing = window.editing();
  window.commands().add({.id = QStringLiteral("mnupop2BianJi"),
                         .captionKey = QStringLiteral("Edit"),
                         .handler = [&editing] { editing.mnupop2BianJi(); },
                         .enabled = [&editing] { return editing.selection().isSingle(); }});
}

}  // namespace cantivo::shell
