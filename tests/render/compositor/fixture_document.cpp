/*
 * Builds the compositor tests' document: a fresh copy of the shipped template, opened as a
 * database. Rows are added one at a time to its mem table. addFixtureRows adds a fixed page of
 * seven records and returns their keys, so tests can look rows up again. writeFixturePicture
 * writes the image the picture record names into the program's pic folder.
 */
#include "fixture_document.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <stdexcept>

#include "document/schema/document_schema.h"

namespace cantivo::render::compositor::testing {

db::Database makeDocument(const std::string& path)
{
    // Any file left at path is removed first, because QFile::copy does not overwrite an existing
    // file.
    QFile::remove(QString::fromStdString(path));
    if (!QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), QString::fromStdString(path)))
        throw std::runtime_error("cannot copy the template to " + path);
    // Owner read and write, so the copy can be written even if the template file is read-only.
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return db::Database::open(path);
}

// Adds one row and returns the key the recordset reports after update; fc, fb and fi are always 0
// and false.
std::int64_t addRow(db::Recordset& mem, const RowSpec& row)
{
    mem.addNew();
    mem.set("p", row.page);
    mem.set("t", row.layer);
    mem.set("x", row.x);
    mem.set("y", row.y);
    mem.set("w", row.w);
    mem.set("h", row.h);
    mem.set("datap", row.text);
    mem.set("note", row.note);
    mem.set("bak", row.bak);
    // exp is written only when the spec gives one.
    if (row.exp)
        mem.set("exp", *row.exp);
    mem.set("fn", row.font);
    mem.set("fs", row.size);
    mem.set("fc", 0);
    mem.set("fb", false);
    mem.set("fi", false);
    mem.update();
    return *mem.lastModified();
}

// A 64 x 48 pale image with a red disc, saved as pic/sun.png, the file name the picture record's
// text ends with.
void writeFixturePicture(const QString& programFolder)
{
    QDir(programFolder).mkpath(QStringLiteral("pic"));
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(QColor(255, 220, 120));
    QPainter painter(&picture);
    painter.setBrush(QColor(200, 60, 40));
    painter.drawEllipse(QRectF(14, 6, 36, 36));
    painter.end();
    picture.save(QDir(programFolder).filePath(QStringLiteral("pic/sun.png")));
}

// Rows go in top to bottom, all on page 0: title at y 500, score line at 1500, lyrics at 2300 and
// 2700. Symbol and picture sit side by side at y 3400, x 1500 and 7000.
FixtureRows addFixtureRows(db::Recordset& mem)
{
    FixtureRows rows;
    // The BC row has an empty box at the origin; it is the row whose datap holds the page's stored
    // bar count.
    rows.barCount = addRow(mem, {.layer = 1, .x = 0, .y = 0, .w = 0, .h = 0, .text = "0,-1,0,", .bak = "BC"});
    rows.title = addRow(mem, {.layer = 0, .y = 500, .h = 900, .text = "Fixture Song", .bak = "", .exp = "1,",
                              .size = 18});
    rows.score = addRow(mem, {.layer = 1, .y = 1500, .h = 2100, .text = "1 2 3 1 / 1 2 3 1 / 3 4 5 0 / 3 4 5 0 \"",
                              .note = true, .bak = "DQY", .font = "rododudarodo", .size = 16});
    rows.lyric1 = addRow(mem, {.layer = 2, .y = 2300, .h = 2600, .text = "Two ti gers two ti gers run so fast run so fast",
                               .bak = "DQY", .size = 12});
    rows.lyric2 = addRow(mem, {.layer = 2, .y = 2700, .h = 3000, .text = "Bro ther John are you sleep ing morn ing bells",
                               .bak = "DQY", .size = 12});
    rows.symbol = addRow(mem, {.layer = 3, .x = 1500, .y = 3400, .w = 5500, .h = 3650, .text = ">jianqiang",
                               .bak = "DQY"});
    rows.picture = addRow(mem, {.layer = 3, .x = 7000, .y = 3400, .w = 7960, .h = 4120, .text = ">img2sun.png",
                                .bak = "DQY"});
    return rows;
}

}  // namespace cantivo::render::compositor::testing
