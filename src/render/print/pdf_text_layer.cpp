/*
 * Rewrites a PDF written by Qt's printer so its text extracts better, working directly on the
 * file's bytes. The ToUnicode CMaps are parsed, glyphs named by a radical are renamed to the
 * radical's ideograph, and each map is written back as bfchar sections. In each page's content
 * stream, the text objects of every drawn line are wrapped in a marked-content span carrying the
 * line's actual text, using the lines PdfTextLines recorded during printing. Both kinds of change
 * become replacements of whole objects, spliced into the file. The startxref value and every
 * in-use cross-reference offset are then shifted by the size change of the replacements before
 * them. Whatever is not laid out as expected is left unchanged and reported.
 */
#include "render/print/pdf_text_layer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cantivo::render::print {
namespace {

struct RadicalEquivalent {
  char32_t radical;
  char32_t ideograph;
};

// The Kangxi and CJK radicals with an equivalent unified ideograph, after the Unicode Character
// Database's EquivalentUnifiedIdeograph.txt (15.0; for the Kangxi radicals the same as their
// compatibility decompositions), in code point order.
constexpr RadicalEquivalent kRadicalEquivalents[] = {
    {0x2E81, 0x5382}, {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E84, 0x4E59}, {0x2E85, 0x4EBB}, {0x2E86, 0x5182},
    {0x2E87, 0x20628}, {0x2E88, 0x5200}, {0x2E89, 0x5202}, {0x2E8A, 0x535C}, {0x2E8B, 0x353E}, {0x2E8C, 0x5C0F},
    {0x2E8D, 0x5C0F}, {0x2E8E, 0x5140}, {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E91, 0x21BC2}, {0x2E92, 0x5DF3},
    {0x2E93, 0x5E7A}, {0x2E94, 0x5F51}, {0x2E95, 0x2B739}, {0x2E96, 0x5FC4}, {0x2E97, 0x5FC3}, {0x2E98, 0x624C},
    {0x2E99, 0x6535}, {0x2E9B, 0x65E1}, {0x2E9C, 0x65E5}, {0x2E9D, 0x6708}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD},
    {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA2, 0x6C3A}, {0x2EA3, 0x706C}, {0x2EA4, 0x722B}, {0x2EA5, 0x722B},
    {0x2EA6, 0x4E2C}, {0x2EA7, 0x725B}, {0x2EA8, 0x72AD}, {0x2EA9, 0x738B}, {0x2EAA, 0x24D14}, {0x2EAB, 0x76EE},
    {0x2EAC, 0x793A}, {0x2EAD, 0x793B}, {0x2EAE, 0x25AD7}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB1, 0x7F53},
    {0x2EB2, 0x7F52}, {0x2EB3, 0x34C1}, {0x2EB4, 0x5197}, {0x2EB5, 0x2626B}, {0x2EB6, 0x7F8A}, {0x2EB7, 0x2634C},
    {0x2EB8, 0x2634B}, {0x2EB9, 0x8002}, {0x2EBA, 0x8080}, {0x2EBB, 0x807F}, {0x2EBC, 0x8089}, {0x2EBD, 0x26951},
    {0x2EBE, 0x8279}, {0x2EBF, 0x8279}, {0x2EC0, 0x8279}, {0x2EC1, 0x864E}, {0x2EC2, 0x8864}, {0x2EC3, 0x8980},
    {0x2EC4, 0x897F}, {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2}, {0x2EC7, 0x278B2}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D},
    {0x2ECA, 0x27FB7}, {0x2ECB, 0x8F66}, {0x2ECC, 0x8FB6}, {0x2ECD, 0x8FB6}, {0x2ECE, 0x8FB6}, {0x2ECF, 0x9091},
    {0x2ED0, 0x9485}, {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8}, {0x2ED5, 0x28E0F},
    {0x2ED6, 0x961D}, {0x2ED7, 0x96E8}, {0x2ED8, 0x9752}, {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE},
    {0x2EDC, 0x98DE}, {0x2EDD, 0x98DF}, {0x2EDE, 0x2967F}, {0x2EDF, 0x98E0}, {0x2EE0, 0x9963}, {0x2EE1, 0x29810},
    {0x2EE2, 0x9A6C}, {0x2EE3, 0x9AA8}, {0x2EE4, 0x9B3C}, {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364},
    {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4}, {0x2EEA, 0x9EFE}, {0x2EEB, 0x6589}, {0x2EEC, 0x9F50}, {0x2EED, 0x6B6F},
    {0x2EEE, 0x9F7F}, {0x2EEF, 0x7ADC}, {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C}, {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F},
    {0x2F00, 0x4E00}, {0x2F01, 0x4E28}, {0x2F02, 0x4E36}, {0x2F03, 0x4E3F}, {0x2F04, 0x4E59}, {0x2F05, 0x4E85},
    {0x2F06, 0x4E8C}, {0x2F07, 0x4EA0}, {0x2F08, 0x4EBA}, {0x2F09, 0x513F}, {0x2F0A, 0x5165}, {0x2F0B, 0x516B},
    {0x2F0C, 0x5182}, {0x2F0D, 0x5196}, {0x2F0E, 0x51AB}, {0x2F0F, 0x51E0}, {0x2F10, 0x51F5}, {0x2F11, 0x5200},
    {0x2F12, 0x529B}, {0x2F13, 0x52F9}, {0x2F14, 0x5315}, {0x2F15, 0x531A}, {0x2F16, 0x5338}, {0x2F17, 0x5341},
    {0x2F18, 0x535C}, {0x2F19, 0x5369}, {0x2F1A, 0x5382}, {0x2F1B, 0x53B6}, {0x2F1C, 0x53C8}, {0x2F1D, 0x53E3},
    {0x2F1E, 0x56D7}, {0x2F1F, 0x571F}, {0x2F20, 0x58EB}, {0x2F21, 0x5902}, {0x2F22, 0x590A}, {0x2F23, 0x5915},
    {0x2F24, 0x5927}, {0x2F25, 0x5973}, {0x2F26, 0x5B50}, {0x2F27, 0x5B80}, {0x2F28, 0x5BF8}, {0x2F29, 0x5C0F},
    {0x2F2A, 0x5C22}, {0x2F2B, 0x5C38}, {0x2F2C, 0x5C6E}, {0x2F2D, 0x5C71}, {0x2F2E, 0x5DDB}, {0x2F2F, 0x5DE5},
    {0x2F30, 0x5DF1}, {0x2F31, 0x5DFE}, {0x2F32, 0x5E72}, {0x2F33, 0x5E7A}, {0x2F34, 0x5E7F}, {0x2F35, 0x5EF4},
    {0x2F36, 0x5EFE}, {0x2F37, 0x5F0B}, {0x2F38, 0x5F13}, {0x2F39, 0x5F50}, {0x2F3A, 0x5F61}, {0x2F3B, 0x5F73},
    {0x2F3C, 0x5FC3}, {0x2F3D, 0x6208}, {0x2F3E, 0x6236}, {0x2F3F, 0x624B}, {0x2F40, 0x652F}, {0x2F41, 0x6534},
    {0x2F42, 0x6587}, {0x2F43, 0x6597}, {0x2F44, 0x65A4}, {0x2F45, 0x65B9}, {0x2F46, 0x65E0}, {0x2F47, 0x65E5},
    {0x2F48, 0x66F0}, {0x2F49, 0x6708}, {0x2F4A, 0x6728}, {0x2F4B, 0x6B20}, {0x2F4C, 0x6B62}, {0x2F4D, 0x6B79},
    {0x2F4E, 0x6BB3}, {0x2F4F, 0x6BCB}, {0x2F50, 0x6BD4}, {0x2F51, 0x6BDB}, {0x2F52, 0x6C0F}, {0x2F53, 0x6C14},
    {0x2F54, 0x6C34}, {0x2F55, 0x706B}, {0x2F56, 0x722A}, {0x2F57, 0x7236}, {0x2F58, 0x723B}, {0x2F59, 0x723F},
    {0x2F5A, 0x7247}, {0x2F5B, 0x7259}, {0x2F5C, 0x725B}, {0x2F5D, 0x72AC}, {0x2F5E, 0x7384}, {0x2F5F, 0x7389},
    {0x2F60, 0x74DC}, {0x2F61, 0x74E6}, {0x2F62, 0x7518}, {0x2F63, 0x751F}, {0x2F64, 0x7528}, {0x2F65, 0x7530},
    {0x2F66, 0x758B}, {0x2F67, 0x7592}, {0x2F68, 0x7676}, {0x2F69, 0x767D}, {0x2F6A, 0x76AE}, {0x2F6B, 0x76BF},
    {0x2F6C, 0x76EE}, {0x2F6D, 0x77DB}, {0x2F6E, 0x77E2}, {0x2F6F, 0x77F3}, {0x2F70, 0x793A}, {0x2F71, 0x79B8},
    {0x2F72, 0x79BE}, {0x2F73, 0x7A74}, {0x2F74, 0x7ACB}, {0x2F75, 0x7AF9}, {0x2F76, 0x7C73}, {0x2F77, 0x7CF8},
    {0x2F78, 0x7F36}, {0x2F79, 0x7F51}, {0x2F7A, 0x7F8A}, {0x2F7B, 0x7FBD}, {0x2F7C, 0x8001}, {0x2F7D, 0x800C},
    {0x2F7E, 0x8012}, {0x2F7F, 0x8033}, {0x2F80, 0x807F}, {0x2F81, 0x8089}, {0x2F82, 0x81E3}, {0x2F83, 0x81EA},
    {0x2F84, 0x81F3}, {0x2F85, 0x81FC}, {0x2F86, 0x820C}, {0x2F87, 0x821B}, {0x2F88, 0x821F}, {0x2F89, 0x826E},
    {0x2F8A, 0x8272}, {0x2F8B, 0x8278}, {0x2F8C, 0x864D}, {0x2F8D, 0x866B}, {0x2F8E, 0x8840}, {0x2F8F, 0x884C},
    {0x2F90, 0x8863}, {0x2F91, 0x897E}, {0x2F92, 0x898B}, {0x2F93, 0x89D2}, {0x2F94, 0x8A00}, {0x2F95, 0x8C37},
    {0x2F96, 0x8C46}, {0x2F97, 0x8C55}, {0x2F98, 0x8C78}, {0x2F99, 0x8C9D}, {0x2F9A, 0x8D64}, {0x2F9B, 0x8D70},
    {0x2F9C, 0x8DB3}, {0x2F9D, 0x8EAB}, {0x2F9E, 0x8ECA}, {0x2F9F, 0x8F9B}, {0x2FA0, 0x8FB0}, {0x2FA1, 0x8FB5},
    {0x2FA2, 0x9091}, {0x2FA3, 0x9149}, {0x2FA4, 0x91C6}, {0x2FA5, 0x91CC}, {0x2FA6, 0x91D1}, {0x2FA7, 0x9577},
    {0x2FA8, 0x9580}, {0x2FA9, 0x961C}, {0x2FAA, 0x96B6}, {0x2FAB, 0x96B9}, {0x2FAC, 0x96E8}, {0x2FAD, 0x9751},
    {0x2FAE, 0x975E}, {0x2FAF, 0x9762}, {0x2FB0, 0x9769}, {0x2FB1, 0x97CB}, {0x2FB2, 0x97ED}, {0x2FB3, 0x97F3},
    {0x2FB4, 0x9801}, {0x2FB5, 0x98A8}, {0x2FB6, 0x98DB}, {0x2FB7, 0x98DF}, {0x2FB8, 0x9996}, {0x2FB9, 0x9999},
    {0x2FBA, 0x99AC}, {0x2FBB, 0x9AA8}, {0x2FBC, 0x9AD8}, {0x2FBD, 0x9ADF}, {0x2FBE, 0x9B25}, {0x2FBF, 0x9B2F},
    {0x2FC0, 0x9B32}, {0x2FC1, 0x9B3C}, {0x2FC2, 0x9B5A}, {0x2FC3, 0x9CE5}, {0x2FC4, 0x9E75}, {0x2FC5, 0x9E7F},
    {0x2FC6, 0x9EA5}, {0x2FC7, 0x9EBB}, {0x2FC8, 0x9EC3}, {0x2FC9, 0x9ECD}, {0x2FCA, 0x9ED1}, {0x2FCB, 0x9EF9},
    {0x2FCC, 0x9EFD}, {0x2FCD, 0x9F0E}, {0x2FCE, 0x9F13}, {0x2FCF, 0x9F20}, {0x2FD0, 0x9F3B}, {0x2FD1, 0x9F4A},
    {0x2FD2, 0x9F52}, {0x2FD3, 0x9F8D}, {0x2FD4, 0x9F9C}, {0x2FD5, 0x9FA0},
};

