// The export tool on a document of several pages, read back by midicsv.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "walk_fixture.h"
#include "support/hang_guard.h"

namespace cantivo::midi {
namespace {


// Runs the real export program as a child process and reads its output back with the midicsv tool,
// which must be on the PATH.
class ExportTool : public testing::WalkFixture {
protected:
    // Starts the tool with an environment that needs no display, points it at the build's share
    // folder and gives it a home inside the scratch folder. The exit code and the standard error
    // text come back through the out parameters, and the exit status is returned.
    QProcess::ExitStatus runTool(const QStringList& args, int& code, QString& err) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CANTIVO_SHARE"), QStringLiteral(CANTIVO_SHARE_DIR));
        env.insert(QStringLiteral("CANTIVO_HOME"), dir.filePath(QStringLiteral("home")));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(CANTIVO_TOOLS_DIR "/cantivo_export_midi"), args);
        // A tool that hangs past the guard fails the test, but its code and output are still read.
        EXPECT_TRUE(tool.waitForFinished(kHangGuardMs));
        code = tool.exitCode();
        err = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitStatus();
    }

    // Returns midicsv's text dump of a MIDI file and fails the test if midicsv exits with a
    // nonzero code.
    QString csvOf(const QString& file) {
        QProcess midicsv;
        midicsv.start(QStringLiteral("midicsv"), {file});
        EXPECT_TRUE(midicsv.waitForFinished(kHangGuardMs));
        EXPECT_EQ(midicsv.exitCode(), 0) << midicsv.readAllStandardError().toStdString();
        return QString::fromUtf8(midicsv.readAllStandardOutput());
    }
};

TEST_F(ExportTool, WritesEveryPageAndMidicsvReadsIt) {
    addRow(0, 1000, "1 2 3 4 /");
    std::string ten;
    // Ten lines of "5" joined by CRLF, which make ten voice lines in one row.
    for (int v = 0; v < 10; ++v) ten += (v ? "\r\n" : "") + std::string("5");
    addRow(0, 3000, ten);
    addRow(2, 1000, "q135w");
    addTrack(3, 40);
    setHeader(3, "Song\r\n\r\n\r\nj\r\n\r\n", 90);
    // Closes the fixture's connection so the tool can open the document, since a file takes only
    // one connection at a time.
    db.reset();

    const QString out = dir.filePath(QStringLiteral("song.mid"));
    int code = -1;
    QString err;
    ASSERT_EQ(runTool({QString::fromStdString(path), out}, code, err), QProcess::NormalExit);
    ASSERT_EQ(code, 0) << err.toStdString();
    const QString csv = csvOf(out);
    // Format 1 with 16 tracks at 480 ticks per beat.
    EXPECT_TRUE(csv.contains(QStringLiteral("0, 0, Header, 1, 16, 480")));
    // Speed 90 gives 60,000,000 / 90 = 666,666.7 microseconds per beat, written as 666667.
    EXPECT_TRUE(csv.contains(QStringLiteral("1, 0, Tempo, 666667")));
    // Channel 3 is written in track 4, one past its channel, as channel 0 is in track 1.
    EXPECT_TRUE(csv.contains(QStringLiteral("4, 0, Program_c, 3, 40")));
    // Key D: degree 1 is 62; the tenth voice line sounds on channel 9.
    EXPECT_TRUE(csv.contains(QStringLiteral("1, 0, Note_on_c, 0, 62, 127")));
    EXPECT_TRUE(csv.contains(QStringLiteral("1, 480, Note_off_c, 0, 62, 0")));
    // Degree 5 in D is 62 + 7 = 69.
    EXPECT_TRUE(csv.contains(QStringLiteral("Note_on_c, 9, 69, 127")));
    // The chord of page 2 sounds after the lines of page 0: three notes on together.
    EXPECT_EQ(csv.count(QStringLiteral("Note_on_c, 0, ")), 4 + 1 + 3);
}

// Score lines follow each other on the beat, over pages too: every note of channel 0 starts where
// the notes before it end, and the track ends with the last note.
TEST_F(ExportTool, LinesAndPagesFollowEachOtherOnTheBarGrid) {
    // The two lines of this row are two voices, so only the first line is on channel 0. Its notes
    // run from 0 to 1440, the next row's notes from 1920 to 3360, and page 1 follows at 3840.
    addRow(0, 1000, "1 2 3 4 /\r\n5 5 5 5 /");
    addRow(0, 2000, "5 6 7 1 /");
    addRow(1, 1000, "z1z2 3 4 /");
    db.reset();

    const QString out = dir.filePath(QStringLiteral("grid.mid"));
    int code = -1;
    QString err;
    ASSERT_EQ(runTool({QString::fromStdString(path), out}, code, err), QProcess::NormalExit);
    ASSERT_EQ(code, 0) << err.toStdString();
    QStringList starts;
    QString end;
    for (const QString& line : csvOf(out).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QStringLiteral(", "));
        // Keeps the start tick of each Note_on in track 1, which holds channel 0.
        if (f.size() >= 5 && f[0] == QLatin1String("1") && f[2] == QLatin1String("Note_on_c")) starts << f[1];
        // The field is trimmed because it ends its line, where a line-end character can remain
        // after splitting on \n.
        if (f.size() >= 3 && f[0] == QLatin1String("1") && f[2].trimmed() == QLatin1String("End_track")) end = f[1];
    }
    // On page 1 the first two notes last 240 ticks each, so the starts go 3840, 4080, 4320, and
    // the 4 sounds at 4800 until 5280.
    EXPECT_EQ(starts.join(QLatin1Char(' ')).toStdString(), "0 480 960 1440 1920 2400 2880 3360 3840 4080 4320 4800");
    EXPECT_EQ(end.toStdString(), "5280");
}

TEST_F(ExportTool, ReportsAFileItCannotWriteAndLeavesNone) {
    addRow(0, 1000, "1");
    db.reset();
    // The folder of this output path does not exist.
    const QString out = dir.filePath(QStringLiteral("missing/song.mid"));
    int code = -1;
    QString err;
    runTool({QString::fromStdString(path), out}, code, err);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.contains(QStringLiteral("cannot write"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ExportTool, RefusesAMissingDocumentAndWrongArguments) {
    int code = -1;
    QString err;
    runTool({dir.filePath(QStringLiteral("none.cvd")), dir.filePath(QStringLiteral("x.mid"))}, code, err);
    EXPECT_NE(code, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.mid"))));
    // A single argument is refused with exit code 2.
    runTool({QString::fromStdString(path)}, code, err);
    EXPECT_EQ(code, 2);
}

}  // namespace
}  // namespace cantivo::midi
