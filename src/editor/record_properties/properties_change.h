#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "document/records/record_context.h"
#include "document/selection/selection_set.h"

namespace cantivo::editor {

// With the ratio lock: the other side of the box in pixels for a typed width (or height),
// taken from the selected record's box; nothing for a text that is no number or a box of no
// width or height. Halves round to even.
std::optional<qint64> lockedSide(const SelBox& box, const QString& typed, bool typedWidth);

// The four boxes of the properties window: an empty box keeps the record's value.
struct PropertyTexts {
  QString x, y, w, h;
};

// The boxes as the record operations take them; nothing when a filled box is no whole number
// or a width or height is not above 0.
std::optional<document::PropertiesPanel> readPropertyBoxes(const PropertyTexts& texts,
                                                          document::PropertiesPanel panel);

// What "Change" needs of the window and the working copy.
class PropertiesStore {
 public:
  virtual ~PropertiesStore() = default;
  virtual bool DocEditable() const = 0;
  virtual bool DoTxttemp() = 0;
  virtual bool undoSave() = 0;
  virtual void emptyEditorText() = 0;
  // `chgRecPro` for every record with the panel, all or none.
  virtual bool applyPanel(const std::vector<SelRecordId>& ids, const document::PropertiesPanel& panel) = 0;
  virtual void printdata() = 0;
  virtual void showMessage(const QString& key) = 0;
};

enum class PropertiesResult { kChanged, kNothingSelected, kLocked, kRefused, kInvalid, kFailed };

// `cmdPosChg`: the gate, every filled box checked first ("Err_InputInvalid"), one snapshot, the
// window applied to every occupied slot in slot order in one transaction ("Err_RecordChgFail"
// and nothing changed when one fails), one redraw.
PropertiesResult cmdPosChg(const SelectionSet& selection, const PropertyTexts& texts,
                           const document::PropertiesPanel& panel, PropertiesStore& store);

}  // namespace cantivo::editor