// ---- the CMap ----

using Units = std::u16string;  // a destination: UTF-16 code units

// Accepts both letter cases, since hex strings in a CMap may use either.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The tokens of a CMap's mapping sections: hex strings (without their brackets), "[", "]" and
// bare words, in order.
struct Token {
  // Hex tokens keep only the digits between the angle brackets; Open and Close tokens carry no
  // text.
  enum Kind { Hex, Open, Close, Word } kind;
  QByteArray text;
};

// An unterminated hex string ends tokenizing there, so only the tokens before it reach
// parseMappings.
std::vector<Token> tokenize(const QByteArray& text) {
  std::vector<Token> tokens;
  qsizetype i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '<') {
      const qsizetype end = text.indexOf('>', i);
      if (end < 0) break;
      tokens.push_back({Token::Hex, text.mid(i + 1, end - i - 1)});
      i = end + 1;
    } else if (c == '[' || c == ']') {
      tokens.push_back({c == '[' ? Token::Open : Token::Close, {}});
      ++i;
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      ++i;
    } else {
      // A word runs up to whitespace, '<', '[' or ']', so "0]" splits into a Word and a Close
      // token.
      qsizetype end = i;
      while (end < text.size() && !QByteArray(" \n\r\t<[]").contains(text[end])) ++end;
      tokens.push_back({Token::Word, text.mid(i, end - i)});
      i = end;
    }
  }
  return tokens;
}

