#pragma once

#include <string>
#include <vector>

#include "document/options/document_settings.h"
#include "platform/db/database.h"
#include "render/compositor/printdata.h"
#include "render/rulers/rulers.h"

namespace cantivo::editor::options {

// Options of the main window kept for the run, whichever document is shown; never stored.
struct ViewOptions {
  bool textAsCurves = false;  // "Text2Curve": off when the program starts
  bool thickCurves = true;    // "ShowThickTLL": off draws slurs with the plain thin line
  bool showGrid = false;      // "ShowGrid"
  bool showRuler = true;      // "ShowRuler"
  bool redLyrics = true;      // the hidden red-lyrics item; nothing reads it
  render::compositor::GridStepTwips GridStep;
  render::RulerStep rulerStep;
  std::array<bool, 4> layerShown{true, true, true, true};  // the ticked items of the layer list
  QColor background{255, 255, 255};                        // the page colour of the run
};

// A check-mark item of the Option menu stored in the document.
struct StoredToggle {
  const char* id;
  const char* captionKey;
  bool document::DocumentSettings::*field;
  bool hidden;
};
// A check-mark item kept in the main window.
struct ViewToggle {
  const char* id;
  const char* captionKey;
  bool ViewOptions::*field;
  bool hidden;
};
const std::vector<StoredToggle>& storedToggles();
const std::vector<ViewToggle>& viewToggles();

// Whether two settings write different `sign` or `ver` texts.
bool storesDifferently(const document::DocumentSettings& a, const document::DocumentSettings& b);

// What the option commands drive in the main window.
class OptionHost {
 public:
  virtual ~OptionHost() = default;
  // The current document's working copy; nothing when none is open.
  virtual db::Database* workingCopy() = 0;
  // One undo snapshot; it marks the document modified.
  virtual bool undoSave() = 0;
  // The running settings changed: the page is engraved again.
  virtual void optionsChanged() = 0;
  virtual void showError(const std::string& key) = 0;
};

enum class OptionResult {
  kUnchanged,  // nothing stored changed: no snapshot, no write
  kStored,     // one snapshot, `SaveOpt`, redraw
  kFailed,     // the write failed: the running settings went back and the error was shown
};

inline constexpr char kSaveOptFailedKey[] = "Err_SaveOptFail";

// The command frame of the option items: each change goes into the running settings and,
// when its `sign`/`ver` text differs from the stored one, becomes one undo step.
class OptionCommands {
 public:
  OptionCommands(document::DocumentSettings& running, OptionHost& host)
      : running_(running), host_(host) {}

  OptionResult apply(const document::DocumentSettings& next);
  OptionResult toggle(bool document::DocumentSettings::*field);

  const document::DocumentSettings& running() const { return running_; }

 private:
  document::DocumentSettings& running_;
  OptionHost& host_;
};

}  // namespace cantivo::editor::options
