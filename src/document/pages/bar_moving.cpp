/*
 * Moves bars between consecutive score-line records. Move1Bar works on two texts line by line, and
 * moveAlongChain applies it to each neighbouring pair in the chain that scoreLineChain builds from
 * the selected record to the last page. The chain's ids are fixed once at the start, but each pair
 * is reread from the store, so what one step wrote is what the next step starts from. Every read
 * and write reopens the shared cursor by record id inside one transaction.
 */
#include "document/pages/bar_moving.h"

#include <optional>

#include "document/pages/bar_counts.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "core/code/char_classes.h"
#include "core/code/utf.h"

namespace cantivo::document {
namespace {

constexpr std::u32string_view kLineBreak = U"\r\n";

// Text without a CR LF is a single line. A trailing CR LF yields an empty last line, which
// joinLines puts back, so "a\r\n" survives a split and a join unchanged.
std::vector<std::u32string> splitLines(const std::u32string& text) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(kLineBreak, start);
    if (at == std::u32string::npos) break;
    lines.push_back(text.substr(start, at - start));
    start = at + kLineBreak.size();
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::u32string joinLines(const std::vector<std::u32string>& lines) {
  std::u32string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += kLineBreak;
    out += lines[i];
  }
  return out;
}

// For example, the bar "c d|" becomes "\c d|P".
std::u32string hidden(const std::u32string& bar) { return U"\\" + bar + U"P"; }

// Position of the bar line that ends the line's last bar: scanning back from the end, the
// first bar line after a note has been met.
std::optional<size_t> lastBarStart(const std::u32string& line) {
  // For "a|b|", where a and b are notes, the final bar line is passed before any note is seen, so
  // 1 is returned and the bar moved is "b|".
  bool seenNote = false;
  for (size_t k = line.size(); k-- > 0;) {
    if (textcode::isTimeToken(line[k])) seenNote = true;
    else if (seenNote && textcode::isBarLine(line[k])) return k;
  }
  return std::nullopt;
}

// Position of the bar line that ends the line's first bar.
std::optional<size_t> firstBarEnd(const std::u32string& line) {
  // For "a|b|" this returns 1, so the bar moved is "a|"; in "|a|b" a bar line before the first
  // note goes along with the bar, giving "|a|".
  bool seenNote = false;
  for (size_t k = 0; k < line.size(); ++k) {
    if (textcode::isTimeToken(line[k])) seenNote = true;
    else if (seenNote && textcode::isBarLine(line[k])) return k;
  }
  return std::nullopt;
}

// Tags compare without case, as in the store's own queries.
bool isBarCountTag(std::string_view bak) {
  // Matches only a two-letter "BC" in any case; longer tags that start with BC do not count.
  return bak.size() == 2 && (bak[0] == 'B' || bak[0] == 'b') && (bak[1] == 'C' || bak[1] == 'c');
}

// Text made only of spaces, CR and LF, the empty string included, counts as blank.
bool isBlank(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\r' && c != '\n') return false;
  }
  return true;
}

bool moveAlongChain(db::Recordset& cursor, const std::vector<std::int64_t>& selectedIds,
                    int pageCount, const std::function<void()>& undoSave, BarDirection direction) {
  // Unless exactly one record is selected, nothing runs, not even undoSave.
  if (selectedIds.size() != 1) return false;
  if (undoSave) undoSave();
  db::Transaction tx(cursor);
  // The ids are fixed here. A record deleted later keeps its place in the chain, and readText then
  // finds nothing for it.
  const std::vector<std::int64_t> chain = scoreLineChain(cursor, selectedIds.front(), pageCount);
  auto readText = [&](std::int64_t id) -> std::optional<std::u32string> {
    cursor.open(memTable(), db::Query().where("bh", db::Op::kEq, id));
    if (cursor.eof()) return std::nullopt;
    return textcode::utf8ToU32(cursor.value("datap").toText());
  };
  auto writeText = [&](std::int64_t id, const std::u32string& text) {
    cursor.open(memTable(), db::Query().where("bh", db::Op::kEq, id));
    const std::string utf8 = textcode::u32ToUtf8(text);
    if (isBlank(utf8)) {
      cursor.remove();
      return;
    }
    cursor.edit();
    cursor.set("datap", utf8);
    // Clearing draw drops the cached drawing so that the changed text is drawn again.
    cursor.set("draw", "");
    cursor.update();
  };
  // The pairs overlap as (0,1), (1,2) and so on, so each record receives from the one before
  // before it gives to the next. A chain of fewer than two records changes nothing but still
  // returns true.
  for (size_t k = 0; k + 1 < chain.size(); ++k) {
    std::optional<std::u32string> upper = readText(chain[k]);
    std::optional<std::u32string> lower = readText(chain[k + 1]);
    // A line emptied and deleted by the step before ends the chain.
    if (!upper || !lower) break;
    Move1Bar(*upper, *lower, direction);
    writeText(chain[k], *upper);
    writeText(chain[k + 1], *lower);
  }
  tx.commit();
  return true;
}

}  // namespace

