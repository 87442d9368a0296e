#include "shell/mainwindow/gallery_commands.h"

#include "editor/gallery/picture_gallery.h"
#include "editor/gallery_ui/frm_res.h"
#include "editor/shortcut_keys_ui/frm_qkey.h"
#include "platform/files/program_folder.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

void mnuintertpicKu(frmmain& w) {
  PageEditing& editing = w.editing();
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
  window.commands().add({.id = QStringLiteral("mnuintertpicKu"),
                         .menu = QStringLiteral("mnuinsert"),
                         .captionKey = QStringLiteral("SysImgLib..."),
                         .handler = [w] { mnuintertpicKu(*w); },
                         .enabled = [w] { return w->workingCopy() != nullptr && w->editing().context().DocEditable; }});
}

void showShortcutKeyDialog(frmmain& window, int k, const QPoint& pos) {
  auto* dialog = window.findChild<editor::frmQKey*>(QStringLiteral("frmQKey"), Qt::FindDirectChildrenOnly);
  if (!dialog) dialog = new editor::frmQKey(window.language(), window.editing().shortcutKeys(), &window);
  dialog->showFor(k, pos);
}

}  // namespace cantivo::shell
