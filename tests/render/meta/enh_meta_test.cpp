/*
 * Tests for EnhMeta, the recorder that turns drawing calls into an EMF file. Each test records a
 * page, reads the finished file back with readEmfFile, and checks record types, counts and values
 * at fixed byte offsets. Positions are compared on the logical grid of 16 units per pixel that the
 * world transform sets up, and frames in hundredths of a millimetre taken from the reference
 * device. Messages sent through setMessageHandler are collected so the tests can count them. The
 * tests also cover the life cycle: when the file appears, repeated or failed closes, reopening,
 * and destruction while open.
 */
#include "render/meta/enh_meta.h"

#include <QFontDatabase>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

#include "meta_test_support.h"
#include "render/draw/gdip_layer.h"
#include "render/draw/primitives.h"
#include "render/draw/text_font.h"

namespace cantivo::render::meta {
namespace {

namespace emf = platform::emf;
using testing::EmfContents;
using testing::MetaTest;
using testing::readEmfFile;

// Turns the enum into the raw record number that ofType compares against.
constexpr std::uint32_t type(emf::RecordType t) { return std::uint32_t(t); }
constexpr QRgb kBlack = 0xff000000;
const QString kFamily = QStringLiteral("Liberation Serif");

// With the default device of 1920 px over 508 mm, one pixel is 50800 / 1920 = 26.458 hundredths of
// a millimetre, so 794 px gives 21008.3, which rounds to 21008, and 1123 px gives 29712.7, which
// rounds to 29713.
TEST(ReferenceDeviceFrame, PixelsBecomeHundredthsOfAMillimetre) {
  struct Case {
    int l, t, r, b;
    emf::RectL expected;
  };
  const Case cases[] = {
      {0, 0, 794, 1123, {0, 0, 21008, 29713}},  // an A4 page at 96 dpi
      {0, 0, 12, 36, {0, 0, 318, 952}},         // 317.5 and 952.5: halves go to even
      {10, 20, 30, 40, {265, 529, 794, 1058}},  // an area that does not start at 0
      {0, 0, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    const emf::RectL f = frameFromPixels(ReferenceDevice{}, k.l, k.t, k.r, k.b);
    EXPECT_EQ(f.left, k.expected.left);
    EXPECT_EQ(f.top, k.expected.top);
    EXPECT_EQ(f.right, k.expected.right);
    EXPECT_EQ(f.bottom, k.expected.bottom);
  }
}

// Only the height fields change, so the height ratio becomes 286 mm over 1080 px and 1080 px gives
// exactly 28600, while the width still uses 508 mm over 1920 px and 794 px still gives 21008.
TEST(ReferenceDeviceFrame, UsesTheDeviceItIsGiven) {
  // A 1920 px, 508 mm wide screen with a different height in millimetres.
  ReferenceDevice screen;
  screen.heightMm = 286;
  screen.heightPixels = 1080;
  const emf::RectL f = frameFromPixels(screen, 0, 0, 794, 1080);
  EXPECT_EQ(f.right, 21008);
  EXPECT_EQ(f.bottom, 28600);
}

// Fixture that keeps one recorder for each test and collects what it reports in messages_.
class EnhMetaTest : public MetaTest {
 protected:
  EnhMeta meta_;
  QStringList messages_;

  void SetUp() override {
    MetaTest::SetUp();
    // Collecting the messages lets tests assert how many were reported and with what text.
    meta_.setMessageHandler([this](const QString& text) { messages_ << text; });
  }

  // Opens an A4 page of 794 x 1123 px, runs the drawing and closes. The open and close checks are
  // non-fatal, so the file is still parsed and its error field can be asserted.
  EmfContents recordPage(const std::function<void(EnhMeta&)>& draw) {
    const QString file = path("page.emf");
    EXPECT_TRUE(meta_.OpenMeta(file, 0, 0, 794, 1123));
    draw(meta_);
    EXPECT_TRUE(meta_.CloseMeta());
    return readEmfFile(file);
  }

  // Number of records of one type in the parsed file.
  static std::size_t count(const EmfContents& c, emf::RecordType t) { return c.ofType(type(t)).size(); }
};

TEST_F(EnhMetaTest, PageHeaderAndSetUp) {
  const EmfContents c = recordPage([](EnhMeta&) {});
  ASSERT_EQ(c.error, "");
  // Header offsets: the frame's right and bottom edges sit at 32 and 36, the device size in pixels
  // at 72 and in millimetres at 80.
  EXPECT_EQ(c.i32(32), 21008);  // frame right
  EXPECT_EQ(c.i32(36), 29713);  // frame bottom
  EXPECT_EQ(c.i32(72), 1920);   // reference device in pixels
  EXPECT_EQ(c.i32(80), 508);    // and in millimetres
  EXPECT_EQ(meta_.metawidth(), 21008);
  EXPECT_EQ(meta_.metaheight(), 29713);
  EXPECT_EQ(meta_.MetaFile(), path("page.emf"));
  // The header's byte total (48) and record count (52) must match the file as read.
  EXPECT_EQ(c.header(48), c.bytes.size());
  EXPECT_EQ(c.header(52), c.records.size());

  // Reads the first parameter, just after type and size, of the first record of a type. It returns
  // ~0u when no such record exists, so a missing record fails the comparison.
  auto valueOf = [&](emf::RecordType t) {
    const auto rs = c.ofType(type(t));
    return rs.empty() ? ~0u : c.u32(rs.front().offset + 8);
  };
  EXPECT_EQ(valueOf(emf::RecordType::SetMapMode), std::uint32_t(emf::MapMode::Text));
  EXPECT_EQ(valueOf(emf::RecordType::SetBkMode), std::uint32_t(emf::BkMode::Transparent));
  EXPECT_EQ(valueOf(emf::RecordType::SetPolyFillMode), std::uint32_t(emf::PolyFillMode::Winding));
  // World transform: 1/16 pixel per logical unit.
  const auto xf = c.ofType(type(emf::RecordType::SetWorldTransform));
  // With no zoom set, exactly one transform is written, at set-up.
  ASSERT_EQ(xf.size(), 1u);
  // eM11 sits at +8 and eM22 at +20 within the record.
  EXPECT_FLOAT_EQ(c.f32(xf[0].offset + 8), 1.0f / 16);
  EXPECT_FLOAT_EQ(c.f32(xf[0].offset + 20), 1.0f / 16);
}

// The recorder writes elsewhere until close. closedFlag is 0 while open and -1 after a successful
// close.
TEST_F(EnhMetaTest, FileAppearsOnlyWhenClosed) {
  const QString file = path("page.emf");
  ASSERT_TRUE(meta_.OpenMeta(file, 0, 0, 100, 100));
  EXPECT_TRUE(meta_.isOpen());
  EXPECT_EQ(meta_.closedFlag(), 0);
  EXPECT_FALSE(QFile::exists(file));
  ASSERT_TRUE(meta_.CloseMeta());
  EXPECT_EQ(meta_.closedFlag(), -1);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(entries(), 1);  // no temporary file beside it
}

// The second close returns false, rewrites nothing and reports nothing.
TEST_F(EnhMetaTest, SecondCloseChangesNothing) {
  const EmfContents first = recordPage([](EnhMeta& m) { m.fillPath(draw::linePath(0, 10, 100, 10, 1), kBlack); });
  ASSERT_EQ(first.error, "");
  EXPECT_FALSE(meta_.CloseMeta());
  EXPECT_EQ(testing::fileBytes(path("page.emf")), first.bytes);
  EXPECT_TRUE(messages_.isEmpty());
}

// Every drawing entry point is a no-op while no metafile is open, and no file is created.
TEST_F(EnhMetaTest, CallsWhileClosedDrawNothing) {
  QPainterPath p = draw::linePath(0, 10, 100, 10, 1);
  meta_.fillPath(p, kBlack);
  meta_.strokePath(p, 1, kBlack);
  meta_.setWorldTransform(QTransform::fromScale(2, 2));
  meta_.drawImage(QImage(2, 2, QImage::Format_RGB32), QRectF(0, 0, 2, 2));
  draw::DrawingContext ctx;
  meta_.emf_DrawLine(ctx, 0, 0, 150, 150, 0);
  meta_.emf_DrawAntiAliasText(ctx, "x", 0, 0, 1, 1, kFamily, 12, 0, 0);
  EXPECT_EQ(entries(), 0);
  EXPECT_FALSE(meta_.isOpen());
  // The zoom set while closed does not leak into the next metafile.
  const EmfContents c = recordPage([](EnhMeta&) {});
  const auto xf = c.ofType(type(emf::RecordType::SetWorldTransform));
  ASSERT_EQ(xf.size(), 1u);
  EXPECT_FLOAT_EQ(c.f32(xf[0].offset + 8), 1.0f / 16);
}

// Each failed open reports the same fixed message once and sets lastError. An empty path fails the
// same way.
TEST_F(EnhMetaTest, FileThatCannotBeCreatedShowsTheMessage) {
  EXPECT_FALSE(meta_.OpenMeta(path("no such folder/page.emf"), 0, 0, 794, 1123));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], QString::fromUtf8("创建EMF文件失败.你可能需要重新运行软件."));
  EXPECT_FALSE(meta_.isOpen());
  EXPECT_FALSE(meta_.lastError().isEmpty());
  meta_.fillPath(draw::linePath(0, 10, 100, 10, 1), kBlack);
  EXPECT_FALSE(meta_.CloseMeta());
  EXPECT_EQ(messages_.size(), 1);  // closing with nothing open says nothing
  EXPECT_FALSE(meta_.OpenMeta(QString(), 0, 0, 1, 1));
  EXPECT_EQ(messages_.size(), 2);
}

// The folder, with a subfolder, occupies the target name, so the rename cannot replace it. entries
// counts files only, so 0 shows that the temporary file was removed.
TEST_F(EnhMetaTest, ExistingFileSurvivesAFailedClose) {
  // The target is replaced by a folder while the metafile is open: the rename fails, the
  // message is shown and no temporary file stays behind.
  const QString file = path("page.emf");
  ASSERT_TRUE(meta_.OpenMeta(file, 0, 0, 10, 10));
  ASSERT_TRUE(QDir().mkpath(file + "/inside"));
  EXPECT_FALSE(meta_.CloseMeta());
  EXPECT_EQ(messages_.size(), 1);
  EXPECT_FALSE(meta_.isOpen());
  EXPECT_EQ(entries(), 0);
}

// The second open finishes a.emf first, so it parses as a complete file.
TEST_F(EnhMetaTest, OpeningAgainFinishesTheFirstMetafile) {
  ASSERT_TRUE(meta_.OpenMeta(path("a.emf"), 0, 0, 10, 10));
  ASSERT_TRUE(meta_.OpenMeta(path("b.emf"), 0, 0, 20, 20));
  EXPECT_EQ(readEmfFile(path("a.emf")).error, "");
  ASSERT_TRUE(meta_.CloseMeta());
  EXPECT_EQ(readEmfFile(path("b.emf")).error, "");
}

// Leaving the block destroys m while its metafile is still open.
TEST_F(EnhMetaTest, DestructionClosesAnOpenMetafile) {
  {
    EnhMeta m;
    ASSERT_TRUE(m.OpenMeta(path("left-open.emf"), 0, 0, 10, 10));
    m.fillPath(draw::linePath(0, 5, 10, 5, 1), kBlack);
  }
  const EmfContents c = readEmfFile(path("left-open.emf"));
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(count(c, emf::RecordType::FillPath), 1u);
}

// 150 / 15.0 is y = 10 px. Each fill creates and deletes its own brush.
TEST_F(EnhMetaTest, FillIsAWindingPathWithItsOwnBrush) {
  const EmfContents c = recordPage([](EnhMeta& m) {
    m.fillPath(draw::linePath(0, 150 / 15.0, 100, 150 / 15.0, 1), 0xff123456);
    m.fillPath(draw::crescentPath({10, 50}, {30, 30}, {50, 50}), kBlack);
  });
  ASSERT_EQ(c.error, "");
  const auto brushes = c.ofType(type(emf::RecordType::CreateBrushIndirect));
  ASSERT_EQ(brushes.size(), 2u);
  // The brush colour sits at +16, in the byte order emf::rgb builds.
  EXPECT_EQ(c.u32(brushes[0].offset + 16), emf::rgb(0x12, 0x34, 0x56));
  EXPECT_EQ(count(c, emf::RecordType::FillPath), 2u);
  EXPECT_EQ(count(c, emf::RecordType::BeginPath), 2u);
  EXPECT_EQ(count(c, emf::RecordType::CloseFigure), 2u);
  EXPECT_EQ(count(c, emf::RecordType::PolyBezierTo16), 1u);  // the crescent's two curves in one record
  EXPECT_EQ(count(c, emf::RecordType::DeleteObject), 2u);
  // Header nHandles counts the reserved slot 0 plus the most objects alive at once.
  EXPECT_EQ(c.u16(56), 2u);  // every figure frees its brush: one slot is enough

  // The line's corners on the 1/16 grid: (0, 10) -> (0, 160), (100, 9) -> (1600, 144).
  const auto moves = c.ofType(type(emf::RecordType::MoveToEx));
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(c.i32(moves[0].offset + 8), 0);
  EXPECT_EQ(c.i32(moves[0].offset + 12), 160);
  const auto lines = c.ofType(type(emf::RecordType::LineTo));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(c.i32(lines[1].offset + 8), 1600);
  EXPECT_EQ(c.i32(lines[1].offset + 12), 144);
}

// Right edge (10 + 6.5) x 16 = 264 and bottom edge (20 + 4) x 16 = 384. A pure ellipse is written
// as one Ellipse record, not as a filled path.
TEST_F(EnhMetaTest, EllipsesBecomeEllipseRecords) {
  const EmfContents c = recordPage([](EnhMeta& m) {
    QPainterPath e;
    e.addEllipse(QRectF(10, 20, 6.5, 4));
    m.fillPath(e, kBlack);
  });
  const auto es = c.ofType(type(emf::RecordType::Ellipse));
  ASSERT_EQ(es.size(), 1u);
  EXPECT_EQ(c.i32(es[0].offset + 8), 160);
  EXPECT_EQ(c.i32(es[0].offset + 12), 320);
  EXPECT_EQ(c.i32(es[0].offset + 16), 264);
  EXPECT_EQ(c.i32(es[0].offset + 20), 384);
  EXPECT_EQ(count(c, emf::RecordType::FillPath), 0u);
}

// A stroke writes a geometric pen of its own. The curve becomes a PolyBezier16, and the bent
// polyline is stroked without being closed.
TEST_F(EnhMetaTest, PenCurvesArePolyBeziersWithAGeometricPen) {
  const EmfContents c = recordPage([](EnhMeta& m) {
    m.strokePath(draw::penCurvePath({10, 50}, {30, 30}, {50, 50}), 1.5, kBlack);
    QPainterPath bent;
    bent.moveTo(0, 0);
    bent.lineTo(10, 0);
    bent.lineTo(10, 10);
    m.strokePath(bent, 1, kBlack);
  });
  ASSERT_EQ(c.error, "");
  const auto pens = c.ofType(type(emf::RecordType::ExtCreatePen));
  ASSERT_EQ(pens.size(), 2u);
  // The flags sit at +28 and the width at +32, here 1.5 x 16 = 24.
  EXPECT_EQ(c.u32(pens[0].offset + 32), 24u);  // 1.5 pixels
  EXPECT_EQ(c.u32(pens[0].offset + 28),
            emf::kPenGeometric | emf::kPenEndCapFlat | emf::kPenJoinMiter);
  EXPECT_EQ(count(c, emf::RecordType::PolyBezier16), 1u);
  EXPECT_EQ(count(c, emf::RecordType::StrokePath), 1u);
  EXPECT_EQ(count(c, emf::RecordType::CloseFigure), 0u);  // open figures stay open
  EXPECT_EQ(count(c, emf::RecordType::FillPath), 0u);
}

// Text in a family of another system is written in the installed family its name resolves to.
TEST_F(EnhMetaTest, AFamilyNotInstalledIsWrittenInTheFamilyItResolvesTo) {
  draw::DrawingContext ctx;
  // In this call, the first 0 after the size is the colour and the last 0 selects text records
  // rather than outlines.
  const EmfContents c = recordPage([&](EnhMeta& m) { m.emf_DrawAntiAliasText(ctx, "Ab", 0, 0, 1, 1, "Arial", 12, 0, 0); });
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(count(c, emf::RecordType::ExtTextOutW), 1u);
  const auto fonts = c.ofType(type(emf::RecordType::ExtCreateFontIndirectW));
  ASSERT_EQ(fonts.size(), 1u);
  std::u16string face;
  // Reads the face name, up to 32 UTF-16 units starting at +40, and stops at the first zero.
  for (int i = 0; i < 32 && c.u16(fonts[0].offset + 40 + 2 * i); ++i) face += char16_t(c.u16(fonts[0].offset + 40 + 2 * i));
  EXPECT_EQ(QString::fromStdU16String(face), QStringLiteral("Liberation Sans"));
}

// lfHeight at +12 is negative, which gives the character height: 15.6 x 16 = 249.6 rounds to 250.
// The baseline is 20.25 x 16 = 324 and 40.5 x 16 = 648.
TEST_F(EnhMetaTest, TextIsWrittenWithAdvancesFromOurMetrics) {
  draw::TextRun run;
  run.text = QStringLiteral("Tempo 1=C");
  run.family = kFamily;
  run.pixelSize = 15.6;
  run.baseline = QPointF(20.25, 40.5);
  run.argb = 0xff0000ff;
  const EmfContents c = recordPage([&](EnhMeta& m) { m.drawText(run); });
  ASSERT_EQ(c.error, "");
  const auto fonts = c.ofType(type(emf::RecordType::ExtCreateFontIndirectW));
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(c.i32(fonts[0].offset + 12), -250);  // 15.6 x 16 = 249.6
  std::u16string face;
  for (int i = 0; i < 32 && c.u16(fonts[0].offset + 40 + 2 * i); ++i) face += char16_t(c.u16(fonts[0].offset + 40 + 2 * i));
  EXPECT_EQ(QString::fromStdU16String(face), kFamily);

  const auto colours = c.ofType(type(emf::RecordType::SetTextColor));
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(c.u32(colours.back().offset + 8), emf::rgb(0, 0, 255));

  const auto texts = c.ofType(type(emf::RecordType::ExtTextOutW));
  ASSERT_EQ(texts.size(), 1u);
  const std::size_t r = texts[0].offset;
  EXPECT_EQ(c.i32(r + 36), 324);  // baseline on the 1/16 grid
  EXPECT_EQ(c.i32(r + 40), 648);
  // nChars sits at +44 and offDx at +72 within ExtTextOutW. The Dx entries together must match
  // TextFont's advance width to within one logical unit.
  ASSERT_EQ(c.u32(r + 44), std::uint32_t(run.text.size()));
  const std::uint32_t offDx = c.u32(r + 72);
  ASSERT_NE(offDx, 0u);
  std::int64_t total = 0;
  for (qsizetype i = 0; i < run.text.size(); ++i) total += c.i32(r + offDx + 4 * std::size_t(i));
  const qreal width = draw::TextFont::find(kFamily, run.pixelSize, false, false).advanceWidth(run.text);
  EXPECT_NEAR(double(total), width * 16, 1.0);
  EXPECT_EQ(count(c, emf::RecordType::FillPath), 0u);
  EXPECT_EQ(c.u16(56), 2u);  // the font was released
  // The header's bounds hold the letters above the baseline too.
  EXPECT_LT(c.i32(12), 40 - 10);
  EXPECT_GT(c.i32(20), 40);
}

// Dx holds one entry per UTF-16 unit. The second unit of the surrogate pair gets 0, so the clef
// advances once.
TEST_F(EnhMetaTest, CharacterOutsideTheBasicPlaneTakesOneAdvance) {
  draw::TextRun run;
  run.text = QString::fromUtf8("a\U0001D11Eb");  // a, G clef (two UTF-16 units), b
  run.family = kFamily;
  run.pixelSize = 16;
  const EmfContents c = recordPage([&](EnhMeta& m) { m.drawText(run); });
  const auto texts = c.ofType(type(emf::RecordType::ExtTextOutW));
  ASSERT_EQ(texts.size(), 1u);
  const std::size_t r = texts[0].offset;
  ASSERT_EQ(c.u32(r + 44), 4u);
  const std::uint32_t offDx = c.u32(r + 72);
  ASSERT_NE(offDx, 0u);
  EXPECT_GT(c.i32(r + offDx + 4), 0);
  EXPECT_EQ(c.i32(r + offDx + 8), 0);  // the second unit of the pair
  EXPECT_GT(c.i32(r + offDx + 12), 0);
}

// Characters the font lacks are written in the face that draws them, named in their own font,
// each piece starting where the one before ends.
TEST_F(EnhMetaTest, PiecesInAStandInFaceNameThatFace) {
  // This test depends on the CJK face being installed; without it, the test is skipped rather than
  // failed.
  if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
    GTEST_SKIP() << "Noto Sans CJK SC is not installed (fonts-noto-cjk)";
  draw::TextRun run;
  run.text = QStringLiteral("No.1 茉莉花!");  // No.1 jasmine flower!
  run.family = kFamily;
  run.pixelSize = 26;
  run.baseline = QPointF(20, 40);
  const EmfContents c = recordPage([&](EnhMeta& m) { m.drawText(run); });
  ASSERT_EQ(c.error, "");
  const auto fonts = c.ofType(type(emf::RecordType::ExtCreateFontIndirectW));
  const auto texts = c.ofType(type(emf::RecordType::ExtTextOutW));
  ASSERT_EQ(fonts.size(), 3u);
  ASSERT_EQ(texts.size(), 3u);
  // The face of the i-th font record, read the same way as above.
  const auto faceOf = [&](std::size_t i) {
    std::u16string face;
    for (int k = 0; k < 32 && c.u16(fonts[i].offset + 40 + 2 * k); ++k) face += char16_t(c.u16(fonts[i].offset + 40 + 2 * k));
    return QString::fromStdU16String(face);
  };
  // The i-th text record's characters, read through offString at +48.
  const auto textOf = [&](std::size_t i) {
    const std::size_t r = texts[i].offset;
    std::u16string text;
    for (std::uint32_t k = 0; k < c.u32(r + 44); ++k) text += char16_t(c.u16(r + c.u32(r + 48) + 2 * k));
    return QString::fromStdU16String(text);
  };
  const struct {
    QString text;
    QString face;
  } expected[] = {{QStringLiteral("No.1 "), kFamily},
                  {QStringLiteral("茉莉花"), QStringLiteral("Noto Sans CJK SC")},
                  {QStringLiteral("!"), kFamily}};
  // pen starts at the first piece's x. Each piece must start at the previous x plus that piece's
  // Dx total, and every piece sits at y = 40 x 16 = 640.
  std::int64_t pen = c.i32(texts[0].offset + 36);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(textOf(i), expected[i].text) << i;
    EXPECT_EQ(faceOf(i), expected[i].face) << i;
    const std::size_t r = texts[i].offset;
    EXPECT_EQ(c.i32(r + 36), pen) << i;
    EXPECT_EQ(c.i32(r + 40), 640) << i;
    const std::uint32_t offDx = c.u32(r + 72);
    ASSERT_NE(offDx, 0u);
    for (std::uint32_t k = 0; k < c.u32(r + 44); ++k) pen += c.i32(r + offDx + 4 * k);
  }
  const qreal width = draw::TextFont::find(kFamily, run.pixelSize, false, false).advanceWidth(run.text);
  // The advances of all the pieces add up to the advance TextFont gives for the whole run.
  EXPECT_NEAR(double(pen - c.i32(texts[0].offset + 36)), width * 16, 1.0);
}

