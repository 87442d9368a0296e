/*
 * Carries out the page editor's record commands on one shared database cursor over the document
 * table. Each write runs in a transaction: moveto puts the cursor on the record, EditNeedChg
 * empties the cached drawing of that record and of the records whose layout reads it, then the
 * fields are written and committed; an exception makes the operation report failure. Queries
 * reopen the shared cursor, so a method that queries around a record returns to it with moveto
 * before using it again. Box fields hold twips: x and y the top-left corner, w and h the right and
 * bottom edges, not sizes.
 */
#include "document/records/record_operations.h"

#include <cmath>
#include <exception>

#include "document/options/document_options.h"
#include "document/options/document_settings.h"
#include "document/options/record_exp.h"
#include "document/options/record_tag.h"
#include "document/records/link_address.h"
#include "document/records/picture_ref.h"
#include "document/records/record_text.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace cantivo::document {
namespace {

using db::Op;
using db::Query;

constexpr std::string_view kPictureData = ">img";
constexpr const char* kAlignedPictureTag = "DQY";
constexpr const char* kUnalignedPictureTag = "DQN";

// Starts-with test: rfind anchored at position 0.
bool isPictureData(const std::string& datap) { return datap.rfind(kPictureData, 0) == 0; }

bool isLinkTag(const std::string& bak) { return RecordTag::parse(bak).kind == RecordTag::Kind::kLink; }

double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

// "Rounded": halves to even, as the panel shows whole pixels.
double twipsToWholePixels(double twips) { return std::nearbyint(twips / kTwipsPerPixel); }

}  // namespace

RecordOperations::RecordOperations(db::Recordset& cursor, EditSession& session,
                                   RecordContext& context, PropertiesPanel& panel,
                                   RecordServices services)
    : cursor_(cursor), session_(session), context_(context), panel_(panel), services_(services) {}

void RecordOperations::moveto(RecordId id) {
  // Selects by key; the cursor is at eof when no record has that id.
  cursor_.open(memTable(), Query().where("bh", Op::kEq, static_cast<long long>(id)));
}

void RecordOperations::clearCurrentDraw() {
  // No write when the drawing is already empty.
  if (cursor_.value("draw").toText().empty()) return;
  cursor_.edit();
  cursor_.set("draw", "");
  cursor_.update();
}

// Precondition: the cursor stands on record id. It clears that record's drawing, then by code and
// layer the neighbours that depend on it; callers pass kNeedChgDependants or the record's layer
// value as code. The queries leave the cursor elsewhere, hence the final moveto.
void RecordOperations::EditNeedChg(int code, double y, RecordId id) {
  clearCurrentDraw();
  const int page = static_cast<int>(cursor_.value("p").toInt());
  const int layer = static_cast<int>(cursor_.value("t").toInt());

  if (code == kNeedChgDependants && layer == kLayerScore) {
    // The lyrics under the line, up to the next score line.
    cursor_.open(memTable(), Query().where("p", Op::kEq, page).where("y", Op::kGt, y).orderBy("y"));
    // Walks downward by y; the first score line ends the group, lyrics before it are cleared and
    // other layers skipped.
    for (; !cursor_.eof(); cursor_.moveNext()) {
      const int t = static_cast<int>(cursor_.value("t").toInt());
      if (t == kLayerScore) break;
      if (t == kLayerLyrics) clearCurrentDraw();
    }
  } else if (code == kNeedChgLyric || (code == kNeedChgDependants && layer == kLayerSymbols)) {
    // The score line above: lyrics and snapped pictures read its note positions.
    cursor_.open(memTable(), Query()
                                 .where("t", Op::kEq, kLayerScore)
                                 .where("p", Op::kEq, page)
                                 .where("y", Op::kLt, y)
                                 .orderBy("y", true)
                                 .top(1));
    // The nearest score line above: descending y, first row only. With no line above nothing more
    // is cleared.
    if (!cursor_.eof()) clearCurrentDraw();
  }
  moveto(id);
}

