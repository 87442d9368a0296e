#include "platform/wmf/wmf_player.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>

#include <initializer_list>
#include <memory>

namespace cantivo::platform::wmf {
namespace {

// Builds a metafile record by record.
class WmfBuilder {
public:
    // With a placeable header of the given box at `unitsPerInch`.
    WmfBuilder(int right, int bottom, int unitsPerInch = 96)
    {
        put32(0x9AC6CDD7u);
        put16(0);
        for (int v : {0, 0, right, bottom})
            put16(quint16(v));
        put16(quint16(unitsPerInch));
        put32(0);
        put16(0);  // checksum, not checked
        header();
    }
    struct Plain {};
    explicit WmfBuilder(Plain) { header(); }

    WmfBuilder& record(quint16 function, std::initializer_list<int> params)
    {
        put32(quint32(3 + params.size()));
        put16(function);
        for (int p : params)
            put16(quint16(p));
        return *this;
    }
    WmfBuilder& raw(quint16 function, const QByteArray& params)
    {
        put32(quint32(3 + params.size() / 2));
        put16(function);
        bytes_.append(params);
        return *this;
    }
    QByteArray bytes() const { return bytes_; }
    QByteArray finished() { return record(0x0000, {}).bytes(); }

private:
    void header()
    {
        put16(1);
        put16(9);
        put16(0x0300);
        put32(0);
        put16(4);  // objects
        put32(0);
        put16(0);
    }
    void put16(quint16 v)
    {
        bytes_.append(char(v & 0xff));
        bytes_.append(char(v >> 8));
    }
    void put32(quint32 v)
    {
        put16(quint16(v & 0xffff));
        put16(quint16(v >> 16));
    }
    QByteArray bytes_;
};

constexpr quint16 kCreateBrush = 0x02FC;
constexpr quint16 kCreatePen = 0x02FA;
constexpr quint16 kCreateFont = 0x02FB;
constexpr quint16 kSelect = 0x012D;
constexpr quint16 kDelete = 0x01F0;
constexpr quint16 kRectangle = 0x041B;
constexpr quint16 kPolygon = 0x0324;
constexpr quint16 kWindowOrg = 0x020B;
constexpr quint16 kWindowExt = 0x020C;
constexpr quint16 kStretchDib = 0x0F43;

// A solid red brush in slot 0 and a null pen in slot 1, both selected.
WmfBuilder& redFillNoPen(WmfBuilder& b)
{
    return b.record(kCreateBrush, {0, 0x00ff, 0x0000, 0})  // BS_SOLID, RGB(255, 0, 0)
        .record(kSelect, {0})
        .record(kCreatePen, {5, 0, 0, 0, 0})  // PS_NULL
        .record(kSelect, {1});
}

// Painting into images and reading BMP data need a GUI application for the whole run.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "wmf_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

using WmfTest = ::testing::Test;

// Guards against a hang, not speed goals: the player's speed is for the benchmarks.
constexpr qint64 kSmallFileGuardMs = kHangGuardMs;
constexpr qint64 kLargeFileGuardMs = kHangGuardMs;

TEST_F(WmfTest, PlaceableHeaderGivesTheSizeAt96Dpi)
{
    WmfBuilder b(1440, 720, 1440);  // one inch by half an inch
    redFillNoPen(b).record(kRectangle, {720, 720, 0, 0});  // left half
    const QImage image = renderWmf(b.finished());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(96, 48));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(80, 20).alpha(), 0);  // the rest stays transparent
}

TEST_F(WmfTest, PlainFileTakesItsWindowAndFollowsWindowOrigin)
{
    WmfBuilder b{WmfBuilder::Plain{}};
    b.record(kWindowOrg, {100, 100}).record(kWindowExt, {50, 200});
    redFillNoPen(b).record(kPolygon, {3, 100, 100, 300, 100, 100, 150});  // a triangle at the window's corner
    const QImage image = renderWmf(b.finished());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(200, 50));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(190, 45).alpha(), 0);
}

TEST_F(WmfTest, ObjectsFillFreedSlotsAndUnknownCreatesTakeOne)
{
    WmfBuilder b(100, 100);
    b.record(kCreateFont, {0, 0, 0, 0, 0, 0, 0, 0, 0})  // slot 0, never a brush
        .record(kCreateBrush, {0, 0xff00, 0x0000, 0})   // slot 1: green
        .record(kSelect, {0})
        .record(kDelete, {0})
        .record(kCreateBrush, {0, 0x0000, 0x00ff, 0})  // slot 0 again: blue
        .record(kCreatePen, {5, 0, 0, 0, 0})            // slot 2
        .record(kSelect, {2})
        .record(kSelect, {1})
        .record(kRectangle, {100, 50, 0, 0})
        .record(kSelect, {0})
        .record(kSelect, {9})  // no such object: ignored
        .record(kRectangle, {100, 100, 0, 50});
    const QImage image = renderWmf(b.finished());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(75, 50), QColor(Qt::blue));
}

TEST_F(WmfTest, StretchedBitmapCoversItsTarget)
{
    // A 2 x 1 bottom-up 24-bit DIB: blue then white.
    QByteArray dib(40, '\0');
    dib[0] = 40;
    dib[4] = 2;
    dib[8] = 1;
    dib[12] = 1;
    dib[14] = 24;
    dib.append(QByteArray::fromHex("ff0000ffffff0000"));  // BGR pixels, padded to 4 bytes
    QByteArray params;
    auto put16 = [&](int v) {
        params.append(char(v & 0xff));
        params.append(char((v >> 8) & 0xff));
    };
    put16(0x0020);  // SRCCOPY low word
    put16(0x00CC);  // SRCCOPY high word
    put16(0);       // colours as RGB
    for (int v : {1, 2, 0, 0, 100, 100, 0, 0})  // source h, w, y, x; destination h, w, y, x
        put16(v);
    params.append(dib);
    WmfBuilder b(100, 100);
    b.raw(kStretchDib, params);
    const QImage image = renderWmf(b.finished());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(80, 50), QColor(Qt::white));
}