// The last argument 1 writes the text as a filled outline with curves, with no text record. The
// second recording, with 0, writes one text record and no fill.
TEST_F(EnhMetaTest, OutlinedTextIsAFilledPath) {
  draw::DrawingContext ctx;
  const EmfContents c = recordPage([&](EnhMeta& m) {
    m.emf_DrawAntiAliasText(ctx, "Ab", 300, 300, 1, 1, kFamily, 12, 0, 1);  // "Text2Curve"
  });
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(count(c, emf::RecordType::ExtTextOutW), 0u);
  EXPECT_EQ(count(c, emf::RecordType::FillPath), 1u);
  EXPECT_GT(count(c, emf::RecordType::PolyBezierTo16), 0u);

  const EmfContents plain = recordPage([&](EnhMeta& m) {
    m.emf_DrawAntiAliasText(ctx, "Ab", 300, 300, 1, 1, kFamily, 12, 0, 0);
  });
  EXPECT_EQ(count(plain, emf::RecordType::ExtTextOutW), 1u);
  EXPECT_EQ(count(plain, emf::RecordType::FillPath), 0u);
}

// The slur is only stroked, as a pen curve. The text at size 61, the missing file, the null image
// and the zero-width box write nothing and do not stop the page. nHandles staying 2 shows that
// none of them left an object behind.
TEST_F(EnhMetaTest, SlursArePenCurvesAndErrorsAreSkipped) {
  draw::DrawingContext ctx;
  ctx.StrokeWidth = 1;
  const EmfContents c = recordPage([&](EnhMeta& m) {
    m.emf_DrawBezier(ctx, 150, 750, 450, 450, 750, 750, 0);
    // A size outside the tables is left out ...
    m.emf_DrawAntiAliasText(ctx, "x", 0, 0, 1, 1, kFamily, 61, 0, 0);
    m.emf_pic(ctx, "/nonexistent/picture.png", 0, 0, 150, 150);
    m.drawImage(QImage(), QRectF(0, 0, 10, 10));
    m.drawImage(QImage(2, 2, QImage::Format_RGB32), QRectF(0, 0, 0, 10));
    // ... and the rest of the page is still written.
    m.emf_DrawLine(ctx, 0, 150, 1500, 150, 0);
  });
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(count(c, emf::RecordType::PolyBezier16), 1u);
  EXPECT_EQ(count(c, emf::RecordType::FillPath), 1u);  // the line only: the slur is not a crescent
  EXPECT_EQ(count(c, emf::RecordType::ExtTextOutW), 0u);
  EXPECT_EQ(count(c, emf::RecordType::StretchDiBits), 0u);
  EXPECT_EQ(c.u16(56), 2u);
}

