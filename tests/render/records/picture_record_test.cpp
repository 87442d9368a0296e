/*
 * Tests how picture records resolve their file references, load files and cache them, and how they
 * are drawn. Each test gets a home folder with pic and wmf/cat subfolders and a separate outside
 * folder. The home folder is the scene's program folder, so references that resolve outside it
 * count as escapes. The tests exercise resolvePicturePath, loadPictureFile and PictureCache
 * directly, and draw whole records through the shared Scene, whose PictureTarget collects images
 * and strokes for inspection.
 */
#include "render/records/picture_cache.h"
#include "render/records/picture_path.h"
#include "support/picture_bytes.h"

#include "records_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QDataStream>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace cantivo::render::records {
namespace {

using testing::Scene;

// The default 4 x 2 size is enough for the tests to read one pixel's colour back. A failed save
// aborts only this helper, so the calling test carries on.
void writePng(const QString& path, QColor colour, QSize size = {4, 2})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// A failed open aborts only this helper through ASSERT_TRUE. The bytes are written as given, with
// no check that they form a valid picture.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A BMP header that claims a picture far larger than any page needs.
QByteArray hugeBmpHeader()
{
    // put32 stores each value little-endian, lowest byte first. The whole file is this 54-byte
    // header, and the offset given for pixel data is also 54, so no pixel bytes follow.
    QByteArray bytes(54, '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 16000);  // width
    put32(22, 16000);  // height
    bytes[26] = 1;      // planes
    bytes[28] = 24;     // bits per pixel
    return bytes;
}

// SetUp writes a red PNG into pic, a green one into wmf/cat and a blue one outside the home
// folder. These colours are how the tests tell which file was actually read.
class PictureFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(outside.isValid());
        QDir(home.path()).mkpath(QStringLiteral("pic"));
        QDir(home.path()).mkpath(QStringLiteral("wmf/cat"));
        writePng(home.filePath(QStringLiteral("pic/a.png")), Qt::red);
        writePng(home.filePath(QStringLiteral("wmf/cat/b.png")), Qt::green);
        writePng(outside.filePath(QStringLiteral("secret.png")), Qt::blue);
        scene.programFolder = home.path();
    }
    // Gives the canonical path, with symlinks resolved, because resolved references of existing
    // files are compared in that form.
    QString picPath(const QString& name) const { return QFileInfo(home.filePath(name)).canonicalFilePath(); }

    QTemporaryDir home;
    QTemporaryDir outside;
    Scene scene;
};

TEST_F(PictureFolderTest, ResolvesEachKindAndRefusesEscapes)
{
    // Two symlinks lead from pic to the outside folder: one to a file and one to the whole folder.
    // Both must be refused even though their names sit inside pic.
    QFile::link(outside.filePath(QStringLiteral("secret.png")), home.filePath(QStringLiteral("pic/link.png")));
    QFile::link(outside.path(), home.filePath(QStringLiteral("pic/away")));
    const QString secret = outside.filePath(QStringLiteral("secret.png"));
    // The prefix picks the base: img2 resolves in pic, img3 in wmf, and img1 and img9 take an
    // absolute path as given. Both slash styles are accepted, and "..", rooted paths and symlinks
    // out of the home folder are refused. A file that does not exist yet resolves to its plain,
    // non-canonical path, since canonicalFilePath is empty for missing files.
    const struct {
        QString line;
        PicturePathProblem problem;
        QString path;
    } cases[] = {
        {QStringLiteral(">img2a.png"), PicturePathProblem::None, picPath(QStringLiteral("pic/a.png"))},
        {QStringLiteral(">img3cat\\b.png"), PicturePathProblem::None, picPath(QStringLiteral("wmf/cat/b.png"))},
        {QStringLiteral(">img3cat/b.png"), PicturePathProblem::None, picPath(QStringLiteral("wmf/cat/b.png"))},
        {QStringLiteral(">img2new.png"), PicturePathProblem::None, home.filePath(QStringLiteral("pic/new.png"))},
        {QStringLiteral(">img2../wmf/cat/b.png"), PicturePathProblem::Escapes, {}},
        {QStringLiteral(">img3cat\\..\\..\\pic\\a.png"), PicturePathProblem::Escapes, {}},
        {QStringLiteral(">img2") + secret, PicturePathProblem::Escapes, {}},
        {QStringLiteral(">img2\\etc\\passwd"), PicturePathProblem::Escapes, {}},
        {QStringLiteral(">img2link.png"), PicturePathProblem::Escapes, {}},
        {QStringLiteral(">img2away/secret.png"), PicturePathProblem::Escapes, {}},
        {QStringLiteral(">img1") + secret, PicturePathProblem::None, secret},
        {QStringLiteral(">img9") + secret, PicturePathProblem::None, secret},
        {QStringLiteral(">img1secret.png"), PicturePathProblem::NotAbsolute, {}},
        {QStringLiteral(">img1C:\\pics\\a.png"), PicturePathProblem::NotAbsolute, {}},
        {QStringLiteral(">img2"), PicturePathProblem::Empty, {}},
        {QStringLiteral(">img"), PicturePathProblem::Empty, {}},
        {QStringLiteral(">im2a.png"), PicturePathProblem::NotPicture, {}},
    };
    for (const auto& c : cases) {
        // On any problem the expected path is empty, so a refused reference never carries a path.
        const PictureReference ref = resolvePicturePath(c.line, home.path());
        EXPECT_EQ(ref.problem, c.problem) << c.line.toStdString();
        EXPECT_EQ(ref.path, c.path) << c.line.toStdString();
    }
}

