// Start-up to the first painted page: the main window built offscreen, a document of four
// score lines opened into it, and the event loop run until the page canvas has painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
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

class ProgramFolder {
public:
    ProgramFolder()
    {
        home_ = dir_.filePath(QStringLiteral("home"));
        QDir().mkpath(home_ + QStringLiteral("/doc"));
        QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), home_ + QStringLiteral("/data.dat"));
        QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/lang/English/language.ini"),
                    home_ + QStringLiteral("/language.ini"));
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
    const QString& document() const { return document_; }

private:
    QTemporaryDir dir_;
    QString home_;
    QString document_;
};

void BM_StartUpToFirstPaintedPage(benchmark::State& state)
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
BENCHMARK(BM_StartUpToFirstPaintedPage)->Unit(benchmark::kMillisecond);

}  // namespace
