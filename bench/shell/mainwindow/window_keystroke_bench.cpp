// A keystroke of note entry typed into the main window's inline editor on a dense page (12
// score lines with their lyrics, one of 16 bars), committed with Ctrl+Enter: the key events go
// through the real editor box, the commit takes its undo snapshot, writes the record and
// redraws the page. Timed from the key to the redrawn page painted on the window's canvas (the
// events the keys posted are handled until the canvas has painted), as wall time; "cpu_ms" is
// the processor time of the same span and "wall_per_cpu" how long the program waited besides.
// Of the main thread's context switches in the span, "waits" are those where it blocked (on a
// file, a lock or another thread) and "preempted" those where the machine gave its core to
// another task: a busy machine raises the second, never the first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <time.h>

#include <memory>
#include <string>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/page_editing.h"

namespace {

using namespace cantivo;

constexpr char kFourBars[] = "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 /";
constexpr char kSixteenBars[] =
    "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 / 1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 / "
    "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 / 1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1";
constexpr int kTargetLine = 4;

QApplication& application()
{
    static QApplication* app = nullptr;
    if (!app) {
        static int argc = 1;
        static char name[] = "window_keystroke_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
    }
    return *app;
}

double seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Switches {
    long waits = 0;
    long preempted = 0;
};

Switches switches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

double lineTop(int line) { return 900 + line * 1250; }

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    int painted = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted;
        return false;
    }
};

class DensePageWindow {
public:
    DensePageWindow()
    {
        application();
        home_ = dir_.filePath(QStringLiteral("home"));
        QDir().mkpath(home_ + QStringLiteral("/doc"));
        QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), home_ + QStringLiteral("/data.dat"));
        QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/lang/English/language.ini"),
                    home_ + QStringLiteral("/language.ini"));
        qputenv("CANTIVO_HOME", home_.toUtf8());
        const QString path = dir_.filePath(QStringLiteral("dense.cvd"));
        document::createEmptyDocument(path.toStdString());
        {
            db::Database d = db::Database::open(path.toStdString());
            db::Recordset mem(d, document::memTable());
            db::Transaction tx(mem);
            for (int line = 0; line < 12; ++line) {
                const double y = lineTop(line);
                add(mem, 1, y, y + 600, line == kTargetLine ? kSixteenBars : kFourBars, true, "rododudarodo", 16);
                add(mem, 2, y + 700, y + 1000,
                    "one two three four five six se ven eight nine ten e le ven twelve", false, "Liberation Sans", 11);
            }
            tx.commit();
        }
        static const bool fonts = render::registerNotationFonts(render::notationFontDir()).ok();
        ok_ = fonts;
        lang_.LoadLanguageFile(home_ + QStringLiteral("/language.ini"));
        window_ = std::make_unique<shell::frmmain>(lang_);
        window_->setMessageSink([this](const QString&, const QString&) { ++messages_; });
        window_->show();
        ok_ = ok_ && window_->openDocumentPath(path);
        window_->canvas()->installEventFilter(&paints_);
    }

    bool ok() const { return ok_ && messages_ == 0; }

    // Opens the long line in the editor with the caret at its end, its text as at the start.
    bool openLine()
    {
        db::Database* db = window_->editing().workingCopy();
        if (!db)
            return false;
        {
            db::Recordset mem(*db, document::memTable(), db::Query().where("t", db::Op::kEq, 1).orderBy("y"));
            for (int line = 0; line < kTargetLine && !mem.eof(); ++line)
                mem.moveNext();
            if (mem.eof())
                return false;
            if (mem.value("datap").toText() != kSixteenBars) {
                mem.edit();
                mem.set("datap", std::string(kSixteenBars));
                mem.set("draw", db::Value());
                mem.update();
            }
        }
        window_->editing().openRecordAt(QPointF(3000, lineTop(kTargetLine) + 300));
        auto& box = window_->editing().TxtTemp();
        if (!box.isVisible())
            return false;
        QTest::keyClick(&box, Qt::Key_End);
        // What opening posted (the editor box shown, its caret) is painted before the keys.
        QCoreApplication::processEvents();
        return true;
    }

    // One note and the commit; true when the editor closed on a written record and the page
    // was painted. Out of line, so that a profile shows the keystroke apart from the opening.
    [[gnu::noinline]] bool typeAndCommit()
    {
        auto& box = window_->editing().TxtTemp();
        const int before = paints_.painted;
        QTest::keyClick(&box, Qt::Key_5);
        QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier);
        for (int round = 0; round < 100 && paints_.painted == before; ++round)
            QCoreApplication::processEvents();
        return !box.isVisible() && paints_.painted > before;
    }

private:
    static void add(db::Recordset& mem, int layer, double y, double bottom, const char* text, bool note,
                    const char* font, double size)
    {
        mem.addNew();
        mem.set("p", 0);
        mem.set("t", layer);
        mem.set("x", 900.0);
        mem.set("y", y);
        mem.set("w", 11000.0);
        mem.set("h", bottom);
        mem.set("datap", std::string(text));
        mem.set("note", note);
        mem.set("bak", std::string("DQY"));
        mem.set("fn", std::string(font));
        mem.set("fs", size);
        mem.update();
    }

    QTemporaryDir dir_;
    QString home_;
    lang::LanguageService lang_;
    PaintCounter paints_;
    std::unique_ptr<shell::frmmain> window_;
    int messages_ = 0;
    bool ok_ = false;
};

void BM_KeystrokeInTheWindowToRedrawnPage(benchmark::State& state)
{
    DensePageWindow window;
    if (!window.ok()) {
        state.SkipWithError("the dense page did not open");
        return;
    }
    double wall = 0;
    double cpu = 0;
    long waits = 0;
    long preempted = 0;
    for (auto _ : state) {
        if (!window.openLine()) {
            state.SkipWithError("the score line did not open in the editor");
            break;
        }
        const double wallStart = seconds(CLOCK_MONOTONIC);
        const double cpuStart = seconds(CLOCK_PROCESS_CPUTIME_ID);
        const Switches before = switches();
        const bool committed = window.typeAndCommit();
        const double w = seconds(CLOCK_MONOTONIC) - wallStart;
        const double c = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        const Switches after = switches();
        waits += after.waits - before.waits;
        preempted += after.preempted - before.preempted;
        if (!committed) {
            state.SkipWithError("the commit did not close the editor or paint the page");
            break;
        }
        state.SetIterationTime(w);
        wall += w;
        cpu += c;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["wall_per_cpu"] = cpu > 0 ? wall / cpu : 0;
    state.counters["waits"] = benchmark::Counter(double(waits), benchmark::Counter::kAvgIterations);
    state.counters["preempted"] = benchmark::Counter(double(preempted), benchmark::Counter::kAvgIterations);
    if (!window.ok())
        state.SkipWithError("the window showed a message");
}
BENCHMARK(BM_KeystrokeInTheWindowToRedrawnPage)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
