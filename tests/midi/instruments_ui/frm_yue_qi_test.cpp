/*
 * Tests the instrument dialog and the InstrumentTable behind it on a fresh empty document. Each
 * fixture opens the database, loads a few language items, builds a table whose snapshot callback
 * counts calls and returns true, and builds the dialog, which reports messages into a list. Tests
 * drive the dialog through its combo boxes and click handlers, then read the table rows, the list
 * widget text and the snapshot count. One test checks the program name list on its own, and the
 * last exports a score and reads the MIDI file back with midicsv.
 */
#include "midi/instruments_ui/frm_yue_qi.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "midi/instruments/gm_instruments.h"
#include "midi/walk/midi_export.h"
#include "platform/db/recordset.h"
#include "render/layout/fixed_measurer.h"
#include "support/hang_guard.h"

namespace cantivo::midi {
namespace {

class InstrumentDialog : public ::testing::Test {
protected:
    // The order is required: the document file must exist before it is opened, the table needs the
    // open database, and the dialog needs both the loaded language items and the table.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("song.cvd").toStdString();
        document::createEmptyDocument(path);
        db = std::make_unique<db::Database>(db::Database::open(path));
        lang.LoadItems({QStringLiteral("Msg_InsTrackTxt=[V1]  Channel [V2]: [V3]"),
                        QStringLiteral("Msg_TrackCap=Channel [V]"), QStringLiteral("InsAdd=Add"),
                        QStringLiteral("Err_TrackInUse=This channel already has an instrument.")});
        // Tests count writes through this callback, since each accepted change calls it once; a
        // callback returning false makes the table refuse the write, as
        // ARefusedSnapshotWritesNothing shows.
        table = std::make_unique<InstrumentTable>(*db, [this] {
            ++snapshots;
            return true;
        });
        dialog = std::make_unique<frmYueQi>(lang, *table, [this](const QString& t) { messages << t; });
    }
    std::vector<TrackRow> rows() const { return table->rows(); }
    // The add button reads these two indexes; the expected rows show that a channel index and a
    // program index stand for that channel and program number.
    void choose(int channel, int program) {
        dialog->cboyueqi->setCurrentIndex(channel);
        dialog->cboeffect->setCurrentIndex(program);
    }

    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<db::Database> db;
    lang::LanguageService lang;
    std::unique_ptr<InstrumentTable> table;
    std::unique_ptr<frmYueQi> dialog;
    int snapshots = 0;
    QStringList messages;
};

TEST(InstrumentList, HundredTwentyEightProgramsInOrder) {
    const auto& items = instrumentItems();
    EXPECT_EQ(items[0], "0 大钢琴（声学钢琴）");
    EXPECT_EQ(items[24], "24 尼龙弦吉他");
    EXPECT_EQ(items[40], "40 小提琴");
    EXPECT_EQ(items[56], "56 小号");
    EXPECT_EQ(items[73], "73 长笛");
    EXPECT_EQ(items[127], "127 枪声!");
    // Each name starts with its own number and a space, so an index into the list is the program
    // number.
    for (int k = 0; k < kProgramCount; ++k) EXPECT_TRUE(items[std::size_t(k)].starts_with(std::to_string(k) + " ")) << k;
}

TEST_F(InstrumentDialog, OpensWithChannelsAndInstrumentsAndChangesNothing) {
    EXPECT_EQ(dialog->cboyueqi->count(), 16);
    EXPECT_EQ(dialog->cboyueqi->itemText(15), QStringLiteral("Channel 15"));
    EXPECT_EQ(dialog->cboeffect2->count(), 128);
    EXPECT_EQ(dialog->lstYueQi->count(), 0);
    EXPECT_EQ(dialog->cmdadd->text(), QStringLiteral("Add"));
    // With an empty list there is no current line, so changing the program writes no row and takes
    // no snapshot.
    dialog->cboeffect2Click(5);  // no current line
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(snapshots, 0);
}

TEST_F(InstrumentDialog, AddsOneRowPerChannel) {
    choose(3, 40);
    dialog->cmdaddClick();
    // The key is read back from the row because the table assigns it. The list text fills
    // Msg_InsTrackTxt with the line index 0, channel 3 and the program name.
    ASSERT_EQ(rows(), (std::vector<TrackRow>{{rows()[0].key, 3, "40 小提琴", 40}}));
    EXPECT_EQ(dialog->lstYueQi->item(0)->text(), QStringLiteral("0  Channel 3: 40 小提琴"));
    EXPECT_EQ(snapshots, 1);

    choose(3, 56);
    dialog->cmdaddClick();
    // A second add on a used channel reports Err_TrackInUse and keeps program 40, and the snapshot
    // count stays 1, so the check runs before any snapshot.
    EXPECT_EQ(messages, QStringList{QStringLiteral("This channel already has an instrument.")});
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].q, 40);
    EXPECT_EQ(snapshots, 1);
}