void RecordOperations::ClearNotePart(int page) { document::ClearNotePart(cursor_, page); }

void RecordOperations::writeEditorFields(const std::string& text, const std::string& exp) {
  // Editor values are canvas units; dividing by the zoom gives twips. Example: zoom 2, Left 400
  // and Width 600 give x 200 and w 500, the right edge.
  const double left = session_.Left / context_.zoomX;
  const double top = session_.Top / context_.zoomY;
  // One text line high, whatever the number of lines.
  const double lineHeight = services_.measure.heightTwips("1", session_.font);
  cursor_.set("t", context_.CurrentLayer);
  cursor_.set("x", left);
  cursor_.set("y", top);
  cursor_.set("w", (session_.Left + session_.Width) / context_.zoomX);
  // h is the bottom edge: top plus the height of the line "1", so a multi-line text still gets a
  // one-line box.
  cursor_.set("h", top + lineHeight);
  cursor_.set("fn", session_.font.name);
  cursor_.set("fs", session_.font.sizePoints);
  cursor_.set("fc", session_.font.colour);
  cursor_.set("fb", session_.font.bold);
  cursor_.set("fi", session_.font.italic);
  cursor_.set("datap", text);
  cursor_.set("p", context_.CurrentPage);
  cursor_.set("exp", exp);
  cursor_.set("note", context_.notationMode);
}

RecordId RecordOperations::insertEditorRecord(const std::string& text, const std::string& exp) {
  // The cursor must be open on the table for a row to be added; top(1) keeps that query small.
  cursor_.open(memTable(), Query().top(1));
  cursor_.addNew();
  writeEditorFields(text, exp);
  cursor_.set("bak", context_.PendingBak);
  cursor_.update();
  // lastModified gives the key of the row just added; moveto reloads it so that EditNeedChg starts
  // on it.
  const RecordId id = *cursor_.lastModified();
  moveto(id);
  EditNeedChg(static_cast<int>(cursor_.value("t").toInt()), cursor_.value("y").toDouble(), id);
  return id;
}

void RecordOperations::reportCreateFailure() {
  services_.ui.showMessage("Err_RecordCreatFail", QString(), MessageIcon::kInformation);
}

bool RecordOperations::addrecord(const std::string& exp) {
  const std::string text = recordText(session_.text);
  // Text that recordText reduces to nothing makes no record.
  if (text.empty()) return false;
  try {
    db::Transaction tx(cursor_);
    insertEditorRecord(text, exp);
    // Commit is reached only when the insert threw nothing.
    tx.commit();
    return true;
  } catch (const std::exception&) {
    reportCreateFailure();
    return false;
  }
}

ChangeResult RecordOperations::changrecord() {
  const std::string text = recordText(session_.text);
  if (text.empty()) return ChangeResult::kEmptyText;
  // The undo step is saved before any write, whatever the outcome.
  services_.undo.undoSave();
  try {
    db::Transaction tx(cursor_);
    moveto(session_.EditRecordId);
    if (cursor_.eof()) {
      // A new record (id -1) or one deleted meanwhile.
      insertEditorRecord(text, session_.PendingExp);
      tx.commit();
      // Only a created record empties the editor text here.
      session_.text.clear();
      return ChangeResult::kCreated;
    }
    const RecordId id = cursor_.key();
    // The old place is cleared before the fields change, so its dependants are laid out again.
    EditNeedChg(static_cast<int>(cursor_.value("t").toInt()), cursor_.value("y").toDouble(), id);
    cursor_.edit();
    writeEditorFields(text, session_.PendingExp);
    cursor_.update();
    tx.commit();
    return ChangeResult::kWritten;
  } catch (const std::exception&) {
    // The editor keeps its text so that nothing typed is lost.
    reportCreateFailure();
    return ChangeResult::kFailed;
  }
}