// At most eight digits are allowed, so the value fits in 32 bits. For example, "00A5" gives 0xA5,
// while "" and "G1" give nullopt.
std::optional<std::uint32_t> hexValue(const QByteArray& hex) {
  if (hex.isEmpty() || hex.size() > 8) return std::nullopt;
  for (const char c : hex)
    if (!isHexDigit(c)) return std::nullopt;
  return std::uint32_t(hex.toULong(nullptr, 16));
}

// Each group of four digits becomes one UTF-16 code unit, so "00410042" gives A and B. A length
// not divisible by four is refused.
std::optional<Units> hexUnits(const QByteArray& hex) {
  if (hex.isEmpty() || hex.size() % 4 != 0) return std::nullopt;
  Units units;
  for (qsizetype i = 0; i < hex.size(); i += 4) {
    const auto unit = hexValue(hex.mid(i, 4));
    if (!unit) return std::nullopt;
    units.push_back(char16_t(*unit));
  }
  return units;
}

// The inverse of hexUnits: each code unit is written as four upper-case digits.
QByteArray unitsHex(const Units& units) {
  QByteArray hex;
  for (const char16_t unit : units) hex += QByteArray::number(unit, 16).toUpper().rightJustified(4, '0');
  return hex;
}

// The one code point a destination stands for; nullopt for none or several.
std::optional<char32_t> singleCodePoint(const Units& units) {
  // A lone or misordered surrogate also gives nullopt, so such destinations are never renamed.
  if (units.size() == 1 && !QChar::isSurrogate(units[0])) return units[0];
  if (units.size() == 2 && QChar::isHighSurrogate(units[0]) && QChar::isLowSurrogate(units[1]))
    return QChar::surrogateToUcs4(units[0], units[1]);
  return std::nullopt;
}

Units unitsOf(char32_t codePoint) {
  // Code points above 0xFFFF become a surrogate pair, so the destination round-trips through
  // unitsHex.
  if (QChar::requiresSurrogates(codePoint)) return {QChar::highSurrogate(codePoint), QChar::lowSurrogate(codePoint)};
  return {char16_t(codePoint)};
}

struct ParsedMap {
  // Ordered by source code, which is the order writeMappings emits them in; a code given twice
  // keeps its last destination.
  std::map<std::uint32_t, Units> glyphs;  // source code -> destination
  // The width in hex digits of the first source code read, reused to pad every code written back;
  // it stays 4 when no mapping is found.
  int sourceDigits = 4;
};

// The mappings of the bfchar and bfrange sections; nullopt when they cannot be read.
std::optional<ParsedMap> parseMappings(const QByteArray& sections) {
  ParsedMap parsed;
  const std::vector<Token> tokens = tokenize(sections);
  enum class Section { None, Char, Range } section = Section::None;
  bool digitsSeen = false;
  const auto noteDigits = [&](const QByteArray& hex) {
    if (!digitsSeen) parsed.sourceDigits = int(hex.size());
    digitsSeen = true;
  };
  // Words switch the section, and hex and bracket tokens are read by the current section. Any
  // malformed entry rejects the whole map, so nothing is rewritten from a partial parse.
  for (std::size_t i = 0; i < tokens.size();) {
    const Token& t = tokens[i];
    if (t.kind == Token::Word) {
      if (t.text == "beginbfchar") section = Section::Char;
      else if (t.text == "beginbfrange") section = Section::Range;
      else if (t.text == "endbfchar" || t.text == "endbfrange") section = Section::None;
      ++i;
      continue;
    }
    if (section == Section::Char) {
      // A bfchar entry is a source code followed by a destination, both as hex strings.
      if (i + 1 >= tokens.size() || t.kind != Token::Hex || tokens[i + 1].kind != Token::Hex) return std::nullopt;
      const auto code = hexValue(t.text);
      const auto dest = hexUnits(tokens[i + 1].text);
      if (!code || !dest) return std::nullopt;
      noteDigits(t.text);
      parsed.glyphs[*code] = *dest;
      i += 2;
    } else if (section == Section::Range) {
      if (i + 2 >= tokens.size() || t.kind != Token::Hex || tokens[i + 1].kind != Token::Hex) return std::nullopt;
      const auto low = hexValue(t.text);
      const auto high = hexValue(tokens[i + 1].text);
      // The span limit bounds the loops below to 65536 codes: <0000> <FFFF> passes, while <0000>
      // <10000> is refused.
      if (!low || !high || *high < *low || *high - *low > 0xFFFF) return std::nullopt;
      noteDigits(t.text);
      // For example, <0010> <0012> <0041> maps 0x10, 0x11 and 0x12 to A, B and C.
      if (tokens[i + 2].kind == Token::Hex) {
        // The destination's last code unit counts up through the range.
        auto dest = hexUnits(tokens[i + 2].text);
        if (!dest) return std::nullopt;
        for (std::uint32_t code = *low; code <= *high; ++code) {
          parsed.glyphs[code] = *dest;
          ++dest->back();
        }
        i += 3;
      } else if (tokens[i + 2].kind == Token::Open) {
        std::size_t j = i + 3;
        // The array form gives one destination per code, counting up from low. More entries than
        // the range holds reject the map; fewer leave the last codes unmapped.
        for (std::uint32_t code = *low; j < tokens.size() && tokens[j].kind == Token::Hex; ++j, ++code) {
          const auto dest = hexUnits(tokens[j].text);
          if (!dest || code > *high) return std::nullopt;
          parsed.glyphs[code] = *dest;
        }
        // The array must be closed by "]".
        if (j >= tokens.size() || tokens[j].kind != Token::Close) return std::nullopt;
        i = j + 1;
      } else {
        return std::nullopt;
      }
    } else {
      ++i;  // outside the mapping sections (the counts before "begin...")
    }
  }
  return parsed;
}