// The primitives in metafile output mode: slurs come out as pen curves although the screen
// shows crescents, and "Text2Curve" decides between outlines and text records.
TEST_F(EnhMetaTest, PrimitivesInMetafileOutputMode) {
  // MetaOutputMode 1 with metafileTarget makes the draw primitives also feed meta_. While meta_ is
  // closed, that produces no file.
  draw::DrawingContext ctx;
  ctx.MetaOutputMode = 1;
  ctx.metafileTarget = &meta_;
  draw::NullDrawTarget screen;
  // A recorder that is not open takes the figures without writing anything.
  draw::DrawBezier(ctx, screen, 150, 750, 450, 450, 750, 750, 0);
  EXPECT_EQ(entries(), 0);

  const EmfContents plain = recordPage([&](EnhMeta&) {
    draw::DrawBezier(ctx, screen, 150, 750, 450, 450, 750, 750, 0);
    draw::DrawAntiAliasText(ctx, screen, "Allegro", 300, 300, 1, 1, kFamily, 12, 0);
  });
  EXPECT_EQ(count(plain, emf::RecordType::PolyBezier16), 1u);
  EXPECT_EQ(count(plain, emf::RecordType::FillPath), 0u);
  EXPECT_EQ(count(plain, emf::RecordType::ExtTextOutW), 1u);

  // TextAsCurves switches the same call from a text record to one filled outline.
  ctx.TextAsCurves = true;
  const EmfContents curves = recordPage([&](EnhMeta&) {
    draw::DrawAntiAliasText(ctx, screen, "Allegro", 300, 300, 1, 1, kFamily, 12, 0);
  });
  EXPECT_EQ(count(curves, emf::RecordType::ExtTextOutW), 0u);
  EXPECT_EQ(count(curves, emf::RecordType::FillPath), 1u);
}

