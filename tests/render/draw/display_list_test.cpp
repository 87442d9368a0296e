/*
 * Tests the text codec for display lists. formatDisplayItem writes each DisplayItem as one line:
 * its code, then fields separated by "<p>", then CR LF. parseDisplayLine reads that line back once
 * the CR LF is removed. The tests pin the exact line for each code and check that single-precision
 * values round-trip bit for bit through appendSingle and parseSingle. They also check that texts
 * holding separators or line breaks stay one field, that malformed lines are rejected, and that
 * appendDisplayItem keeps adding to one string with no cap.
 */
#include "render/draw/display_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace cantivo::render::draw {
namespace {

// Fields not set here keep DisplayItem's defaults, and parsed items are compared whole, so those
// defaults must also survive the round trip.
DisplayItem item(DisplayCode code, std::array<float, 6> v, qint32 colour)
{
    DisplayItem i;
    i.code = code;
    i.v = v;
    i.colour = colour;
    return i;
}

// The trace name, the item, and the exact line it must format to, CR LF included.
struct CodecCase {
    const char* name;
    DisplayItem item;
    QString line;
};

std::vector<CodecCase> codecCases()
{
    // Each code writes only its own fields. DL and FE write four slots, FNLL three slots and n1,
    // DBN two slots, n1, n2 and a font. DT puts its text before its slots. Any slot a code leaves
    // out must stay zero, or parsing would not give back an equal item.
    DisplayItem dt = item(DisplayCode::DT, {1500, 300.5f, 1, 0.8f, 0, 0}, 255);
    dt.text = QStringLiteral("1 2 3");
    dt.fontName = QStringLiteral("rododudarodo");
    dt.fontSize = 12.5f;
    dt.n1 = 3;
    DisplayItem fnll = item(DisplayCode::FNLL, {100, 200, 400, 0, 0, 0}, 0);
    fnll.n1 = 2;
    DisplayItem dbn = item(DisplayCode::DBN, {60, 90, 0, 0, 0, 0}, 16711680);
    dbn.n1 = 4;
    dbn.n2 = 1;
    dbn.fontName = QStringLiteral("Liberation Serif");
    dbn.fontSize = 9;
    // The DB2 line shows the number style: 1e-8 becomes "1e-08", 16777216 keeps every digit with
    // no exponent, and 123456.7f is written with just the digits that name it.
    return {
        {"DL", item(DisplayCode::DL, {100, 200, 1500, 200, 0, 0}, 0), QStringLiteral("DL<p>100<p>200<p>1500<p>200<p>0\r\n")},
        {"DB", item(DisplayCode::DB, {0.1f, -2.5f, 3, 4, 5, 6}, 65280),
         QStringLiteral("DB<p>0.1<p>-2.5<p>3<p>4<p>5<p>6<p>65280\r\n")},
        {"DB2", item(DisplayCode::DB2, {1e-8f, 16777216, 123456.7f, 1, 2, 3}, 1),
         QStringLiteral("DB2<p>1e-08<p>16777216<p>123456.7<p>1<p>2<p>3<p>1\r\n")},
        {"DT", dt, QStringLiteral("DT<p>1 2 3<p>1500<p>300.5<p>1<p>0.8<p>rododudarodo<p>12.5<p>3<p>255\r\n")},
        {"FE", item(DisplayCode::FE, {10.25f, 20, 3, 3, 0, 0}, 0), QStringLiteral("FE<p>10.25<p>20<p>3<p>3<p>0\r\n")},
        {"FNLL", fnll, QStringLiteral("FNLL<p>100<p>200<p>400<p>2<p>0\r\n")},
        {"DBN", dbn, QStringLiteral("DBN<p>60<p>90<p>4<p>1<p>Liberation Serif<p>9<p>16711680\r\n")},
    };
}

// Each case is checked both ways: the formatted text must match exactly, and parsing must rebuild
// an item equal to the original.
TEST(DisplayListCodec, EachCodeWritesItsLineAndReadsItBack)
{
    for (const CodecCase& c : codecCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatDisplayItem(c.item), c.line);
        QStringView line = c.line;
        line.chop(2);  // CR LF
        const std::optional<DisplayItem> back = parseDisplayLine(line);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.item);
    }
}

