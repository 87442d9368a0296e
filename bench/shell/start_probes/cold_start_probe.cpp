// A cold start in this fresh process: the start-up steps of the program, from the application
// to the maximized main window holding the document named on the command line, with the skins
// and the MIDI input; the process ends when the page canvas has first painted. The language
// file of the program folder is taken as a second start finds it (no chooser).
#include <QApplication>
#include <QFileInfo>

#include <memory>

#include "core/lang/current_language.h"
#include "core/lang/language_service.h"
#include "editor/shortcut_keys/shortcut_key_table.h"
#include "midi/keyboard/midi_keyboard.h"
#include "platform/files/program_folder.h"
#include "render/draw/gdip_startup.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/online_commands.h"
#include "shell/startup/command_line.h"
#include "shell/startup/command_server.h"
#include "shell/start_probes/first_paint.h"
#include "skin/packages/skin_packages.h"
#include "widgets/dialogs/frm_lang.h"

using namespace cantivo;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cantivo"));
    const QString commandLine = shell::commandLineText(QApplication::arguments().mid(1));
    lang::LanguageService lang;
    lang::SetCurrentLanguage(&lang);
    QString why;
    if (!platform::seedProgramFolder(&why))
        return 3;
    dialogs::LoadLanguageAtStart(lang, nullptr);
    if (!render::registerNotationFonts(render::notationFontDir()).ok())
        return 4;
    render::draw::InitGdip();
    auto window = std::make_unique<shell::frmmain>(lang);
    bench::ExitAfterFirstPaint watch;
    window->canvas()->installEventFilter(&watch);
    editor::QKeyLoad(window->editing().shortcutKeys(),
                     platform::programPath(QLatin1String(editor::kShortcutKeyFile)), &why);
    if (auto* keyboard = window->findChild<midi::MidiKeyboard*>(QStringLiteral("MidiKeyboard")))
        keyboard->midiInInit();
    window->statuchg();
    shell::serveStartupCommandLine(shell::parseCommandLine(commandLine), *window);
    window->showMaximized();
    window->startupDone();
    shell::loadWebPanels(*window);
    const QString package = platform::programPath(QLatin1String(skin::kDefaultSkinPackage));
    if (QFileInfo::exists(package))
        skin::LoadSkinPackage(package);
    skin::LoadDesktopSkin();
    window->AttachSkin();
    window->chgForm();
    QApplication::exec();
    return 1;  // never painted
}