// StretchDIBits offsets: xDest at +24, cxSrc and cySrc at +40 and +44, offBitsSrc at +56, cxDest
// and cyDest at +72 and +76. At 15 twips per pixel, the 600 x 300 twip box is 40 x 20 px.
TEST_F(EnhMetaTest, PictureBoxIsRoundedToWholeTwipsFirst) {
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(qRgb(255, 255, 255));
  image.setPixel(0, 0, qRgb(255, 0, 0));
  const QString png = path("pic.png");
  ASSERT_TRUE(image.save(png));
  draw::DrawingContext ctx;
  // 22.5 twips: whole twips give 22 (1.47 px -> 1); 22.5 / 15 = 1.5 px would round to 2.
  const EmfContents c = recordPage([&](EnhMeta& m) { m.emf_pic(ctx, png, 22.5f, 0, 600, 300); });
  ASSERT_EQ(c.error, "");
  const auto bits = c.ofType(type(emf::RecordType::StretchDiBits));
  ASSERT_EQ(bits.size(), 1u);
  const std::size_t r = bits[0].offset;
  EXPECT_EQ(c.i32(r + 24), 16);       // x dest: 1 px
  EXPECT_EQ(c.i32(r + 72), 40 * 16);  // 600 twips = 40 px wide
  EXPECT_EQ(c.i32(r + 76), 20 * 16);
  const std::uint32_t offBits = c.u32(r + 56);
  // Bottom-up rows: the top-left red pixel is the first of the last stored row.
  EXPECT_EQ(c.u32(r + offBits + 4 * 4), 0xFF0000u);
  EXPECT_EQ(c.u32(r + offBits), 0xFFFFFFu);
}