// Gives each glyph named by a radical the radical's ideograph, where no other glyph has it.
bool mendRadicals(std::map<std::uint32_t, Units>& glyphs) {
  // Code points already present are collected before any renaming, so a radical is left alone when
  // its ideograph is already the destination of another glyph.
  std::set<char32_t> named;
  for (const auto& [code, dest] : glyphs)
    if (const auto cp = singleCodePoint(dest)) named.insert(*cp);
  bool changed = false;
  // Destinations standing for several code points are never touched.
  for (auto& [code, dest] : glyphs) {
    const auto cp = singleCodePoint(dest);
    if (!cp) continue;
    const char32_t ideograph = radicalIdeograph(*cp);
    // radicalIdeograph returns 0 for anything not in the table.
    if (!ideograph || named.count(ideograph)) continue;
    dest = unitsOf(ideograph);
    changed = true;
  }
  return changed;
}

QByteArray writeMappings(const ParsedMap& parsed) {
  constexpr std::size_t kPerSection = 100;  // the most a CMap section may hold
  QByteArray out;
  std::size_t left = parsed.glyphs.size();
  auto it = parsed.glyphs.begin();
  while (left > 0) {
    // For example, 250 glyphs are written as sections of 100, 100 and 50, each preceded by its
    // count.
    const std::size_t count = std::min(left, kPerSection);
    out += QByteArray::number(qulonglong(count)) + " beginbfchar\n";
    for (std::size_t n = 0; n < count; ++n, ++it) {
      // Every mapping, including those read from bfrange sections, is written as a single bfchar
      // pair, with the source padded to sourceDigits.
      out += '<' + QByteArray::number(it->first, 16).toUpper().rightJustified(parsed.sourceDigits, '0') + "> <" +
             unitsHex(it->second) + ">\n";
    }
    out += "endbfchar\n";
    left -= count;
  }
  return out;
}

// ---- the PDF file ----

struct XrefEntry {
  qsizetype at;  // where the entry's offset field starts in the file
  // The object's byte offset as the table states it.
  qsizetype offset;
};

struct Xref {
  qsizetype position;       // of the "xref" keyword
  qsizetype startxrefValue;  // where the number after the last "startxref" starts
  // Maps the object number to its entry, for entries marked n only; free entries are checked but
  // not kept.
  std::map<int, XrefEntry> inUse;
};

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Uses whitespace as PDF counts it, apart from the NUL byte.
qsizetype skipSpace(const QByteArray& pdf, qsizetype i) {
  while (i < pdf.size() && QByteArray(" \r\n\t\f").contains(pdf[i])) ++i;
  return i;
}

std::optional<Xref> readXref(const QByteArray& pdf) {
  // The last startxref is the one a reader follows.
  const qsizetype keyword = pdf.lastIndexOf("startxref");
  if (keyword < 0) return std::nullopt;
  Xref xref;
  // 9 is the length of "startxref".
  xref.startxrefValue = skipSpace(pdf, keyword + 9);
  qsizetype end = xref.startxrefValue;
  while (end < pdf.size() && pdf[end] >= '0' && pdf[end] <= '9') ++end;
  bool ok = false;
  xref.position = pdf.mid(xref.startxrefValue, end - xref.startxrefValue).toLongLong(&ok);
  // The number must point at the "xref" keyword; otherwise the table is not where the file says it
  // is.
  if (!ok || xref.position < 0 || !pdf.mid(xref.position, 4).startsWith("xref")) return std::nullopt;
  qsizetype i = skipSpace(pdf, xref.position + 4);
  // Subsections: "first count" and count entries of 20 bytes, up to the trailer.
  while (i < pdf.size() && !pdf.mid(i, 7).startsWith("trailer")) {
    const qsizetype lineEnd = pdf.indexOf('\n', i);
    if (lineEnd < 0) return std::nullopt;
    // A subsection header is exactly two numbers; for example, "0 12" covers objects 0 through 11.
    const QList<QByteArray> head = pdf.mid(i, lineEnd - i).simplified().split(' ');
    bool okFirst = false, okCount = false;
    const int first = head.size() == 2 ? head[0].toInt(&okFirst) : 0;
    const int count = head.size() == 2 ? head[1].toInt(&okCount) : 0;
    if (!okFirst || !okCount || first < 0 || count < 0) return std::nullopt;
    i = lineEnd + 1;
    // Entries have a fixed width: ten offset digits, a space, five generation digits, a space, n
    // or f, and two end-of-line bytes. That layout is why positions 10, 16 and 17 are tested.
    for (int n = 0; n < count; ++n, i += 20) {
      if (i + 20 > pdf.size()) return std::nullopt;
      const QByteArray entry = pdf.mid(i, 20);
      bool okOffset = false;
      const qsizetype offset = entry.left(10).toLongLong(&okOffset);
      if (!okOffset || entry[10] != ' ' || entry[16] != ' ') return std::nullopt;
      // The entry's own position is kept so its offset field can be overwritten in place after
      // objects move.
      if (entry[17] == 'n') xref.inUse[first + n] = {i, offset};
      else if (entry[17] != 'f') return std::nullopt;
    }
    i = skipSpace(pdf, i);
  }
  // The trailer runs up to the next startxref.
  const qsizetype trailerEnd = pdf.indexOf("startxref", i);
  // An updated file has several tables; Qt writes one.
  if (trailerEnd < 0 || pdf.mid(i, trailerEnd - i).contains("/Prev")) return std::nullopt;
  return xref;
}

