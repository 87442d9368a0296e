/*
 * Tests of CommandTable, which turns command descriptions into QActions placed in menus, with
 * captions looked up through the fixture's LanguageService and run through one handler whether the
 * action or the table triggers them. Each test builds a fresh table on the shared language and
 * owner widget. It adds menus first and then commands into them, and checks where the actions end
 * up, which ids are refused, how the editor gate and the enabled, locked and checked rules decide
 * what runs and shows, and how captions change after a language reload.
 */
#include "shell/commands/command_table.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "core/lang/language_service.h"

namespace cantivo::shell {
namespace {

class CommandTableTest : public ::testing::Test {
 protected:
  // Only the keys SelFile and New have text, so a caption key with no entry here, such as Recent,
  // stays as given.
  void SetUp() override { lang_.LoadItems({QStringLiteral("SelFile=File"), QStringLiteral("New=New")}); }
  lang::LanguageService lang_;
  QWidget owner_;
};

TEST_F(CommandTableTest, CommandsSitInTheirMenusWithTranslatedCaptions) {
  CommandTable table(lang_, owner_);
  table.addMenu(QStringLiteral("mnufile"), QStringLiteral("SelFile"));
  int runs = 0;
  // The caption comes from looking up the key New in the language, not from the id.
  QAction* a = table.add({.id = QStringLiteral("mnufilenew"), .menu = QStringLiteral("mnufile"),
                          .captionKey = QStringLiteral("New"), .handler = [&] { ++runs; }});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), QStringLiteral("New"));
  EXPECT_EQ(table.menu(QStringLiteral("mnufile"))->title(), QStringLiteral("File"));
  EXPECT_TRUE(table.menu(QStringLiteral("mnufile"))->actions().contains(a));
  QMenuBar bar;
  table.fillMenuBar(bar);
  // The bar gets one entry, for the single top-level menu.
  ASSERT_EQ(bar.actions().size(), 1);
  // Triggering the QAction itself reaches the same handler that table.trigger runs.
  a->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(CommandTableTest, AnIdIsTakenOnce) {
  CommandTable table(lang_, owner_);
  EXPECT_NE(table.add({.id = QStringLiteral("x")}), nullptr);
  // A repeated id is refused with nullptr, and so is an empty one; ids() lists only the one
  // accepted.
  EXPECT_EQ(table.add({.id = QStringLiteral("x")}), nullptr);
  EXPECT_EQ(table.add({.id = QString()}), nullptr);
  EXPECT_EQ(table.ids(), QStringList{QStringLiteral("x")});
}

TEST_F(CommandTableTest, OnlyCommandsThatPassTheEditorGateAskItAndARefusalSkipsThem) {
  CommandTable table(lang_, owner_);
  int asked = 0;
  bool agree = false;
  // The gate counts each time it is asked and answers with whatever agree holds at that moment.
  table.setEditorGate([&] {
    ++asked;
    return agree;
  });
  int redraws = 0;
  int plain = 0;
  QAction* gated = table.add({.id = QStringLiteral("redraw"), .handler = [&] { ++redraws; },
                              .passesEditorGate = true});
  table.add({.id = QStringLiteral("plain"), .handler = [&] { ++plain; }});
  // An ungated command never asks the gate; trigger returns true because the handler ran.
  EXPECT_TRUE(table.trigger(QStringLiteral("plain")));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(plain, 1);
  // The refusal from the gate stops the handler, so redraws stays 0 while asked goes to 1.
  gated->trigger();  // the menu, a button or a key
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(redraws, 0);
  agree = true;
  // Going through the table asks the gate too, so asked reaches 2 on the second path.
  EXPECT_TRUE(table.trigger(QStringLiteral("redraw")));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(redraws, 1);
}

TEST_F(CommandTableTest, DisabledOrLockedCommandsDoNotRunByAnyWay) {
  CommandTable table(lang_, owner_);
  bool allowed = false;
  int runs = 0;
  QAction* a = table.add({.id = QStringLiteral("cmd"), .handler = [&] { ++runs; },
                          .enabled = [&] { return allowed; }});
  int freeRuns = 0;
  table.add({.id = QStringLiteral("free"), .handler = [&] { ++freeRuns; }});
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(table.trigger(QStringLiteral("cmd")));
  a->trigger();
  EXPECT_EQ(runs, 0);

  allowed = true;
  table.refresh();
  EXPECT_TRUE(a->isEnabled());
  EXPECT_TRUE(table.trigger(QStringLiteral("cmd")));
  EXPECT_EQ(runs, 1);

  // Locking disables every command except the ids listed, whatever their own rule says; unlocking
  // brings the rules back.
  table.setLocked(true, {QStringLiteral("free")});
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(table.trigger(QStringLiteral("cmd")));
  EXPECT_TRUE(table.trigger(QStringLiteral("free")));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(freeRuns, 1);
  table.setLocked(false);
  EXPECT_TRUE(a->isEnabled());
  // An id the table does not know is reported as false rather than run.
  EXPECT_FALSE(table.trigger(QStringLiteral("unknown")));
}

TEST_F(CommandTableTest, CheckedStateFollowsItsRule) {
  CommandTable table(lang_, owner_);
  bool on = true;
  // A checked rule makes the action checkable, and the rule is read again after the handler runs:
  // on goes true to false, so the box clears.
  QAction* a = table.add({.id = QStringLiteral("opt"), .handler = [&] { on = !on; },
                          .checked = [&] { return on; }});
  EXPECT_TRUE(a->isCheckable());
  EXPECT_TRUE(a->isChecked());
  table.trigger(QStringLiteral("opt"));
  EXPECT_FALSE(a->isChecked());
}

TEST_F(CommandTableTest, SubMenusAndATranslationAfterALanguageChange) {
  CommandTable table(lang_, owner_);
  table.addMenu(QStringLiteral("mnufile"), QStringLiteral("SelFile"));
  QMenu* sub = table.addMenu(QStringLiteral("mnufilesp"), QStringLiteral("Recent"), QStringLiteral("mnufile"));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(table.addMenu(QStringLiteral("orphan"), QStringLiteral("X"), QStringLiteral("nomenu")), nullptr);
  QAction* a = table.add({.id = QStringLiteral("mnufilenew"), .menu = QStringLiteral("mnufile"),
                          .captionKey = QStringLiteral("New")});
  // Reloading the language does not recaption anything by itself; translate() applies the new
  // texts.
  lang_.LoadItems({QStringLiteral("SelFile=Datei"), QStringLiteral("New=Neu")});
  table.translate();
  EXPECT_EQ(a->text(), QStringLiteral("Neu"));
  EXPECT_EQ(table.menu(QStringLiteral("mnufile"))->title(), QStringLiteral("Datei"));
  EXPECT_EQ(sub->title(), QStringLiteral("Recent"));
}

}  // namespace
}  // namespace cantivo::shell