// Only a picture with a pixel that is not fully opaque becomes AlphaBlend, with its bits at
// offBitsSrc (+92). An ARGB picture whose pixels are all opaque still becomes StretchDIBits.
TEST_F(EnhMetaTest, TransparentPicturesKeepTheirAlpha) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 0, 255, 128));
  QImage opaqueWithAlphaChannel(2, 1, QImage::Format_ARGB32);
  opaqueWithAlphaChannel.fill(qRgba(0, 255, 0, 255));
  const EmfContents c = recordPage([&](EnhMeta& m) {
    m.drawImage(image, QRectF(0, 0, 20, 10));
    m.drawImage(opaqueWithAlphaChannel, QRectF(0, 20, 20, 10));
  });
  ASSERT_EQ(c.error, "");
  const auto blends = c.ofType(type(emf::RecordType::AlphaBlend));
  ASSERT_EQ(blends.size(), 1u);
  EXPECT_EQ(count(c, emf::RecordType::StretchDiBits), 1u);
  const std::size_t r = blends[0].offset;
  const std::uint32_t offBits = c.u32(r + 92);
  EXPECT_EQ(c.u32(r + offBits), 0xFFFF0000u);
  // Blue 255 at alpha 128 premultiplies to 128, which gives 0x80000080.
  EXPECT_EQ(c.u32(r + offBits + 4), 0x80000080u);  // premultiplied
}

