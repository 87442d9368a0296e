/*
 * Writes display items into the line format declared in the header and reads them back from it.
 * appendDisplayItem writes the code name, then the code's fields in a fixed order with the colour
 * last, each after a separator. parseDisplayLine splits a line on that separator, checks the field
 * count against fieldCount and reads the fields back in the same order, refusing the whole line on
 * any unreadable number. Numbers pass through to_chars and from_chars, which ignore the locale,
 * and texts through a percent escape of four characters.
 */
#include "render/draw/display_list.h"

#include <charconv>
#include <cmath>

namespace cantivo::render::draw {

namespace {

// Longest text of a field number: "-1.2345678e-38" and the like.
constexpr int kNumberBuffer = 32;

struct CodeName {
    DisplayCode code;
    QStringView name;
};

// Both displayCodeName and parseDisplayLine search this table from the front, so each name must
// appear only once.
constexpr std::array<CodeName, 7> kCodes = {{
    {DisplayCode::DL, u"DL"},
    {DisplayCode::DB, u"DB"},
    {DisplayCode::DB2, u"DB2"},
    {DisplayCode::DT, u"DT"},
    {DisplayCode::FE, u"FE"},
    {DisplayCode::FNLL, u"FNLL"},
    {DisplayCode::DBN, u"DBN"},
}};

// Field counts after the code.
int fieldCount(DisplayCode code)
{
    // Counts include the colour: DL has four coordinates plus colour, five; DT has text, four
    // values, font name, size, style and colour, nine. These must match what appendDisplayItem
    // writes, or parseDisplayLine refuses every line of that code.
    switch (code) {
    case DisplayCode::DL: return 5;
    case DisplayCode::DB:
    case DisplayCode::DB2: return 7;
    case DisplayCode::DT: return 9;
    case DisplayCode::FE: return 5;
    case DisplayCode::FNLL: return 5;
    case DisplayCode::DBN: return 7;
    }
    return 0;
}

void appendLong(QString& out, qint32 value)
{
    char buffer[kNumberBuffer];
    // A 32-bit integer takes at most eleven characters, so the buffer always has room.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(QLatin1StringView(buffer, result.ptr - buffer));
}

// Copies an ASCII field into `buffer`; false when it does not fit or is not ASCII.
bool toAscii(QStringView text, char (&buffer)[kNumberBuffer], int& length)
{
    // Empty fields and those of 32 or more characters are refused before copying, so the text
    // always fits; the buffer gets no terminator, callers use length.
    if (text.isEmpty() || text.size() >= kNumberBuffer)
        return false;
    length = int(text.size());
    for (int i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7f)
            return false;
        buffer[i] = char(c);
    }
    return true;
}

// Splits from the left: a line without a separator is one field, and a trailing separator gives a
// final empty field, which the number parsers refuse.
class Fields {
public:
    explicit Fields(QStringView line) : rest_(line) {}

    // The next field up to the next separator; false after the last one.
    bool next(QStringView& field)
    {
        if (done_)
            return false;
        const qsizetype at = rest_.indexOf(kFieldSeparator);
        if (at < 0) {
            field = rest_;
            done_ = true;
        } else {
            field = rest_.first(at);
            rest_ = rest_.sliced(at + kFieldSeparator.size());
        }
        return true;
    }

private:
    QStringView rest_;
    bool done_ = false;
};

}  // namespace

QStringView displayCodeName(DisplayCode code)
{
    for (const CodeName& c : kCodes) {
        if (c.code == code)
            return c.name;
    }
    return {};
}

void appendSingle(QString& out, float value)
{
    char buffer[kNumberBuffer];
    // Without a format or precision, to_chars writes the shortest text that reads back to the same
    // float, e.g. 0.1f as "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(QLatin1StringView(buffer, result.ptr - buffer));
}

