/*
 * Registers the picture-gallery command under two ids, the Insert menu item and toolbar button 26.
 * Both are enabled only while a document is open, and both run the same handler. The handler
 * refuses a locked document, lets the editor finish its typing, then runs the gallery dialog,
 * whose callback stores each chosen picture. The file also opens the shortcut-key window.
 */
#include "shell/mainwindow/gallery_commands.h"

#include "editor/gallery/picture_gallery.h"
#include "editor/gallery_ui/frm_res.h"
#include "editor/shortcut_keys_ui/frm_qkey.h"
#include "platform/files/program_folder.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

// Each picture the dialog hands back is stored as a gallery record; only a stored one marks the
// document modified and redraws. The page is redrawn once more when the dialog closes, whether or
// not anything was added.
void mnuintertpicKu(frmmain& w) {
  PageEditing& editing = w.editing();
  if (!editing.context().DocEditable) {
    w.showInformationKey(QStringLiteral("Err_UnableEdit"));
    return;
  }
  // A false DoTxttemp means the editor kept its text, and the dialog is not opened.
  if (!editing.DoTxttemp()) return;
  editor::frmres dialog(w.language(), editor::galleryFolder(platform::programFolder()),
                        [&](const QString& stored) {
                          bool added = false;
                          editing.withRecords([&](document::RecordOperations& ops) {
                            added = ops.AddPictureToDB(stored.toStdString(), document::PictureKind::kGallery);
                          });
                          if (!added) return;
                          editing.setDocModified();
                          editing.printdata();
                        },
                        &w);
  dialog.exec();
  editing.printdata();
}

}  // namespace

void addGalleryCommands(frmmain& window) {
  frmmain* w = &window;
  const auto hasDocument = [w] { return w->workingCopy() != nullptr; };
  window.commands().add({.id = QStringLiteral("mnuintertpicKu"),
                         .menu = QStringLiteral("mnuinsert"),
                         .captionKey = QStringLiteral("SysImgLib..."),
                         .handler = [w] { mnuintertpicKu(*w); },
                         .enabled = hasDocument});
  // The toolbar's gallery button answers a locked document with "Err_UnableEdit", where the
  // Insert menu is closed.
  window.commands().add({.id = QStringLiteral("imgToolCmd(26)"), .handler = [w] { mnuintertpicKu(*w); },
                         .enabled = hasDocument});
}

void showShortcutKeyDialog(frmmain& window, int k, const QPoint& pos) {
  // A direct child named "frmQKey" is reused. Without one, a new window is created on the editor's
  // shortcut keys, with the main window as its parent.
  auto* dialog = window.findChild<editor::frmQKey*>(QStringLiteral("frmQKey"), Qt::FindDirectChildrenOnly);
  if (!dialog) dialog = new editor::frmQKey(window.language(), window.editing().shortcutKeys(), &window);
  dialog->showFor(k, pos);
}

}  // namespace cantivo::shell
