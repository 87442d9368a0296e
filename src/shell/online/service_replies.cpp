/*
 * Reads two reply formats of the library by their exact leading marker and keeps the text after
 * it.
 */
#include "shell/online/service_replies.h"

namespace cantivo::shell::online {

std::optional<UiPackageReply> parseUiPackageReply(const QByteArray& reply) {
  // mid(7) and mid(4) drop exactly the lengths of "DESKTOP" and "SKIN".
  if (reply.startsWith("DESKTOP")) return UiPackageReply{skin::UiPackageKind::kDesktop, reply.mid(7)};
  if (reply.startsWith("SKIN")) return UiPackageReply{skin::UiPackageKind::kSkin, reply.mid(4)};
  return std::nullopt;
}

std::optional<QString> updateMessage(const QString& reply) {
  if (!reply.startsWith(QLatin1String("MSG"))) return std::nullopt;
  return reply.mid(3);
}

}  // namespace cantivo::shell::online
