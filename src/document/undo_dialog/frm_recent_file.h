#pragma once

#include "widgets/owner_drawn/owner_drawn_mark.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "document/undo/snapshot_history.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::document {

struct OpenDocument;
class UndoCommands;
class UndoHost;

// The history dialog: every snapshot file of the "doc" folder, by name or by time (newest
// first, the choice at load). Clicking an entry asks for that file to be loaded.
class frmrecentfile : public QDialog {
  Q_OBJECT
 public:
  frmrecentfile(SnapshotHistory history, const lang::LanguageService& lang,
                QWidget* parent = nullptr);

  QListWidget* lstHistory = nullptr;
  widgets::owOptionButton* SortByName = nullptr;
  widgets::owOptionButton* SortByTime = nullptr;
  QPushButton* cmdOK = nullptr;

 signals:
  void snapshotChosen(const QString& fileName);

 private:
  void fill();
  void entryClicked(QListWidgetItem* item);
  SnapshotHistory history_;
};

// Where the dialog goes: its right edge on the work area's, its top 1000 twips below the top.
QPoint historyDialogPosition(const QRect& workArea, const QSize& dialogSize);

// Shows the dialog modally over the work area; each chosen entry is loaded over the current
// document's working copy.
void showHistory(QWidget* parent, const UndoCommands& commands, OpenDocument& doc, UndoHost& host,
                 const lang::LanguageService& lang);

}  // namespace cantivo::document
