#include "core/code/bar_count.h"

#include "core/code/char_classes.h"
#include "core/code/text_lines.h"

#include <algorithm>

namespace cantivo::textcode {
namespace {

// Item `index` of a ","-separated list; empty when the list is shorter.
std::u32string_view listItem(std::u32string_view list, int index) {
    for (int i = 0; i < index; ++i) {
        const std::size_t comma = list.find(U',');
        if (comma == std::u32string_view::npos) return {};
        list.remove_prefix(comma + 1);
    }
    return list.substr(0, list.find(U','));
}

}  // namespace

int GetStrBar(std::u32string_view text, std::u32string_view exp) {
    if (listItem(exp, 1) == U"0") return 0;
    int best = 0;
    int count = 0;
    bool afterBarLine = true;  // not reset at a line end
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t breakLength = lineBreakAt(text, i)) {
            best = std::max(best, count);
            count = 0;
            i += breakLength;
            continue;
        }
        const char32_t c = text[i++];
        if (isTimeToken(c)) {
            afterBarLine = false;
        } else if (isBarLine(c)) {
            if (!afterBarLine) ++count;
            afterBarLine = true;
        }
    }
    // The text ends with a line end of its own.
    return std::max(best, count);
}

}  // namespace cantivo::textcode