TEST(DisplayListCodec, SinglesRoundTripExactly)
{
    // A fixed seed makes the 20000 sampled bit patterns the same on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<quint32> bits;
    int checked = 0;
    while (checked < 20000) {
        const quint32 b = bits(random);
        float value;
        // memcpy turns the random bits into a float without breaking aliasing rules.
        std::memcpy(&value, &b, sizeof value);
        // NaN and infinities are left out; the codec rejects "nan" in a line.
        if (!std::isfinite(value))
            continue;
        QString text;
        appendSingle(text, value);
        const std::optional<float> back = parseSingle(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        quint32 backBits;
        // Comparing bit patterns rather than float values also requires -0 and +0 to keep their
        // sign.
        std::memcpy(&backBits, &*back, sizeof backBits);
        ASSERT_EQ(backBits, b) << text.toStdString();
        // C locale, no separators of any kind.
        ASSERT_FALSE(text.contains(u',')) << text.toStdString();
        ++checked;
    }
}

TEST(DisplayListCodec, TextsWithSeparatorsAndLineBreaksStayOneField)
{
    // The text mixes the separator, CR LF, a bare LF, a literal "%3C" and a lone percent sign.
    // Each must be escaped on writing and come back unchanged on reading.
    DisplayItem dt = item(DisplayCode::DT, {1, 2, 1, 1, 0, 0}, 0);
    dt.text = QStringLiteral("a<p>b\r\nc%3C 100% <x>\n");
    dt.fontName = QStringLiteral("Odd<p>Font");
    dt.fontSize = 10;
    const QString line = formatDisplayItem(dt);
    // DT has ten fields after its code, so exactly nine separators proves neither the text nor the
    // font name added one.
    EXPECT_EQ(line.count(QStringLiteral("<p>")), 9);
    // The only CR and LF left are the line's own terminator.
    EXPECT_EQ(line.count(u'\n'), 1);
    EXPECT_EQ(line.count(u'\r'), 1);
    EXPECT_TRUE(line.endsWith(QStringLiteral("\r\n")));
    const std::optional<DisplayItem> back = parseDisplayLine(QStringView(line).chopped(2));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, dt.text);
    EXPECT_EQ(back->fontName, dt.fontName);
}

TEST(DisplayListCodec, PlainTextsAreWrittenUnchanged)
{
    QString out;
    // Letters, digits, spaces, '=' and '/' need no escaping.
    appendEscapedText(out, u"Allegro 1=C 4/4");
    EXPECT_EQ(out, QStringLiteral("Allegro 1=C 4/4"));
    // A percent sign that is no escape of ours reads back as it stands.
    EXPECT_EQ(unescapeText(u"50%x %2"), QStringLiteral("50%x %2"));
}

// Besides the cases noted inline, a line whose code is unknown, and the empty line, must also give
// no value.
TEST(DisplayListCodec, UnreadableLinesAreRejected)
{
    const char16_t* const bad[] = {
        u"DL<p>1<p>2<p>3<p>0",              // a field missing
        u"DL<p>1<p>2<p>3<p>4<p>0<p>9",      // one too many
        u"DL<p>1,5<p>2<p>3<p>4<p>0",        // decimal comma
        u"DL<p>1<p><p>3<p>4<p>0",           // empty field
        u"DL<p> 1<p>2<p>3<p>4<p>0",         // blank before the number
        u"DL<p>nan<p>2<p>3<p>4<p>0",
        u"DL<p>1e39<p>2<p>3<p>4<p>0",       // beyond single precision
        u"DL<p>1<p>2<p>3<p>4<p>99999999999",  // beyond 32 bits
        u"FNLL<p>1<p>2<p>3<p>1.5<p>0",      // fraction in an integer field
        u"DL<p>\u0661<p>2<p>3<p>4<p>0",     // a non-ASCII digit
        u"dl<p>1<p>2<p>3<p>4<p>0",          // codes are case-sensitive
        u"XX<p>1",
        u"",
    };
    for (const char16_t* line : bad) {
        SCOPED_TRACE(QString::fromUtf16(line).toStdString());
        EXPECT_FALSE(parseDisplayLine(QStringView(line)).has_value());
    }
}

TEST(DisplayListCodec, AppendingGrowsTheListWithoutLimit)
{
    QString list;
    // This line is 49 characters with its CR LF, so count = 900000 / 49 + 1000 = 18367 + 1000 =
    // 19367 lines, or 948983 characters.
    const DisplayItem line = item(DisplayCode::DL, {123.5f, 456.25f, 7890.5f, 456.25f, 0, 0}, 1234567);
    const qsizetype lineLength = formatDisplayItem(line).size();
    const int count = 900000 / int(lineLength) + 1000;
    for (int i = 0; i < count; ++i)
        appendDisplayItem(list, line);
    EXPECT_GT(list.size(), 900000);
    // An exact size means appendDisplayItem adds the formatted line and nothing between lines.
    EXPECT_EQ(list.size(), count * lineLength);
    EXPECT_TRUE(list.endsWith(formatDisplayItem(line)));
}

}  // namespace
}  // namespace cantivo::render::draw
