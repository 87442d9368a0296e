#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/records/record_context.h"

namespace cantivo::document {

// Takes one undo snapshot of the working copy before a command's first change.
class UndoRecorder {
 public:
  virtual ~UndoRecorder() = default;
  virtual bool undoSave() = 0;
};

// The selection set as the record operations use it.
class RecordSelection {
 public:
  virtual ~RecordSelection() = default;
  // Ids of the occupied slots in slot order; freed slots are left out.
  virtual std::vector<RecordId> selectedIds() const = 0;
  virtual void ClearSel() = 0;
  virtual void ToggleSelRec(RecordId id, float x1, float y1, float x2, float y2, int page) = 0;
};

// The editor and page effects of the record commands.
class RecordHost {
 public:
  virtual ~RecordHost() = default;
  // The gate before leaving the editor; false abandons the command.
  virtual bool DoTxttemp() = 0;
  virtual void HideTxtTemp() = 0;
  virtual void GetTxtSize() = 0;      // sizes the editor box to its text
  virtual void showEditor() = 0;      // shows the editor and gives it the focus
  virtual void DrawSelection() = 0;
  virtual void selectLayer(int layer) = 0;  // makes the layer current in the layer list
  virtual void printdata() = 0;       // redraws the page
  virtual void setDocModified() = 0;
};

enum class MessageIcon { kNone, kInformation, kWarning };

// User interaction: messages by language key, the question before opening an address and
// the system browser.
class RecordUi {
 public:
  virtual ~RecordUi() = default;
  // The plain message box: the texts of the keys; an empty title key shows no title.
  virtual void showMessage(const QString& textKey, const QString& titleKey, MessageIcon icon) = 0;
  // The HTML message box with a caption key and a text key.
  virtual void showHtmlMessage(const QString& captionKey, const QString& textKey) = 0;
  virtual bool confirmOpenUrl(const QUrl& url) = 0;
  virtual void openUrl(const QUrl& url) = 0;
};

// Text sizes in twips at zoom 1.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double widthTwips(std::string_view text, const EditorFont& font) const = 0;
  virtual double heightTwips(std::string_view text, const EditorFont& font) const = 0;
};

struct PictureSize {
  double width = 0;
  double height = 0;
};

// Reads the size of a picture file in any unit (only the proportion is used); nothing when
// the file cannot be read as a picture.
class PictureSizeReader {
 public:
  virtual ~PictureSizeReader() = default;
  virtual std::optional<PictureSize> pictureSize(const QString& path) const = 0;
};

}  // namespace cantivo::document
