#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cantivo::document {

using RecordId = std::int64_t;

// Id of the editor when it holds a record that does not exist yet.
inline constexpr RecordId kNewRecordId = -1;

// Layers of the `t` field.
inline constexpr int kLayerText = 0;
inline constexpr int kLayerScore = 1;
inline constexpr int kLayerLyrics = 2;
inline constexpr int kLayerSymbols = 3;

struct EditorFont {
  std::string name;
  float sizePoints = 16;
  std::int32_t colour = 0;  // Windows RGB, red in the low byte
  bool bold = false;
  bool italic = false;
  bool operator==(const EditorFont&) const = default;
};

// The inline editor as the record operations read and write it. Box values are canvas
// units: twips at zoom 1 times the zoom factor.
struct EditSession {
  bool visible = false;
  std::string text;  // UTF-8; lines separated by CR LF
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
  EditorFont font;
  RecordId EditRecordId = kNewRecordId;
  std::string PendingExp;
};

// Shared values of the editor that the record operations read.
struct RecordContext {
  int CurrentLayer = kLayerText;
  int CurrentPage = 0;
  double zoomX = 1;
  double zoomY = 1;
  bool notationMode = false;   // tool box mode: new and changed records are notation
  std::string PendingBak;      // tag of the next record created
  float NewRecordWidth = 0;    // twips at zoom 1, set by the page compositor
  float PageWidth = 11907;     // twips
  bool DocEditable = true;
  std::string toolFontName;    // the tool box font combo
  bool inputToolActive = false;  // the I-beam tool: a click on empty page opens the editor
  int pictureWidthPx = 16;     // "EMFW": the larger side of an inserted picture
  int pictureHeightPx = 16;    // "EMFH"
  std::string sysFont;         // the language's "SysFont"
};

struct PanelCheck {
  bool checked = false;
  bool enabled = true;
};

// The properties panel: box values in pixels at zoom 1 (empty = keep the record's value) and
// the four record flags.
struct PropertiesPanel {
  std::optional<double> xPixels;
  std::optional<double> yPixels;
  std::optional<double> wPixels;
  std::optional<double> hPixels;
  std::string fontName;
  float fontSize = 0;
  PanelCheck lockRatio;        // "LockW-H-R"
  PanelCheck alignWithNote;    // "AlignWithNote"
  PanelCheck barEquallySplit;  // "BarEquallySpilt"
  std::string barEquallySplitCaptionKey = "BarEquallySpilt";
  PanelCheck allowBarCount;    // "AllowBarCount"
};

}  // namespace cantivo::document