namespace cantivo::shell {
namespace {

TEST_F(CommandTableTest, ACommandCanGoInFrontOfAnotherOfItsMenu) {
  CommandTable table(lang_, owner_);
  table.addMenu(QStringLiteral("mnufile"), QStringLiteral("SelFile"));
  table.addMenu(QStringLiteral("mnuedit"), QStringLiteral("Edit"));
  QAction* exit = table.add({.id = QStringLiteral("mnufileexit"), .menu = QStringLiteral("mnufile")});
  QAction* open = table.add({.id = QStringLiteral("mnufileopenjp"), .menu = QStringLiteral("mnufile"),
                             .before = QStringLiteral("mnufileexit")});
  QAction* print = table.add({.id = QStringLiteral("mnuprintcurPage"), .menu = QStringLiteral("mnufile"),
                              .separatorBefore = true, .before = QStringLiteral("mnufileexit")});
  // A command of another menu, or an unknown one, is no place to go before: the end is.
  QAction* undo = table.add({.id = QStringLiteral("mnueditundo"), .menu = QStringLiteral("mnuedit"),
                             .before = QStringLiteral("mnufileexit")});
  QAction* last = table.add({.id = QStringLiteral("mnufilelast"), .menu = QStringLiteral("mnufile"),
                             .before = QStringLiteral("nothing")});
  const QList<QAction*> file = table.menu(QStringLiteral("mnufile"))->actions();
  // Trace: exit goes in, then open in front of it, then print with its separator in front of exit,
  // giving open, separator, print, exit; last names no known command and goes to the end.
  ASSERT_EQ(file.size(), 5);
  EXPECT_EQ(file[0], open);
  EXPECT_TRUE(file[1]->isSeparator());
  EXPECT_EQ(file[2], print);
  EXPECT_EQ(file[3], exit);
  EXPECT_EQ(file[4], last);
  // Undo's target belongs to another menu, so undo goes to the end of its own menu.
  EXPECT_EQ(table.menu(QStringLiteral("mnuedit"))->actions(), QList<QAction*>{undo});
}

}  // namespace
}  // namespace cantivo::shell
