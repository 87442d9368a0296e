/*
 * Turns a hyperlink record's tag into an address to open, keeping it only as a strict, hosted http
 * or https URL.
 */
#include "document/records/link_address.h"

#include <QString>

#include "document/options/record_tag.h"

namespace cantivo::document {

std::optional<QUrl> linkAddress(std::string_view bak) {
  if (!opensInBrowser(bak)) return std::nullopt;
  // Skips the four-character tag word before the address.
  const std::string_view rest = bak.substr(4);
  const QString text =
      QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size())).left(kMaxLinkAddressChars);
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
  if (scheme != u"http" && scheme != u"https") return std::nullopt;
  return url;
}

}  // namespace cantivo::document
