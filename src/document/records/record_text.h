#pragma once

#include <string>
#include <string_view>

namespace cantivo::document {

// The editor text as a record stores it: lines (split at CR LF, a lone LF or a lone CR) lose
// their trailing blanks and are joined again with CR LF. Empty when every line is blank.
std::string recordText(std::string_view editorText);

}  // namespace cantivo::document
