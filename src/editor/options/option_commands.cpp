/*
 * Holds the Option menu's check items in two tables, one for items stored in the document and one
 * for items kept in the main window, and applies new document settings. `apply` compares the
 * encoded `sign` and `ver` texts: when they are equal, or no working copy is open, only the
 * running settings change. Otherwise it takes an undo snapshot, writes the header through
 * `SaveOpt`, and only then adopts the new settings and tells the host. `toggle` flips one bool
 * field and goes through `apply`.
 */
#include "editor/options/option_commands.h"

#include <exception>

#include "document/options/document_options.h"
#include "document/options/option_codec.h"
#include "document/schema/document_schema.h"
#include "platform/db/recordset.h"

namespace cantivo::editor::options {

using document::DocumentSettings;

const std::vector<StoredToggle>& storedToggles() {
  // Built once on first use; each entry ties a menu id and caption key to a settings field through
  // a member pointer.
  static const std::vector<StoredToggle> toggles{
      {"mnuoptDQSY", "W-SAutoAlign", &DocumentSettings::autoAlign, false},
      {"mnuoptGCBR", "WordAutoWidth", &DocumentSettings::wordAutoWidth, false},
      {"mnuoptPFXJ", "AllBarEquallySpilt", &DocumentSettings::allBarEquallySplit, false},
      {"mnuoptmore2(0)", "Arc2Flat", &DocumentSettings::arc2Flat, true},
      {"mnuoptMore(2)", "ShowFrame", &DocumentSettings::showFrame, false},
      {"mnuoptshowXJS", "ShowsBarCount", &DocumentSettings::showsBarCount, false},
  };
  return toggles;
}

const std::vector<ViewToggle>& viewToggles() {
  static const std::vector<ViewToggle> toggles{
      {"mnuoptOther(0)", "Text2Curve", &ViewOptions::textAsCurves, false},
      {"mnuoptDQHX", "", &ViewOptions::redLyrics, true},
      {"mnuoptMore(0)", "ShowThickTLL", &ViewOptions::thickCurves, false},
      {"mnuoptMore(1)", "ShowGrid", &ViewOptions::showGrid, false},
      {"mnuoptMore(3)", "ShowRuler", &ViewOptions::showRuler, false},
  };
  return toggles;
}

bool storesDifferently(const DocumentSettings& a, const DocumentSettings& b) {
  // The comparison is on encoded text, so fields that the encoding does not carry never count as a
  // stored change.
  return document::encodeSign(a) != document::encodeSign(b) ||
         document::encodeVer(a) != document::encodeVer(b);
}

OptionResult OptionCommands::apply(const DocumentSettings& next) {
  db::Database* db = host_.workingCopy();
  // With no document or no encoded difference, nothing is written and there is no snapshot; the
  // host is told only if `operator==` finds a difference.
  if (!db || !storesDifferently(running_, next)) {
    const bool changed = !(running_ == next);
    running_ = next;
    if (changed) host_.optionsChanged();
    return OptionResult::kUnchanged;
  }
  // The snapshot is taken before the write, so undo returns to the settings the document had
  // before this write.
  host_.undoSave();
  try {
    db::Recordset cursor(*db, document::headerTable());
    document::SaveOpt(cursor, next);
  } catch (const std::exception&) {
    // On a failed write, `running_` keeps its old value; only the error is shown.
    host_.showError(kSaveOptFailedKey);
    return OptionResult::kFailed;
  }
  running_ = next;
  host_.optionsChanged();
  return OptionResult::kStored;
}

OptionResult OptionCommands::toggle(bool DocumentSettings::*field) {
  DocumentSettings next = running_;
  // Flips one field through its member pointer: with `&DocumentSettings::showFrame`, true becomes
  // false.
  next.*field = !(next.*field);
  return apply(next);
}

}  // namespace cantivo::editor::options
