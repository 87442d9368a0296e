#pragma once

#include <QString>
#include <QUrl>

#include "shell/startup/online_settings.h"

namespace cantivo::shell::online {

enum class LinkRoute {
  kScore,      // "CVshow.asp" of the library: the score download
  kUiPackage,  // "CVUI.asp" of the library: `DownLoadUI`
  kPanel,      // another page of the library: shown in the web panel
  kBrowser,    // an http(s) address elsewhere: the system's browser
  kRefused,    // anything else (javascript:, file:, a score or package link of another host)
};

// Where a clicked link goes. The link is resolved against the page it was on first. The two
// link names are found anywhere in the address, case ignored; they are only followed on the
// library's own origin.
LinkRoute routeLink(const QUrl& link, const QUrl& page, const OnlineSettings& settings);

// The address of a "NOTAX://" link (the text after it): the base's scheme + "://" + the link.
// Empty while offline.
QUrl notaxAddress(const QString& link, const OnlineSettings& settings);

}  // namespace cantivo::shell::online
