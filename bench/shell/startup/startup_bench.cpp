// Start-up to the first painted page. The cold start runs the program's start-up in a fresh
// process each time (a freshly seeded program folder, Qt's and the drawing layer's caches as a
// first run finds them) and sets it against a bare Qt program that shows one window, run the same way;
// the warm start builds another main window in this process, offscreen, with its caches full.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/program_folder.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"

namespace {

using namespace cantivo;

// One widget application for the run; never destroyed (see bench_application.h).
QApplication& application()
{
    static QApplication* app = nullptr;
    if (!app) {
        static int argc = 1;
        static char name[] = "startup_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
    }
    return *app;
}

// Notes a paint of the watched widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

extern "C" char** environ;

double nowSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs a program to its end with the environment given on top of this one's; the wall time in
// seconds, or a negative number when it failed.
double runChild(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    std::vector<std::string> environment(env);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : env)
            replaced = replaced || given.rfind(key, 0) == 0;
        if (!replaced)
            environment.push_back(entry);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const double start = nowSeconds();
    pid_t child = 0;
    if (posix_spawn(&child, args[0], nullptr, nullptr, args.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    const double wall = nowSeconds() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

class ProgramFolder {
public:
    explicit ProgramFolder(bool inThisProcess = true)
    {
        home_ = dir_.filePath(QStringLiteral("home"));
        QDir().mkpath(home_ + QStringLiteral("/doc"));
        runtime_ = dir_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime_);
        QFile::setPermissions(runtime_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), home_ + QStringLiteral("/data.dat"));
        QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/lang/English/language.ini"),
                    home_ + QStringLiteral("/language.ini"));
        if (inThisProcess)
            qputenv("CANTIVO_HOME", home_.toUtf8());
        document_ = dir_.filePath(QStringLiteral("four lines.cvd"));
        document::createEmptyDocument(document_.toStdString());
        db::Database d = db::Database::open(document_.toStdString());
        db::Recordset mem(d, document::memTable());
        db::Transaction tx(mem);
        for (int line = 0; line < 4; ++line) {
            mem.addNew();
            mem.set("p", 0);
            mem.set("t", 1);
            mem.set("x", 900.0);
            mem.set("y", 1500.0 + line * 1500);
            mem.set("w", 11000.0);
            mem.set("h", 2100.0 + line * 1500);
            mem.set("datap", std::string("1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 /"));
            mem.set("note", true);
            mem.set("bak", std::string("DQY"));
            mem.set("fn", std::string("rododudarodo"));
            mem.set("fs", 16);
            mem.update();
        }
        tx.commit();
    }
    QString languageFile() const { return home_ + QStringLiteral("/language.ini"); }
    const QString& home() const { return home_; }
    const QString& runtime() const { return runtime_; }
    const QString& document() const { return document_; }

private:
    QTemporaryDir dir_;
    QString home_;
    QString runtime_;
    QString document_;
};

// Wall time of the program's start against the bare window's, one of each in turn, so the
// machine's load weighs on both alike. The time reported is the program's; "bare_ms" the bare
// window's and "ratio" the two.
void BM_ColdStartToFirstPaintedPage(benchmark::State& state)
{
    // On a display (run under xvfb-run for a figure a user would see) both start as windows of
    // it; without one, offscreen, which leaves the bare window hardly anything to do.
    const std::string platform = qEnvironmentVariableIsEmpty("DISPLAY") ? "QT_QPA_PLATFORM=offscreen"
                                                                        : "QT_QPA_PLATFORM=xcb";
    double program = 0;
    double bare = 0;
    for (auto _ : state) {
        // A program folder as the first run leaves it: seeded, with no cache of this program's.
        ProgramFolder folder(false);
        qputenv("CANTIVO_HOME", folder.home().toUtf8());
        QString why;
        const bool seeded = platform::seedProgramFolder(&why);
        qunsetenv("CANTIVO_HOME");
        if (!seeded) {
            state.SkipWithError("the program folder was not seeded");
            break;
        }
        // A runtime folder of its own: the program is the running instance there, whatever
        // else runs on the machine.
        const std::string runtime = folder.runtime().toStdString();
        // Each start waits a moment first, so that neither finds the machine still busy with the
        // end of the one before (the display server tearing down its windows).
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const double b = runChild({BARE_WINDOW_PROBE}, {platform, "XDG_RUNTIME_DIR=" + runtime});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const double p = runChild({COLD_START_PROBE, folder.document().toStdString()},
                                  {platform, "CANTIVO_HOME=" + folder.home().toStdString(),
                                   "XDG_RUNTIME_DIR=" + runtime});
        if (b < 0 || p < 0) {
            state.SkipWithError(b < 0 ? "the bare window did not paint" : "the program did not paint its page");
            break;
        }
        state.SetIterationTime(p);
        program += p;
        bare += b;
    }
    state.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare > 0 ? program / bare : 0;
}
BENCHMARK(BM_ColdStartToFirstPaintedPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_WarmStartUpToFirstPaintedPage(benchmark::State& state)
{
    application();
    static const bool fonts = render::registerNotationFonts(render::notationFontDir()).ok();
    if (!fonts) {
        state.SkipWithError("the notation fonts did not register");
        return;
    }
    ProgramFolder folder;
    for (auto _ : state) {
        lang::LanguageService lang;
        lang.LoadLanguageFile(folder.languageFile());
        auto window = std::make_unique<shell::frmmain>(lang);
        PaintWatch watch;
        window->canvas()->installEventFilter(&watch);
        window->show();
        if (!window->openDocumentPath(folder.document())) {
            state.SkipWithError("the document did not open");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        while (!watch.painted && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!watch.painted || window->canvas()->Piczoom().isNull()) {
            state.SkipWithError("the page was never painted");
            break;
        }
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WarmStartUpToFirstPaintedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
