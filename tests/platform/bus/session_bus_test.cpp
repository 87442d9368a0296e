/*
 * Tests the check that decides whether no session bus can be reached, and the guard that sets a
 * bus address only for its own lifetime and only in that case. The first test feeds the check
 * prepared folders. The second changes the real environment and puts back the address, the runtime
 * folder and PATH at its end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/bus/session_bus.h"

namespace cantivo::platform {
namespace {

// A runtime folder with a bus socket stand-in, and a program folder with a "dbus-launch".
struct Places {
  // Makes an empty run/bus file in one folder and an executable dbus-launch script in another; the
  // third folder stays empty.
  Places() {
    QDir().mkpath(withBus.filePath("run"));
    QFile bus(withBus.filePath("run/bus"));
    // The bus file only has to exist; nothing is written to it.
    bus.open(QIODevice::WriteOnly);
    QFile launcher(withLauncher.filePath("dbus-launch"));
    launcher.open(QIODevice::WriteOnly);
    launcher.write("#!/bin/sh\n");
    launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QTemporaryDir withBus, withLauncher, empty;
};

TEST(SessionBus, UnreachableOnlyWithoutAddressSocketAndLauncher) {
  Places p;
  const QString run = p.withBus.filePath("run");
  const QString emptyRun = p.empty.path();
  const QString launcher = p.withLauncher.path();
  const QString noLauncher = p.empty.path();
  struct Case {
    const char* address;
    QString runtime;
    QStringList folders;
    bool unreachable;
  } cases[] = {
      {"", emptyRun, {noLauncher}, true},
      {"", QString(), {noLauncher}, true},
      {"", emptyRun, {}, true},
      {"unix:path=/run/user/1/bus", emptyRun, {noLauncher}, false},
      {"", run, {noLauncher}, false},
      {"", emptyRun, {noLauncher, launcher}, false},
  };
  for (const Case& c : cases) {
    // The bus counts as unreachable only when there is no address, no bus file in the runtime
    // folder and no launcher in any program folder, including when the runtime folder is empty or
    // the folder list is empty.
    EXPECT_EQ(sessionBusUnreachable({c.address, c.runtime, c.folders}), c.unreachable)
        << c.address << " " << c.runtime.toStdString() << " " << c.folders.join(':').toStdString();
  }
}

TEST(SessionBus, TheShortcutNamesNoBusWhileItLivesAndOnlyWhereNoneCanBeHad) {
  const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray path = qgetenv("PATH");
  QTemporaryDir empty;
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
  qputenv("PATH", empty.path().toLocal8Bit());
  // The expected result comes from the same check on the current environment, so the guard is
  // compared with it rather than with a fixed value.
  const bool unreachable = sessionBusUnreachable(sessionBusPlaces());
  {
    UnreachableBusShortcut shortcut;
    // The guard sets an address only when the check finds the bus unreachable.
    EXPECT_EQ(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), unreachable);
  }
  EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) << "as it was";
  // A bus that has an address is left alone.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere");
  {
    UnreachableBusShortcut shortcut;
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/nowhere"));
  }
  EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/nowhere"));

  // Restores the environment; a null saved address means the variable was unset before the test.
  qputenv("PATH", path);
  qputenv("XDG_RUNTIME_DIR", runtime);
  if (address.isNull()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  else qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

}  // namespace
}  // namespace cantivo::platform