void Move1Bar(std::u32string& text1, std::u32string& text2, BarDirection direction) {
  std::vector<std::u32string> lines1 = splitLines(text1);
  std::vector<std::u32string> lines2 = splitLines(text2);
  const bool backward = direction == BarDirection::kBackward;
  // giving and taking are references into lines1 and lines2, chosen by direction, so the loop
  // below serves both directions.
  std::vector<std::u32string>& giving = backward ? lines1 : lines2;
  std::vector<std::u32string>& taking = backward ? lines2 : lines1;

  std::u32string lastBar;
  // Only line indices present in both texts are paired; extra lines of the giving text keep their
  // text.
  for (size_t i = 0; i < giving.size() && i < taking.size(); ++i) {
    std::u32string& line = giving[i];
    std::u32string bar;
    if (backward) {
      if (const auto j = lastBarStart(line)) {
        bar = line.substr(*j + 1);
        line.resize(*j + 1);
        taking[i] = bar + taking[i];
      }
    } else if (const auto j = firstBarEnd(line)) {
      bar = line.substr(0, *j + 1);
      line.erase(0, *j + 1);
      taking[i] += bar;
    }
    // lastBar is the bar taken from the giving text's last line. It stays empty when that line
    // gave nothing or has no partner, and then no hidden bars are added.
    if (i + 1 == giving.size()) lastBar = bar;
  }
  if (!lastBar.empty()) {
    // For example, with two giving lines and three taking lines, the third taking line gets
    // hidden(lastBar), at its front when moving backward and at its end when moving forward.
    for (size_t i = giving.size(); i < taking.size(); ++i) {
      taking[i] = backward ? hidden(lastBar) + taking[i] : taking[i] + hidden(lastBar);
    }
  }
  text1 = joinLines(lines1);
  text2 = joinLines(lines2);
}

// Returns an empty chain for an unknown id. The selected record is included only if it has t 1 and
// note set, since its own y passes the kGe test. Records level with it on its page are included
// too, and page order comes from the loop while y order comes from each query.
std::vector<std::int64_t> scoreLineChain(db::Recordset& cursor, std::int64_t fromId,
                                         int pageCount) {
  std::vector<std::int64_t> chain;
  cursor.open(memTable(), db::Query().where("bh", db::Op::kEq, fromId));
  if (cursor.eof()) return chain;
  const int firstPage = static_cast<int>(cursor.value("p").toInt());
  const db::Value top = cursor.value("y");
  for (int page = firstPage; page < pageCount; ++page) {
    db::Query q;
    q.where("t", db::Op::kEq, 1).where("note", db::Op::kEq, true).where("p", db::Op::kEq, page);
    if (page == firstPage) q.where("y", db::Op::kGe, top);
    q.orderBy("y");
    for (cursor.open(memTable(), std::move(q)); !cursor.eof(); cursor.moveNext()) {
      // Bar-count tags are filtered here rather than in the query, so they match without case.
      if (isBarCountTag(cursor.value("bak").toText())) continue;
      chain.push_back(cursor.key());
    }
  }
  return chain;
}

bool MoveBarBackwardFromHere(db::Recordset& cursor, const std::vector<std::int64_t>& selectedIds,
                             int pageCount, const std::function<void()>& undoSave) {
  return moveAlongChain(cursor, selectedIds, pageCount, undoSave, BarDirection::kBackward);
}

bool MoveBarForwardToHere(db::Recordset& cursor, const std::vector<std::int64_t>& selectedIds,
                          int pageCount, const std::function<void()>& undoSave) {
  return moveAlongChain(cursor, selectedIds, pageCount, undoSave, BarDirection::kForward);
}

}  // namespace cantivo::document