DeleteResult RecordOperations::delrecord() {
  const std::vector<RecordId> ids = services_.selection.selectedIds();
  // Nothing selected changes nothing: no undo step, the document stays unmodified.
  if (ids.empty()) return DeleteResult::kDeleted;
  services_.undo.undoSave();
  try {
    db::Transaction tx(cursor_);
    for (const RecordId id : ids) {
      moveto(id);
      if (cursor_.eof()) continue;  // already gone
      // Deleting a score line clears the lyrics beneath it, which take their layout from it.
      if (cursor_.value("t").toInt() == kLayerScore) {
        EditNeedChg(kNeedChgDependants, cursor_.value("y").toDouble(), id);
      }
      if (isLinkTag(cursor_.value("bak").toText())) {
        // Records deleted before it stay deleted; the selection is kept.
        tx.commit();
        services_.ui.showHtmlMessage("Err_OprNotAllowed", "Err_CannotDel");
        return DeleteResult::kStoppedAtLink;
      }
      cursor_.remove();
    }
    tx.commit();
  } catch (const std::exception&) {
    return DeleteResult::kFailed;
  }
  // The selection is cleared only after a full run; a failure keeps it.
  services_.selection.ClearSel();
  return DeleteResult::kDeleted;
}

void RecordOperations::cmdaddrecord() {
  // Checked before undoSave so an empty editor leaves no undo step; addrecord saves none of its
  // own.
  if (recordText(session_.text).empty()) return;
  services_.undo.undoSave();
  addrecord(std::string());
  // Redraw and the modified mark follow whatever addrecord returned.
  services_.host.printdata();
  services_.host.setDocModified();
}

void RecordOperations::cmdchangrecord() {
  if (session_.visible) {
    switch (changrecord()) {
      // Emptied text deletes the selected records: delrecord works on the selection, not on the
      // edited record alone.
      case ChangeResult::kEmptyText: delrecord(); break;
      // A redraw would hide and empty the editor.
      case ChangeResult::kFailed: return;
      case ChangeResult::kWritten:
      case ChangeResult::kCreated: break;
    }
  }
  // With the editor hidden only a redraw happens.
  services_.host.printdata();
}

void RecordOperations::cmddelrecord() {
  if (!context_.DocEditable) {
    services_.ui.showMessage("Err_UnableEdit", "Msg_Tips", MessageIcon::kInformation);
    return;
  }
  delrecord();
  session_.text.clear();
  services_.host.printdata();
}

void RecordOperations::cmddelall() {
  services_.undo.undoSave();
  // Only the current layer of the current page.
  cleardata(context_.CurrentLayer, context_.CurrentPage);
  // The deleted records leave no box and no handles behind.
  services_.selection.ClearSel();
  session_.text.clear();
  services_.host.printdata();
}

