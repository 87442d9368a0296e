/*
 * Turns the properties window's typed texts into record changes: number parses a trimmed whole
 * number, lockedSide derives the other side of a box under the ratio lock, and readPropertyBoxes
 * fills a copy of the panel from the four boxes. cmdPosChg runs the Change command through
 * PropertiesStore. It checks the gate and the input before any snapshot is taken, then takes one
 * undo step, writes every selected record and redraws.
 */
#include "editor/record_properties/properties_change.h"

#include <cmath>

#include "core/code/rounding.h"

namespace cantivo::editor {
namespace {

// A text outside the qint32 range, or one with other characters, fails toInt and gives nothing.
std::optional<qint32> number(const QString& text) {
  bool ok = false;
  const qint32 v = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace

std::optional<qint64> lockedSide(const SelBox& box, const QString& typed, bool typedWidth) {
  const std::optional<qint32> value = number(typed);
  const double width = double(box.x2) - box.x1;
  const double height = double(box.y2) - box.y1;
  if (!value || width == 0 || height == 0) return std::nullopt;
  // Example: for a box 4 wide and 3 high, a typed width of 6 gives 3 / 4 * 6 = 4.5, which rounds
  // to 4. A typed width of 2 gives 1.5, which rounds to 2.
  const double other = typedWidth ? height / width * *value : width / height * *value;
  return qint64(textcode::roundHalfEven(other));
}

std::optional<document::PropertiesPanel> readPropertyBoxes(const PropertyTexts& texts,
                                                          document::PropertiesPanel panel) {
  struct Box {
    const QString& text;
    std::optional<double>& field;
    bool size;
  } boxes[] = {{texts.x, panel.xPixels, false}, {texts.y, panel.yPixels, false},
               {texts.w, panel.wPixels, true}, {texts.h, panel.hPixels, true}};
  for (Box& b : boxes) {
    if (b.text.trimmed().isEmpty()) {
      b.field.reset();
      continue;
    }
    const std::optional<qint32> v = number(b.text);
    if (!v || (b.size && *v <= 0)) return std::nullopt;
    b.field = double(*v);
  }
  return panel;
}

PropertiesResult cmdPosChg(const SelectionSet& selection, const PropertyTexts& texts,
                           const document::PropertiesPanel& panel, PropertiesStore& store) {
  if (!store.DocEditable()) {
    store.showMessage(QStringLiteral("Err_UnableEdit"));
    return PropertiesResult::kLocked;
  }
  if (selection.empty()) return PropertiesResult::kNothingSelected;
  if (!store.DoTxttemp()) return PropertiesResult::kRefused;
  const std::optional<document::PropertiesPanel> read = readPropertyBoxes(texts, panel);
  if (!read) {
    store.showMessage(QStringLiteral("Err_InputInvalid"));
    return PropertiesResult::kInvalid;
  }
  store.undoSave();
  store.emptyEditorText();
  const bool written = store.applyPanel(selection.selectedIds(), *read);
  if (!written) store.showMessage(QStringLiteral("Err_RecordChgFail"));
  store.printdata();
  return written ? PropertiesResult::kChanged : PropertiesResult::kFailed;
}

}  // namespace cantivo::editor