std::optional<float> parseSingle(QStringView text)
{
    char buffer[kNumberBuffer];
    int length = 0;
    if (!toAscii(text, buffer, length))
        return std::nullopt;
    // from_chars takes no leading '+'; a plain decimal may have one.
    const char* begin = buffer;
    if (*begin == '+')
        ++begin;
    float value = 0;
    const auto result = std::from_chars(begin, buffer + length, value);
    // The whole text must be used and the value finite: "1.5x" stops early and is refused, and
    // "inf" or "nan", which from_chars reads, fail isfinite.
    if (result.ec != std::errc() || result.ptr != buffer + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint32> parseLong(QStringView text)
{
    char buffer[kNumberBuffer];
    int length = 0;
    if (!toAscii(text, buffer, length))
        return std::nullopt;
    qint32 value = 0;
    // Unlike parseSingle, a leading '+' is not skipped, so "+5" is refused; a value outside 32
    // bits yields an error and is refused too.
    const auto result = std::from_chars(buffer, buffer + length, value);
    if (result.ec != std::errc() || result.ptr != buffer + length)
        return std::nullopt;
    return value;
}

void appendEscapedText(QString& out, QStringView text)
{
    // Plain runs between escaped characters are appended as slices: "a<b" appends "a", then "%3C",
    // then the final "b".
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        QStringView escape;
        switch (c) {
        case u'%': escape = u"%25"; break;
        case u'<': escape = u"%3C"; break;
        case u'\r': escape = u"%0D"; break;
        case u'\n': escape = u"%0A"; break;
        default: continue;
        }
        out.append(text.sliced(plainFrom, i - plainFrom));
        out.append(escape);
        plainFrom = i + 1;
    }
    out.append(text.sliced(plainFrom));
}

QString unescapeText(QStringView text)
{
    // A text without '%' holds no escape and is copied unchanged.
    if (!text.contains(u'%'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Both code characters must exist, so a '%' in the last two places stays literal. "25"
        // matches exactly, the others ignore case; an unknown code such as "%41" leaves decoded
        // null and copies the '%' alone.
        if (text[i] == u'%' && i + 2 < text.size()) {
            const QStringView code = text.sliced(i + 1, 2);
            QChar decoded;
            if (code == u"25")
                decoded = u'%';
            else if (code.compare(u"3C", Qt::CaseInsensitive) == 0)
                decoded = u'<';
            else if (code.compare(u"0D", Qt::CaseInsensitive) == 0)
                decoded = u'\r';
            else if (code.compare(u"0A", Qt::CaseInsensitive) == 0)
                decoded = u'\n';
            if (!decoded.isNull()) {
                out.append(decoded);
                // Skips the two code characters; the loop's ++i passes over the '%'.
                i += 2;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

void appendDisplayItem(QString& list, const DisplayItem& item)
{
    // Every field, the colour included, is written after a separator, so the code name opens the
    // line and no separator precedes its CR LF.
    const auto sep = [&list] { list.append(kFieldSeparator); };
    const auto singles = [&](int count) {
        for (int i = 0; i < count; ++i) {
            sep();
            appendSingle(list, item.v[i]);
        }
    };

    list.append(displayCodeName(item.code));
    switch (item.code) {
    case DisplayCode::DL:
    case DisplayCode::FE:
        singles(4);
        break;
    case DisplayCode::DB:
    case DisplayCode::DB2:
        singles(6);
        break;
    case DisplayCode::DT:
        // DT writes its text first and its values after, matching f[0] and f[1..4] on reading.
        sep();
        appendEscapedText(list, item.text);
        singles(4);
        sep();
        appendEscapedText(list, item.fontName);
        sep();
        appendSingle(list, item.fontSize);
        sep();
        appendLong(list, item.n1);
        break;
    case DisplayCode::FNLL:
        singles(3);
        sep();
        appendLong(list, item.n1);
        break;
    case DisplayCode::DBN:
        singles(2);
        sep();
        appendLong(list, item.n1);
        sep();
        appendLong(list, item.n2);
        sep();
        appendEscapedText(list, item.fontName);
        sep();
        appendSingle(list, item.fontSize);
        break;
    }
    // The colour is last for every code, the field parseDisplayLine reads last.
    sep();
    appendLong(list, item.colour);
    list.append(kLineEnd);
}

QString formatDisplayItem(const DisplayItem& item)
{
    QString line;
    appendDisplayItem(line, item);
    return line;
}

std::optional<DisplayItem> parseDisplayLine(QStringView line)
{
    Fields fields(line);
    QStringView field;
    if (!fields.next(field))
        return std::nullopt;

    DisplayItem item;
    bool known = false;
    for (const CodeName& c : kCodes) {
        // Names compare exactly, so "dl" or " DL" makes the line unreadable.
        if (c.name == field) {
            item.code = c.code;
            known = true;
            break;
        }
    }
    if (!known)
        return std::nullopt;

    // Nine is the largest count (DT), and the count check in the loop stops before a field past
    // the code's count is stored, so f never overflows.
    std::array<QStringView, 9> f;
    const int count = fieldCount(item.code);
    int got = 0;
    while (fields.next(field)) {
        if (got == count)
            return std::nullopt;  // too many fields
        f[got++] = field;
    }
    if (got != count)
        return std::nullopt;

    // A failed read yields 0 and clears ok, so every field is still read and one bad number
    // refuses the line at the end: "DL<p>1<p>x<p>3<p>4<p>0" gives nothing.
    bool ok = true;
    const auto single = [&ok](QStringView text) {
        const std::optional<float> value = parseSingle(text);
        ok = ok && value.has_value();
        return value.value_or(0);
    };
    const auto whole = [&ok](QStringView text) {
        const std::optional<qint32> value = parseLong(text);
        ok = ok && value.has_value();
        return value.value_or(0);
    };

    switch (item.code) {
    case DisplayCode::DL:
    case DisplayCode::FE:
        for (int i = 0; i < 4; ++i)
            item.v[i] = single(f[i]);
        item.colour = whole(f[4]);
        break;
    case DisplayCode::DB:
    case DisplayCode::DB2:
        for (int i = 0; i < 6; ++i)
            item.v[i] = single(f[i]);
        item.colour = whole(f[6]);
        break;
    case DisplayCode::DT:
        // Texts are only unescaped, never checked, so an empty text or font name is accepted.
        item.text = unescapeText(f[0]);
        for (int i = 0; i < 4; ++i)
            item.v[i] = single(f[1 + i]);
        item.fontName = unescapeText(f[5]);
        item.fontSize = single(f[6]);
        item.n1 = whole(f[7]);
        item.colour = whole(f[8]);
        break;
    case DisplayCode::FNLL:
        for (int i = 0; i < 3; ++i)
            item.v[i] = single(f[i]);
        item.n1 = whole(f[3]);
        item.colour = whole(f[4]);
        break;
    case DisplayCode::DBN:
        item.v[0] = single(f[0]);
        item.v[1] = single(f[1]);
        item.n1 = whole(f[2]);
        item.n2 = whole(f[3]);
        item.fontName = unescapeText(f[4]);
        item.fontSize = single(f[5]);
        item.colour = whole(f[6]);
        break;
    }
    if (!ok)
        return std::nullopt;
    return item;
}

}  // namespace cantivo::render::draw
