/*
 * Shortens an outside UTF-8 value for a message. Characters are counted as lead bytes, any byte
 * not of the form 10xxxxxx. The value is cut where the character after kMaxQuotedChars begins, and
 * its full length is appended.
 */
#include "platform/quoting/quoted_value.h"

namespace cantivo::platform {
namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string lengthNote(std::size_t characters) { return "\u2026 (" + std::to_string(characters) + " characters)"; }

}  // namespace

std::string quotedValue(std::string_view utf8) {
  std::size_t characters = 0;
  std::size_t cut = utf8.size();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (continuationByte(utf8[i])) continue;
    // With 201 characters, cut lands on the byte where the 201st begins. So 200 whole characters
    // stay, and the note reads "(201 characters)".
    if (characters == kMaxQuotedChars) cut = i;
    ++characters;
  }
  if (characters <= kMaxQuotedChars) return std::string(utf8);
  return std::string(utf8.substr(0, cut)) + lengthNote(characters);
}

}  // namespace cantivo::platform