// A stream object as it lies in the file.
struct StreamObject {
  qsizetype begin = 0;  // "n g obj"
  qsizetype end = 0;    // just after "endobj"
  QByteArray head;      // "n g obj"
  QByteArray data;      // as stored
  // Set when the dictionary names /FlateDecode, meaning the data is zlib data.
  bool flate = false;
  // Set when some other filter is named; callers leave such streams untouched.
  bool otherFilter = false;
};

// Serves an indirect /Length, whose object must hold just an integer: "7 0 obj 1234 " gives 1234.
std::optional<qsizetype> directInteger(const QByteArray& pdf, const Xref& xref, int object) {
  const auto entry = xref.inUse.find(object);
  if (entry == xref.inUse.end()) return std::nullopt;
  static const QRegularExpression number(QStringLiteral("^\\d+\\s+\\d+\\s+obj\\s+(\\d+)\\s"));
  // Only the first 64 bytes of the object are looked at.
  const auto match = number.match(QString::fromLatin1(pdf.mid(entry->second.offset, 64)));
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toLongLong();
}

std::optional<StreamObject> readStream(const QByteArray& pdf, const Xref& xref, int object) {
  const auto entry = xref.inUse.find(object);
  if (entry == xref.inUse.end()) return std::nullopt;
  StreamObject s;
  s.begin = entry->second.offset;
  const qsizetype obj = pdf.indexOf("obj", s.begin);
  const qsizetype keyword = pdf.indexOf("stream", s.begin);
  // Both keywords are searched from the object's offset, and "obj" must come first; otherwise the
  // offset does not lead to a stream object.
  if (obj < 0 || keyword < 0 || obj > keyword) return std::nullopt;
  s.head = pdf.mid(s.begin, obj + 3 - s.begin);
  static const QRegularExpression head(QStringLiteral("^(\\d+)\\s+\\d+\\s+obj$"));
  const auto headMatch = head.match(QString::fromLatin1(s.head));
  // The number in the head must be the one looked up, which confirms the offset.
  if (!headMatch.hasMatch() || headMatch.captured(1).toInt() != object) return std::nullopt;
  const QString dict = QString::fromLatin1(pdf.mid(obj + 3, keyword - obj - 3));
  static const QRegularExpression lengthKey(QStringLiteral("/Length\\s+(\\d+)(?:\\s+(\\d+)\\s+R)?"));
  const auto length = lengthKey.match(dict);
  if (!length.hasMatch()) return std::nullopt;
  std::optional<qsizetype> bytes = length.captured(1).toLongLong();
  // With an "n g R" form, the first capture is an object number, whose integer value is read
  // instead.
  if (!length.captured(2).isEmpty()) bytes = directInteger(pdf, xref, length.captured(1).toInt());
  if (!bytes || *bytes < 0) return std::nullopt;
  s.flate = dict.contains(QLatin1String("/FlateDecode"));
  s.otherFilter = dict.contains(QLatin1String("/Filter")) && !s.flate;
  qsizetype start = keyword + 6;
  // The data begins after the end-of-line that follows "stream", either CRLF or LF; a bare CR is
  // refused.
  if (pdf.mid(start, 2) == "\r\n") start += 2;
  else if (start < pdf.size() && pdf[start] == '\n') start += 1;
  else return std::nullopt;
  // The data must fit in the file and be followed by endstream and endobj, so a wrong Length is
  // caught.
  if (start + *bytes > pdf.size()) return std::nullopt;
  s.data = pdf.mid(start, *bytes);
  const qsizetype endstream = skipSpace(pdf, start + *bytes);
  if (!pdf.mid(endstream, 9).startsWith("endstream")) return std::nullopt;
  const qsizetype endobj = skipSpace(pdf, endstream + 9);
  if (!pdf.mid(endobj, 6).startsWith("endobj")) return std::nullopt;
  s.end = endobj + 6;
  return s;
}

std::optional<QByteArray> inflate(const QByteArray& data) {
  // qUncompress takes zlib data behind the expected size, big-endian; it grows past a low guess.
  QByteArray framed(4, '\0');
  // For example, 1000 bytes of data give a first guess of 9024; the guess never exceeds 1 << 26.
  const quint32 guess = quint32(std::min<qsizetype>(data.size() * 8 + 1024, 1 << 26));
  for (int i = 0; i < 4; ++i) framed[i] = char((guess >> (24 - 8 * i)) & 0xFF);
  framed += data;
  const QByteArray plain = qUncompress(framed);
  // An empty result from non-empty input counts as failure; empty input gives an empty result.
  if (plain.isEmpty() && !data.isEmpty()) return std::nullopt;
  return plain;
}

struct Replacement {
  // Replaces bytes [begin, end) of the original file with bytes.
  qsizetype begin;
  qsizetype end;
  QByteArray bytes;
};

// ---- the pages' content ----

// The page objects in page order, from the one page tree Qt writes.
std::optional<std::vector<int>> pageObjects(const QByteArray& pdf) {
  // Takes the first /Kids array. Any second /Kids means more than one level of page tree, which
  // gives nullopt.
  const qsizetype kids = pdf.indexOf("/Kids");
  const qsizetype open = kids < 0 ? -1 : pdf.indexOf('[', kids);
  const qsizetype close = open < 0 ? -1 : pdf.indexOf(']', open);
  if (close < 0 || pdf.indexOf("/Kids", kids + 1) >= 0) return std::nullopt;
  static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
  std::vector<int> pages;
  // Each "n g R" in the array is one page, in array order.
  for (auto it = kid.globalMatch(QString::fromLatin1(pdf.mid(open + 1, close - open - 1))); it.hasNext();)
    pages.push_back(it.next().captured(1).toInt());
  return pages;
}

std::optional<int> contentsOf(const QByteArray& pdf, const Xref& xref, int page) {
  const auto entry = xref.inUse.find(page);
  if (entry == xref.inUse.end()) return std::nullopt;
  // The dictionary is searched only up to the page object's endobj.
  const qsizetype end = pdf.indexOf("endobj", entry->second.offset);
  if (end < 0) return std::nullopt;
  // Only a single content-stream reference matches; a /Contents array gives nullopt.
  static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+)\\s+\\d+\\s+R"));
  const auto match = contents.match(QString::fromLatin1(pdf.mid(entry->second.offset, end - entry->second.offset)));
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toInt();
}

