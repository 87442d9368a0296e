// A cold start in this fresh process: the start-up steps of the program, from the start heap and
// the application to the maximized main window holding the document named on the command line,
// with the skins and the MIDI input; the process ends when the page canvas has first painted.
// The language file of the program folder is taken as a second start finds it (no chooser). The
// probe is the running instance of its own runtime folder (XDG_RUNTIME_DIR): it fails if another
// holds it. With CANTIVO_PROBE_STEPS set, the time from main to the end of each step and the
// number of installed families go to stderr.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QScopeGuard>

#include <cstdio>
#include <memory>
#include <utility>

#include "core/lang/current_language.h"
#include "core/lang/language_service.h"
#include "editor/shortcut_keys/shortcut_key_table.h"
#include "midi/keyboard/midi_keyboard.h"
#include "platform/bus/session_bus.h"
#include "platform/files/atomic_file.h"
#include "platform/files/program_folder.h"
#include "platform/fontmatch/font_load_ahead.h"
#include "platform/memory/huge_pages.h"
#include "platform/instance/single_instance.h"
#include "render/draw/gdip_startup.h"
#include "render/fonts/notation_fonts.h"
#include "render/fonts/start_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/online_commands.h"
#include "shell/startup/command_line.h"
#include "shell/startup/command_server.h"
#include "shell/startup/work_folder_tidy.h"
#include "shell/start_probes/first_paint.h"
#include "skin/packages/skin_packages.h"
#include "widgets/dialogs/frm_lang.h"
#include "widgets/standard_pictures/standard_pictures.h"

using namespace cantivo;

namespace {

QElapsedTimer sinceMain;

void step(const char* name)
{
    static const bool shown = qEnvironmentVariableIsSet("CANTIVO_PROBE_STEPS");
    if (shown)
        std::fprintf(stderr, "step %-16s %7.2f ms\n", name, double(sinceMain.nsecsElapsed()) / 1e6);
}

}  // namespace

int main(int argc, char** argv)
{
    sinceMain.start();
    platform::memory::growHeapInHugePages(platform::memory::kStartHeapBytes);
    platform::fontmatch::FontLoadAhead fontsAhead;
    QApplication app(argc, argv);
    // The notation fonts are added there too, once the font database is filled.
    render::StartFonts startFonts(render::notationFontDir());
    fontsAhead.applicationMade(startFonts.work());
    // Pictures that widgets make as they are made are read when they are first painted.
    QApplication::setStyle(new widgets::StandardPicturesStyle);
    const auto fontsLoaded = qScopeGuard([&fontsAhead] { fontsAhead.wait(); });
    step("application");
    platform::reportFileSizeLimitAsError();
    QApplication::setApplicationName(QStringLiteral("Cantivo"));
    const QString commandLine = shell::commandLineText(QApplication::arguments().mid(1));
    lang::LanguageService lang;
    lang::SetCurrentLanguage(&lang);
    platform::SingleInstance instance;
    QString why;
    if (!platform::seedProgramFolder(&why))
        return 3;
    step("program folder");
    if (instance.start(&why) != platform::SingleInstance::Role::kRunning)
        return 5;
    step("single instance");
    shell::tidyProgramFolder(true);
    step("tidy");
    dialogs::LoadLanguageAtStart(lang, nullptr);
    step("language");
    {
        const platform::UnreachableBusShortcut shortcut;
        QAccessible::isActive();
    }
    step("accessibility");
    skin::StartSkinLoads skins;
    fontsAhead.wait();
    startFonts.useFound();
    if (!render::registerNotationFonts(render::notationFontDir()).ok())
        return 4;
    render::draw::InitGdip();
    step("fonts");
    if (qEnvironmentVariableIsSet("CANTIVO_PROBE_STEPS"))
        std::fprintf(stderr, "installed families %d\n", int(QFontDatabase::families().size()));
    auto window = std::make_unique<shell::frmmain>(lang);
    step("main window");
    bench::ExitAfterFirstPaint watch([] { step("first paint"); });
    window->canvas()->installEventFilter(&watch);
    editor::QKeyLoad(window->editing().shortcutKeys(),
                     platform::programPath(QLatin1String(editor::kShortcutKeyFile)), &why);
    if (auto* keyboard = window->findChild<midi::MidiKeyboard*>(QStringLiteral("MidiKeyboard")))
        keyboard->midiInInit();
    window->statuchg();
    step("keys, MIDI in");
    shell::serveStartupCommandLine(shell::parseCommandLine(commandLine), *window);
    step("document");
    shell::loadWebPanels(*window);
    step("web panels");
    if (skins.results().package)
        window->panelSkins().KeepCheckedPictures(std::move(skins.results().package->pictures));
    step("skin package");
    window->panelSkins().KeepCheckedPictures(std::move(skins.results().desktop.pictures));
    step("desktop skin");
    window->AttachSkin();
    step("attach skin");
    window->chgForm();
    step("skins");
    window->showMaximized();
    window->startupDone();
    step("shown");
    QApplication::exec();
    return 1;  // never painted
}
