#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cantivo::document {
struct RecordContext;
}

namespace cantivo::editor {

// The sub-menus of the Insert menu that symbol items sit in; "" puts an item in the menu itself.
struct SymbolMenu {
  const char* id;
  const char* captionKey;
  const char* parent;  // "mnuinsert" or another symbol menu
};

// One symbol item of the Insert menu: a record of the symbol layer with this content.
struct SymbolInsert {
  const char* id;          // the command id
  const char* captionKey;
  const char* menu;        // id of the menu it sits in
  const char* datap;       // the content; a ">" code is drawn as a graphic
  const char* font;        // nullptr: the font named by "SysFont"
  float size;              // points; 0: the editor's font size after the value dialog
  float width, height;     // twips; 0: measured from the content
};

inline constexpr const char* kDynamicsFont = "ZUVO2";
inline constexpr const char* kAnyLineId = "mnuinsertdly";

std::span<const SymbolMenu> symbolMenus();
std::span<const SymbolInsert> symbolInserts();
const SymbolInsert* findSymbolInsert(std::string_view id);

// What inserting a symbol needs of the window.
class SymbolInsertHost {
 public:
  virtual ~SymbolInsertHost() = default;
  virtual bool DoTxttemp() = 0;  // the inline editor's gate
  virtual bool undoSave() = 0;
  // `addSomething` on layer 3 at the editor point; false when nothing was added.
  virtual bool addSomething(const std::string& text, const std::string& font, float size, float width,
                            float height) = 0;
  virtual void printdata() = 0;
  virtual void showErrorKey(const std::string& key) = 0;
  virtual std::string sysFont() const = 0;
};

// The two numbers of the value dialog: the tag value and the editor's font size.
struct AnyLineValues {
  int value = 3;
  int fontSize = 20;
};
inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 60;

// Reads the dialog's texts: the value a 16-bit integer, the size one in 1..60.
std::optional<AnyLineValues> parseAnyLineValues(std::string_view value, std::string_view fontSize);
// The tag the line record carries: "DLY" and the value.
std::string anyLineTag(int value);

enum class InsertResult { kAdded, kGateRefused, kFailed };

// A symbol item: gate, one snapshot, the record, a redraw. A failed record shows
// "Err_RecordCreatFail" and the page is still redrawn.
InsertResult insertSymbol(const SymbolInsert& item, SymbolInsertHost& host);

// "ExtAnyLines": the gate, one snapshot, the values dialog; OK sets the tag and the editor font
// size, closing the dialog keeps both. The record takes the tag and the editor font size, and
// the tag is emptied afterwards whether the record was added or not. `editorFontSize` is the
// editor's font size.
InsertResult insertAnyLine(SymbolInsertHost& host, document::RecordContext& context, float& editorFontSize,
                           const std::function<std::optional<AnyLineValues>()>& askValues);

}  // namespace cantivo::editor
