/*
 * Converts editor text to stored record text: one pass splits it into line views at CR LF, LF or
 * CR, and a second trims trailing spaces from each line and rejoins the lines with CR LF.
 */
#include "document/records/record_text.h"

#include <vector>

namespace cantivo::document {

std::string recordText(std::string_view editorText) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < editorText.size(); ++i) {
    const char c = editorText[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(editorText.substr(start, i - start));
    // Skipping the LF after a CR keeps CR LF as one break, so "a \r\nb  \r" yields "a ", "b  " and
    // "", stored as "a\r\nb\r\n".
    if (c == '\r' && i + 1 < editorText.size() && editorText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(editorText.substr(start));

  std::string out;
  bool anyText = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (!line.empty()) anyText = true;
    if (i > 0) out += "\r\n";
    out += line;
  }
  return anyText ? out : std::string();
}

}  // namespace cantivo::document
