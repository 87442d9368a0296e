/*
 * Measures text in twips using the toolkit's font metrics on a fixed 96-dpi image rather than the
 * screen, so every display gives the same results. Each call builds metrics from the record's font
 * after resolving its name to the face the page actually draws. Width is the widest of the
 * CRLF-separated lines. Height is one line's height times the number of lines.
 */
#include "document/records_ui/qt_text_measure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>

#include "document/options/document_settings.h"
#include "platform/fontmatch/family_resolution.h"

namespace cantivo::document {
namespace {

constexpr int kReferenceDpi = 96;
constexpr double kMetresPerInch = 0.0254;

// A paint device at the reference resolution, for metrics independent of the screen.
const QImage& referenceDevice() {
  // Built once on first use and then shared by every measurement, as a function-local static.
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    // 96 / 0.0254 is about 3779.53 dots per metre. Adding 0.5 before truncating rounds this to
    // 3780, since the image takes only whole values.
    const int dotsPerMetre = static_cast<int>(kReferenceDpi / kMetresPerInch + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
  }();
  return device;
}

QFontMetricsF metricsOf(const EditorFont& font) {
  // The face the page draws the text in, whatever name the record gives.
  QFont qfont(platform::fontmatch::resolvedFamily(QString::fromStdString(font.name), font.bold, font.italic));
  // A size of zero or less keeps the font's default point size instead of setting an invalid one.
  if (font.sizePoints > 0) qfont.setPointSizeF(font.sizePoints);
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  return QFontMetricsF(qfont, &referenceDevice());
}

}  // namespace

double QtTextMeasure::widthTwips(std::string_view text, const EditorFont& font) const {
  const QFontMetricsF metrics = metricsOf(font);
  double widest = 0;
  const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Only "\r\n" separates lines, so a lone "\n" stays inside its line. Example: "ab\r\nabcd"
  // yields the advance of "abcd".
  for (const QString& line : all.split(QStringLiteral("\r\n"))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  // Pixel advance at 96 dpi times 15 twips per pixel: an advance of 40 pixels gives 600 twips.
  return widest * kTwipsPerPixel;
}

double QtTextMeasure::heightTwips(std::string_view text, const EditorFont& font) const {
  const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // An empty text still counts as one line, and "a\r\nb" has one separator, so it counts as 2
  // lines.
  const qsizetype lines = all.count(QStringLiteral("\r\n")) + 1;
  return metricsOf(font).height() * static_cast<double>(lines) * kTwipsPerPixel;
}

}  // namespace cantivo::document