// Conditions given replace the layer and page test entirely. Keys, layers and y are collected
// first because moveto and EditNeedChg reopen the cursor and would end the walk.
bool RecordOperations::cleardata(int layer, int page, const std::vector<db::Condition>& where) {
  try {
    Query query;
    if (where.empty()) {
      query.where("t", Op::kEq, layer).where("p", Op::kEq, page);
    } else {
      query.conditions = where;
    }
    db::Transaction tx(cursor_);
    std::vector<FoundRow> rows;
    for (cursor_.open(memTable(), query); !cursor_.eof(); cursor_.moveNext()) {
      rows.push_back({cursor_.key(), static_cast<int>(cursor_.value("t").toInt()),
                      cursor_.value("y").toDouble()});
    }
    for (const FoundRow& row : rows) {
      moveto(row.id);
      // A row removed meanwhile is skipped.
      if (cursor_.eof()) continue;
      // As for a single deletion: lyrics under a removed score line are laid out again.
      if (row.layer == kLayerScore) EditNeedChg(kNeedChgDependants, row.y, row.id);
      cursor_.remove();
    }
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// x and y are twips at zoom 1, compared with the stored box. With shift exactly kCtrlMask every
// layer is searched, otherwise only the current one; the page is always the current one.
void RecordOperations::readcurrecord(double x, double y, int shift) {
  struct Hit {
    RecordId id;
    float x1, y1, x2, y2;
    int page;
  };
  std::vector<Hit> hits;
  try {
    // Inclusive bounds: a point on an edge hits the record.
    Query query;
    query.where("x", Op::kLe, x).where("w", Op::kGe, x).where("y", Op::kLe, y).where("h", Op::kGe, y);
    if (shift != kCtrlMask) query.where("t", Op::kEq, context_.CurrentLayer);
    query.where("p", Op::kEq, context_.CurrentPage);
    for (cursor_.open(memTable(), query); !cursor_.eof(); cursor_.moveNext()) {
      hits.push_back({cursor_.key(), static_cast<float>(cursor_.value("x").toDouble()),
                      static_cast<float>(cursor_.value("y").toDouble()),
                      static_cast<float>(cursor_.value("w").toDouble()),
                      static_cast<float>(cursor_.value("h").toDouble()),
                      static_cast<int>(cursor_.value("p").toInt())});
    }
  } catch (const std::exception&) {
    return;
  }

  RecordSelection& selection = services_.selection;
  if (!hits.empty()) {
    // A plain click replaces the selection with the first hit; with any modifier each hit's
    // selection is toggled.
    const bool plain = shift == 0;
    if (plain) selection.ClearSel();
    for (const Hit& hit : hits) {
      selection.ToggleSelRec(hit.id, hit.x1, hit.y1, hit.x2, hit.y2, hit.page);
      if (plain) break;
    }
    const std::vector<RecordId> selected = selection.selectedIds();
    // The panel shows the first selected record.
    if (!selected.empty()) readrecord(selected.front());
    services_.host.HideTxtTemp();
    services_.host.DrawSelection();
    return;
  }

  selection.ClearSel();
  if (!context_.inputToolActive) return;
  session_.font.name = context_.toolFontName;
  // Canvas units are twips times zoom. Example at zoom 1: NewRecordWidth 9000 and PageWidth 11907
  // give Width 9000 and Left 1453.5.
  if (context_.CurrentLayer == kLayerScore || context_.CurrentLayer == kLayerLyrics) {
    // Score and lyric lines open centred, as wide as the page's widest line.
    session_.Width = static_cast<float>(context_.NewRecordWidth * context_.zoomX);
    session_.Left = static_cast<float>((context_.PageWidth * context_.zoomX - session_.Width) / 2);
  } else {
    session_.Left = static_cast<float>(x * context_.zoomX);
  }
  session_.Top = static_cast<float>(y * context_.zoomY);
  session_.text.clear();
  services_.host.GetTxtSize();
  session_.visible = true;
  // The editor opens for a record that does not exist yet, which changrecord will insert.
  session_.EditRecordId = kNewRecordId;
  services_.host.showEditor();
}

bool RecordOperations::readrecord(RecordId id) {
  bool ok = true;
  try {
    // Set before moveto, so the id stays even if reading fails.
    session_.EditRecordId = id;
    moveto(id);
    const double x = cursor_.value("x").toDouble();
    const double y = cursor_.value("y").toDouble();
    const double w = cursor_.value("w").toDouble();
    const double h = cursor_.value("h").toDouble();
    panel_.xPixels = twipsToWholePixels(x);
    panel_.yPixels = twipsToWholePixels(y);
    // w and h are edges, so the panel's sizes are their differences from x and y.
    panel_.wPixels = twipsToWholePixels(w - x);
    panel_.hPixels = twipsToWholePixels(h - y);
    panel_.fontName = cursor_.value("fn").toText();
    panel_.fontSize = static_cast<float>(cursor_.value("fs").toDouble());

    const std::string bak = cursor_.value("bak").toText();
    if (isPictureData(cursor_.value("datap").toText())) {
      // A picture is aligned unless its tag is the unaligned one; for other records the box is
      // disabled and its check mark left as it was.
      panel_.alignWithNote = {bak != kUnalignedPictureTag, true};
    } else {
      panel_.alignWithNote.enabled = false;
    }

    std::string exp = cursor_.value("exp").toText();
    // An empty field reads as "0,", which a later changrecord then writes.
    if (exp.empty()) exp = "0,";
    session_.PendingExp = exp;
    const RecordExp fields = RecordExp::parse(exp);
    panel_.barEquallySplit.checked = fields.barsSplitEqually();
    panel_.allowBarCount.checked = fields.barsCounted();

    const bool notation = cursor_.value("note").toBool();
    const int layer = static_cast<int>(cursor_.value("t").toInt());
    // The split box's caption key tells what the flag means for this kind: notation records,
    // lyrics (disabled, key left as it was) and the rest. chgRecPro makes the same choice to
    // decide where the flag goes.
    if (notation) {
      panel_.barEquallySplitCaptionKey = "Cap_BarEquSpilt";
      panel_.barEquallySplit.enabled = true;
      panel_.allowBarCount.enabled = true;
    } else if (layer == kLayerLyrics) {
      panel_.barEquallySplit.enabled = false;
    } else {
      panel_.barEquallySplitCaptionKey = "Cap_ScatArrangement";
      panel_.barEquallySplit.enabled = true;
    }
    // Bar counting applies to notation records only.
    if (!notation) panel_.allowBarCount.enabled = false;

    // Opening an address found in a document is always asked first.
    if (const std::optional<QUrl> url = linkAddress(bak)) {
      if (services_.ui.confirmOpenUrl(*url)) services_.ui.openUrl(*url);
    }
  } catch (const std::exception&) {
    ok = false;
  }
  // Cleared on success and failure alike.
  session_.text.clear();
  return ok;
}

void RecordOperations::readSelectionPanel(const std::vector<RecordId>& ids) {
  // Empty box values make each record keep its own in chgRecPro.
  panel_.xPixels.reset();
  panel_.yPixels.reset();
  panel_.wPixels.reset();
  panel_.hPixels.reset();
  panel_.alignWithNote.enabled = true;
  panel_.barEquallySplit.enabled = true;
  try {
    for (const RecordId id : ids) {
      moveto(id);
      // The align flag follows the first picture among the ids; ids without a picture leave it as
      // it was.
      if (cursor_.eof() || !isPictureData(cursor_.value("datap").toText())) continue;
      panel_.alignWithNote.checked = cursor_.value("bak").toText() != kUnalignedPictureTag;
      break;
    }
  } catch (const std::exception&) {
    // The flag keeps what it showed.
  }
}

bool RecordOperations::chgRecPro(RecordId id) {
  try {
    db::Transaction tx(cursor_);
    moveto(id);
    // The old place is cleared first, before the box changes.
    EditNeedChg(static_cast<int>(cursor_.value("t").toInt()), cursor_.value("y").toDouble(), id);
    const double oldX = cursor_.value("x").toDouble();
    const double oldY = cursor_.value("y").toDouble();
    const double oldWidth = cursor_.value("w").toDouble() - oldX;
    const double oldHeight = cursor_.value("h").toDouble() - oldY;
    // An empty panel value keeps the record's value. Example: x given as 100 pixels and w empty: x
    // becomes 100 pixels in twips and w is recomputed from it, so the record moves with its old
    // width.
    const double x = panel_.xPixels ? pixelsToTwips(*panel_.xPixels) : oldX;
    const double y = panel_.yPixels ? pixelsToTwips(*panel_.yPixels) : oldY;
    // A negative size would put the right or bottom edge before the left or top one.
    const double width = panel_.wPixels && *panel_.wPixels >= 0 ? pixelsToTwips(*panel_.wPixels) : oldWidth;
    const double height = panel_.hPixels && *panel_.hPixels >= 0 ? pixelsToTwips(*panel_.hPixels) : oldHeight;
    const bool picture = isPictureData(cursor_.value("datap").toText());
    RecordExp exp = RecordExp::parse(cursor_.value("exp").toText());
    // In a mixed selection a flag goes only to records where it means what the window showed.
    const bool notation = cursor_.value("note").toBool();
    const int layer = static_cast<int>(cursor_.value("t").toInt());
    // The meaning this record would show in the panel; lyrics get "", which no caption key equals,
    // so they never receive the split flag.
    const char* splitMeaning = notation ? "Cap_BarEquSpilt" : layer == kLayerLyrics ? "" : "Cap_ScatArrangement";
    if (panel_.barEquallySplit.enabled && panel_.barEquallySplitCaptionKey == splitMeaning) {
      exp.setBarsSplitEqually(panel_.barEquallySplit.checked);
    }
    // Bar counting goes to notation records only.
    if (notation && panel_.allowBarCount.enabled) exp.setBarsCounted(panel_.allowBarCount.checked);

    cursor_.edit();
    cursor_.set("x", x);
    cursor_.set("y", y);
    cursor_.set("w", x + width);
    cursor_.set("h", y + height);
    // A disabled box shows no picture's flag: its value is left over from another record.
    if (picture && panel_.alignWithNote.enabled) {
      cursor_.set("bak", panel_.alignWithNote.checked ? kAlignedPictureTag : kUnalignedPictureTag);
    }
    // exp is encoded and written even when no flag changed.
    cursor_.set("exp", exp.encode());
    cursor_.update();
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool RecordOperations::RecItemChg(RecordId id, std::string_view items) {
  const std::optional<std::vector<FieldChange>> changes = parseItemChanges(items);
  if (!changes) return false;
  return RecItemChg(id, *changes);
}

bool RecordOperations::RecItemChg(RecordId id, const std::vector<FieldChange>& changes) {
  // No changes: nothing to write, success.
  if (changes.empty()) return true;
  for (const FieldChange& change : changes) {
    // Every field is checked before any write, since a caller may build the list without
    // parseItemChanges.
    if (!isItemChangeField(change.field)) return false;
  }
  try {
    db::Transaction tx(cursor_);
    moveto(id);
    EditNeedChg(static_cast<int>(cursor_.value("t").toInt()), cursor_.value("y").toDouble(), id);
    const bool notation = cursor_.value("note").toBool();
    cursor_.edit();
    for (const FieldChange& change : changes) {
      // A font is only given to records of the kind the tool box is set to.
      if (change.field == "fn" && notation != context_.notationMode) continue;
      if (change.toggle) {
        const db::Value current = cursor_.value(change.field);
        // A null yes/no value reads as false, so the first toggle sets it true.
        cursor_.set(change.field, !(current.isNull() ? false : current.toBool()));
      } else {
        cursor_.set(change.field, change.value);
      }
    }
    cursor_.update();
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool RecordOperations::MoveRecByID(RecordId id, float x1, float y1, float x2, float y2) {
  try {
    db::Transaction tx(cursor_);
    moveto(id);
    // The old place first: lyrics under a moved score line, the score line above a symbol.
    EditNeedChg(kNeedChgDependants, cursor_.value("y").toDouble(), id);
    cursor_.edit();
    // x2 and y2 are the right and bottom edges, written straight into w and h.
    cursor_.set("x", x1);
    cursor_.set("y", y1);
    cursor_.set("w", x2);
    cursor_.set("h", y2);
    cursor_.update();
    // Reloads the row so y is the new value; the new place is then cleared with the record's layer
    // as code.
    moveto(id);
    EditNeedChg(static_cast<int>(cursor_.value("t").toInt()), cursor_.value("y").toDouble(), id);
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool RecordOperations::addSomething(const std::string& text, const std::string& fontName,
                                    float fontSize, float& width, float& height, int layer) {
  try {
    // The symbols layer is selected, but the record is written on the layer given.
    services_.host.selectLayer(kLayerSymbols);
    EditorFont font;
    font.name = fontName;
    font.sizePoints = fontSize;
    // A zero width or height is measured from the text and handed back to the caller through the
    // reference.
    if (width == 0) width = static_cast<float>(services_.measure.widthTwips(text, font));
    if (height == 0) height = static_cast<float>(services_.measure.heightTwips(text, font));
    // The top-left corner comes from the editor's position, canvas units divided by zoom.
    const double x = session_.Left / context_.zoomX;
    const double y = session_.Top / context_.zoomY;

    db::Transaction tx(cursor_);
    cursor_.open(memTable(), Query().top(1));
    cursor_.addNew();
    cursor_.set("t", layer);
    cursor_.set("x", x);
    cursor_.set("y", y);
    cursor_.set("w", x + width);
    cursor_.set("h", y + height);
    cursor_.set("fn", fontName);
    cursor_.set("fs", fontSize);
    cursor_.set("bak", context_.PendingBak);
    cursor_.set("fc", session_.font.colour);
    cursor_.set("datap", text);
    cursor_.set("p", context_.CurrentPage);
    cursor_.set("note", false);
    cursor_.update();
    const RecordId id = *cursor_.lastModified();
    moveto(id);
    EditNeedChg(layer, y, id);
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool RecordOperations::AddPictureToDB(const std::string& file, PictureKind kind) {
  // A false DoTxttemp stops before anything is checked or written.
  if (!services_.host.DoTxttemp()) return false;
  const QString path = QString::fromStdString(file);
  // Only the gallery kind is looked up in the gallery folder; every other kind is a full path.
  const PictureRef ref{kind == PictureKind::kGallery ? PictureRef::Kind::kGallery : PictureRef::Kind::kFile,
                       path};
  const PictureFile found = resolvePictureFile(ref);
  // A stored path is read back up to its limit; a longer one would name another file.
  if (found.error != PictureFileError::kNone || path.size() > kMaxPicturePathChars) {
    services_.ui.showMessage("Err_FileNotExist", "Msg_Tips", MessageIcon::kInformation);
    return false;
  }
  const std::optional<PictureSize> size = services_.pictures.pictureSize(found.path);
  // No readable size, or a zero side, stops without a message.
  if (!size) return false;

  // The larger side takes the size of the picture boxes; the other follows the proportion.
  double widthTwips = 0;
  double heightTwips = 0;
  // Example: a 200 by 100 picture with pictureWidthPx 16 gets 16 pixels of width in twips and half
  // that height. Square pictures take the height branch.
  if (size->width > size->height) {
    widthTwips = pixelsToTwips(context_.pictureWidthPx);
    heightTwips = widthTwips * size->height / size->width;
  } else {
    heightTwips = pixelsToTwips(context_.pictureHeightPx);
    widthTwips = heightTwips * size->width / size->height;
  }

  services_.host.selectLayer(kLayerSymbols);
  session_.font.name = context_.sysFont;
  // The undo step comes after every check, so a refused picture leaves none.
  services_.undo.undoSave();
  try {
    db::Transaction tx(cursor_);
    const double y = session_.Top / context_.zoomY;
    cursor_.open(memTable(), Query().top(1));
    cursor_.addNew();
    cursor_.set("t", kLayerSymbols);
    cursor_.set("x", session_.Left / context_.zoomX);
    cursor_.set("y", y);
    cursor_.set("w", (widthTwips + session_.Left) / context_.zoomX);
    cursor_.set("h", (heightTwips + session_.Top) / context_.zoomY);
    cursor_.set("fn", session_.font.name);
    cursor_.set("fs", session_.font.sizePoints);
    cursor_.set("fc", session_.font.colour);
    // The stored reference is ">img", the kind digit that parsePictureRef reads back ("3" gallery,
    // "1" full path) and the file as given.
    cursor_.set("datap", std::string(kPictureData) + (kind == PictureKind::kGallery ? "3" : "1") + file);
    cursor_.set("p", context_.CurrentPage);
    // New pictures start aligned with the notes.
    cursor_.set("bak", kAlignedPictureTag);
    cursor_.set("note", false);
    cursor_.update();
    const RecordId id = *cursor_.lastModified();
    moveto(id);
    // A snapped picture needs the note positions of the score line above.
    EditNeedChg(kNeedChgDependants, y, id);
    tx.commit();
  } catch (const std::exception&) {
    return false;
  }
  // The modified mark and redraw come only after a committed insert.
  services_.host.setDocModified();
  services_.host.printdata();
  return true;
}

}  // namespace cantivo::document
