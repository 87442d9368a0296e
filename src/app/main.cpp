#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "midi/keyboard/midi_keyboard.h"
#include "platform/bus/session_bus.h"
#include "platform/files/atomic_file.h"
#include "platform/files/program_folder.h"
#include "platform/fontmatch/font_load_ahead.h"
#include "platform/memory/huge_pages.h"
#include "platform/instance/single_instance.h"
#include "render/draw/gdip_startup.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/fonts/start_fonts.h"
#include "widgets/dialogs/frm_lang.h"
#include "core/lang/current_language.h"
#include "core/lang/language_service.h"
#include "editor/shortcut_keys/shortcut_key_table.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/online_commands.h"
#include "shell/startup/command_line.h"
#include "shell/startup/recent_files.h"
#include "shell/startup/startup_steps.h"
#include "shell/startup/work_folder_tidy.h"
#include "skin/packages/skin_packages.h"
#include "widgets/dialogs/widget_captions.h"
#include "widgets/standard_pictures/standard_pictures.h"

using namespace cantivo;

int main(int argc, char* argv[]) {
  // Before any thread: the window's objects are made in a heap of huge pages.
  platform::memory::growHeapInHugePages(platform::memory::kStartHeapBytes);
  // The fonts' records load while the application connects to the display and the first steps run.
  platform::fontmatch::FontLoadAhead fontsAhead;
  QApplication app(argc, argv);
  // The notation fonts are added there too, once the font database is filled, and the
  // application font's installed family is found.
  render::StartFonts startFonts(render::notationFontDir());
  fontsAhead.applicationMade(startFonts.work());
  // Pictures that widgets make as they are made are read when they are first painted.
  QApplication::setStyle(new widgets::StandardPicturesStyle);
  const auto fontsLoaded = qScopeGuard([&fontsAhead] { fontsAhead.wait(); });
  // A file-size limit makes a save fail with its message instead of ending the program.
  platform::reportFileSizeLimitAsError();
  QApplication::setApplicationName(QStringLiteral("Cantivo"));
  // File names on the command line are bytes, not always text.
  const QString commandLine = shell::commandLineText(
      shell::commandLineArguments(argc, argv, [] { return platform::programPath(QStringLiteral("names")); }));

  lang::LanguageService lang;
  lang::SetCurrentLanguage(&lang);
  platform::SingleInstance instance;
  // How long a hand-over may take at either end; tests on a loaded machine set it long.
  const bool handOverSet = qEnvironmentVariableIsSet("CANTIVO_HANDOVER_MS");
  const int handOverMs = handOverSet ? qEnvironmentVariableIntValue("CANTIVO_HANDOVER_MS") : 5000;
  if (handOverSet) instance.server().setReadTimeout(handOverMs);
  std::unique_ptr<shell::frmmain> window;

  const auto fail = [&](const shell::StepFailure& failure) {
    std::fprintf(stderr, "cantivo: %s: %s\n", qPrintable(failure.name), qPrintable(failure.reason));
    if (failure.required) {
      dialogs::plainMessage(nullptr, QMessageBox::Critical, QStringLiteral("Cantivo"),
                            lang.GetLangText(QStringLiteral("Err_MissingFiles")) +
                                QStringLiteral("\n") + failure.reason);
    } else {
      dialogs::plainMessage(nullptr, QMessageBox::Warning, QStringLiteral("Cantivo"), failure.reason);
    }
  };

  // Hand-overs that arrive before the main window exists (while the language chooser of a first
  // run is open) wait for it.
  QStringList early;
  QObject::connect(&instance.server(), &platform::HandOverServer::received, &app,
                   [&](const QString& text) {
                     if (window) window->handOverArrived(text);
                     else early.append(text);
                   });

  // The guard comes before any window (the language chooser of a first run included), so a
  // second start never shows one.
  enum class HandOver { kNone, kDone, kFailed } handOver = HandOver::kNone;
  bool guarded = false;
  const std::vector<shell::Step> steps{
      {QStringLiteral("program folder"), true,
       [](QString* why) { return platform::seedProgramFolder(why); }},
      {QStringLiteral("single instance"), true,
       [&](QString*) {
         QString error;
         switch (instance.start(&error)) {
           case platform::SingleInstance::Role::kRunning:
             guarded = true;
             return true;
           case platform::SingleInstance::Role::kAlone:
             std::fprintf(stderr, "cantivo: running without the single-instance guard: %s\n",
                          qPrintable(error));
             return true;
           case platform::SingleInstance::Role::kSecond: break;
         }
         // The running instance has its own working folder: paths go over absolute.
         const QString absolute = shell::absoluteCommandLine(commandLine, QDir::currentPath());
         if (instance.handOver(absolute, handOverMs, &error)) {
           handOver = HandOver::kDone;
         } else {
           std::fprintf(stderr, "cantivo: hand-over to the running instance failed: %s\n",
                        qPrintable(error));
           handOver = HandOver::kFailed;
         }
         return true;
       }},
      // What killed runs left goes before this run makes its own.
      {QStringLiteral("tidy"), false,
       [&](QString*) {
         if (handOver == HandOver::kNone) shell::tidyProgramFolder(guarded);
         return true;
       }},
      {QStringLiteral("language"), true,
       [&](QString*) {
         if (handOver != HandOver::kNone) return true;
         dialogs::LoadLanguageAtStart(lang, nullptr);
         return true;
       }},
  };
  const shell::StepRun first = shell::runSteps(steps, fail);
  if (!first.completed) return 1;
  if (handOver == HandOver::kDone) return 0;
  if (handOver == HandOver::kFailed) return 3;

  std::optional<skin::StartSkinLoads> skins;
  const std::vector<shell::Step> loadSteps{
      // The accessibility bridge starts at the first widget that asks for it; started here, the
      // process is still small. Without a session bus, the bus lookup forks the process (to
      // start one), and the fork and the page faults after it grow with the memory the process
      // has; where no bus can be started, the lookup is told so and fails without the fork.
      {QStringLiteral("accessibility"), false,
       [](QString*) {
         const platform::UnreachableBusShortcut shortcut;
         QAccessible::isActive();
         return true;
       }},
      // The skin packages decode while the window is built; the skin steps take what they loaded.
      {QStringLiteral("skin loads"), false,
       [&](QString*) {
         skins.emplace();
         return true;
       }},
      {QStringLiteral("fonts"), true,
       [&fontsAhead, &startFonts](QString* why) {
         fontsAhead.wait();
         startFonts.useFound();
         const auto fonts = render::registerNotationFonts(render::notationFontDir());
         if (!fonts.ok()) *why = fonts.error;
         return fonts.ok();
       }},
      {QStringLiteral("drawing layer"), true,
       [](QString*) {
         render::draw::InitGdip();
         return true;
       }},
      {QStringLiteral("main window"), true,
       [&](QString*) {
         window = std::make_unique<shell::frmmain>(lang);
         return true;
       }},
      {QStringLiteral("shortcut keys"), true,
       [&](QString* why) {
         return editor::QKeyLoad(window->editing().shortcutKeys(),
                                 platform::programPath(QLatin1String(editor::kShortcutKeyFile)), why);
       }},
      // Without a keyboard the program runs on; the reason goes to stderr.
      {QStringLiteral("MIDI input"), false,
       [&](QString*) {
         if (auto* keyboard = window->findChild<midi::MidiKeyboard*>(QStringLiteral("MidiKeyboard")))
           keyboard->midiInInit();
         window->statuchg();
         return true;
       }},
      // The start dialog comes before the main window shows.
      {QStringLiteral("command line"), true,
       [&](QString*) {
         shell::serveStartupCommandLine(shell::parseCommandLine(commandLine), *window);
         return true;
       }},
      // The library's home page in the web panel and its notice page in the bottom bar.
      {QStringLiteral("web panels"), false,
       [&](QString*) {
         shell::loadWebPanels(*window);
         return true;
       }},
      // The local package loads up to a bad line, without a message; the reason goes to stderr.
      // The panels take the pictures as the load decoded them.
      {QStringLiteral("skin package"), false,
       [&](QString*) {
         if (!skins->results().package) return true;
         auto& loaded = *skins->results().package;
         if (!loaded.ok)
           std::fprintf(stderr, "cantivo: skin package: %s\n", qPrintable(loaded.reason));
         window->panelSkins().KeepCheckedPictures(std::move(loaded.pictures));
         return true;
       }},
      {QStringLiteral("desktop skin"), false,
       [&](QString* why) {
         auto& loaded = skins->results().desktop;
         if (!loaded.ok) *why = lang.GetLangText(QStringLiteral("Err_SkinInvalid")) + loaded.reason;
         window->panelSkins().KeepCheckedPictures(std::move(loaded.pictures));
         return loaded.ok;
       }},
      {QStringLiteral("skin"), false,
       [&](QString*) {
         window->AttachSkin();
         window->chgForm();
         return true;
       }},
      // Shown once it is whole: its panels are painted as it shows, once, with their skins.
      {QStringLiteral("show"), true,
       [&](QString*) {
         window->showMaximized();
         for (const QString& text : std::exchange(early, {})) window->handOverArrived(text);
         window->startupDone();
         return true;
       }},
  };
  if (!shell::runSteps(loadSteps, fail).completed) {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    render::draw::TerminateGdip();
    return 1;
  }

  const int rc = app.exec();

  const std::vector<shell::Step> unloadSteps{
      {QStringLiteral("MIDI input"), false,
       [&](QString*) {
         if (auto* keyboard = window->findChild<midi::MidiKeyboard*>(QStringLiteral("MidiKeyboard")))
           keyboard->midiInfini();
         return true;
       }},
      // A program folder that cannot be written keeps the file it has.
      {QStringLiteral("shortcut keys"), false,
       [&](QString* why) {
         return editor::QKeySave(window->editing().shortcutKeys(),
                                 platform::programPath(QLatin1String(editor::kShortcutKeyFile)), why);
       }},
      {QStringLiteral("recent files"), false,
       [&](QString* why) {
         return window->saveRecentFiles(why);
       }},
      {QStringLiteral("drawing layer"), false,
       [&](QString*) {
         window.reset();
         render::draw::TextFont::releaseCachedFonts();
         render::draw::TerminateGdip();
         return true;
       }},
  };
  shell::runSteps(unloadSteps, [](const shell::StepFailure& f) {
    std::fprintf(stderr, "cantivo: %s: %s\n", qPrintable(f.name), qPrintable(f.reason));
  });
  return rc;
}
