#pragma once

#include <QUrl>

#include <optional>
#include <string_view>

namespace cantivo::document {

inline constexpr int kMaxLinkAddressChars = 256;

// The address a hyperlink record opens: for a tag "LINK" (any case) followed by "HTTP", the
// text after "LINK", at most kMaxLinkAddressChars characters. Only a well-formed http or
// https address with a host is returned; anything else opens nothing.
std::optional<QUrl> linkAddress(std::string_view bak);

}  // namespace cantivo::document
