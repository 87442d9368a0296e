#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::shell {

// One command of the program. Menus, toolbar buttons, pop-ups, palettes and the shortcut-key
// table all reach it through its QAction, so disabling it disables every way to it.
struct Command {
  QString id;               // the control name, e.g. "mnufilenew"
  QString menu{};           // id of the menu it sits in (see CommandTable::addMenu); "" for none
  QString captionKey{};     // language key of its caption
  QKeySequence shortcut{};  // may be empty
  std::function<void()> handler{};
  std::function<bool()> enabled{};  // empty: always enabled
  std::function<bool()> checked{};  // set: the item is checkable and shows this state
  bool separatorBefore = false;
  QString before{};  // id of a command of the same menu to go in front of; "" for the end
  // Outside the locked menus, the command changes the document: an edit-locked document
  // refuses it.
  bool changesDocument = false;
  // The command redraws the page or leaves the record open in the inline editor (the redraw
  // hides and empties it): it runs only once the table's editor gate agrees.
  bool passesEditorGate = false;
};

// The table of the main window's commands, with the menus they are shown in.
class CommandTable : public QObject {
  Q_OBJECT
 public:
  CommandTable(const lang::LanguageService& lang, QWidget& owner);

  // A menu of the menu bar (parent "") or a sub-menu of another menu, in order of adding.
  QMenu* addMenu(const QString& id, const QString& captionKey, const QString& parent = QString());
  QMenu* menu(const QString& id) const { return menus_.value(id); }

  // Adds a command; a second command with an id already in the table is refused (nullptr).
  QAction* add(Command command);
  QAction* action(const QString& id) const { return actions_.value(id); }
  bool contains(const QString& id) const { return actions_.contains(id); }
  QStringList ids() const { return order_; }

  // Runs the command when it is enabled now; false when it is unknown or disabled. A command
  // that passes the editor gate is abandoned (still true) when the gate refuses.
  bool trigger(const QString& id);
  // The inline editor's gate (`DoTxttemp`): true = go on.
  void setEditorGate(std::function<bool()> gate) { editor_gate_ = std::move(gate); }

  // Takes every command's enabled and checked state from its rules. A lock (an open modal
  // state, a locked document) disables every command whose id is not in `lockFree`.
  void refresh();
  void setLocked(bool locked, QStringList lockFree = {});
  bool locked() const { return locked_; }
  // The edit lock of the current document: the menus named (with their sub-menus) and every
  // command that changes the document are disabled while it is on.
  void setEditLocked(bool locked, const QStringList& lockedMenus);
  bool editLocked() const { return edit_locked_; }

  // Captions again from the language service, after a change of language.
  void translate();

  // Puts the menus into the bar, in their order.
  void fillMenuBar(QMenuBar& bar) const;

 signals:
  // A command joined the table (buttons made before it bind to it now).
  void commandAdded(const QString& id);

 private:
  struct Entry {
    Command command;
    QAction* action = nullptr;
  };
  struct MenuEntry {
    QString id;
    QString captionKey;
    QString parent;
    QMenu* menu = nullptr;
  };

  const Entry* entry(const QString& id) const;
  bool enabledNow(const Entry& e) const;
  // The menu is one of the locked menus or lies inside one.
  bool inLockedMenu(const QString& menuId) const;

  const lang::LanguageService& lang_;
  QWidget& owner_;
  std::vector<Entry> entries_;
  std::vector<MenuEntry> menuEntries_;
  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
  QStringList order_;
  bool locked_ = false;
  QStringList lockFree_;
  bool edit_locked_ = false;
  QStringList locked_menus_;
  std::function<bool()> editor_gate_;
};

}  // namespace cantivo::shell