TEST_F(PictureFolderTest, LongReferencesAreCutAtTheirLimit)
{
    // A 300-character name goes past the limit, and only the resolved file name's length is
    // checked against kMaxPictureReference.
    const QString name = QString(300, u'n');
    const PictureReference ref = resolvePicturePath(QStringLiteral(">img2") + name, home.path());
    ASSERT_EQ(ref.problem, PicturePathProblem::None);
    EXPECT_EQ(QFileInfo(ref.path).fileName().size(), kMaxPictureReference);
}

// A 1 x 1 uncompressed grey TIFF, little-endian.
QByteArray oneGreyPixelTiff()
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    const quint16 entries = 9;
    // The pixel byte follows the 8-byte header, the 2-byte entry count, nine 12-byte entries and
    // the 4-byte next-directory offset, so it sits at 8 + 2 + 108 + 4 = 122.
    const quint32 pixelAt = 8 + 2 + entries * 12 + 4;
    s.writeRawData("II", 2);
    s << quint16(42) << quint32(8) << entries;
    // Every entry has a count of 1. A type 3 (16-bit) value is padded with a zero short to fill
    // the 4-byte value field, and a type 4 value fills it alone.
    const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        s << tag << type << quint32(1);
        if (type == 3)
            s << quint16(value) << quint16(0);
        else
            s << value;
    };
    entry(256, 3, 1);        // width
    entry(257, 3, 1);        // height
    entry(258, 3, 8);        // bits per sample
    entry(259, 3, 1);        // no compression
    entry(262, 3, 1);        // black is zero
    entry(273, 4, pixelAt);  // strip offset
    entry(277, 3, 1);        // samples per pixel
    entry(278, 3, 1);        // rows per strip
    entry(279, 4, 1);        // strip bytes
    // A zero next-directory offset ends the list, and the single pixel byte follows at offset 122.
    s << quint32(0) << quint8(0x80);
    return b;
}

