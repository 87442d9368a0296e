#include "widgets/dialogs/html_nesting.h"

#include <QHash>
#include <QStringView>

#include <vector>

namespace cantivo::dialogs {
namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':'; }

// Elements that have no end tag.
bool isVoid(QStringView name) {
  static constexpr const char16_t* kVoid[] = {u"area", u"base", u"br",   u"col",   u"embed",  u"hr",  u"img",
                                              u"input", u"link", u"meta", u"param", u"source", u"track", u"wbr"};
  for (const char16_t* v : kVoid)
    if (name.compare(QStringView(v), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Elements whose end tag may be left out: a second one of them ends the first.
bool endsItsSibling(QStringView name) {
  static constexpr const char16_t* kOptionalEnd[] = {u"p", u"li", u"td", u"th", u"tr", u"dt", u"dd", u"option"};
  for (const char16_t* v : kOptionalEnd)
    if (name.compare(QStringView(v), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Parts of a table, shown only inside the table they belong to.
bool isTablePart(QStringView name) {
  static constexpr const char16_t* kParts[] = {u"tr",    u"td",    u"th",      u"tbody",
                                               u"thead", u"tfoot", u"caption", u"colgroup", u"col"};
  for (const char16_t* v : kParts)
    if (name.compare(QStringView(v), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The index just past the tag that starts at `at` ("<"), quotes inside it respected.
qsizetype tagEnd(const QString& html, qsizetype at) {
  QChar quote;
  for (qsizetype i = at + 1; i < html.size(); ++i) {
    const QChar c = html[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      return i + 1;
    }
  }
  return html.size();
}

struct Open {
  QString name;
  bool kept;
};

}  // namespace

QString flattenDeepNesting(const QString& html, int maxDepth, int maxTables) {
  QString out;
  out.reserve(html.size());
  std::vector<Open> open;
  std::vector<bool> tables;  // of each open table: kept
  // Open elements by name: an end tag of nothing open costs no search of the stack, and a
  // search that finds its element pops every entry it passed.
  QHash<QString, int> openByName;
  int keptDepth = 0;
  int keptTables = 0;
  const auto pop = [&] {
    const Open& last = open.back();
    --openByName[last.name];
    if (last.kept) --keptDepth;
    if (last.name == u"table") {
      if (tables.back()) --keptTables;
      tables.pop_back();
    }
    const bool kept = last.kept;
    open.pop_back();
    return kept;
  };
  qsizetype i = 0;
  while (i < html.size()) {
    const qsizetype lt = html.indexOf(u'<', i);
    if (lt < 0) {
      out += QStringView(html).mid(i);
      break;
    }
    out += QStringView(html).mid(i, lt - i);
    if (QStringView(html).mid(lt).startsWith(u"<!--")) {
      const qsizetype close = html.indexOf(QStringLiteral("-->"), lt + 4);
      const qsizetype end = close < 0 ? html.size() : close + 3;
      out += QStringView(html).mid(lt, end - lt);
      i = end;
      continue;
    }
    const qsizetype end = tagEnd(html, lt);
    const QStringView tag = QStringView(html).mid(lt, end - lt);
    const bool closing = tag.size() > 1 && tag[1] == u'/';
    qsizetype n = closing ? 2 : 1;
    while (n < tag.size() && isNameChar(tag[n])) ++n;
    const QString name = tag.mid(closing ? 2 : 1, n - (closing ? 2 : 1)).toString().toLower();
    i = end;
    if (name.isEmpty()) {  // "<!DOCTYPE", "<?", a lone "<"
      out += tag;
      continue;
    }
    if (closing) {
      if (openByName.value(name) == 0) continue;  // an end tag of nothing open
      qsizetype k = qsizetype(open.size());
      while (k > 0 && open[std::size_t(k - 1)].name != name) --k;
      bool kept = false;
      while (qsizetype(open.size()) >= k) kept = pop();
      if (kept) out += tag;
      continue;
    }
    if (endsItsSibling(name) && !open.empty() && open.back().name == name) pop();
    const bool selfClosing = tag.endsWith(u"/>") || isVoid(name);
    bool keep = keptDepth < maxDepth;
    if (name == u"table") keep = keep && keptTables < maxTables;
    else if (isTablePart(name) && !tables.empty() && !tables.back()) keep = false;
    if (keep) out += tag;
    if (!selfClosing) {
      open.push_back({name, keep});
      ++openByName[name];
      if (keep) ++keptDepth;
      if (name == u"table") {
        tables.push_back(keep);
        if (keep) ++keptTables;
      }
    }
    if (name == u"script" || name == u"style") {
      // Raw text up to the end tag.
      const qsizetype close = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
      const qsizetype stop = close < 0 ? html.size() : close;
      if (keep) out += QStringView(html).mid(i, stop - i);
      i = stop;
    }
  }
  return out;
}

}  // namespace cantivo::dialogs
