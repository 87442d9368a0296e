/*
 * Runs MIDI export, Play all, Play selection and the instrument dialog over the window's working
 * copy, and serves the play bar as its page. Each command first passes the inline editor's gate.
 * It then holds a `WalkLock`, shows the busy panel, sets zoom 1:1 and walks the pages through
 * `WindowWalkHost`, which shows each page and saves its picture for the play bar. `PlayWalkBusy_`
 * is shared by the commands, by Stop and by the menu enablers, which grey out the commands while
 * it is set. After a walk, the play files are written and `showPlayBar` runs the player modally,
 * removing the play files when it closes. `addMidiCommands` builds the MIDI keyboard first, then
 * registers the menu entries.
 */
#include "shell/mainwindow/midi_commands.h"

#include <QApplication>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>

#include <optional>

#include "core/lang/caption_translation.h"
#include "widgets/dialogs/widget_captions.h"
#include "core/lang/language_service.h"
#include "document/file_menu/file_names.h"
#include "document/open/open_documents.h"
#include "document/properties/document_properties.h"
#include "document/schema/document_schema.h"
#include "midi/walk/midi_export.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/midiin/alsa_midi_input.h"
#include "platform/files/program_folder.h"
#include "platform/synth/fluid_midi_player.h"
#include "platform/synth/sound_font.h"
#include "shell/mainwindow/tool_window.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/note_entry/note_entry.h"
#include "render/layout/document_layout_settings.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/startup/online_settings.h"
#include "shell/startup/sound_font_setting.h"
#include "widgets/busy/busy_panel.h"

