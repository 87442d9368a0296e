/*
 * Decides whether the session bus can be reached. When it cannot, a shortcut object sets
 * DBUS_SESSION_BUS_ADDRESS to an address of no known kind for as long as it lives.
 */
#include "platform/bus/session_bus.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace cantivo::platform {
namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An address of no known kind: D-Bus refuses it at once.
constexpr char kNoBus[] = "disabled:";

}  // namespace

SessionBusPlaces sessionBusPlaces() {
  QStringList folders = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
  // Appended last, so the folders in PATH are searched before it.
  folders.append(QStringLiteral("/usr/bin"));
  return {qgetenv(kAddressVariable), qEnvironmentVariable("XDG_RUNTIME_DIR"), folders};
}

bool sessionBusUnreachable(const SessionBusPlaces& places) {
  if (!places.address.isEmpty()) return false;
  // Any address at all, even one that names no bus, counts as reachable.
  if (!places.runtimeFolder.isEmpty() && QFileInfo::exists(QDir(places.runtimeFolder).filePath(QStringLiteral("bus"))))
    return false;
  // An empty list would search PATH.
  if (places.launcherFolders.isEmpty()) return true;
  return QStandardPaths::findExecutable(QStringLiteral("dbus-launch"), places.launcherFolders).isEmpty();
}

UnreachableBusShortcut::UnreachableBusShortcut() {
  if (!sessionBusUnreachable(sessionBusPlaces())) return;
  // set_ records whether this object set the variable, so the destructor unsets it only then and
  // never removes an address that was already present.
  set_ = qputenv(kAddressVariable, kNoBus);
}

UnreachableBusShortcut::~UnreachableBusShortcut() {
  if (set_) qunsetenv(kAddressVariable);
}

}  // namespace cantivo::platform
