#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cantivo::platform {

// Where D-Bus would look for the session bus: its address variable, the runtime folder that may
// hold the bus's socket ("bus"), and the folders that may hold "dbus-launch", which starts one.
struct SessionBusPlaces {
  QByteArray address;
  QString runtimeFolder;
  QStringList launcherFolders;
};

// The places of this process's environment: D-Bus runs "dbus-launch" from the system's program
// folder, which is searched besides PATH.
SessionBusPlaces sessionBusPlaces();

// True when asking for the session bus can only fail: no address, no bus socket in the runtime
// folder, and no "dbus-launch" to start a bus. D-Bus then forks the process to run the program
// it cannot find.
bool sessionBusUnreachable(const SessionBusPlaces& places);

// While it lives, a session bus that cannot be reached is looked up without the fork: the
// address names no bus. The environment is as it was afterwards.
class UnreachableBusShortcut {
 public:
  UnreachableBusShortcut();
  ~UnreachableBusShortcut();
  UnreachableBusShortcut(const UnreachableBusShortcut&) = delete;
  UnreachableBusShortcut& operator=(const UnreachableBusShortcut&) = delete;

 private:
  bool set_ = false;
};

}  // namespace cantivo::platform
