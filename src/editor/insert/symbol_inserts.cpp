/*
 * Holds the fixed tables of the Insert menu's symbol sub-menus and symbol items, looks items up by
 * id, reads the value dialog's texts and puts a symbol record in through a SymbolInsertHost. Both
 * insert paths run in the same order: the DoTxttemp gate, one undoSave snapshot, addSomething, an
 * error key on failure, then printdata whether or not the record was made. insertAnyLine also sets
 * the shared context.PendingBak to a "DLY" tag for the length of the addSomething call and empties
 * it afterwards.
 */
#include "editor/insert/symbol_inserts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "document/records/record_context.h"

namespace cantivo::editor {
namespace {

// Menus nest through `parent`: the arc and flat leg-line menus sit under mnuinsertlyx, and every
// other row sits straight under mnuinsert.
constexpr SymbolMenu kMenus[] = {
    {"mnuinsertLD", "intensitySymbol", "mnuinsert"},
    {"mnuinsertJQR", "CreFadeLine", "mnuinsert"},
    {"mnuinsertl", "ExtCutLine", "mnuinsert"},
    {"mnuinsertlyx", "ExtLegLines", "mnuinsert"},
    {"mnuinsertArcLyx", "ArcLegLines", "mnuinsertlyx"},
    {"mnuinsertpdlyx", "FlatLegLines", "mnuinsertlyx"},
    {"mnuinsertydlx", "ExtHouse", "mnuinsert"},
    {"mnuinsertBLX", "WavyLine", "mnuinsert"},
};

// The long side, in twips, of the line items: it is the width of horizontal items and the height
// of the brace, bar and vertical wavy items.
constexpr float kLine = 1500;

// Dynamics rows use kDynamicsFont at 14 pt with width and height 0, so they are measured; ">" rows
// use the system font at 10 pt. The kAnyLineId row has size 0 because insertAnyLine passes the
// editor font size instead.
constexpr SymbolInsert kItems[] = {
    {"mnuinsertLD_ppp", "ppp", "mnuinsertLD", "a", kDynamicsFont, 14, 0, 0},
    {"mnuinsertLD_pp", "pp", "mnuinsertLD", "b", kDynamicsFont, 14, 0, 0},
    {"mnuinsertLD_p", "p", "mnuinsertLD", "c", kDynamicsFont, 14, 0, 0},
    {"mnuinsertLD_mp", "mp", "mnuinsertLD", "d", kDynamicsFont, 14, 0, 0},
    {"mnuinsertLD_mf", "mf", "mnuinsertLD", "e", kDynamicsFont, 14, 0, 0},
    {"mnuinsertLD_f", "f", "mnuinsertLD", "f", kDynamicsFont, 14, 0, 0},
    {"mnuinsertLD_ff", "ff", "mnuinsertLD", "g", kDynamicsFont, 14, 0, 0},
    {"mnuinsertLD_fff", "fff", "mnuinsertLD", "h", kDynamicsFont, 14, 0, 0},
    {"mnuinsertJQRcmd(0)", "CrescendoLine", "mnuinsertJQR", ">jianqiang", nullptr, 10, kLine, 105},
    {"mnuinsertJQRcmd(1)", "CrescendoLine2", "mnuinsertJQR", ">jianqiang2", nullptr, 10, kLine, 255},
    {"mnuinsertJQRcmd(2)", "FadeLine", "mnuinsertJQR", ">jianruo", nullptr, 10, kLine, 105},
    {"mnuinsertJQRcmd(3)", "FadeLine2", "mnuinsertJQR", ">jianruo2", nullptr, 10, kLine, 255},
    {"mnuinsertl(0)", "Quaver", "mnuinsertl", ">zhixian1", nullptr, 10, kLine, 300},
    {"mnuinsertl(1)", "Sixteenth", "mnuinsertl", ">zhixian2", nullptr, 10, kLine, 300},
    {"mnuinsertl(2)", "Thirty-second", "mnuinsertl", ">zhixian3", nullptr, 10, kLine, 300},
    {"mnuinsertlyx1", "LineComplete", "mnuinsertArcLyx", ">lianyinxian1", nullptr, 10, kLine, 105},
    {"mmnuinsertlyx2", "LineLeft", "mnuinsertArcLyx", ">lianyinxian2", nullptr, 10, kLine, 105},
    {"mnuinsertlyx3", "LineRight", "mnuinsertArcLyx", ">lianyinxian3", nullptr, 10, kLine, 105},
    {"mnuinsertpdlyx1", "LineComplete", "mnuinsertpdlyx", ">pdlyx1", nullptr, 10, kLine, 105},
    {"mnuinsertpdlyx2", "LineLeft", "mnuinsertpdlyx", ">pdlyx2", nullptr, 10, kLine, 105},
    {"mnuinsertpdlyx3", "LineRight", "mnuinsertpdlyx", ">pdlyx3", nullptr, 10, kLine, 105},
    {kAnyLineId, "ExtAnyLines", "mnuinsertlyx", ">lianyinxian1", nullptr, 0, kLine, 105},
    {"mnuinsertydlx1", "LineComplete", "mnuinsertydlx", ">yueduanxian1", nullptr, 10, kLine, 105},
    {"mnuinsertydlx2", "LineLeft", "mnuinsertydlx", ">yueduanxian2", nullptr, 10, kLine, 105},
    {"mnuinsertydlx3", "LineRight", "mnuinsertydlx", ">yueduanxian3", nullptr, 10, kLine, 105},
    {"mnueditDKH", "ScoreBraces", "mnuinsert", ">zpkh", nullptr, 10, 300, kLine},
    {"mnuinsertDKH", "Braces", "mnuinsert", ">dkh", nullptr, 10, 300, kLine},
    {"nmuinsertShuX", "VerticalBar", "mnuinsert", ">shux", nullptr, 10, 300, kLine},
    {"mnuinsertBLX1", "HWavyLine", "mnuinsertBLX", ">BLX1", nullptr, 10, kLine, 200},
    {"mnuinsertBLX2", "VWavyLines", "mnuinsertBLX", ">BLX2", nullptr, 10, 200, kLine},
};

// Trims spaces, drops one leading '+' and requires from_chars to use every remaining character.
// For example, " +42 " gives 42 and "-5" gives -5, but "12a", "" and a value beyond long long give
// nothing.
std::optional<long long> wholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// A row with a null font takes the host's system font, which is read at insert time.
std::string fontOf(const SymbolInsert& item, const SymbolInsertHost& host) {
  return item.font ? std::string(item.font) : host.sysFont();
}

}  // namespace

std::span<const SymbolMenu> symbolMenus() { return kMenus; }
std::span<const SymbolInsert> symbolInserts() { return kItems; }

// This is a linear scan that returns the first row with an equal id, or nullptr when no row
// matches.
const SymbolInsert* findSymbolInsert(std::string_view id) {
  for (const SymbolInsert& item : kItems) {
    if (id == item.id) return &item;
  }
  return nullptr;
}

std::optional<AnyLineValues> parseAnyLineValues(std::string_view value, std::string_view fontSize) {
  const auto v = wholeNumber(value);
  const auto s = wholeNumber(fontSize);
  // The value must fit a 16-bit integer, -32768..32767, so "40000" is refused even though it
  // parses.
  if (!v || *v < std::numeric_limits<std::int16_t>::min() || *v > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  // The size must be 1..60. A missing or unparsable size refuses the pair even when the value is
  // good.
  if (!s || *s < kMinFontSize || *s > kMaxFontSize) return std::nullopt;
  return AnyLineValues{static_cast<int>(*v), static_cast<int>(*s)};
}

// For example, 3 gives "DLY3" and -5 gives "DLY-5".
std::string anyLineTag(int value) { return "DLY" + std::to_string(value); }

InsertResult insertSymbol(const SymbolInsert& item, SymbolInsertHost& host) {
  // A refused gate returns before the snapshot, so the undo history is not touched.
  if (!host.DoTxttemp()) return InsertResult::kGateRefused;
  host.undoSave();
  const bool added = host.addSomething(item.datap, fontOf(item, host), item.size, item.width, item.height);
  if (!added) host.showErrorKey("Err_RecordCreatFail");
  // The page is redrawn after a failed add as well as after a successful one.
  host.printdata();
  return added ? InsertResult::kAdded : InsertResult::kFailed;
}

InsertResult insertAnyLine(SymbolInsertHost& host, document::RecordContext& context, float& editorFontSize,
                           const std::function<std::optional<AnyLineValues>()>& askValues) {
  // kAnyLineId is one of the ids in kItems, so this lookup cannot yield nullptr.
  const SymbolInsert& item = *findSymbolInsert(kAnyLineId);
  if (!host.DoTxttemp()) return InsertResult::kGateRefused;
  host.undoSave();
  // A dialog closed without OK leaves the tag and the size as they were; the line goes in.
  if (const std::optional<AnyLineValues> values = askValues()) {
    // The tag is set before addSomething so that the record made by that call can take it.
    context.PendingBak = anyLineTag(values->value);
    editorFontSize = static_cast<float>(values->fontSize);
  }
  const bool added =
      host.addSomething(item.datap, fontOf(item, host), std::round(editorFontSize), item.width, item.height);
  // The tag is emptied whether or not the add succeeded, so it cannot leak into the next record.
  context.PendingBak.clear();
  if (!added) host.showErrorKey("Err_RecordCreatFail");
  host.printdata();
  return added ? InsertResult::kAdded : InsertResult::kFailed;
}

}  // namespace cantivo::editor