namespace cantivo::shell {

namespace {

QString text(const lang::LanguageService& lang, const char* key) { return lang.GetLangText(QLatin1String(key)); }

// The walk in the window: every page is selected and redrawn, and its picture saved for the
// play bar.
class WindowWalkHost : public midi::PageWalkHost {
public:
    WindowWalkHost(frmmain& window, db::Database& db, const midi::PlayFiles& files)
        : window_(window), db_(db), files_(files) {}
    // The larger of the two counts wins. A window showing 3 pages over a document of 5 gives 5.
    int pageCount() override { return std::max(window_.pageCount(), midi::documentPageCount(db_)); }
    void showPage(int page) override { window_.showPage(page); }
    void savePageImage(int page) override {
        // The picture is written as BMP under the per-page path, which `showPageImage` later reads
        // back.
        window_.canvas()->Piczoom().save(QString::fromStdString(files_.pageImagePath(page)), "BMP");
    }
    // Processing events mid-walk lets a Stop click clear `PlayWalkBusy_` while the walk runs.
    void letEventsRun() override { QCoreApplication::processEvents(); }

private:
    frmmain& window_;
    db::Database& db_;
    const midi::PlayFiles& files_;
};

// The window takes no other command while a walk lets events run.
class WalkLock {
public:
    explicit WalkLock(frmmain& window) : window_(window) { window_.setWalkRunning(true); }
    // The flag is cleared whenever the lock is destroyed, including at the `reset()` calls that
    // end it early.
    ~WalkLock() { window_.setWalkRunning(false); }
    WalkLock(const WalkLock&) = delete;
    WalkLock& operator=(const WalkLock&) = delete;

private:
    frmmain& window_;
};

// `linePlayPos`: the vertical line at the playing step.
class CursorLine : public QWidget {
public:
    explicit CursorLine(QWidget* canvas) : QWidget(canvas) {
        setObjectName(QStringLiteral("linePlayPos"));
        // Clicks pass through the line to the canvas beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(255, 0, 0)); }
};

}  // namespace

MidiCommands::MidiCommands(frmmain& window, const lang::LanguageService& lang)
    : QObject(&window), window_(window), lang_(lang) {
    setObjectName(QStringLiteral("MidiCommands"));
    // The play files go to the program's default document folder.
    files_.folder = document::WorkFolders::programDefaults().docFolder.toStdString();
    busy_ = new busy::BusyPanel(&window, window.canvas(), nullptr);
    line_ = new CursorLine(window.canvas());
    line_->hide();

    askSavePath = [this](const QString& proposed) {
        // The dialog's own overwrite question is off, because `askOverwrite` asks instead, showing
        // only the file name.
        return QFileDialog::getSaveFileName(&window_, text(lang_, "Msg_Save"), proposed,
                                            text(lang_, "Msg_AllFile") + QStringLiteral("(*.mid)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    askOverwrite = [this](const QString& path) {
        return dialogs::plainMessage(&window_, QMessageBox::Warning, text(lang_, "Msg_Tips"), path + text(lang_, "Msg_OverwriteFiles"),
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    message = [this](const QString& shown) { dialogs::plainMessage(&window_, QMessageBox::Information, text(lang_, "Msg_Tips"), shown); };
    makePlayer = []() -> std::unique_ptr<synth::MidiFilePlayer> {
        const QString configured = readSoundFontSetting(platform::programPath(QLatin1String(kOnlineSettingsFile)));
        const std::string soundFont =
            synth::findSoundFont(QFile::encodeName(configured).toStdString(), synth::soundFontFolder());
        // If no sound font is found, no player is made, and `showPlayBar` reports that.
        if (soundFont.empty()) return nullptr;
        synth::FluidMidiPlayer::Options options;
        options.soundFont = soundFont;
        return std::make_unique<synth::FluidMidiPlayer>(options);
    };
    // The selection is read from the editor at call time, not when the commands are built.
    selectedRecords = [this] { return window_.editing().selection().selectedIds(); };
    runPlayBar = [](midi::frmplaybar& bar) { bar.exec(); };
    runInstruments = [](midi::frmYueQi& dialog) { dialog.exec(); };
}

MidiCommands::~MidiCommands() = default;

bool MidiCommands::editorLetsGo() {
    // The inline editor's gate: its text is committed, dropped, or the command abandoned.
    return window_.editing().DoTxttemp();
}

QString MidiCommands::documentTitle(db::Database& db) const {
    // The title box of the properties dialog: the title record wins over the header.
    db::Recordset cursor(db, document::headerTable());
    // A header table with no record gives an empty title.
    if (cursor.eof()) return {};
    return QString::fromStdString(document::documentTitle(cursor));
}

void MidiCommands::reportWriteFailure(const QString& path, const std::string& reason) {
    QString shown = text(lang_, "Err_MIDFileIsOpened");
    // The path and the reason each go on their own line, and each is added only when non-empty.
    if (!path.isEmpty()) shown += QStringLiteral("\n") + path;
    if (!reason.empty()) shown += QStringLiteral("\n") + QString::fromStdString(reason);
    message(shown);
}

void MidiCommands::mnufileMID() {
    if (!editorLetsGo()) return;
    db::Database* db = window_.workingCopy();
    // A missing working copy or a walk already running ends the command silently.
    if (!db || PlayWalkBusy_) return;
    QString title;
    try {
        title = documentTitle(*db);
    } catch (const db::DbError&) {
    }
    const QString path = askSavePath(document::ToBeFileName(title));
    if (path.isEmpty()) return;
    // Declining the overwrite question ends the export before any lock or drawing.
    if (QFileInfo::exists(path) && !askOverwrite(QFileInfo(path).fileName())) return;

    // The lock is held in an optional so that it can be released before the failure message is
    // shown.
    std::optional<WalkLock> lock(std::in_place, window_);
    // The page pictures are the play bar's; without their folder the file is still written.
    std::string error;
    // A folder failure is not reported here. Its text is cleared so it cannot pass for an export
    // error.
    if (!files_.ensureFolder(error)) error.clear();
    // The walk draws at zoom 1:1, the size of the saved page pictures.
    window_.setZoomFactor({1, 1});
    window_.Picture3Resize();
    busy_->ShowMsg(text(lang_, "Msg_ExportingMid"));
    bool written = false;
    try {
        WindowWalkHost host(window_, *db, files_);
        written = midi::exportMidiFile(*db, path.toStdString(), layout::layoutSettingsFrom(window_.settings()), measurer_, host,
                                       PlayWalkBusy_, error);
    } catch (const db::DbError& e) {
        // A database error during the walk leaves `written` false, so it is reported with the
        // error text.
        error = e.what();
    }
    // The pictures of an export are drawn for nothing else.
    files_.removePagePictures();
    // After the walk the window is returned to the first page.
    window_.showPage(0);
    busy_->HideMsg();
    lock.reset();
    // The error is reported only after the busy panel is hidden and the lock is released.
    if (!written) reportWriteFailure(path, error);
}

void MidiCommands::mnuplaycur() {
    if (!editorLetsGo()) return;
    db::Database* db = window_.workingCopy();
    if (!db || PlayWalkBusy_) return;
    std::string error;
    // Without the play folder nothing is walked, and the error is shown without a path.
    if (!files_.ensureFolder(error)) {
        reportWriteFailure(QString(), error);
        return;
    }
    std::optional<WalkLock> lock(std::in_place, window_);
    // The walk draws every page at zoom 1, the size the cursor records and page pictures have.
    window_.setZoomFactor({1, 1});
    window_.Picture3Resize();
    busy_->ShowMsg(text(lang_, "Msg_PrePlayOpr"));
    midi::MidiWalkState state;
    bool walked = false;
    try {
        WindowWalkHost host(window_, *db, files_);
        walked = midi::walkForPlay(*db, layout::layoutSettingsFrom(window_.settings()), measurer_, host, state, PlayWalkBusy_);
    } catch (const db::DbError& e) {
        error = e.what();
    }
    // The flag is cleared whether the walk finished, was stopped or threw, so the play bar runs
    // with the commands enabled.
    PlayWalkBusy_ = false;
    hideCursorLine();
    window_.showPage(0);
    // The files are written only after a completed walk, because of short-circuit evaluation.
    const bool ready = walked && files_.write(state, error);
    busy_->HideMsg();
    lock.reset();
    if (!ready) {
        files_.removePlayFiles();
        // Only a failed write is reported. A walk that returns false, or one ended by a database
        // error, closes without a message.
        if (walked) reportWriteFailure(QString::fromStdString(files_.dataPath()), error);
        return;
    }
    showPlayBar(std::move(state.cursor));
}

void MidiCommands::mnuplaysel() {
    // The busy check comes first, so a second request during a walk reads nothing.
    if (!editorLetsGo() || PlayWalkBusy_) return;
    db::Database* db = window_.workingCopy();
    const std::vector<std::int64_t> ids = selectedRecords();
    // An empty selection or a missing working copy does nothing.
    if (!db || ids.empty()) return;
    std::string error;
    if (!files_.ensureFolder(error)) {
        reportWriteFailure(QString(), error);
        return;
    }
    // The flag is set here and cleared only at the end, so the commands stay disabled while this
    // command's play bar is open.
    PlayWalkBusy_ = true;
    std::optional<WalkLock> lock(std::in_place, window_);
    window_.setZoomFactor({1, 1});
    window_.Picture3Resize();
    busy_->ShowMsg(text(lang_, "Msg_PrePlayOpr"));
    midi::MidiWalkState state;
    bool ready = false;
    // The current page is remembered so that it can be shown again after the selected pages are
    // drawn.
    const int current = window_.pageIndex();
    try {
        // The state is started in play mode and given the document's key before the records are
        // walked.
        state.begin(midi::PlayWalkMode::Play);
        state.applyKey(midi::loadPlayKey(*db));
        const std::vector<int> pages =
            midi::walkSelectedRecords(*db, ids, layout::layoutSettingsFrom(window_.settings()), measurer_, state);
        WindowWalkHost host(window_, *db, files_);
        // Each page that holds selected records is shown and saved as a picture in the order
        // returned.
        for (const int page : pages) {
            host.showPage(page);
            host.savePageImage(page);
        }
        window_.showPage(current);
        ready = files_.write(state, error);
    } catch (const db::DbError& e) {
        error = e.what();
    }
    busy_->HideMsg();
    lock.reset();
    if (ready) {
        showPlayBar(std::move(state.cursor));
    } else {
        // Any failure, whether a database error or a failed write, removes the play files and is
        // reported with the data path.
        files_.removePlayFiles();
        reportWriteFailure(QString::fromStdString(files_.dataPath()), error);
    }
    PlayWalkBusy_ = false;
}

void MidiCommands::mnuOptYueQi() {
    if (!editorLetsGo()) return;
    db::Database* db = window_.workingCopy();
    if (!db) return;
    // Each change is one undo snapshot, which also marks the document modified.
    midi::InstrumentTable table(*db, [this] { return window_.undoSave(); });
    midi::frmYueQi dialog(lang_, table, message, &window_);
    runInstruments(dialog);
    // The window's status is refreshed after the dialog closes.
    window_.statuchg();
}

void MidiCommands::showPlayBar(std::vector<midi::PlayCursorRecord> cursor) {
    std::unique_ptr<synth::MidiFilePlayer> player = makePlayer();
    // Without a player, the play files are removed at once and no play bar opens.
    if (!player) {
        message(text(lang_, "Err_NoSoundFont"));
        files_.removePlayFiles();
        return;
    }
    {
        midi::frmplaybar bar(lang_, *player, *this, files_.dataPath(), std::move(cursor), &window_);
        std::string error;
        if (bar.Load(error)) {
            runPlayBar(bar);
        } else {
            // The controller is unloaded before the load error is shown.
            bar.controller().Unload();
            message(text(lang_, "Err_MIDILoad") + QStringLiteral("\n") + QString::fromStdString(error));
        }
    }
    files_.removePlayFiles();
}

void MidiCommands::showCursorLine(int x, int y1, int y2) {
    constexpr int kTwips = kTwipsPerPixel;
    // Twip coordinates are divided into pixels. The line is 2 pixels wide, and equal `y1` and `y2`
    // still give a height of 1.
    line_->setGeometry(x / kTwips, y1 / kTwips, 2, std::max(1, (y2 - y1) / kTwips));
    line_->show();
    line_->raise();
}

void MidiCommands::hideCursorLine() { line_->hide(); }

void MidiCommands::scrollToTop(int y) {
    // The page picture moves up so that the line's top is at the top of the work area.
    PageCanvas* canvas = window_.canvas();
    // A positive `y` moves the canvas up by that many twips in pixels.
    canvas->move(canvas->x(), -y / kTwipsPerPixel);
}

void MidiCommands::showPageImage(int page) {
    QImage image(QString::fromStdString(files_.pageImagePath(page)), "BMP");
    // A missing or unreadable picture is replaced by a white page of the canvas picture's size.
    if (image.isNull()) {
        image = QImage(window_.canvas()->Piczoom().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    window_.canvas()->setPageImage(image);
}

void MidiCommands::restorePage() {
    // The line is hidden, and the window returns to page 0 and is resized.
    hideCursorLine();
    window_.showPage(0);
    window_.Picture3Resize();
}

bool MidiKeyWindowHost::editorVisible() { return window_.editing().TxtTemp().isVisible(); }

// A null check box, when the mouse-input window was absent, means the function is off.
bool MidiKeyWindowHost::midikeyfun() { return midikeyfun_ && midikeyfun_->isChecked(); }

editor::note_entry::NoteEntry& MidiKeyWindowHost::noteEntry() { return window_.editing().noteEntry(); }

void MidiKeyWindowHost::statuchg() { window_.statuchg(); }

midi::MidiKeyboard& addMidiKeyboard(frmmain& window, const lang::LanguageService& lang) {
    widgets::owCheck* box = nullptr;
    // The check box is made only when the mouse-input tool window exists. Otherwise the host gets
    // a null box.
    if (ToolWindow* mouse = window.toolWindow(Panel::kMouseBox)) {
        box = new widgets::owCheck(mouse);
        lang::ShowKeyText(*box, QStringLiteral("使用MIDI键盘模拟电脑功能"), lang, dialogs::WidgetCaptionAccess());
        box->setObjectName(QStringLiteral("midikeyfun"));
        // Along the bottom of the window's 3615 x 2415 twips.
        box->setGeometry(120 / kTwipsPerPixel, 2055 / kTwipsPerPixel, 3375 / kTwipsPerPixel, 300 / kTwipsPerPixel);
        box->setFocusPolicy(Qt::NoFocus);
    }
    // The keyboard is parented to the window, which owns it. The host holds the window and the
    // box.
    auto* keyboard = new midi::MidiKeyboard(std::make_unique<midiin::AlsaMidiInput>(),
                                            std::make_unique<MidiKeyWindowHost>(window, box), &window);
    keyboard->setObjectName(QStringLiteral("MidiKeyboard"));
    return *keyboard;
}

MidiCommands& addMidiCommands(frmmain& window, const lang::LanguageService& lang) {
    // The keyboard is built before the commands, and its reference is not kept here.
    addMidiKeyboard(window, lang);
    auto* midi = new MidiCommands(window, lang);
    CommandTable& table = window.commands();
    // The commands are enabled only while no walk runs and a working copy is open.
    const auto idle = [midi, &window] { return !midi->PlayWalkBusy() && window.workingCopy() != nullptr; };
    table.add({.id = QStringLiteral("mnufileMID"), .menu = QStringLiteral("mnufile"),
               .captionKey = QStringLiteral("ExportMIDfile"), .handler = [midi] { midi->mnufileMID(); },
               .enabled = idle, .before = QStringLiteral("mnufileexit")});
    table.add({.id = QStringLiteral("mnuplaycur"), .menu = QStringLiteral("mnuplay"),
               .captionKey = QStringLiteral("PlayAll(&P)"), .handler = [midi] { midi->mnuplaycur(); },
               .enabled = idle});
    table.add({.id = QStringLiteral("mnuplaysel"), .menu = QStringLiteral("mnuplay"),
               .captionKey = QStringLiteral("PlaySel(&E)"), .handler = [midi] { midi->mnuplaysel(); },
               .enabled = idle});
    // Stop has no enabler, so it stays available during a walk and clears `PlayWalkBusy_`.
    table.add({.id = QStringLiteral("mnuplaystop"), .menu = QStringLiteral("mnuplay"),
               .captionKey = QStringLiteral("停止(&W)"), .handler = [midi] { midi->mnuplaystop(); }});
    // The instrument dialog needs only a working copy. A running walk does not disable it.
    table.add({.id = QStringLiteral("mnuOptYueQi"), .menu = QStringLiteral("mnuopt"),
               .captionKey = QStringLiteral("Instrumentsettings..."), .handler = [midi] { midi->mnuOptYueQi(); },
               .enabled = [&window] { return window.workingCopy() != nullptr; }});
    return *midi;
}

}  // namespace cantivo::shell
