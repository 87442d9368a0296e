/*
 * Declares fakes for every service RecordOperations takes: undo, selection, host, dialogs, text
 * measuring and picture sizes. Each fake records its calls in public fields that tests inspect and
 * exposes answers tests can set. Row holds defaults for one inserted mem row. RecordsTest gathers
 * the fakes, the open document and the operations into one fixture.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/records/record_operations.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace cantivo::document::records_testing {

// Undo snapshots counted, with the number of `mem` rows at each snapshot.
class FakeUndo : public UndoRecorder {
 public:
  // The callback lets each snapshot count the rows of the live table.
  explicit FakeUndo(std::function<int()> rowCount) : rowCount_(std::move(rowCount)) {}
  // Always reports success, so undo never blocks an operation here.
  bool undoSave() override {
    rowsAtSnapshot.push_back(rowCount_());
    return true;
  }
  std::vector<int> rowsAtSnapshot;

 private:
  std::function<int()> rowCount_;
};

// A plain list of slots; toggling removes a present id, as the selection set does.
class FakeSelection : public RecordSelection {
 public:
  std::vector<RecordId> selectedIds() const override { return ids; }
  void ClearSel() override {
    ids.clear();
    ++clears;
  }
  // The coordinates and the last argument are ignored, and only the id is toggled.
  void ToggleSelRec(RecordId id, float, float, float, float, int) override {
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at != ids.end()) {
      ids.erase(at);
    } else {
      ids.push_back(id);
    }
  }
  std::vector<RecordId> ids;
  int clears = 0;
};

class FakeHost : public RecordHost {
 public:
  // Counts each call and returns gateAnswer, so a test can make the gate refuse.
  bool DoTxttemp() override {
    ++gates;
    return gateAnswer;
  }
  void HideTxtTemp() override { ++hides; }
  void GetTxtSize() override { ++sizings; }
  void showEditor() override { ++shows; }
  void DrawSelection() override { ++selectionDraws; }
  void selectLayer(int layer) override { layers.push_back(layer); }
  void printdata() override { ++redraws; }
  void setDocModified() override { modified = true; }

  bool gateAnswer = true;
  int gates = 0, hides = 0, sizings = 0, shows = 0, selectionDraws = 0, redraws = 0;
  std::vector<int> layers;
  bool modified = false;
};

class FakeUi : public RecordUi {
 public:
  // Keys are joined with "|", and HTML messages carry an "html:" prefix, so tests compare plain
  // strings.
  void showMessage(const QString& textKey, const QString& titleKey, MessageIcon) override {
    messages.push_back((textKey + "|" + titleKey).toStdString());
  }
  void showHtmlMessage(const QString& captionKey, const QString& textKey) override {
    messages.push_back(("html:" + captionKey + "|" + textKey).toStdString());
  }
  // The address is recorded before answering, so the question is visible even when the answer is
  // no.
  bool confirmOpenUrl(const QUrl& url) override {
    asked.push_back(url.toString().toStdString());
    return answerYes;
  }
  void openUrl(const QUrl& url) override { opened.push_back(url.toString().toStdString()); }

  std::vector<std::string> messages, asked, opened;
  bool answerYes = true;
};

// 100 twips per character, 300 twips per line.
class FakeMeasure : public TextMeasure {
 public:
  // Counts every byte, line breaks included, so "abc" is 300 twips wide. The height stays 300
  // whatever the number of lines.
  double widthTwips(std::string_view text, const EditorFont&) const override {
    return 100.0 * static_cast<double>(text.size());
  }
  double heightTwips(std::string_view, const EditorFont&) const override { return 300; }
};

class FakePictures : public PictureSizeReader {
 public:
  // Sizes are looked up by exact path string, and an unknown path has no size.
  std::optional<PictureSize> pictureSize(const QString& path) const override {
    const auto found = sizes.find(path.toStdString());
    if (found == sizes.end()) return std::nullopt;
    return found->second;
  }
  std::map<std::string, PictureSize> sizes;
};

// One row to insert; unset text fields stay null.
struct Row {
  int t = 0;
  int p = 0;
  // The default 1000 by 300 equals ten characters on one line under FakeMeasure.
  float x = 0, y = 0, w = 1000, h = 300;
  std::string datap = "text";
  std::string draw = "cached";
  std::optional<std::string> bak;
  bool note = false;
  bool fb = false;
  std::string fn = "Font";
  std::optional<std::string> exp;
};

// A fresh document from the template with the record operations over its `mem` table.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  RecordId add(const Row& row);
  std::string field(RecordId id, const char* name);
  bool exists(RecordId id);
  int rowCount();
  // From now on the file refuses every update of the row, as a full disk or a lock would.
  void failUpdatesOf(RecordId id);

  std::filesystem::path dir;
  std::optional<db::Database> file;
  std::optional<db::Recordset> cursor;
  EditSession session;
  RecordContext context;
  PropertiesPanel panel;
  // undo calls rowCount, which reads file, so it may only snapshot after SetUp has opened the
  // file.
  FakeUndo undo{[this] { return rowCount(); }};
  FakeSelection selection;
  FakeHost host;
  FakeUi ui;
  FakeMeasure measure;
  FakePictures pictures;
  // Built last in SetUp, over the cursor and the services above.
  std::optional<RecordOperations> ops;
};

}  // namespace cantivo::document::records_testing