// An operator of a content stream that opens or closes a graphics state or a text object.
struct Operator {
  enum Kind { Save, Restore, BeginText, EndText } kind;
  // The byte range of the operator's word within the content.
  qsizetype begin, end;
};

bool isDelimiter(char c) { return QByteArray("()<>[]{}/%").contains(c); }
// NUL counts as whitespace in PDF content.
bool isWhite(char c) { return QByteArray(" \r\n\t\f", 5).contains(c) || c == '\0'; }

// The operators q, Q, BT and ET of a content stream; nullopt for what it cannot follow.
std::optional<std::vector<Operator>> structureOperators(const QByteArray& content) {
  std::vector<Operator> ops;
  qsizetype i = 0;
  const qsizetype n = content.size();
  while (i < n) {
    const char c = content[i];
    if (isWhite(c)) {
      ++i;
    } else if (c == '%') {
      while (i < n && content[i] != '\n' && content[i] != '\r') ++i;
    } else if (c == '(') {
      // The depth counts nested parentheses, and a backslash skips the next byte, so "(a\)b)" is
      // read as one string.
      int depth = 0;
      for (; i < n; ++i) {
        if (content[i] == '\\') ++i;
        else if (content[i] == '(') ++depth;
        else if (content[i] == ')' && --depth == 0) break;
      }
      if (i >= n) return std::nullopt;
      ++i;
    } else if (c == '<' || c == '>') {
      // "<<" and ">>" are dictionary delimiters and are skipped as a pair; a lone "<" opens a hex
      // string.
      if (i + 1 < n && content[i + 1] == c) {
        i += 2;
      } else if (c == '<') {
        const qsizetype close = content.indexOf('>', i);
        if (close < 0) return std::nullopt;
        i = close + 1;
      } else {
        // A lone ">" cannot be placed in the stream.
        return std::nullopt;
      }
    } else if (QByteArray("[]{}").contains(c)) {
      ++i;
    } else {
      const qsizetype begin = i;
      // Because a name keeps its slash, "/Q" never equals "Q" and is not taken for an operator.
      ++i;  // a name's slash, or the token's first character
      while (i < n && !isWhite(content[i]) && !isDelimiter(content[i])) ++i;
      const QByteArray word = content.mid(begin, i - begin);
      // Inline image data is raw bytes that could look like operators.
      if (word == "BI") return std::nullopt;  // inline images are not written here
      if (word == "q") ops.push_back({Operator::Save, begin, i});
      else if (word == "Q") ops.push_back({Operator::Restore, begin, i});
      else if (word == "BT") ops.push_back({Operator::BeginText, begin, i});
      else if (word == "ET") ops.push_back({Operator::EndText, begin, i});
    }
  }
  return ops;
}

// One text object with the graphics states that hold it and nothing else: where it starts and
// ends in the stream and how deep in graphics states it lies.
struct TextUnit {
  // Byte range in the content stream, either from BT to ET, or from a q to its Q when that q wraps
  // this text object and no other.
  qsizetype begin, end;
  // The number of enclosing q operators at the start of the range.
  int depth;
  // Indices into the operator list of the range's first and last operator.
  std::size_t firstOp, lastOp;
};

std::optional<std::vector<TextUnit>> textUnits(const std::vector<Operator>& ops) {
  // Each q's Q, and how many text objects lie between them.
  std::vector<std::size_t> match(ops.size(), 0);
  // textsBefore[k] counts the BT operators among the first k operators. So a q at index q, with
  // its Q at match[q], holds textsBefore[match[q]+1] - textsBefore[q] text objects.
  std::vector<int> textsBefore(ops.size() + 1, 0);
  std::vector<std::size_t> open;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    textsBefore[k + 1] = textsBefore[k] + (ops[k].kind == Operator::BeginText ? 1 : 0);
    if (ops[k].kind == Operator::Save) {
      open.push_back(k);
    } else if (ops[k].kind == Operator::Restore) {
      // An unmatched Q or q rejects the stream, which also keeps the pop_back in the second loop
      // off an empty stack.
      if (open.empty()) return std::nullopt;
      match[open.back()] = k;
      open.pop_back();
    }
  }
  if (!open.empty()) return std::nullopt;

  std::vector<TextUnit> units;
  std::vector<std::size_t> enclosing;
  bool inText = false;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    switch (ops[k].kind) {
      case Operator::Save: enclosing.push_back(k); break;
      case Operator::Restore: enclosing.pop_back(); break;
      case Operator::BeginText: {
        // A BT inside an open text object cannot be followed.
        if (inText) return std::nullopt;
        inText = true;
        TextUnit unit{ops[k].begin, 0, int(enclosing.size()), k, 0};
        // The outermost graphics state that holds this text object alone.
        for (std::size_t level = 0; level < enclosing.size(); ++level) {
          const std::size_t q = enclosing[level];
          if (textsBefore[match[q] + 1] - textsBefore[q] == 1) {
            unit = {ops[q].begin, ops[match[q]].end, int(level), q, match[q]};
            break;
          }
        }
        units.push_back(unit);
        break;
      }
      case Operator::EndText:
        if (!inText) return std::nullopt;
        inText = false;
        // The end is still 0 only for a bare BT..ET unit; a unit spanning a q..Q already has its
        // end set.
        if (units.back().end == 0) {
          units.back().end = ops[k].end;
          units.back().lastOp = k;
        }
        break;
    }
  }
  return units;
}

QByteArray actualTextSpan(const QString& text) {
  // Encodes the text as UTF-16BE with a byte-order mark; for example, "Ab" becomes <FEFF00410062>.
  QByteArray hex = "FEFF";
  for (const QChar unit : text) hex += QByteArray::number(unit.unicode(), 16).toUpper().rightJustified(4, '0');
  return "/Span <</ActualText <" + hex + ">>> BDC\n";
}