TEST_F(WmfTest, DamagedFilesGiveNoPicture)
{
    WmfBuilder b(100, 100);
    redFillNoPen(b).record(kRectangle, {100, 100, 0, 0});
    const QByteArray good = b.finished();
    ASSERT_FALSE(renderWmf(good).isNull());

    QByteArray lyingCount = WmfBuilder(100, 100).record(kPolygon, {1000, 0, 0}).finished();
    QByteArray zeroSize = good;
    zeroSize[22 + 18] = 0;  // first record claims no words
    QByteArray pastEnd = good;
    pastEnd[22 + 18 + 2] = char(0x7f);  // first record runs past the file
    QByteArray zeroBox = WmfBuilder(0, 0).finished();
    for (const QByteArray& bad : {lyingCount, zeroSize, pastEnd, zeroBox, good.left(10), QByteArray("GIF89a")})
        EXPECT_TRUE(renderWmf(bad).isNull());
    EXPECT_FALSE(looksLikeWmf(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    EXPECT_TRUE(looksLikeWmf(good));
}

TEST_F(WmfTest, HugeBoxesAreScaledDown)
{
    WmfBuilder b(30000, 15000, 96);
    redFillNoPen(b).record(kRectangle, {15000, 30000, 0, 0});
    const QImage image = renderWmf(b.finished());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), kMaxRenderedSide);
    EXPECT_EQ(image.height(), kMaxRenderedSide / 2);
}

// Random damage must never crash the player or make it read outside the file.
TEST_F(WmfTest, SurvivesRandomDamage)
{
    WmfBuilder b(200, 200);
    redFillNoPen(b)
        .record(kRectangle, {100, 100, 0, 0})
        .record(kPolygon, {3, 0, 0, 200, 0, 0, 200})
        .record(0x0538, {2, 3, 3, 0, 0, 10, 0, 0, 10, 50, 50, 60, 50, 50, 60})
        .record(0x0418, {150, 150, 50, 50});
    const QByteArray good = b.finished();
    QRandomGenerator random(20261215);
    qint64 slowest = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = good;
        const int flips = 1 + random.bounded(6);
        for (int i = 0; i < flips; ++i)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        if (random.bounded(4) == 0)
            damaged.truncate(random.bounded(damaged.size()));
        QElapsedTimer clock;
        clock.start();
        (void)renderWmf(damaged);
        slowest = std::max(slowest, clock.elapsed());
    }
    // No damage turns a small file into long work.
    EXPECT_LT(slowest, kSmallFileGuardMs);
}

// Work grows with the file, never with the object table: a 12 MB file of create records (the
// table full after 65,535) and one of create and delete pairs play in well under the 54 s a
// search of the table per record took.
TEST_F(WmfTest, ManyObjectRecordsCostNoSearchEach)
{
    for (const bool deleting : {false, true}) {
        WmfBuilder b(100, 100);
        for (int i = 0; i < 700'000; ++i) {
            b.record(kCreatePen, {0, 1, 0, 0, 0});
            if (deleting && i % 2 == 1)
                b.record(kDelete, {i % 1000});
        }
        const QByteArray file = b.finished();
        ASSERT_GT(file.size(), 11'000'000);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(renderWmf(file).isNull());
        EXPECT_LT(clock.elapsed(), kLargeFileGuardMs) << (deleting ? "with deletes" : "creates only");
    }
}

// A file that draws far more than any gallery picture is given up, not drawn for minutes.
TEST_F(WmfTest, DrawingBeyondTheBudgetGivesNoPicture)
{
    WmfBuilder small(100, 100);
    redFillNoPen(small);
    for (int i = 0; i < 1000; ++i)
        small.record(kRectangle, {100, 100, 0, 0});
    EXPECT_FALSE(renderWmf(small.finished()).isNull());

    WmfBuilder huge(2000, 2000);
    redFillNoPen(huge);
    for (int i = 0; i < 150'000; ++i)
        huge.record(kRectangle, {2000, 2000, 0, 0});
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(renderWmf(huge.finished()).isNull());
    EXPECT_LT(clock.elapsed(), kLargeFileGuardMs);
}

// A pen strokes its width around a line: lines of a wide pen fill the picture as boxes do and
// count so against the budget, whatever the area of the line itself.
TEST_F(WmfTest, WidePenLinesCountTheAreaTheyStroke)
{
    constexpr quint16 kMoveTo = 0x0214;
    constexpr quint16 kLineTo = 0x0213;
    struct Case {
        const char* name;
        int penWidth;
        int lines;
        bool drawn;
    };
    const Case cases[] = {
        {"a few wide lines", 32767, 20, true},
        {"many thin lines", 1, 10'000, true},
        {"many lines of the widest pen", 32767, 10'000, false},
    };
    for (const Case& c : cases) {
        WmfBuilder b(1000, 1000);
        b.record(kWindowExt, {1000, 1000}).record(kCreatePen, {0, c.penWidth, 0, 0, 0}).record(kSelect, {0});
        for (int i = 0; i < c.lines; ++i)
            b.record(kMoveTo, {500, 0}).record(kLineTo, {500, 1000});
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(!renderWmf(b.finished()).isNull(), c.drawn) << c.name;
        EXPECT_LT(clock.elapsed(), kHangGuardMs) << c.name;
    }
}

}  // namespace
}  // namespace cantivo::platform::wmf
