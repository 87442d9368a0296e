#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The text form of a display list: one line per primitive, "<code><p>field<p>field...\r\n",
// the colour last. Numbers are written in the C locale in their shortest exact form, so a list
// reads back to the same values anywhere. Texts are escaped ("%" "<" CR LF as %25 %3C %0D %0A)
// so that a text holding the separator or a line break stays one field of one line.
namespace cantivo::render::draw {

enum class DisplayCode { DL, DB, DB2, DT, FE, FNLL, DBN };

// One line of a list. Which members a code uses:
//   DL   v[0..3] x1 y1 x2 y2                      colour
//   DB   v[0..5] x1 y1 x2 y2 x3 y3                colour     (DB2 the same)
//   DT   text, v[0..3] x y rateW rateH, fontName, fontSize, n1 style, colour
//   FE   v[0..3] x y width height (pixels)        colour
//   FNLL v[0..2] x1 y x2, n1 end code             colour
//   DBN  v[0..1] x y, n1 bar index, n2 boxed, fontName, fontSize, colour
struct DisplayItem {
    DisplayCode code = DisplayCode::DL;
    std::array<float, 6> v{};
    QString text;
    QString fontName;
    float fontSize = 0;
    qint32 n1 = 0;
    qint32 n2 = 0;
    qint32 colour = 0;

    bool operator==(const DisplayItem&) const = default;
};

inline constexpr QStringView kFieldSeparator = u"<p>";
inline constexpr QStringView kLineEnd = u"\r\n";

QStringView displayCodeName(DisplayCode code);

// Appends the item's line (with its CR LF) to `list`; allocates only when `list` must grow.
void appendDisplayItem(QString& list, const DisplayItem& item);
QString formatDisplayItem(const DisplayItem& item);

// Reads one line (without its CR LF). Empty for an unknown code, a wrong number of fields or
// an unreadable number.
std::optional<DisplayItem> parseDisplayLine(QStringView line);

// Appends the shortest C-locale text of a single-precision value ("1500", "0.1", "-2.5e-08").
void appendSingle(QString& out, float value);
// Reads a value written by appendSingle (or any plain decimal); empty when unreadable.
std::optional<float> parseSingle(QStringView text);
std::optional<qint32> parseLong(QStringView text);

void appendEscapedText(QString& out, QStringView text);
QString unescapeText(QStringView text);

}  // namespace cantivo::render::draw
