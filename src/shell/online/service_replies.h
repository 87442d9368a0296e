#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "skin/packages/skin_packages.h"

namespace cantivo::shell::online {

// `UiPackageReply`: "DESKTOP" + a desktop package or "SKIN" + a skin package, prefixes compared
// exactly; anything else is no package.
struct UiPackageReply {
  skin::UiPackageKind kind = skin::UiPackageKind::kSkin;
  QByteArray text;
};
std::optional<UiPackageReply> parseUiPackageReply(const QByteArray& reply);

// The update check's reply: "MSG" + the message to show; anything else is a failure.
std::optional<QString> updateMessage(const QString& reply);

}  // namespace cantivo::shell::online
