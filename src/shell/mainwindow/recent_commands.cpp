#include "shell/mainwindow/recent_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "document/recent_ui/frm_open_recent_file.h"
#include "platform/files/program_folder.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/startup/recent_files.h"

namespace cantivo::shell {
namespace {

constexpr int kRecentMenuEntries = 5;

QString recentEntryId(int index) { return QStringLiteral("mnufilesp(%1)").arg(index); }

// The entries show the first five paths of the list; an empty one is hidden.
void showRecentEntries(frmmain& w) {
  for (int i = 0; i < kRecentMenuEntries; ++i) {
    QAction* a = w.commands().action(recentEntryId(i + 2));
    if (!a) continue;
    const QString path = w.recentFiles().value(i);
    a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
    a->setVisible(!path.isEmpty());
  }
}

// A start dialog choice of a command image runs that command of the main window.
void runStartCommand(frmmain& w, const QString& id) {
  if (w.commands().contains(id)) {
    w.commands().trigger(id);
  } else if (id == QLatin1String("mnufilenew")) {
    w.openUntitled();
  }
}

}  // namespace

void addRecentFileCommands(frmmain& w) {
  w.commands().add({.id = recentEntryId(1), .menu = QStringLiteral("mnufile"),
                    .captionKey = QStringLiteral("RecentDocs..."),
                    .handler = [&w] { w.OpenRecentFile(); }});
  for (int i = 0; i < kRecentMenuEntries; ++i) {
    w.commands().add({.id = recentEntryId(i + 2), .menu = QStringLiteral("mnufile"),
                      .handler = [&w, i] { w.openRecentEntry(w.recentFiles().value(i)); }});
  }
  showRecentEntries(w);
  QMenu* file = w.commands().menu(QStringLiteral("mnufile"));
  if (!file) return;
  // The entries go in their own group before Exit (and the separator above it).
  const QList<QAction*> items = file->actions();
  QAction* before = nullptr;
  if (QAction* exit = w.commands().action(QStringLiteral("mnufileexit")); exit && items.contains(exit)) {
    const qsizetype at = items.indexOf(exit);
    before = at > 0 && items[at - 1]->isSeparator() ? items[at - 1] : exit;
  }
  QAction* separator = new QAction(file);
  separator->setSeparator(true);
  file->insertAction(before, separator);
  for (int i = 1; i <= kRecentMenuEntries + 1; ++i) {
    QAction* a = w.commands().action(recentEntryId(i));
    file->removeAction(a);
    file->insertAction(before, a);
  }
  // Captions are paths, not keys: set again whenever the menu opens.
  QObject::connect(file, &QMenu::aboutToShow, &w, [&w] { showRecentEntries(w); });
}

bool frmmain::hasOpenDocument() const { return docs_ && docs_->count() > 0; }

bool frmmain::saveRecentFiles(QString* error) {
  recent_writes_.wait();
  return SaveRecentFile(platform::programPath(QLatin1String(kRecentFileName)), docs_->lstOpenFile(),
                        docs_->untitledText(), error);
}

void frmmain::saveRecentFilesBehind() {
  recent_writes_.post([path = platform::programPath(QLatin1String(kRecentFileName)),
                       open = docs_->lstOpenFile(), untitled = docs_->untitledText()] {
    QString error;
    if (!SaveRecentFile(path, open, untitled, &error))
      qWarning("cantivo: recent files not saved: %s", qPrintable(error));
  });
}

void frmmain::savedAs(const QString& path) {
  addRecentFile(recent_, QFileInfo(path).absoluteFilePath());
  QString error;
  if (!saveRecentFiles(&error)) qWarning("cantivo: recent files not saved: %s", qPrintable(error));
}

bool frmmain::openRecentEntry(const QString& path) {
  if (path.isEmpty()) return false;
  if (!QFileInfo(path).isFile()) {
    message(QStringLiteral("Msg_OprTips"), lang_.GetLangText(QStringLiteral("Err_FileNotExist")) +
                                               QStringLiteral("\n") + path);
    return false;
  }
  return openDocumentPath(path);
}

bool frmmain::OpenRecentFile() {
  QString choice;
  if (start_answer_) {
    choice = start_answer_();
  } else {
    // At start-up the main window is not shown yet; the dialog then stands on its own.
    document::frmOpenrecentFile dialog(recent_, isVisible(), lang_, isVisible() ? this : nullptr);
    start_dialog_ = &dialog;
    dialog.exec();
    start_dialog_ = nullptr;
    choice = dialog.StartDialogChoice();
  }
  if (choice.isEmpty()) return false;
  static const QHash<QString, QString> kCommands{
      {QStringLiteral("CMD0"), QStringLiteral("mnufilenew")},
      {QStringLiteral("CMD1"), QStringLiteral("mnufileopenjp")},
      {QStringLiteral("CMD2"), QStringLiteral("mnueditLiShi")},
      {QStringLiteral("CMD3"), QStringLiteral("mnufileopenmidi")},
  };
  if (choice == QLatin1String("CMD4")) return false;
  if (kCommands.contains(choice)) {
    runStartCommand(*this, kCommands.value(choice));
    return false;
  }
  if (!openRecentEntry(choice)) return false;
  // Over a shown window the tool windows are docked again; at start-up they come with it.
  if (isVisible()) ShowToolBoxs();
  return true;
}

}  // namespace cantivo::shell
