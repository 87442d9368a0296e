#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/records/item_change.h"
#include "document/records/record_context.h"
#include "document/records/record_ports.h"
#include "platform/db/query.h"
#include "platform/db/recordset.h"

namespace cantivo::document {

// Shift state of a click, as the mouse handlers pass it.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;

// Codes of EditNeedChg: which cached drawings besides the record's own are emptied.
inline constexpr int kNeedChgScoreLine = 1;   // nothing more
inline constexpr int kNeedChgLyric = 2;       // the score line above
inline constexpr int kNeedChgDependants = 3;  // lyrics under a score line; the score line above a symbol

enum class ChangeResult {
  kWritten,    // the editor was written into its record
  kCreated,    // the record did not exist and was created
  kEmptyText,  // nothing to write: the caller deletes instead
  kFailed,     // nothing written; the editor keeps its text and the error was shown
};

enum class DeleteResult { kDeleted, kStoppedAtLink, kFailed };

enum class PictureKind { kFile, kGallery };  // "img1" and "img3"

struct RecordServices {
  UndoRecorder& undo;
  RecordSelection& selection;
  RecordHost& host;
  RecordUi& ui;
  const TextMeasure& measure;
  const PictureSizeReader& pictures;
};

// The record operations of the editor on the shared cursor of the working copy. Each one
// points the cursor at the rows it needs and leaves it on its last selection. Commands (the
// cmd* operations, changrecord, delrecord and AddPictureToDB) take one undo snapshot before
// their first change; the other operations leave that to their callers. Values reach the
// store only as bound, typed values.
class RecordOperations {
 public:
  RecordOperations(db::Recordset& cursor, EditSession& session, RecordContext& context,
                   PropertiesPanel& panel, RecordServices services);

  // Points the cursor at the record; the cursor is at EOF when it does not exist.
  void moveto(RecordId id);

  // Creates a record from the editor with this exp; false (after "Err_RecordCreatFail") when
  // the text is empty or the store fails.
  bool addrecord(const std::string& exp);
  // Writes the editor into record EditRecordId, or creates it when it does not exist.
  ChangeResult changrecord();
  // Deletes the selected records; stops at a hyperlink record with "Err_CannotDel".
  DeleteResult delrecord();

  void cmdaddrecord();     // "Add"
  void cmdchangrecord();   // "Change" and every commit of the editor
  void cmddelrecord();     // "Delete"
  void cmddelall();        // "Clear": the current layer of the current page, one snapshot

  // Deletes the records of the layer on the page or, when `where` is not empty, those that
  // match all of its conditions (any page). Callers take the snapshot.
  bool cleardata(int layer, int page, const std::vector<db::Condition>& where = {});

  // Empties `draw` of the current row and of the rows the code names, then points the cursor
  // back at id. The cursor must be on the record; store errors are raised.
  void EditNeedChg(int code, double y, RecordId id);
  // Empties `draw` of every record of the page, or of every record when page <= 0.
  void ClearNotePart(int page);

  // Hit test of a page point (twips at zoom 1) with the click's shift state.
  void readcurrecord(double x, double y, int shift);
  // Makes the record the editor's record and fills the properties panel; a hyperlink record
  // offers to open its address.
  bool readrecord(RecordId id);
  // Several records at once (a band, Select All) in the properties panel: the boxes are
  // emptied, so that applying the panel keeps every record's place and size, and the alignment
  // and bar flags are enabled; the alignment flag is the first selected picture's.
  void readSelectionPanel(const std::vector<RecordId>& ids);
  // Applies the properties panel to the record.
  bool chgRecPro(RecordId id);
  // Sets the font fields named by the item list; a list that does not parse changes nothing.
  bool RecItemChg(RecordId id, std::string_view items);
  bool RecItemChg(RecordId id, const std::vector<FieldChange>& changes);
  // Sets the record's box (left, top, right, bottom).
  bool MoveRecByID(RecordId id, float x1, float y1, float x2, float y2);
  // Adds a symbol record at the editor position; a width or height of 0 becomes the text's.
  bool addSomething(const std::string& text, const std::string& fontName, float fontSize,
                    float& width, float& height, int layer);
  // Adds a picture record at the editor position: kFile takes a full path, kGallery a path
  // inside the gallery folder.
  bool AddPictureToDB(const std::string& file, PictureKind kind);

 private:
  struct FoundRow {
    RecordId id;
    int layer;
    double y;
  };

  void clearCurrentDraw();
  void writeEditorFields(const std::string& text, const std::string& exp);
  RecordId insertEditorRecord(const std::string& text, const std::string& exp);
  void reportCreateFailure();

  db::Recordset& cursor_;
  EditSession& session_;
  RecordContext& context_;
  PropertiesPanel& panel_;
  RecordServices services_;
};

}  // namespace cantivo::document
