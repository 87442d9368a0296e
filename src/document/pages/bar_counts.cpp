/*
 * Keeps one bar-count record per page, tagged "BC", whose datap holds the page's bar count, an x
 * value and a border flag, next to the bar-number font and size. GetPageBar and CountBar count
 * bars from the page's notation records with GetStrBar, and UpdatePageBar writes that count into
 * the page's bar-count record. GetCurBars sums the stored counts of earlier pages to give the
 * number a page starts from. Every function reopens the shared cursor, so any position held on it
 * before the call is lost.
 */
#include "document/pages/bar_counts.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "document/options/option_codec.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "core/code/bar_count.h"
#include "core/code/utf.h"

namespace cantivo::document {
namespace {

// The number a field starts with, as the stored counts were read; 0 when there is none.
int leadingNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  // Unlike plain from_chars, a leading plus is accepted after any spaces. "12abc" gives 12, "-3"
  // gives -3, and "x" or "" gives 0.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : 0;
}

// The page's bar-count records; UpdatePageBar edits the first one the cursor lands on.
db::Query barCountRows(int page) {
  return db::Query().where("bak", db::Op::kEq, kBarCountTag).where("p", db::Op::kEq, page);
}

// Writes the defaults back into the caller's settings, so the caller holds what gets stored.
void normalise(BarNumberSettings& settings, const std::string& sysFont) {
  if (settings.fontName.empty()) settings.fontName = sysFont;
  if (settings.fontSize <= 0) settings.fontSize = kDefaultBarNumberFontSize;
}

}  // namespace

// Because the split is padded, a datap with fewer than three fields reads as count 0, x "" (not
// the default "-1") and border off.
BarCountData BarCountData::parse(std::string_view datap) {
  const std::vector<std::string> f = splitPadded(datap, ',', 3);
  BarCountData d;
  d.count = leadingNumber(f[0]);
  d.x = f[1];
  d.border = f[2] == "1";
  return d;
}

// For example, count 12, x "-1" and border on give "12,-1,1,".
std::string BarCountData::encode() const {
  return std::to_string(count) + ',' + x + ',' + (border ? "1" : "0") + ',';
}

int GetPageBar(db::Recordset& cursor, int page) {
  cursor.open(memTable(), db::Query()
                              .where("bak", db::Op::kNe, kBarCountTag)
                              .where("p", db::Op::kEq, page)
                              .where("note", db::Op::kEq, true));
  int bars = 0;
  for (; !cursor.eof(); cursor.moveNext()) {
    bars += textcode::GetStrBar(textcode::utf8ToU32(cursor.value("datap").toText()),
                                textcode::utf8ToU32(cursor.value("exp").toText()));
  }
  return bars;
}

void UpdatePageBar(db::Recordset& cursor, int page, int count, BarNumberSettings& settings,
                   const std::string& sysFont) {
  normalise(settings, sysFont);
  cursor.open(memTable(), barCountRows(page));
  BarCountData data;
  data.border = settings.BarShowBorder;
  // With no record yet, a new one is added on the page with t 1 and note false, so it is never
  // counted as notation, and x keeps its default "-1".
  if (cursor.eof()) {
    // A stored -1 would take a bar off every later page.
    data.count = count < 0 ? GetPageBar(cursor, page) : count;
    cursor.open(memTable(), db::Query().top(1));
    cursor.addNew();
    cursor.set("t", 1);
    cursor.set("p", page);
    cursor.set("bak", kBarCountTag);
    cursor.set("note", false);
  } else {
    const BarCountData stored = BarCountData::parse(cursor.value("datap").toText());
    data.count = count < 0 ? stored.count : count;
    data.x = stored.x;
    cursor.edit();
  }
  cursor.set("fn", settings.fontName);
  cursor.set("fs", settings.fontSize);
  cursor.set("datap", data.encode());
  cursor.update();
}

void CountBar(db::Recordset& cursor, int pageCount, BarNumberSettings& settings,
              const std::string& sysFont) {
  db::Transaction tx(cursor);
  // The bars of every page from one walk over the notation records, and the old bar-count
  // records of the listed pages gone in one more: a document of many pages costs two walks,
  // not two queries per page.
  std::vector<int> bars(static_cast<size_t>(std::max(pageCount, 0)), 0);
  cursor.open(memTable(), db::Query().where("bak", db::Op::kNe, kBarCountTag).where("note", db::Op::kEq, true));
  for (; !cursor.eof(); cursor.moveNext()) {
    const db::Value p = cursor.value("p");
    // Records on a null, negative or out-of-range page are skipped and never index bars.
    if (p.isNull() || p.toInt() < 0 || p.toInt() >= pageCount) continue;
    bars[static_cast<size_t>(p.toInt())] +=
        textcode::GetStrBar(textcode::utf8ToU32(cursor.value("datap").toText()),
                            textcode::utf8ToU32(cursor.value("exp").toText()));
  }
  // Deletes only bar-count records with t 1 on listed pages. A page whose only records were these
  // then gets a fresh record from UpdatePageBar, with x back at "-1".
  cursor.open(memTable(), db::Query().where("bak", db::Op::kEq, kBarCountTag).where("t", db::Op::kEq, 1));
  for (; !cursor.eof(); cursor.moveNext()) {
    const db::Value p = cursor.value("p");
    if (!p.isNull() && p.toInt() >= 0 && p.toInt() < pageCount) cursor.remove();
  }
  for (int page = 0; page < pageCount; ++page)
    UpdatePageBar(cursor, page, bars[static_cast<size_t>(page)], settings, sysFont);
  tx.commit();
}

// Every "BC" record on a lower page adds its count, negative pages included. A page with two such
// records contributes both.
int GetCurBars(db::Recordset& cursor, int page, BarNumberSettings& settings) {
  int bars = 0;
  cursor.open(memTable(), db::Query()
                              .where("bak", db::Op::kEq, kBarCountTag)
                              .where("p", db::Op::kLt, page));
  for (; !cursor.eof(); cursor.moveNext()) {
    bars += BarCountData::parse(cursor.value("datap").toText()).count;
  }
  // When this page has no record, settings are left exactly as the caller passed them.
  cursor.open(memTable(), barCountRows(page));
  if (!cursor.eof()) {
    settings.fontName = cursor.value("fn").toText();
    const db::Value fs = cursor.value("fs");
    // A null size becomes 0, which normalise in UpdatePageBar later turns into the default.
    settings.fontSize = fs.isNull() ? 0 : static_cast<int>(fs.toInt());
    settings.BarShowBorder = BarCountData::parse(cursor.value("datap").toText()).border;
  }
  return bars;
}

}  // namespace cantivo::document
