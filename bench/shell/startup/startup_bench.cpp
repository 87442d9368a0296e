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
#include <QFileInfo>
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
#include "tests/support/font_bytes.h"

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

// A font configuration of the benchmark's own: the machine's fonts and their rules, and `count`
// more families, copies of the score font each under a name of its own. Its cache is built here,
// as a desktop that has the fonts has it.
class ManyFamilies {
public:
    // `machine`: the font configuration of the machine's fonts, empty for the system's own.
    ManyFamilies(int count, const QString& machine)
    {
        const QString fonts = dir_.filePath(QStringLiteral("fonts"));
        QDir().mkpath(fonts);
        QFile source(QStringLiteral(CANTIVO_SHARE_DIR "/fonts/rododudarodo.ttf"));
        const QByteArray score = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        for (int i = 0; i < count && !score.isEmpty(); ++i) {
            const QString family = QStringLiteral("Bench Family %1").arg(i, 4, 10, QLatin1Char('0'));
            QFile out(fonts + QStringLiteral("/bench-%1.ttf").arg(i));
            if (out.open(QIODevice::WriteOnly))
                written_ += out.write(cantivo::testing::renamedFont(score, family)) > 0 ? 1 : 0;
        }
        file_ = dir_.filePath(QStringLiteral("fonts.conf"));
        QFile conf(file_);
        if (!conf.open(QIODevice::WriteOnly))
            return;
        // The cache folder first: fontconfig writes new caches into the first it may write.
        conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig>\n  <cachedir>%1</cachedir>\n  <dir>%2</dir>\n"
                                  "  <include ignore_missing=\"yes\">%3</include>\n</fontconfig>\n")
                       .arg(dir_.filePath(QStringLiteral("cache")), fonts,
                            machine.isEmpty() ? QStringLiteral("/etc/fonts/fonts.conf") : QFileInfo(machine).absoluteFilePath())
                       .toUtf8());
        conf.close();
        ready_ = written_ == count && runChild({"/usr/bin/fc-list", "-q"}, {environment()}) >= 0;
    }
    bool ready() const { return ready_; }
    std::string environment() const { return "FONTCONFIG_FILE=" + file_.toStdString(); }

private:
    QTemporaryDir dir_;
    QString file_;
    int written_ = 0;
    bool ready_ = false;
};

// The program's start and the bare window's, each with the machine's fonts and with as many
// families more as the argument says, the four in turn in every iteration. The time reported is the
// program's with the many families; "*_bare_ms" and "*_ms" are the bare window's and the
// program's, "*_ratio" the two; "share_growth_ms" is how much longer the program's part of the
// start (its time less the bare window's) is with the many families.
void BM_ColdStartWithManyFamilies(benchmark::State& state)
{
    const std::string platform = qEnvironmentVariableIsEmpty("DISPLAY") ? "QT_QPA_PLATFORM=offscreen"
                                                                        : "QT_QPA_PLATFORM=xcb";
    // The machine's fonts as this process was given them.
    const QString given = qEnvironmentVariable("FONTCONFIG_FILE");
    const ManyFamilies many(int(state.range(0)), given);
    if (!many.ready()) {
        state.SkipWithError("the font configuration of many families was not made");
        return;
    }
    struct Sum {
        double bare = 0;
        double program = 0;
    };
    Sum few, lots;
    for (auto _ : state) {
        ProgramFolder folder(false);
        qputenv("CANTIVO_HOME", folder.home().toUtf8());
        QString why;
        const bool seeded = platform::seedProgramFolder(&why);
        qunsetenv("CANTIVO_HOME");
        if (!seeded) {
            state.SkipWithError("the program folder was not seeded");
            break;
        }
        const std::string runtime = "XDG_RUNTIME_DIR=" + folder.runtime().toStdString();
        const std::string home = "CANTIVO_HOME=" + folder.home().toStdString();
        double times[4] = {};
        int run = 0;
        for (const bool withMany : {false, true}) {
            std::vector<std::string> env{platform, runtime};
            if (withMany)
                env.push_back(many.environment());
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            times[run++] = runChild({BARE_WINDOW_PROBE}, env);
            env.push_back(home);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            times[run++] = runChild({COLD_START_PROBE, folder.document().toStdString()}, env);
        }
        if (times[0] < 0 || times[1] < 0 || times[2] < 0 || times[3] < 0) {
            state.SkipWithError("a start did not paint");
            break;
        }
        state.SetIterationTime(times[3]);
        few.bare += times[0];
        few.program += times[1];
        lots.bare += times[2];
        lots.program += times[3];
    }
    const auto average = [](double seconds) { return benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations); };
    state.counters["machine_bare_ms"] = average(few.bare);
    state.counters["machine_ms"] = average(few.program);
    state.counters["machine_ratio"] = few.bare > 0 ? few.program / few.bare : 0;
    state.counters["many_bare_ms"] = average(lots.bare);
    state.counters["many_ms"] = average(lots.program);
    state.counters["many_ratio"] = lots.bare > 0 ? lots.program / lots.bare : 0;
    state.counters["share_growth_ms"] = average((lots.program - lots.bare) - (few.program - few.bare));
}
// About 90 families with the fonts of a plain desktop, and several hundred.
BENCHMARK(BM_ColdStartWithManyFamilies)->Arg(60)->Arg(400)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