TEST_F(PictureFolderTest, OnlyRegularFilesWithinLimitsAreRead)
{
    const QString fifo = outside.filePath(QStringLiteral("fifo"));
    // The FIFO has no writer, so a loader that opened it for reading would block. The case checks
    // that it is refused as not regular instead.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    writeBytes(outside.filePath(QStringLiteral("junk.png")), QByteArray("not a picture at all"));
    writeBytes(outside.filePath(QStringLiteral("huge.bmp")), hugeBmpHeader());
    // Small, but a decoder passes over the picture for each of its thousand scans.
    writeBytes(outside.filePath(QStringLiteral("scans.jpg")), test_support::progressiveJpegBytes(16, 16, 1000));
    // A picture of a format that is not one of the record formats, made by hand so that the
    // case never depends on which image plugins are installed.
    const QByteArray tiff = oneGreyPixelTiff();
    writeBytes(outside.filePath(QStringLiteral("x.tif")), tiff);
    // The Qt check runs only where a TIFF plugin exists, to show that refusing the file is the
    // loader's choice and not a decoding failure.
    if (QImageReader::supportedImageFormats().contains("tiff")) {
        ASSERT_FALSE(QImage::fromData(tiff).isNull()) << "the hand-made TIFF is a picture Qt reads";
    }

    const struct {
        QString path;
        PictureProblem problem;
    } cases[] = {
        {home.filePath(QStringLiteral("pic/a.png")), PictureProblem::None},
        {outside.filePath(QStringLiteral("none.png")), PictureProblem::Missing},
        {fifo, PictureProblem::NotRegular},  // and does not wait for a writer
        {QStringLiteral("/dev/zero"), PictureProblem::NotRegular},
        {outside.path(), PictureProblem::NotRegular},
        {outside.filePath(QStringLiteral("junk.png")), PictureProblem::Unreadable},
        {outside.filePath(QStringLiteral("huge.bmp")), PictureProblem::TooLarge},
        {outside.filePath(QStringLiteral("scans.jpg")), PictureProblem::TooLarge},
        {outside.filePath(QStringLiteral("x.tif")), PictureProblem::Unreadable},
    };
    for (const auto& c : cases) {
        const LoadedPicture loaded = loadPictureFile(c.path);
        EXPECT_EQ(loaded.problem, c.problem) << c.path.toStdString();
        // An image is returned exactly when there is no problem; every failure leaves the image
        // null.
        EXPECT_EQ(loaded.image.isNull(), c.problem != PictureProblem::None) << c.path.toStdString();
    }
}