// The content with each line's text objects in a span of its actual text; nullopt when the
// content does not hold the texts drawn. Lines whose objects cannot be spanned as one stay unmarked.
std::optional<QByteArray> markLines(const QByteArray& content, const PdfTextLines::Page& page) {
  const auto ops = structureOperators(content);
  if (!ops) return std::nullopt;
  const auto units = textUnits(*ops);
  // The stream must hold exactly one text unit per text object recorded for the page, in the same
  // order; otherwise lines cannot be matched to objects.
  if (!units || units->size() != page.objectLines.size()) return std::nullopt;
  // The depth in graphics states before each operator.
  std::vector<int> depth(ops->size() + 1, 0);
  for (std::size_t k = 0; k < ops->size(); ++k)
    depth[k + 1] = depth[k] + ((*ops)[k].kind == Operator::Save ? 1 : (*ops)[k].kind == Operator::Restore ? -1 : 0);

  struct Insertion {
    qsizetype at;
    QByteArray bytes;
  };
  std::vector<Insertion> insertions;
  // Consecutive units recorded for the same line form one span. A line index of -1, or one out of
  // range, leaves the units unmarked.
  for (std::size_t a = 0; a < units->size();) {
    const int line = page.objectLines[a];
    std::size_t b = a;
    while (b + 1 < units->size() && page.objectLines[b + 1] == line) ++b;
    if (line >= 0 && std::size_t(line) < page.lines.size()) {
      const TextUnit& first = (*units)[a];
      const TextUnit& last = (*units)[b];
      bool balanced = first.depth == last.depth;
      // A span may open and close only where the depth is equal and never dips below the start
      // depth in between, so BDC/EMC nest properly with q/Q.
      for (std::size_t k = first.firstOp; balanced && k <= last.lastOp; ++k) balanced = depth[k + 1] >= first.depth;
      if (balanced) {
        insertions.push_back({first.begin, actualTextSpan(page.lines[std::size_t(line)])});
        insertions.push_back({last.end, "\nEMC"});
      }
    }
    a = b + 1;
  }
  // Insertions arrive in increasing position because units are in stream order, so a single pass
  // copies the content around them.
  QByteArray out;
  out.reserve(content.size() + qsizetype(insertions.size()) * 32);
  qsizetype at = 0;
  for (const Insertion& insertion : insertions) {
    out += content.mid(at, insertion.at - at);
    out += insertion.bytes;
    at = insertion.at;
  }
  out += content.mid(at);
  return out;
}

QByteArray deflate(const QByteArray& data) {
  return qCompress(data).mid(4);  // zlib data behind Qt's four bytes of size
}

}  // namespace

// Starts a new page record; the next run always begins a new line.
void PdfTextLines::beginPage() {
  pages_.emplace_back();
  lineOpen_ = false;
}

// Called once per drawn run, with the number of text objects that run produced in the PDF, so
// objectLines can later be matched to the content stream.
void PdfTextLines::add(const draw::TextRun& run, int textObjects) {
  if (textObjects <= 0) return;
  // Runs added before any beginPage go to an implicit first page.
  if (pages_.empty()) beginPage();
  Page& page = pages_.back();
  if (run.textRecord < 0) {
    // Runs without a text record get line -1 and break the current line.
    page.objectLines.insert(page.objectLines.end(), std::size_t(textObjects), -1);
    lineOpen_ = false;
    return;
  }
  // A run continues the previous line only when it comes from the same record, sits on the same
  // baseline and uses the same font settings. Its text is then appended without a separator.
  const bool sameLine = lineOpen_ && run.textRecord == last_.textRecord && run.baseline.y() == last_.baseline.y() &&
                        run.family == last_.family && run.pixelSize == last_.pixelSize && run.bold == last_.bold &&
                        run.italic == last_.italic;
  if (!sameLine) page.lines.emplace_back();
  page.lines.back() += run.text;
  page.objectLines.insert(page.objectLines.end(), std::size_t(textObjects), int(page.lines.size()) - 1);
  last_.textRecord = run.textRecord;
  last_.baseline = run.baseline;
  last_.family = run.family;
  last_.pixelSize = run.pixelSize;
  last_.bold = run.bold;
  last_.italic = run.italic;
  lineOpen_ = true;
}

// The binary search needs kRadicalEquivalents sorted by radical; a code point not in the table
// gives 0.
char32_t radicalIdeograph(char32_t radical) {
  const auto* end = std::end(kRadicalEquivalents);
  const auto* it = std::lower_bound(std::begin(kRadicalEquivalents), end, radical,
                                    [](const RadicalEquivalent& e, char32_t r) { return e.radical < r; });
  return it != end && it->radical == radical ? it->ideograph : 0;
}

// Only the bfchar and bfrange sections are replaced, and everything around them is kept byte for
// byte. The input comes back unchanged when no section is found, the sections cannot be parsed, or
// no glyph was renamed.
QByteArray mendToUnicodeMap(const QByteArray& cmap) {
  const auto firstOf = [&cmap](const char* word) {
    const qsizetype at = cmap.indexOf(word);
    return at < 0 ? cmap.size() : at;
  };
  const auto endOfLast = [&cmap](const char* word) {
    const qsizetype at = cmap.lastIndexOf(word);
    return at < 0 ? qsizetype(-1) : at + qsizetype(std::strlen(word));
  };
  // The sections span from the first begin keyword to the end of the last end keyword, of either
  // kind.
  const qsizetype first = std::min(firstOf("beginbfchar"), firstOf("beginbfrange"));
  const qsizetype last = std::max(endOfLast("endbfchar"), endOfLast("endbfrange"));
  if (first >= cmap.size() || last < first) return cmap;
  // The sections start with the line that holds the first one's count.
  const qsizetype begin = cmap.lastIndexOf('\n', first) + 1;
  qsizetype end = last;
  // One trailing end-of-line is taken along, because writeMappings ends with its own newline.
  if (end < cmap.size() && cmap[end] == '\r') ++end;
  if (end < cmap.size() && cmap[end] == '\n') ++end;
  std::optional<ParsedMap> parsed = parseMappings(cmap.mid(begin, end - begin));
  if (!parsed || !mendRadicals(parsed->glyphs)) return cmap;
  return cmap.left(begin) + writeMappings(*parsed) + cmap.mid(end);
}

// Without recorded lines, only the ToUnicode maps are mended.
bool mendPdfTextLayer(QByteArray& pdf, QString* error) { return mendPdfTextLayer(pdf, PdfTextLines(), error); }

