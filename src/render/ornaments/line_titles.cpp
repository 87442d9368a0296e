/*
 * Parses a voice line's title spec and draws its text right-aligned at x, centred vertically in a
 * band. ShowLineTitle reads the backslash fields, puts the voice number in place of %RN%, and
 * splits the text into lines and each line into '+' parts. parseTitlePart turns each part's '?'
 * codes into a style and a shift. The context's text style changes for each part and is restored
 * when drawing ends.
 */
#include "render/ornaments/line_titles.h"
#include "document/options/record_exp.h"

#include <QString>

namespace cantivo::ornaments {

namespace {

constexpr int kFieldCount = 6;
constexpr double kDefaultTitleSize = 10;
constexpr char kShownWord[] = "TTShow";

// Always yields at least one piece. An empty text gives one empty view, and a trailing separator
// gives an empty last piece.
std::vector<std::u32string_view> splitAt(std::u32string_view text, char32_t sep) {
    std::vector<std::u32string_view> out;
    for (;;) {
        const std::size_t k = text.find(sep);
        if (k == std::u32string_view::npos) {
            out.push_back(text);
            return out;
        }
        out.push_back(text.substr(0, k));
        text = text.substr(k + 1);
    }
}

// Title lines are separated by CR LF; a lone LF counts too.
std::vector<std::u32string_view> titleLines(std::u32string_view text) {
    auto lines = splitAt(text, U'\n');
    for (auto& line : lines)
        if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
    return lines;
}

}  // namespace

LineTitleSpec LineTitleSpec::parse(std::string_view spec) {
    QStringList fields = QString::fromUtf8(spec.data(), qsizetype(spec.size())).split(QLatin1Char('\\'));
    while (fields.size() < kFieldCount) fields.append(QString());
    LineTitleSpec title;
    title.text = QString::fromStdString(document::unescapeTitleField(fields[0].toStdString())).toStdU32String();
    title.fontName = document::unescapeTitleField(fields[1].toStdString());
    bool ok = false;
    const double size = fields[2].trimmed().toDouble(&ok);
    title.fontSize = ok && size > 0 ? size : kDefaultTitleSize;
    // The match is exact and case-sensitive; any other value hides the title.
    title.shown = fields[3] == QLatin1String(kShownWord);
    title.bold = fields[4] == QLatin1String("1");
    title.italic = fields[5] == QLatin1String("1");
    return title;
}

TitlePart parseTitlePart(std::u32string_view part, qint32 titleStyle) {
    TitlePart out;
    const std::size_t q = part.find(U'?');
    out.text = std::u32string(part.substr(0, q));
    out.style = titleStyle;
    if (q == std::u32string_view::npos) return out;
    // A part with codes starts plain.
    out.style = 0;
    // Codes are trimmed and case-insensitive, unknown ones are ignored, and repeats add up. For
    // example, "Vl?B?u?U" is bold and sits one full line higher.
    for (std::u32string_view code : splitAt(part.substr(q + 1), U'?')) {
        const QString c = QString::fromUcs4(code.data(), qsizetype(code.size())).trimmed().toUpper();
        if (c == QLatin1String("B")) out.style |= kBoldStyle;
        else if (c == QLatin1String("I")) out.style |= kItalicStyle;
        else if (c == QLatin1String("U")) out.shiftY -= 0.5;
        else if (c == QLatin1String("D")) out.shiftY += 0.5;
        else if (c == QLatin1String("L")) out.shiftX -= 0.5;
        else if (c == QLatin1String("R")) out.shiftX += 0.5;
    }
    return out;
}

void ShowLineTitle(OrnamentCanvas& canvas, const std::string& systemFont, double x, double y, double height,
                   std::string_view spec, int voiceNumber) {
    const LineTitleSpec title = LineTitleSpec::parse(spec);
    if (!title.shown) return;
    const std::u32string number = QString::number(voiceNumber).toStdU32String();
    std::u32string text = title.text;
    // The search resumes past the inserted number, so the replacement text is never scanned again.
    for (std::size_t k = text.find(U"%RN%"); k != std::u32string::npos; k = text.find(U"%RN%", k + number.size()))
        text.replace(k, 4, number);

    const qint32 titleStyle = (title.bold ? kBoldStyle : 0) + (title.italic ? kItalicStyle : 0);
    const layout::FontSpec base{title.fontName.empty() ? systemFont : title.fontName, title.fontSize};
    const layout::FontSpec titleFont = withStyle(base, titleStyle);
    const double H = canvas.height(U"1", titleFont);
    const double w1 = canvas.width(U"1", titleFont);
    const auto lines = titleLines(text);
    const double top = y + (height - H * double(lines.size())) / 2;

    auto& ctx = canvas.ctx();
    // Keeps the caller's text style and puts it back when the function returns or throws, since
    // every part overwrites ctx.TextStyle.
    const TextStyleScope restore(ctx, ctx.TextStyle);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double right = x;
        const auto parts = splitAt(lines[i], U'+');
        // Parts are laid from right to left, ending at x. A part's shiftX moves the running edge,
        // so it also moves every part drawn to its left.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            // Empty parts, such as the middle of "a++b", take no room.
            if (it->empty()) continue;
            const TitlePart part = parseTitlePart(*it, titleStyle);
            const layout::FontSpec font = withStyle(base, part.style);
            right += part.shiftX * w1;
            right -= canvas.width(part.text, font);
            ctx.TextStyle = part.style;
            canvas.text(part.text, right, top + double(i) * H + part.shiftY * H, font);
        }
    }
}

}  // namespace cantivo::ornaments
