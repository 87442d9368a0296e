/*
 * The history dialog lays out a list, two sort buttons and OK in twips. It fills the list from a
 * SnapshotHistory in the chosen order and emits snapshotChosen with the file name taken from a
 * clicked line. showHistory reads the store's folder and places the dialog against the right edge
 * of the screen's work area. It then connects the signal to loadHistoryFile for the given document
 * and runs the dialog modally, so each click loads a file while the dialog stays open.
 */
#include "document/undo_dialog/frm_recent_file.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "document/undo/undo_commands.h"
#include "widgets/dialogs/widget_captions.h"
#include "core/lang/caption_translation.h"

namespace cantivo::document {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

constexpr int kTopOffsetTwips = 1000;

}  // namespace

frmrecentfile::frmrecentfile(SnapshotHistory history, const lang::LanguageService& lang,
                             QWidget* parent)
    : QDialog(parent), history_(std::move(history)) {
  setObjectName("frmrecentfile");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  // The size is fixed, so historyDialogPosition can place the dialog by this size.
  setFixedSize(TwipsRect(0, 0, 5400, 5200).size());
  const dialogs::WidgetCaptionAccess access;
  lang::SetDesignKey(*this, LangKey("HistoryRecord"), access);

  lstHistory = new QListWidget(this);
  lstHistory->setObjectName("lstHistory");
  lstHistory->setGeometry(TwipsRect(120, 120, 5160, 4080));
  // The entries are padded with blanks, so they line up only in a fixed-pitch font.
  lstHistory->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  SortByName = new widgets::owOptionButton(this);
  SortByName->setObjectName("SortByName");
  lang::SetDesignKey(*SortByName, LangKey("SortByName"), access);
  SortByName->setGeometry(TwipsRect(120, 4320, 1800, 375));
  SortByTime = new widgets::owOptionButton(this);
  SortByTime->setObjectName("SortByTime");
  lang::SetDesignKey(*SortByTime, LangKey("SortByTime"), access);
  SortByTime->setGeometry(TwipsRect(1980, 4320, 1800, 375));
  // By time is checked before the toggled signal is connected, and fill is called once at the end.
  SortByTime->setChecked(true);

  cmdOK = new QPushButton(this);
  cmdOK->setObjectName("cmdOK");
  lang::SetDesignKey(*cmdOK, LangKey("OK"), access);
  cmdOK->setGeometry(TwipsRect(4080, 4320, 1200, 375));
  cmdOK->setDefault(true);

  // Only SortByName is connected: fill reads its checked state, so any change that toggles it
  // refreshes the list.
  connect(SortByName, &QAbstractButton::toggled, this, &frmrecentfile::fill);
  connect(lstHistory, &QListWidget::itemClicked, this, &frmrecentfile::entryClicked);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  fill();
  dialogs::ApplyLangToForm(*this, lang);
}

void frmrecentfile::fill() {
  lstHistory->clear();
  lstHistory->addItems(SortByName->isChecked() ? history_.byName() : history_.byTime());
}

void frmrecentfile::entryClicked(QListWidgetItem* item) {
  if (!item) return;
  // A blank line yields an empty name and asks for nothing.
  const QString name = SnapshotHistory::fileNameOf(item->text());
  if (!name.isEmpty()) emit snapshotChosen(name);
}

QPoint historyDialogPosition(const QRect& workArea, const QSize& dialogSize) {
  // The right edge meets the work area's: for an x of 0, a width of 1920 and a 360-pixel dialog, x
  // is 1560. The twips offset is converted by integer division.
  return {workArea.x() + workArea.width() - dialogSize.width(),
          workArea.y() + kTopOffsetTwips / dialogs::kTwipsPerPixel};
}

void showHistory(QWidget* parent, const UndoCommands& commands, OpenDocument& doc, UndoHost& host,
                 const lang::LanguageService& lang) {
  frmrecentfile dialog(SnapshotHistory::read(commands.store().folder()), lang, parent);
  // With no screen at all, the dialog keeps its default position.
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) dialog.move(historyDialogPosition(screen->availableGeometry(), dialog.size()));
  QObject::connect(&dialog, &frmrecentfile::snapshotChosen,
                   [&](const QString& name) { commands.loadHistoryFile(doc, host, name); });
  dialog.exec();
}

}  // namespace cantivo::document