bool mendPdfTextLayer(QByteArray& pdf, const PdfTextLines& lines, QString* error) {
  const std::optional<Xref> xref = readXref(pdf);
  if (!xref) return fail(error, QStringLiteral("the PDF has no cross-reference table as expected"));
  std::set<int> maps;
  // The anchored pattern is applied at each occurrence of /ToUnicode, so an occurrence not
  // followed by a reference is skipped. The set keeps a map shared by several fonts from being
  // handled twice.
  static const QRegularExpression reference(QStringLiteral("^/ToUnicode\\s+(\\d+)\\s+\\d+\\s+R"));
  for (qsizetype at = pdf.indexOf("/ToUnicode"); at >= 0; at = pdf.indexOf("/ToUnicode", at + 1)) {
    const auto match = reference.match(QString::fromLatin1(pdf.mid(at, 40)));
    if (match.hasMatch()) maps.insert(match.captured(1).toInt());
  }

  std::vector<Replacement> replacements;
  for (const int object : maps) {
    const std::optional<StreamObject> stream = readStream(pdf, *xref, object);
    if (!stream) return fail(error, QStringLiteral("the ToUnicode map %1 cannot be read").arg(object));
    // Streams with another filter are left as they are.
    if (stream->otherFilter) continue;
    const std::optional<QByteArray> cmap = stream->flate ? inflate(stream->data) : std::optional(stream->data);
    if (!cmap) return fail(error, QStringLiteral("the ToUnicode map %1 cannot be decompressed").arg(object));
    const QByteArray mended = mendToUnicodeMap(*cmap);
    if (mended == *cmap) continue;
    // The rewritten map is stored uncompressed with a direct Length, under the same object head,
    // so its cross-reference entry stays valid once shifted.
    replacements.push_back({stream->begin, stream->end,
                            stream->head + "\n<< /Length " + QByteArray::number(mended.size()) + " >>\nstream\n" + mended +
                                "\nendstream\nendobj"});
  }

  // Each page's lines, in the page's content stream.
  QString unmarked;
  const std::vector<PdfTextLines::Page>& drawn = lines.pages();
  const bool anyLine = std::any_of(drawn.begin(), drawn.end(), [](const auto& page) { return !page.lines.empty(); });
  // The page tree is read only when some page has lines.
  const std::optional<std::vector<int>> pages = anyLine ? pageObjects(pdf) : std::optional<std::vector<int>>();
  if (anyLine && (!pages || pages->size() != drawn.size()))
    unmarked = QStringLiteral("the PDF's pages are not those printed");
  // The loop stops at the first page that cannot be marked; replacements already made for earlier
  // pages are kept.
  for (std::size_t k = 0; unmarked.isEmpty() && anyLine && k < drawn.size(); ++k) {
    if (drawn[k].lines.empty()) continue;
    const std::optional<int> object = contentsOf(pdf, *xref, (*pages)[k]);
    const std::optional<StreamObject> stream = object ? readStream(pdf, *xref, *object) : std::nullopt;
    const std::optional<QByteArray> content =
        stream && !stream->otherFilter ? (stream->flate ? inflate(stream->data) : std::optional(stream->data))
                                       : std::nullopt;
    const std::optional<QByteArray> marked = content ? markLines(*content, drawn[k]) : std::nullopt;
    if (!marked) {
      unmarked = QStringLiteral("the text of page %1 is not laid out as it was drawn").arg(k + 1);
      continue;
    }
    // Marked content is always stored Flate-compressed, whatever its filter was before.
    const QByteArray packed = deflate(*marked);
    replacements.push_back({stream->begin, stream->end,
                            stream->head + "\n<< /Length " + QByteArray::number(packed.size()) +
                                " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream\nendobj"});
  }

  // With nothing to splice, returns true, or false with the reason when some page stayed unmarked.
  if (replacements.empty()) return unmarked.isEmpty() || fail(error, unmarked);
  std::sort(replacements.begin(), replacements.end(), [](const auto& a, const auto& b) { return a.begin < b.begin; });
  // After sorting by start, each replacement must start at or after the end of the one before it.
  for (std::size_t i = 1; i < replacements.size(); ++i)
    if (replacements[i].begin < replacements[i - 1].end) return fail(error, QStringLiteral("the PDF's objects overlap"));

  // Where an old offset lies in the new file: after every replacement that ends before it.
  const auto moved = [&replacements](qsizetype offset) {
    qsizetype shift = 0;
    for (const Replacement& r : replacements)
      if (r.begin < offset) shift += r.bytes.size() - (r.end - r.begin);
    return offset + shift;
  };
  QByteArray out;
  out.reserve(pdf.size() + 4096);
  qsizetype at = 0;
  for (const Replacement& r : replacements) {
    out += pdf.mid(at, r.begin - at);
    out += r.bytes;
    at = r.end;
  }
  // Copies up to the startxref number, which is then written with the table's new position.
  out += pdf.mid(at, xref->startxrefValue - at);
  out += QByteArray::number(moved(xref->position));
  qsizetype digits = xref->startxrefValue;
  while (digits < pdf.size() && pdf[digits] >= '0' && pdf[digits] <= '9') ++digits;
  out += pdf.mid(digits);
  // Each in-use entry is rewritten in place, at its own shifted position, and its offset field
  // keeps ten digits.
  for (const auto& [object, entry] : xref->inUse) {
    const QByteArray offset = QByteArray::number(moved(entry.offset)).rightJustified(10, '0');
    // A new offset longer than ten digits cannot fit the fixed-width field.
    if (offset.size() != 10) return fail(error, QStringLiteral("the PDF is too large"));
    out.replace(moved(entry.at), 10, offset);
  }
  // pdf is replaced only after every entry has fit; any failure before this point leaves the
  // caller's bytes unchanged.
  pdf = out;
  // A false result here still leaves the mended bytes in pdf.
  return unmarked.isEmpty() || fail(error, unmarked);
}

bool mendPdfTextLayer(const QString& path, QString* error) { return mendPdfTextLayer(path, PdfTextLines(), error); }

// Reads the whole file and mends it in memory. It writes the result back through QSaveFile only if
// some byte changed, so the file is replaced whole or not at all.
bool mendPdfTextLayer(const QString& path, const PdfTextLines& lines, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(error, file.errorString());
  QByteArray pdf = file.readAll();
  file.close();
  const QByteArray before = pdf;
  // Whatever could be mended is written, also when part of it could not.
  const bool whole = mendPdfTextLayer(pdf, lines, error);
  if (pdf == before) return whole;
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit())
    return fail(error, out.errorString());
  return whole;
}

}  // namespace cantivo::render::print
