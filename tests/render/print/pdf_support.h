#pragma once

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "support/hang_guard.h"

namespace cantivo::render::print::testing {

// Runs a program and gives its standard output; empty when it failed.
inline QString runProgram(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(kHangGuardMs)) return {};
  if (exitCode) *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

struct PdfInfo {
  int pages = -1;
  QSizeF pagePoints;
  QString title;  // the document's title, empty when it has none
};

// What pdfinfo says of a file's pages.
inline PdfInfo pdfInfo(const QString& pdf) {
  const QString text = runProgram(QStringLiteral("pdfinfo"), {pdf});
  PdfInfo info;
  const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
  if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
  const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
  if (size.hasMatch()) info.pagePoints = {size.captured(1).toDouble(), size.captured(2).toDouble()};
  const auto title = QRegularExpression(QStringLiteral("^Title:[ \\t]*([^\\n]*)$"),
                                        QRegularExpression::MultilineOption)
                         .match(text);
  if (title.hasMatch()) info.title = title.captured(1).trimmed();
  return info;
}

// Page n (from 1) of a PDF file rendered by poppler at 96 dpi.
inline QImage pdfPage(const QString& pdf, int page, const QString& prefix) {
  runProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                          QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
  return QImage(prefix + QStringLiteral(".png"));
}

// The box of every dark pixel.
inline QRect inkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

// The largest difference of mean grey between two pictures over cells of 8 x 8 pixels: small
// where the same figures sit in the same places, large where any figure moved or is missing.
inline int cellDifference(const QImage& a, const QImage& b) {
  constexpr int kCell = 8;
  int worst = 0;
  const int w = std::min(a.width(), b.width());
  const int h = std::min(a.height(), b.height());
  for (int cy = 0; cy + kCell <= h; cy += kCell)
    for (int cx = 0; cx + kCell <= w; cx += kCell) {
      int sa = 0, sb = 0;
      for (int y = cy; y < cy + kCell; ++y)
        for (int x = cx; x < cx + kCell; ++x) {
          sa += qGray(a.pixel(x, y));
          sb += qGray(b.pixel(x, y));
        }
      worst = std::max(worst, std::abs(sa - sb) / (kCell * kCell));
    }
  return worst;
}

}  // namespace cantivo::render::print::testing
