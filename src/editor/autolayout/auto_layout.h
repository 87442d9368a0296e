#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "editor/autolayout/flow_plan.h"
#include "platform/db/recordset.h"

namespace cantivo::editor {

// What the re-flow needs of the working copy and the window.
class AutoLayoutStore {
 public:
  virtual ~AutoLayoutStore() = default;
  virtual bool DocEditable() const = 0;
  // The inline editor's gate; false abandons the command.
  virtual bool DoTxttemp() = 0;
  // Resets the page view (the selection is cleared) and redraws the page once.
  virtual void resetAndRedraw() = 0;
  virtual int currentPage() const = 0;
  virtual int pageListCount() const = 0;
  virtual FlowPage pageSize() const = 0;
  // Score and lyric rows of pages first..last that are no bar-count records, in page, top and
  // id order.
  virtual std::vector<FlowRow> flowRows(int firstPage, int lastPage) = 0;
  // `frmautoPB` over the settings; the scope it was closed with.
  virtual FlowScope askSettings(AutoLayoutSettings& settings) = 0;
  virtual bool undoSave() = 0;
  // Writes box and page of every row and empties its drawing, all or none.
  virtual bool writeRows(const std::vector<FlowRow>& rows) = 0;
  virtual void printdata() = 0;
  virtual void UpdatePageLst() = 0;  // rebuilds the page list from the records
  virtual void showMessage(const QString& key, const QString& titleKey) = 0;
};

enum class AutoLayoutResult { kFlowed, kReadOnly, kRefused, kCancelled, kFailed };

// The width the dialog opens with: the widest score or lyric line of the page, else 0.8 of
// the page width.
double initialAutoWidth(const std::vector<FlowRow>& rowsOfPage, double pageWidthTwips);

// `mnueditauto`: takes one undo snapshot (a cancelled dialog keeps it), asks for the values,
// then re-flows the score and lyric lines of the current page or of every page in one
// transaction. A store error leaves every row as it was and is reported with "Err_AutoAlignFail".
AutoLayoutResult mnueditauto(AutoLayoutSettings& settings, AutoLayoutStore& store);

// The reading and writing of the flow on the shared cursor of the working copy.
class RecordsFlowRows {
 public:
  explicit RecordsFlowRows(db::Recordset& cursor) : cursor_(cursor) {}
  std::vector<FlowRow> read(int firstPage, int lastPage);
  bool write(const std::vector<FlowRow>& rows);

 private:
  db::Recordset& cursor_;
};

}  // namespace cantivo::editor
