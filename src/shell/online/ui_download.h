#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "shell/online/online_services.h"
#include "skin/packages/skin_packages.h"

namespace cantivo::shell::online {

// What `DownLoadUI` drives: the busy panel around the request and the installation of a package
// (checked whole before anything is written).
struct UiDownloadHooks {
  std::function<void()> showBusy;
  std::function<void()> hideBusy;
  std::function<skin::PackageResult(skin::UiPackageKind, const QByteArray&)> install;
};

// `DownLoadUI`: fetches the UI package of a "CVUI.asp" link of the library (+ "&Ver=" + version)
// and installs it. True when a package was installed; any failure changes nothing and shows
// nothing.
bool DownLoadUI(OnlineServices& services, const QUrl& address, const QString& versionString,
                const UiDownloadHooks& hooks);

}  // namespace cantivo::shell::online