TEST_F(PictureFolderTest, ReadsAPictureOncePerDocumentLoad)
{
    const QString path = home.filePath(QStringLiteral("pic/a.png"));
    PictureCache cache;
    // The first request reads the red file. The second still returns red after the file is
    // rewritten yellow, because the cached copy is served.
    EXPECT_EQ(cache.picture(path).image.pixelColor(0, 0), QColor(Qt::red));
    writePng(path, Qt::yellow);
    EXPECT_EQ(cache.picture(path).image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(cache.filledSlots(), 1);
    // ImgSpPicInit empties the cache, so the next request reads the file again and sees yellow.
    cache.ImgSpPicInit();
    EXPECT_EQ(cache.picture(path).image.pixelColor(0, 0), QColor(Qt::yellow));
}

TEST_F(PictureFolderTest, KeepsTwelvePicturesAndNoFailures)
{
    PictureCache cache;
    // A missing file fills no slot.
    EXPECT_EQ(cache.picture(home.filePath(QStringLiteral("pic/none.png"))).problem, PictureProblem::Missing);
    EXPECT_EQ(cache.filledSlots(), 0);
    // Writes and requests one file more than there are slots; the cache stops filling at kSlots.
    for (int i = 0; i < PictureCache::kSlots + 1; ++i) {
        const QString path = outside.filePath(QStringLiteral("p%1.png").arg(i));
        writePng(path, Qt::red);
        EXPECT_EQ(cache.picture(path).problem, PictureProblem::None);
    }
    EXPECT_EQ(cache.filledSlots(), PictureCache::kSlots);
    // The thirteenth is read from its file every time.
    const QString last = outside.filePath(QStringLiteral("p%1.png").arg(PictureCache::kSlots));
    writePng(last, Qt::cyan);
    EXPECT_EQ(cache.picture(last).image.pixelColor(0, 0), QColor(Qt::cyan));
}

// Pictures are kept only while they fit the cache's total: one past it is read from its file at
// every redraw, as a picture past the twelfth slot is.
TEST_F(PictureFolderTest, KeepsPicturesOnlyWithinTheTotalBudget)
{
    // 5000 x 5000 pixels at 4 bytes each is 100,000,000 bytes per decoded picture.
    constexpr int kSide = 5000;  // 100 MB decoded: two fit, the third does not
    QImage large(kSide, kSide, QImage::Format_RGB32);
    large.fill(Qt::white);
    const QString first = outside.filePath(QStringLiteral("large0.png"));
    ASSERT_TRUE(large.save(first, "PNG"));
    // Releasing the source image keeps it from adding another 100 MB while the cache is filled.
    large = QImage();
    PictureCache cache;
    for (int i = 0; i < 3; ++i) {
        const QString path = outside.filePath(QStringLiteral("large%1.png").arg(i));
        if (i > 0) {
            ASSERT_TRUE(QFile::copy(first, path));
        }
        EXPECT_EQ(cache.picture(path).problem, PictureProblem::None) << i;
    }
    EXPECT_EQ(cache.filledSlots(), 2);
    EXPECT_LE(cache.keptBytes(), kMaxKeptPictureBytes);
    // By this point the third picture has already been read once in the loop. Requesting it again
    // costs one more file read because it was not kept.
    const int reads = cache.fileReads();
    const QString third = outside.filePath(QStringLiteral("large2.png"));
    EXPECT_EQ(cache.picture(third).problem, PictureProblem::None);
    EXPECT_EQ(cache.fileReads(), reads + 1);
    cache.picture(first);
    EXPECT_EQ(cache.fileReads(), reads + 1) << "a kept picture is not read again";
    cache.ImgSpPicInit();
    // ImgSpPicInit also returns the kept byte total to zero.
    EXPECT_EQ(cache.keptBytes(), 0);
}

// A file that cannot be read is read once per version of it, not at every redraw.
TEST_F(PictureFolderTest, FailedReadsAreRememberedUntilTheFileChanges)
{
    PictureCache cache;
    const QString bad = outside.filePath(QStringLiteral("bad.wmf"));
    static const char kDamaged[] = "\x01\x00\x09\x00 damaged metafile";
    // sizeof counts the literal's trailing NUL, and subtracting 1 leaves it out of the file.
    writeBytes(bad, QByteArray(kDamaged, sizeof kDamaged - 1));
    for (int redraw = 0; redraw < 5; ++redraw)
        EXPECT_EQ(cache.picture(bad).problem, PictureProblem::Unreadable);
    // Five requests for the unreadable file cost one read, so the failure itself is cached.
    EXPECT_EQ(cache.fileReads(), 1);

    writePng(bad, Qt::green);  // the file is replaced by a good one
    EXPECT_EQ(cache.picture(bad).problem, PictureProblem::None);
    // Replacing the file makes the cache read it again and succeed, so a cached failure lasts only
    // while the file is unchanged.
    EXPECT_EQ(cache.fileReads(), 2);

    // A missing file is looked for again each time, so a picture copied in later is found.
    const QString later = outside.filePath(QStringLiteral("later.png"));
    // Unlike an unreadable file, a missing one is not remembered, so the next request finds the
    // PNG written after it.
    EXPECT_EQ(cache.picture(later).problem, PictureProblem::Missing);
    writePng(later, Qt::red);
    EXPECT_EQ(cache.picture(later).problem, PictureProblem::None);

    // After ImgSpPicInit, the rewritten junk file is read and fails afresh, and the second request
    // still reports the failure.
    cache.ImgSpPicInit();
    writeBytes(bad, QByteArray("junk"));
    EXPECT_EQ(cache.picture(bad).problem, PictureProblem::Unreadable);
    EXPECT_EQ(cache.picture(bad).problem, PictureProblem::Unreadable);
}

TEST_F(PictureFolderTest, DrawsThePictureStretchedIntoTheZoomedBox)
{
    TextRecordFields record = testing::textRecord(QStringLiteral(">img2a.png"), kSymbolLayer);
    record.x = 1500;
    record.y = 3000;
    record.right = 2100;
    record.bottom = 3300;
    // The bak value DQY is the same one that turns on snapping to notes in
    // SnapsOntoTheFirstNoteItTouches. With no notes in the scene, the box is drawn where it
    // stands.
    record.bak = QStringLiteral("DQY");
    scene.ctx.zoom = {2, 2};
    const RecordBoxUpdate box = scene.draw(record);
    EXPECT_TRUE(box.empty());
    ASSERT_EQ(scene.target.images.size(), 1u);
    // The expected box is the record box in twips divided by 15: 1500 / 15 = 100, 3000 / 15 = 200,
    // 600 / 15 = 40 and 300 / 15 = 20. The zoom of 2 is not multiplied into the box but handed
    // over as the world transform.
    EXPECT_EQ(scene.target.images[0].box, QRectF(100, 200, 40, 20));
    EXPECT_EQ(scene.target.images[0].image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(scene.target.transform, QTransform::fromScale(2, 2));
    // The image goes straight to the target and adds nothing to the display list.
    EXPECT_TRUE(scene.ctx.DisplayListBuffer.isEmpty()) << "pictures are not recorded";
}

TEST_F(PictureFolderTest, PictureThatCannotBeShownLeavesAPlaceholder)
{
    writeBytes(home.filePath(QStringLiteral("pic/junk.png")), QByteArray("junk"));
    writeBytes(home.filePath(QStringLiteral("pic/huge.bmp")), hugeBmpHeader());
    scene.missingPictureMarks = true;
    // Covers a missing file, an undecodable one, one over the size limit, a reference that escapes
    // and a non-regular file. Each leaves the same outline instead of an image.
    for (const QString& text : {QStringLiteral(">img2none.png"), QStringLiteral(">img2junk.png"),
                                QStringLiteral(">img2huge.bmp"), QStringLiteral(">img2../x.png"),
                                QStringLiteral(">img1/dev/zero")}) {
        // The target keeps everything across draws, so it is cleared for each case.
        scene.target.images.clear();
        scene.target.strokes.clear();
        TextRecordFields record = testing::textRecord(text, kSymbolLayer);
        scene.draw(record);
        EXPECT_TRUE(scene.target.images.empty()) << text.toStdString();
        ASSERT_EQ(scene.target.strokes.size(), 1u) << text.toStdString();
        // The outline is the default record box divided by 15 and rounded: 1000 / 15 becomes 67,
        // 2000 / 15 becomes 133, 5000 / 15 becomes 333 and 300 / 15 = 20.
        EXPECT_EQ(scene.target.strokes[0].boundingRect(), QRectF(67, 133, 333, 20));
    }
}

TEST_F(PictureFolderTest, PictureThatCannotBeShownIsMissingOnPaperAndInFiles)
{
    writeBytes(home.filePath(QStringLiteral("pic/junk.png")), QByteArray("junk"));
    testing::PictureTarget metafile;
    const struct {
        const char* what;
        bool marks;
        bool meta;
    } outputs[] = {{"a page picture", false, false}, {"a metafile", false, true}, {"a metafile of the screen", true, true}};
    for (const auto& output : outputs) {
        for (const QString& text : {QStringLiteral(">img2none.png"), QStringLiteral(">img2junk.png")}) {
            // Both targets are reset so that a stroke or image from an earlier case cannot satisfy
            // or spoil the check.
            scene.target = {};
            metafile = {};
            scene.missingPictureMarks = output.marks;
            scene.ctx.MetaOutputMode = output.meta ? 1 : 0;
            scene.ctx.metafileTarget = output.meta ? &metafile : nullptr;
            scene.draw(testing::textRecord(text, kSymbolLayer));
            EXPECT_TRUE(scene.target.strokes.empty() && metafile.strokes.empty() && scene.target.images.empty() &&
                        metafile.images.empty())
                << output.what << ": " << text.toStdString();
        }
    }
}

TEST_F(PictureFolderTest, GalleryMetafilesAreDrawnLikeOtherPictures)
{
    // A 96 x 48 placeable metafile filled red.
    writeBytes(home.filePath(QStringLiteral("wmf/cat/red.wmf")),
               QByteArray::fromHex("d7cdc69a00000000000060003000600000000000000001000900000300000000020000000000"
                                   "000007000000fc020000ff0000000000040000002d01000008000000fa020500000000000000"
                                   "0000040000002d010100070000001b043000600000000000030000000000"));
    // The gallery reference uses a backslash path under wmf, and the metafile reaches the target
    // as a decoded image of its stated size.
    scene.draw(testing::textRecord(QStringLiteral(">img3cat\\red.wmf"), kSymbolLayer));
    ASSERT_EQ(scene.target.images.size(), 1u);
    EXPECT_EQ(scene.target.images[0].image.size(), QSize(96, 48));
    EXPECT_EQ(scene.target.images[0].image.pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(PictureFolderTest, SnapsOntoTheFirstNoteItTouches)
{
    // Three notes with left edges at 1000, 2000 and 3000, each 200 wide, so the second note's
    // centre is 2100.
    scene.notes = testing::oneVoice({1000, 2000, 3000});
    scene.haveNotes = true;
    TextRecordFields record = testing::textRecord(QStringLiteral(">img2a.png"), kSymbolLayer);
    record.x = 2050;  // over the second note
    record.right = 2650;
    record.bak = QStringLiteral("DQY");
    RecordBoxUpdate box = scene.draw(record);
    ASSERT_TRUE(box.x && box.right);
    // The picture keeps its 600 width and is centred on the note's centre: 2100 - 300 = 1800 and
    // 2100 + 300 = 2400. Only x and right are written back, and bottom is left unset.
    EXPECT_DOUBLE_EQ(*box.x, 2100 - 300);
    EXPECT_DOUBLE_EQ(*box.right, 2100 + 300);
    EXPECT_FALSE(box.bottom);
    // The drawn left edge follows the snapped box: 1800 / 15 = 120.
    EXPECT_EQ(scene.target.images.back().box.left(), 120);

    record.x = 1900;  // the second note's left edge lies inside the picture
    record.right = 2500;
    box = scene.draw(record);
    // The span 1900 to 2500 does not reach the first note, which ends at 1200, but it contains the
    // second note's left edge 2000, so the result is again 1800.
    EXPECT_DOUBLE_EQ(*box.x, 1800);

    record.x = 3500;  // beyond every note
    record.right = 4100;
    // The span 3500 to 4100 lies past the last note, which ends at 3200, so nothing moves and no
    // box is written back.
    EXPECT_TRUE(scene.draw(record).empty());

    record.x = 2050;
    record.right = 2650;
    record.bak = QStringLiteral("DQN");
    // With bak set to DQN, the same position that snapped before writes nothing back.
    EXPECT_TRUE(scene.draw(record).empty());

    record.bak.clear();
    scene.haveNotes = false;
    // An empty bak with no note positions also leaves the box alone.
    EXPECT_TRUE(scene.draw(record).empty());
}

TEST_F(PictureFolderTest, MetafileOutputGetsThePictureInWholeTwips)
{
    testing::PictureTarget meta;
    // Metafile output mode, together with an open metafile target, sends the image there instead
    // of the screen target.
    scene.ctx.MetaOutputMode = 1;
    scene.ctx.metafileTarget = &meta;
    TextRecordFields record = testing::textRecord(QStringLiteral(">img3cat/b.png"), kSymbolLayer);
    record.x = 1507.4;
    record.right = 2107.4;
    scene.draw(record);
    EXPECT_TRUE(scene.target.images.empty());
    ASSERT_EQ(meta.images.size(), 1u);
    // The fractional x of 1507.4 becomes a whole box: 1507.4 / 15 is about 100.5, which comes out
    // as 100. The width 600 gives 40, and the default y of 2000 and height 300 give 133 and 20.
    EXPECT_EQ(meta.images[0].box, QRectF(100, 133, 40, 20));
    EXPECT_EQ(meta.images[0].image.pixelColor(0, 0), QColor(Qt::green));

    scene.ctx.metafileTarget = nullptr;
    // With no metafile open, the draw adds nothing to the metafile target.
    scene.draw(record);  // no metafile open: nothing, and no failure
    EXPECT_EQ(meta.images.size(), 1u);
}

}  // namespace
}  // namespace cantivo::render::records
