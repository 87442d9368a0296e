#include "document/open/tab_state.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace cantivo::document {
namespace {

enum Field { kPosition, kTop, kRedo, kUndo, kModified, kPage, kHighest };

QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// The integer part of a number field, when there is one.
std::optional<int> integerPart(const QString& field) {
  bool ok = false;
  const double v = field.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
  return static_cast<int>(std::trunc(v));
}

}  // namespace

QString tabStateText(const TabState& s) {
  QString text;
  text += QString::number(s.undo.UndoPosition) + ',';
  text += QString::number(s.undo.UndoTop) + ',';
  text += boolText(s.undo.redoEnabled) + ',';
  text += boolText(s.undo.undoEnabled) + ',';
  text += QString::number(s.DocModified) + ',';
  text += (s.pageIndex ? QString::number(*s.pageIndex) : QString()) + ',';
  text += QString::number(s.undo.highestWritten) + ',';
  return text;
}

TabState HuanYuanCanShu(const QString& text) {
  TabState s;
  const QStringList fields = text.split(',');
  auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
  auto number = [&](int i) { return i < fields.size() ? integerPart(fields[i]) : std::nullopt; };

  // Negative numbers can only come from a damaged string; they would name no snapshot.
  if (auto v = number(kPosition); v && *v >= 0) s.undo.UndoPosition = *v;
  if (auto v = number(kTop); v && *v >= 0) s.undo.UndoTop = *v;
  if (fields.size() > kRedo) s.undo.redoEnabled = field(kRedo) != QLatin1String("False");
  if (fields.size() > kUndo) s.undo.undoEnabled = field(kUndo) != QLatin1String("False");
  if (auto v = number(kModified)) s.DocModified = *v;
  if (auto v = number(kPage); v && *v >= 0) s.pageIndex = *v;

  // Every position below the top was written, so the top bounds the highest snapshot from below.
  const int written = std::max(s.undo.UndoTop, s.undo.UndoPosition) - 1;
  s.undo.highestWritten = written;
  if (auto v = number(kHighest); v && *v > written) s.undo.highestWritten = *v;
  return s;
}

}  // namespace cantivo::document
