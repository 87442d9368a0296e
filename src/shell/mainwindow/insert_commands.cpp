/*
 * Registers the Insert menu's symbol items, the line with values, the picture-file item and the
 * special-symbol toggle. Symbol items reach the editor through WindowSymbolHost, which forwards
 * each host call to the window or its editing state. The line item first asks a values dialog.
 * Pictures from a file go through insertPictureFile, which stores them as file records.
 */
#include "shell/mainwindow/insert_commands.h"

#include <QFileDialog>

#include "core/lang/language_service.h"
#include "editor/insert/symbol_inserts.h"
#include "editor/insert_dialogs_ui/frm_gei_number.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

// Adapts the window to the symbol-insert host: each call goes to the window or to its editor.
class WindowSymbolHost : public editor::SymbolInsertHost {
 public:
  explicit WindowSymbolHost(frmmain& w) : w_(w) {}
  bool DoTxttemp() override { return w_.editing().DoTxttemp(); }
  bool undoSave() override { return w_.undoSave(); }
  bool addSomething(const std::string& text, const std::string& font, float size, float width,
                    float height) override {
    bool added = false;
    w_.editing().withRecords([&](document::RecordOperations& ops) {
      // Symbols always go on the symbol layer, and only a stored one marks the document modified.
      added = ops.addSomething(text, font, size, width, height, document::kLayerSymbols);
    });
    if (added) w_.editing().setDocModified();
    return added;
  }
  void printdata() override { w_.editing().printdata(); }
  void showErrorKey(const std::string& key) override { w_.showErrorKey(QString::fromStdString(key)); }
  std::string sysFont() const override { return w_.languageFonts().SysFont.toStdString(); }

 private:
  frmmain& w_;
};

// A cancelled dialog gives an empty path, which insertPictureFile turns down.
void mnuintertpicfile(frmmain& w) {
  const QString path = QFileDialog::getOpenFileName(&w, w.language().GetLangText(QStringLiteral("Msg_Open")),
                                                    QString(), pictureFileFilter());
  insertPictureFile(w, path);
}

}  // namespace

void mnuinsertdly(frmmain& w, const std::function<std::optional<editor::AnyLineValues>()>& askValues) {
  WindowSymbolHost host(w);
  PageEditing& editing = w.editing();
  // The session's current font size is handed on to the line insert.
  editor::insertAnyLine(host, editing.context(), editing.session().font.sizePoints, askValues);
}

QString pictureFileFilter() {
  // Either case of each extension.
  return QStringLiteral("(*.wmf,*.bmp,*.gif,*.jpg) (*.wmf *.bmp *.jpg *.gif *.WMF *.BMP *.JPG *.GIF)");
}

bool insertPictureFile(frmmain& w, const QString& path) {
  // Nothing is stored without a path and an open working copy. The result tells whether the record
  // was added.
  if (path.isEmpty() || !w.workingCopy()) return false;
  bool added = false;
  w.editing().withRecords([&](document::RecordOperations& ops) {
    added = ops.AddPictureToDB(path.toStdString(), document::PictureKind::kFile);
  });
  return added;
}

void addInsertCommands(frmmain& window) {
  frmmain* w = &window;
  CommandTable& commands = window.commands();
  // Items are enabled only while an open document can be edited.
  const auto editable = [w] { return w->workingCopy() != nullptr && w->editing().context().DocEditable; };
  // The submenus are added before the items that name them as their menu.
  for (const editor::SymbolMenu& m : editor::symbolMenus()) {
    commands.addMenu(QLatin1String(m.id), QLatin1String(m.captionKey), QLatin1String(m.parent));
  }
  bool first = true;
  for (const editor::SymbolInsert& item : editor::symbolInserts()) {
    const QString id = QLatin1String(item.id);
    const bool anyLine = id == QLatin1String(editor::kAnyLineId);
    commands.add({.id = id,
                  .menu = QLatin1String(item.menu),
                  .captionKey = QLatin1String(item.captionKey),
                  .handler = [w, &item, anyLine] {
                    if (anyLine) {
                      mnuinsertdly(*w, [w]() -> std::optional<editor::AnyLineValues> {
                        editor::frmGeiNumber dialog(
                            w->language(), [w](const QString& key) { w->showErrorKey(key); }, w);
                        dialog.exec();
                        return dialog.values();
                      });
                      return;
                    }
                    WindowSymbolHost host(*w);
                    editor::insertSymbol(item, host);
                  },
                  .enabled = editable,
                  .separatorBefore = first && QLatin1String(item.menu) == QLatin1String("mnuinsert")});
    if (QLatin1String(item.menu) == QLatin1String("mnuinsert")) first = false;
  }
  commands.add({.id = QStringLiteral("mnuintertpicfile"),
                .menu = QStringLiteral("mnuinsert"),
                .captionKey = QStringLiteral("LoadImgFile..."),
                .handler = [w] { mnuintertpicfile(*w); },
                .enabled = editable,
                .separatorBefore = true});
  // Ctrl+U toggles the bottom box, and the check mark follows its visibility. This item has no
  // enabled test of its own.
  commands.add({.id = QStringLiteral("mnueditsp"),
                .menu = QStringLiteral("mnuinsert"),
                .captionKey = QStringLiteral("SplSymbol(&U)"),
                .shortcut = QKeySequence(Qt::CTRL | Qt::Key_U),
                .handler = [w] { w->setPanelVisible(Panel::kBottomBox, !w->panelVisible(Panel::kBottomBox)); },
                .checked = [w] { return w->panelVisible(Panel::kBottomBox); },
                .separatorBefore = true});
}

}  // namespace cantivo::shell
