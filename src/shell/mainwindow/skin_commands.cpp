/*
 * Registers File > "SaveUI" before Exit. The save dialog's chosen filter decides the package: the
 * desktop filter saves a desktop package, and any other choice saves a skin package.
 */
#include "shell/mainwindow/skin_commands.h"

#include <QFileDialog>

#include "shell/mainwindow/frm_main.h"
#include "skin/packages/skin_packages.h"

namespace cantivo::shell {

void addSkinCommands(frmmain& w) {
  w.commands().add(
      {.id = QStringLiteral("mnufilesaveUI"),
       .menu = QStringLiteral("mnufile"),
       .captionKey = QStringLiteral("SaveUI(&U)..."),
       .handler = [&w] {
         const QString skinFilter = QStringLiteral("(*.skn) (*.skn)");
         const QString desktopFilter = QStringLiteral("(*.dsk) (*.dsk)");
         QString chosen;
         // chosen receives the text of the filter the user picked; it is compared with
         // desktopFilter below.
         const QString path = QFileDialog::getSaveFileName(
             &w, QString(), QString(), skinFilter + QStringLiteral(";;") + desktopFilter, &chosen);
         // An empty path means the dialog was cancelled.
         if (path.isEmpty()) return;
         const auto saved = chosen == desktopFilter ? skin::SaveDesktopPackage(path)
                                                    : skin::SaveSkinPackage(path);
         // The chosen file is kept whole on failure; the user is told.
         if (!saved.ok) w.reportError(QStringLiteral("Err_SkinNotSaved"), path, saved.reason);
       },
       .before = QStringLiteral("mnufileexit")});
}

}  // namespace cantivo::shell