// A picture of far more pixels than its box can show is kept at four times the page's
// resolution, not pixel for pixel; a small one keeps every pixel.
TEST_F(EnhMetaTest, PicturesKeepNoMorePixelsThanTheirBoxShows) {
  // A cap of four times the box: a 100 px box keeps at most 400 px, so 4000 px becomes 400. A 200
  // x 100 box takes 6000 x 3000 down to 800 x 400. The record's size may exceed the kept pixels'
  // bytes by only 1024.
  struct Case {
    QSize picture;
    QRectF box;
    QSize kept;
  };
  const Case cases[] = {
      {{50, 40}, {0, 0, 100, 100}, {50, 40}},
      {{4000, 4000}, {0, 0, 100, 100}, {400, 400}},
      {{6000, 3000}, {0, 0, 200, 100}, {800, 400}},
  };
  for (const Case& k : cases) {
    QImage picture(k.picture, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    const EmfContents c = recordPage([&](EnhMeta& m) { m.drawImage(picture, k.box); });
    ASSERT_EQ(c.error, "");
    const auto bits = c.ofType(type(emf::RecordType::StretchDiBits));
    ASSERT_EQ(bits.size(), 1u);
    const std::size_t r = bits[0].offset;
    EXPECT_EQ(QSize(c.i32(r + 40), c.i32(r + 44)), k.kept) << k.picture.width();  // cxSrc, cySrc
    EXPECT_LE(bits[0].size, std::uint32_t(k.kept.width() * k.kept.height() * 4 + 1024));
  }
}

// The zoom is multiplied onto the 1/16 scale. Setting the same zoom twice writes once, so there
// are two transform records: the set-up one and the zoomed one.
TEST_F(EnhMetaTest, ZoomIsFoldedIntoTheWorldTransform) {
  const EmfContents c = recordPage([](EnhMeta& m) {
    m.setWorldTransform(QTransform::fromScale(2, 2));
    m.setWorldTransform(QTransform::fromScale(2, 2));  // unchanged: not written again
    m.fillPath(draw::linePath(0, 10, 100, 10, 1), kBlack);
  });
  const auto xf = c.ofType(type(emf::RecordType::SetWorldTransform));
  ASSERT_EQ(xf.size(), 2u);
  EXPECT_FLOAT_EQ(c.f32(xf[1].offset + 8), 2.0f / 16);
  EXPECT_FLOAT_EQ(c.f32(xf[1].offset + 20), 2.0f / 16);
  // Bounds in device pixels follow the zoom: the line reaches x = 200.
  EXPECT_EQ(c.i32(16), 200);
}

}  // namespace
}  // namespace cantivo::render::meta
