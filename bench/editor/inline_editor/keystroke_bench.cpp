// One keystroke of note entry in a 16-bar score line of a dense page (12 score lines with
// their lyrics), written into the record and the page redrawn: the score line and the lyrics
// under it laid out again, every other record composed from its kept page image.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "document/records/record_operations.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor/inline_editor.h"
#include "editor/note_entry/note_entry.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/keys/windows_key_codes.h"
#include "render/compositor/printdata.h"
#include "render/compositor_layout/engraving_layouter.h"
#include "render/fonts/notation_fonts.h"
#include "support/bench_application.h"

namespace {

using namespace cantivo;
using namespace cantivo::render::compositor;

constexpr char kSixteenBars[] =
    "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 / 1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 / "
    "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 / 1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 ";

// The snapshot before a commit copies the whole file; it is left out here, so the figure is
// the editor, the record write, the layout and the redraw.
class NoUndo : public document::UndoRecorder {
 public:
  bool undoSave() override { return true; }
};
class NoSelection : public document::RecordSelection {
 public:
  std::vector<document::RecordId> selectedIds() const override { return {}; }
  void ClearSel() override {}
  void ToggleSelRec(document::RecordId, float, float, float, float, int) override {}
};
class NoUi : public document::RecordUi {
 public:
  void showMessage(const QString&, const QString&, document::MessageIcon) override {}
  void showHtmlMessage(const QString&, const QString&) override {}
  bool confirmOpenUrl(const QUrl&) override { return false; }
  void openUrl(const QUrl&) override {}
};
class NoPictures : public document::PictureSizeReader {
 public:
  std::optional<document::PictureSize> pictureSize(const QString&) const override { return {}; }
};
// Widths by character count; the box sizing does not decide the figure.
class CountMeasure : public document::TextMeasure {
 public:
  double widthTwips(std::string_view text, const document::EditorFont&) const override {
    return 120.0 * double(text.size());
  }
  double heightTwips(std::string_view, const document::EditorFont&) const override { return 600; }
};
class Host : public document::RecordHost, public editor::inline_editor::EditorHost {
 public:
  void commit() override {}
  void discard() override {}
  // Keys, messages and the pointer are not looked at here.
  void noteKey(int, int) override {}
  void showMessage(const std::string&, const std::string&) override {}
  void ctrlPointer(bool) override {}
  // RecordHost: the page is redrawn by the benchmark itself.
  bool DoTxttemp() override { return true; }
  void HideTxtTemp() override {}
  void GetTxtSize() override {}
  void showEditor() override {}
  void DrawSelection() override {}
  void selectLayer(int) override {}
  void printdata() override {}
  void setDocModified() override {}
};

class KeystrokePage {
 public:
  KeystrokePage() {
    bench::benchApplication();
    static const bool fonts = render::registerNotationFonts(render::notationFontDir()).ok();
    (void)fonts;
    const QString path = dir_.filePath(QStringLiteral("dense.cvd"));
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A working copy, as the window opens it.
    db_ = std::make_unique<db::Database>(db::Database::open(path.toStdString(), db::Database::Durability::kScratch));
    cursor_ = std::make_unique<db::Recordset>(*db_, document::memTable());
    {
      db::Transaction transaction(*cursor_);
      for (int line = 0; line < 12; ++line) {
        const double y = 900 + line * 1250;
        const std::int64_t id = add(1, y, y + 600, line == 4 ? kSixteenBars : "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 /",
                                    true, "rododudarodo", 16);
        if (line == 4) target_ = id;
        add(2, y + 700, y + 1000, "one two three four five six se ven eight nine ten e le ven twelve", false,
            "Liberation Sans", 11);
      }
      transaction.commit();
    }
    EngravingOptions options;
    options.systemFont = "Liberation Sans";
    options.barNumbers = {"Liberation Sans", 8, 0, true};
    layouter_ = std::make_unique<EngravingLayouter>(options);
    scene_ = std::make_unique<PageScene>(PageScene{*cursor_, *layouter_, selection_, bars_, ctx_, canvas_});
    scene_->recordImages = &images_;
    view_.sysFont = "Liberation Sans";
    printdata(*scene_, view_);
    printdata(*scene_, view_);

    context_.CurrentLayer = document::kLayerScore;
    context_.notationMode = true;
    session_.visible = true;
    session_.EditRecordId = target_;
    session_.Left = 900;
    session_.Top = 900 + 4 * 1250;
    session_.Width = 10100;
    session_.font = {"rododudarodo", 16, 0, false, false};
    editor_.setCanvasSize(11907, 16840);
    ops_ = std::make_unique<document::RecordOperations>(
        *cursor_, session_, context_, panel_,
        document::RecordServices{undo_, noSelection_, host_, ui_, measure_, pictures_});
  }

  // Opens the line, types one note and commits it; returns what the redraw did.
  PrintResult keystroke(int keyCode) {
    session_.text = kSixteenBars;
    editor_.load();
    editor_.keyDown(keyCode, 0);
    editor_.keyUp(keyCode, 0, false);
    entry_.keyReleased(keyCode, 0, editor::inline_editor::KeyLayout::kNumberKeys);
    editor_.flushQueue();
    ops_->changrecord();
    return printdata(*scene_, view_);
  }

 private:
  std::int64_t add(int layer, double y, double bottom, const char* text, bool note, const char* font, double size) {
    cursor_->addNew();
    cursor_->set("p", 0);
    cursor_->set("t", layer);
    cursor_->set("x", 900);
    cursor_->set("y", y);
    cursor_->set("w", 11000);
    cursor_->set("h", bottom);
    cursor_->set("datap", text);
    cursor_->set("note", note);
    cursor_->set("bak", "DQY");
    cursor_->set("fn", font);
    cursor_->set("fs", size);
    cursor_->update();
    return *cursor_->lastModified();
  }

  QTemporaryDir dir_;
  std::unique_ptr<db::Database> db_;
  std::unique_ptr<db::Recordset> cursor_;
  std::unique_ptr<EngravingLayouter> layouter_;
  editor::SelectionSet selection_;
  document::BarNumberSettings bars_;
  render::draw::DrawingContext ctx_;
  PageCanvas canvas_;
  RecordImageCache images_;
  std::unique_ptr<PageScene> scene_;
  PageView view_;
  std::int64_t target_ = 0;

  document::EditSession session_;
  document::RecordContext context_;
  document::PropertiesPanel panel_;
  NoUndo undo_;
  NoSelection noSelection_;
  Host host_;
  NoUi ui_;
  CountMeasure measure_;
  NoPictures pictures_;
  editor::inline_editor::InlineEditor editor_{session_, context_, measure_, host_};
  textcode::NoteEntryState state_;
  editor::ShortcutKeyTable keys_;
  editor::note_entry::NoteEntry entry_{state_, keys_, editor_, editor_};
  std::unique_ptr<document::RecordOperations> ops_;
};

void BM_KeystrokeToRedrawnPage(benchmark::State& state) {
  KeystrokePage page;
  int key = '5';
  for (auto _ : state) {
    // Another note each time, so every commit changes the line.
    key = key == '5' ? '6' : '5';
    const PrintResult result = page.keystroke(key);
    if (result.laidOut < 1 || result.laidOut > 2) state.SkipWithError("not just the changed line was laid out");
  }
}
BENCHMARK(BM_KeystrokeToRedrawnPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
