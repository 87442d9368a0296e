/*
 * Adds the Import MIDI command and carries the dialog's result into the window. The handler passes
 * the editor's gate first. It then runs the MIDI load dialog with a MidiLoadState shared by every
 * run, and with a WindowImportTarget that forwards the chosen tracks to importMidiTracks. That
 * function opens a new document and lays the tracks out as lines against the working copy's page
 * layout. It refuses when a system is taller than a page can hold; otherwise it writes the lines
 * and reloads the tab.
 */
#include "shell/mainwindow/midi_import_commands.h"

#include <memory>
#include <vector>

#include "core/lang/placeholders.h"

#include "midi/midiload/midi_document.h"
#include "midi/midiload_ui/frm_midi_load.h"
#include "platform/db/db_error.h"
#include "shell/mainwindow/font_commands.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

using namespace midi::midiload;

class WindowImportTarget : public MidiImportTarget {
 public:
  explicit WindowImportTarget(frmmain& window) : window_(window) {}
  void LoadMidiData(const ImportTracks& tracks, const ImportOptions& options) override {
    importMidiTracks(window_, tracks, options);
  }

 private:
  frmmain& window_;
};

}  // namespace

// The new document must exist before the working copy is read, since the lines are written into
// it. A DbError while writing only makes the result false: the document is still marked modified
// and reloaded, so the lines written before the error stay visible.
bool importMidiTracks(frmmain& window, const ImportTracks& tracks, const ImportOptions& options) {
  document::OpenDocuments& docs = window.documents();
  if (!docs.newDocument()) return false;
  window.editing().HideTxtTemp();
  db::Database* file = window.workingCopy();
  if (!file) return false;
  bool written = true;
  try {
    // The records take the notation font and the text colour the editor would give them.
    const std::string font = notationFontName(window).toStdString();
    const MidiPageLayout page = pageLayoutOf(*file, font);
    const std::vector<ImportedLine> lines = LoadMidiStr(tracks, options, page, window.measurer());
    const int tallest = TallestSystem(lines);
    const int room = VoicesPerPage(page, window.measurer());
    // Example: a tallest system of 12 against a page room of 10 removes the new tab and puts both
    // numbers into the message; 10 against 10 is written.
    if (tallest > room) {
      // Nothing is placed: the new, untouched tab goes again.
      docs.RemoveFileFromList();
      window.showMessage(QString(), lang::ReplacePlaceholders(window.language().GetLangText(QStringLiteral(
                                                                  "Err_MIDISystemTooTall")),
                                                              {{u"[V1]", QString::number(tallest)},
                                                               {u"[V2]", QString::number(room)}}));
      return false;
    }
    writeImportedLines(*file, lines, font, editorTextColour(window));
  } catch (const db::DbError&) {
    written = false;
  }
  // The score exists only in the working copy until it is saved.
  docs.current().DocModified = true;
  docs.LoadMutilFile2(docs.CurrentDocIndex());
  return written;
}

void addMidiImportCommands(frmmain& window) {
  // Made once and captured by the handler, so every dialog run works on the same state.
  auto state = std::make_shared<MidiLoadState>();
  window.commands().add(
      {.id = QStringLiteral("mnufileopenmidi"), .menu = QStringLiteral("mnufile"),
       .captionKey = QStringLiteral("ImportMIDI(&M)..."), .handler = [&window, state] {
         // An open record in the inline editor is answered for first; a cancel ends the command
         // before the dialog is shown.
         if (!static_cast<document::DocumentView&>(window).DoTxttemp()) return;
         WindowImportTarget target(window);
         frmMidiLoad dialog(*state, target, window.language(), &window);
         dialog.exec();
       },
       .before = QStringLiteral("mnufileexit")});
}

}  // namespace cantivo::shell
