#include "widgets/dialogs/html_nesting.h"

#include <QHash>
#include <QRegularExpression>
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

// An open table: its rows and the widest of them in columns, as the browser lays out a grid.
struct Table {
  bool kept = false;
  int rows = 0;
  int columns = 0;
  int rowColumns = 0;  // of the row being read
  qint64 grid() const { return qint64(rows) * qMax(columns, 1); }
};

bool isCell(QStringView name) { return name == u"td" || name == u"th"; }

// The span a cell's attribute asks for, 1 when it names none; only its leading digits count.
int spanOf(QStringView tag, const QString& attribute) {
  static const QRegularExpression colspan(QStringLiteral(R"(\scolspan\s*=\s*["']?\s*(\d{1,9}))"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression rowspan(QStringLiteral(R"(\srowspan\s*=\s*["']?\s*(\d{1,9}))"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = (attribute == u"colspan" ? colspan : rowspan).match(tag);
  return m.hasMatch() ? qMax(1, m.captured(1).toInt()) : 1;
}

// The cell's start tag with its spans as given.
QString withSpans(QStringView tag, int columns, int rows) {
  static const QRegularExpression spans(QStringLiteral(R"(\s(colspan|rowspan)\s*=\s*("[^"]*"|'[^']*'|[^\s>]*))"),
                                        QRegularExpression::CaseInsensitiveOption);
  QString out = tag.toString();
  out.remove(spans);
  const qsizetype end = out.endsWith(QLatin1String("/>")) ? out.size() - 2 : out.size() - 1;
  QString added;
  if (columns > 1) added += QStringLiteral(" colspan=%1").arg(columns);
  if (rows > 1) added += QStringLiteral(" rowspan=%1").arg(rows);
  out.insert(end, added);
  return out;
}

// Text with a break opportunity (a zero-width space) after every maxWord letters of a word, so
// no word is longer than a line can take; a character reference counts as one letter.
class WordBreaker {
 public:
  explicit WordBreaker(int maxWord) : maxWord_(maxWord) {}
  void append(QString& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c.isSpace()) {
        run_ = 0;
      } else if (++run_ > maxWord_) {
        out += QChar(0x200B);
        run_ = 1;
      }
      if (c == u'&') {
        const qsizetype semi = text.mid(i, 12).indexOf(u';');
        if (semi > 0) {
          out += text.mid(i, semi + 1);
          i += semi;
          continue;
        }
      }
      out += c;
    }
  }

 private:
  int maxWord_;
  int run_ = 0;
};

}  // namespace

QString flattenDeepNesting(const QString& html, int maxDepth, int maxTables) {
  QString out;
  out.reserve(html.size() + html.size() / kMaxHtmlWordLength);
  std::vector<Open> open;
  std::vector<Table> tables;
  qint64 pageCells = 0;  // the grids of the kept tables together
  WordBreaker words(kMaxHtmlWordLength);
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
      if (tables.back().kept) --keptTables;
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
      words.append(out, QStringView(html).mid(i));
      break;
    }
    words.append(out, QStringView(html).mid(i, lt - i));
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
    // A row past the page's cells ends its table; the rest of the table is its text.
    if (name == u"tr" && !tables.empty() && tables.back().kept &&
        pageCells + qMax(tables.back().columns, 1) > kMaxHtmlPageCells) {
      while (open.back().name != u"table") {
        if (open.back().kept) out += QStringLiteral("</") + open.back().name + u'>';
        pop();
      }
      out += QStringLiteral("</table>");
      open.back().kept = false;
      --keptDepth;
      tables.back().kept = false;
      --keptTables;
    }
    bool keep = keptDepth < maxDepth;
    if (name == u"table") keep = keep && keptTables < maxTables;
    else if (isTablePart(name) && !tables.empty() && !tables.back().kept) keep = false;
    QString cellTag;
    if (keep && !tables.empty() && (name == u"tr" || isCell(name))) {
      Table& t = tables.back();
      const qint64 before = t.grid();
      if (name == u"tr") {
        ++t.rows;
        t.rowColumns = 0;
      } else {
        if (t.rows == 0) t.rows = 1;
        const int span = qMin(spanOf(tag, QStringLiteral("colspan")), qMin(kMaxHtmlSpan, kMaxHtmlTableColumns - t.rowColumns));
        const int columns = qMax(t.columns, t.rowColumns + span);
        // A cell past the row's columns or the page's cells is left out: its text joins the cell before.
        if (span <= 0 || pageCells - before + qint64(t.rows) * columns > kMaxHtmlPageCells) {
          keep = false;
        } else {
          t.rowColumns += span;
          t.columns = columns;
          cellTag = withSpans(tag, span, qMin(spanOf(tag, QStringLiteral("rowspan")), kMaxHtmlSpan));
        }
      }
      pageCells += t.grid() - before;
    }
    if (keep) out += cellTag.isEmpty() ? tag.toString() : cellTag;
    if (!selfClosing) {
      open.push_back({name, keep});
      ++openByName[name];
      if (keep) ++keptDepth;
      if (name == u"table") {
        tables.push_back({keep});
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
