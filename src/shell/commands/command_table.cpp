/*
 * Keeps the main window's commands and menus in one table and keeps every command's QAction
 * enabled and checked state in step with its rules. A command is added once; after that, menus,
 * shortcuts and `trigger` all reach the same Entry by id. `refresh` works out each enabled state
 * from three layers, in order: the modal lock, the document's edit lock (which uses the menu tree
 * recorded by `addMenu`), and the command's own rule. Menus must be added before the commands that
 * sit in them, and parent menus before their sub-menus, or those commands get no menu item.
 */
#include "shell/commands/command_table.h"

#include <QAction>

#include <algorithm>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "core/lang/language_service.h"

namespace cantivo::shell {

CommandTable::CommandTable(const lang::LanguageService& lang, QWidget& owner)
    : QObject(&owner), lang_(lang), owner_(owner) {}

QMenu* CommandTable::addMenu(const QString& id, const QString& captionKey, const QString& parent) {
  // A second `addMenu` with a known id returns the existing menu and ignores the new caption and
  // parent.
  if (menus_.contains(id)) return menus_.value(id);
  QMenu* parentMenu = parent.isEmpty() ? nullptr : menus_.value(parent);
  // A parent id that is not yet in the table refuses the menu (nullptr) instead of placing it on
  // the bar.
  if (!parent.isEmpty() && !parentMenu) return nullptr;
  // A sub-menu is made by and belongs to its parent menu; a bar menu belongs to the owner widget
  // and only reaches the bar through `fillMenuBar`.
  auto* m = parentMenu ? parentMenu->addMenu(lang_.GetLangText(captionKey))
                       : new QMenu(lang_.GetLangText(captionKey), &owner_);
  m->setObjectName(id);
  // States are taken from the rules each time a menu opens.
  connect(m, &QMenu::aboutToShow, this, &CommandTable::refresh);
  menus_.insert(id, m);
  menuEntries_.push_back({id, captionKey, parent, m});
  return m;
}

QAction* CommandTable::add(Command command) {
  // An empty id is refused as well as a duplicate, because both `trigger` and `entry` look
  // commands up by id.
  if (command.id.isEmpty() || actions_.contains(command.id)) return nullptr;
  auto* a = new QAction(lang_.GetLangText(command.captionKey), &owner_);
  a->setObjectName(command.id);
  if (!command.shortcut.isEmpty()) {
    a->setShortcut(command.shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  if (command.checked) a->setCheckable(true);
  const QString id = command.id;
  connect(a, &QAction::triggered, this, [this, id] { trigger(id); });
  // Adding the action to the owner widget lets its shortcut work even when the command sits in no
  // menu.
  owner_.addAction(a);
  if (QMenu* m = menus_.value(command.menu)) {
    QAction* next = command.before.isEmpty() ? nullptr : actions_.value(command.before);
    // `before` only counts when it names an action already in this same menu; otherwise the item
    // and its separator are appended, since a null `next` means "at the end".
    if (next && !m->actions().contains(next)) next = nullptr;
    if (command.separatorBefore) m->insertSeparator(next);
    m->insertAction(next, a);
  }
  actions_.insert(id, a);
  order_.append(id);
  entries_.push_back({std::move(command), a});
  refresh();
  emit commandAdded(id);
  return a;
}

const CommandTable::Entry* CommandTable::entry(const QString& id) const {
  for (const Entry& e : entries_) {
    if (e.command.id == id) return &e;
  }
  return nullptr;
}

// The modal lock wins over everything except the ids in `lockFree_`; the edit lock is checked
// next; the command's own rule is asked only when neither lock applies.
bool CommandTable::enabledNow(const Entry& e) const {
  if (locked_ && !lockFree_.contains(e.command.id)) return false;
  if (edit_locked_ && (e.command.changesDocument || inLockedMenu(e.command.menu))) return false;
  return !e.command.enabled || e.command.enabled();
}

bool CommandTable::trigger(const QString& id) {
  const Entry* e = entry(id);
  if (!e || !enabledNow(*e)) return false;
  // The handler may change the table's states; keep a copy of the function it runs.
  const auto handler = e->command.handler;
  // When the gate refuses, the command is treated as handled and returns true, so callers do not
  // report it as disabled.
  if (e->command.passesEditorGate && editor_gate_ && !editor_gate_()) {
    refresh();
    return true;
  }
  if (handler) handler();
  refresh();
  return true;
}

void CommandTable::refresh() {
  for (const Entry& e : entries_) {
    e.action->setEnabled(enabledNow(e));
    if (e.command.checked) e.action->setChecked(e.command.checked());
  }
}

void CommandTable::setLocked(bool locked, QStringList lockFree) {
  locked_ = locked;
  lockFree_ = std::move(lockFree);
  refresh();
}

bool CommandTable::inLockedMenu(const QString& menuId) const {
  QString id = menuId;
  // A menu's parents, up to the menu bar (a bounded walk: parents are added before children).
  for (size_t depth = 0; !id.isEmpty() && depth <= menuEntries_.size(); ++depth) {
    if (locked_menus_.contains(id)) return true;
    const auto it = std::find_if(menuEntries_.begin(), menuEntries_.end(),
                                 [&id](const MenuEntry& m) { return m.id == id; });
    // A menu id the table does not know ends the walk unlocked.
    if (it == menuEntries_.end()) return false;
    id = it->parent;
  }
  return false;
}

void CommandTable::setEditLocked(bool locked, const QStringList& lockedMenus) {
  // The menus of the last lock open again first.
  for (const QString& id : locked_menus_)
    if (QMenu* m = menus_.value(id)) m->menuAction()->setEnabled(true);
  edit_locked_ = locked;
  locked_menus_ = locked ? lockedMenus : QStringList();
  for (const QString& id : locked_menus_)
    if (QMenu* m = menus_.value(id)) m->menuAction()->setEnabled(false);
  refresh();
}

void CommandTable::translate() {
  // Only texts are replaced; shortcuts, states and menu positions stay as they were.
  for (const Entry& e : entries_) e.action->setText(lang_.GetLangText(e.command.captionKey));
  for (const MenuEntry& m : menuEntries_) m.menu->setTitle(lang_.GetLangText(m.captionKey));
}

void CommandTable::fillMenuBar(QMenuBar& bar) const {
  for (const MenuEntry& m : menuEntries_) {
    // Only top-level menus go on the bar; sub-menus already hang inside their parents.
    if (m.parent.isEmpty()) bar.addMenu(m.menu);
  }
}

}  // namespace cantivo::shell