TEST_F(InstrumentDialog, ListsByChannelAndAppliesToTheCurrentLine) {
    choose(5, 73);
    dialog->cmdaddClick();
    choose(1, 24);
    dialog->cmdaddClick();
    ASSERT_EQ(dialog->lstYueQi->count(), 2);
    EXPECT_EQ(dialog->lstYueQi->item(0)->text(), QStringLiteral("0  Channel 1: 24 尼龙弦吉他"));
    EXPECT_EQ(dialog->lstYueQi->item(1)->text(), QStringLiteral("1  Channel 5: 73 长笛"));

    dialog->lstYueQi->setCurrentRow(1);
    // The change goes to the current line (channel 5): name and program change, the channel stays,
    // and the count rises from 2 to 3. The current row is then cleared, so the next change writes
    // nothing.
    dialog->cboeffect2Click(56);
    EXPECT_EQ(rows()[1].q, 56);
    EXPECT_EQ(rows()[1].n, "56 小号");
    EXPECT_EQ(rows()[1].t, 5);
    EXPECT_EQ(snapshots, 3);
    EXPECT_EQ(dialog->lstYueQi->currentRow(), -1);
    dialog->cboeffect2Click(0);  // no current line now
    EXPECT_EQ(rows()[1].q, 56);
    EXPECT_EQ(snapshots, 3);
}

TEST_F(InstrumentDialog, RemovesTheCurrentLineOnly) {
    choose(2, 10);
    dialog->cmdaddClick();
    choose(7, 11);
    dialog->cmdaddClick();
    dialog->cmddelClick();  // no current line
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(snapshots, 2);
    dialog->lstYueQi->setCurrentRow(0);
    QTest::mouseClick(dialog->cmddel, Qt::LeftButton);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].t, 7);
    EXPECT_EQ(snapshots, 3);
}

TEST_F(InstrumentDialog, ARefusedSnapshotWritesNothing) {
    // A second table on the same database whose snapshot always refuses. With the accepting table,
    // channel 16 and program 128 are also refused, as they fall outside 0 to 15 and 0 to 127.
    InstrumentTable locked(*db, [] { return false; });
    EXPECT_EQ(locked.add(4, 4), InstrumentTable::AddResult::kRefused);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(table->add(16, 4), InstrumentTable::AddResult::kRefused);
    EXPECT_EQ(table->add(4, 128), InstrumentTable::AddResult::kRefused);
    EXPECT_TRUE(rows().empty());
}

TEST_F(InstrumentDialog, TheExportPlaysTheChosenInstrument) {
    choose(3, 40);
    dialog->cmdaddClick();
    {
        // The inner block ends the recordset's life before the export reads the database.
        db::Recordset mem(*db, document::memTable());
        mem.addNew();
        mem.set("p", 0);
        mem.set("t", 1);
        mem.set("x", 500.0);
        mem.set("y", 1000.0);
        mem.set("w", 9000.0);
        mem.set("h", 1400.0);
        mem.set("datap", std::string("1\r\n2\r\n3\r\n4"));
        mem.set("fs", 16);
        mem.set("note", true);
        mem.update();
    }
    const QString out = dir.filePath("song.mid");
    PlainPageWalkHost host(*db);
    layout::testing::FixedMeasurer measurer;
    bool busy = false;
    std::string error;
    ASSERT_TRUE(exportMidiFile(*db, out.toStdString(), {}, measurer, host, busy, error)) << error;
    QProcess midicsv;
    midicsv.start(QStringLiteral("midicsv"), {out});
    ASSERT_TRUE(midicsv.waitForFinished(kHangGuardMs));
    const QString csv = QString::fromUtf8(midicsv.readAllStandardOutput());
    // In midicsv output, track 4 carries channel 3 with program 40 and the line's notes, while
    // track 1 keeps program 0 on channel 0.
    EXPECT_TRUE(csv.contains(QStringLiteral("4, 0, Program_c, 3, 40"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("4, 0, Note_on_c, 3, 65, 127")));
    EXPECT_TRUE(csv.contains(QStringLiteral("1, 0, Program_c, 0, 0")));
}

}  // namespace
}  // namespace cantivo::midi
