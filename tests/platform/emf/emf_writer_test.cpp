/*
 * Tests for EmfWriter. Each one builds a picture through drawing calls and reads the bytes from
 * finish back through readEmf. Checks go by byte offset: header fields from 8 to 104, each
 * record's type and size, the layout of points, text, fonts and bitmaps, and the order of records.
 * The tests also cover handle slots, the choice between 16-bit and 32-bit point records, rejected
 * calls, and bounds as they follow the world transform. One test hands the file to libemf2svg so
 * that separate code reads it.
 */
#include "platform/emf/emf_writer.h"

#include <gtest/gtest.h>

#include <emf2svg.h>

#include <string>

#include "platform/emf/emf_test_reader.h"

namespace cantivo::platform::emf {
namespace {

using testing::EmfContents;
using testing::readEmf;

// The frame is in hundredths of a millimetre: 21008 × 1920 px / 50800 gives 794, and 29713 × 1440
// / 38100 gives 1123.
HeaderInfo a4Header() {
  // 794 x 1123 reference pixels on a 1920 x 1440 px, 508 x 381 mm device.
  return {{0, 0, 21008, 29713}, {1920, 1440}, {508, 381}, {}};
}

// Turns a RecordType into the plain number the reader stores, so types can be compared.
std::uint32_t typeOf(RecordType t) { return std::uint32_t(t); }

TEST(EmfWriter, EmptyPictureHasHeaderAndEndOnly) {
  EmfWriter w(a4Header());
  const EmfContents c = readEmf(w.finish());
  ASSERT_EQ(c.error, "");
  ASSERT_EQ(c.records.size(), 2u);
  // A header with no description is 108 bytes. Offsets 40 to 52 hold the signature, version, total
  // byte count and record count, and 56 holds the handle-table size.
  EXPECT_EQ(c.records[0].size, 108u);
  EXPECT_EQ(c.header(40), kHeaderSignature);
  EXPECT_EQ(c.header(44), kFormatVersion);
  EXPECT_EQ(c.header(48), c.bytes.size());
  EXPECT_EQ(c.header(52), 2u);
  EXPECT_EQ(c.u16(56), 1u);  // only the metafile's own slot
  // Nothing drawn: the bounds are the empty rectangle.
  EXPECT_EQ(c.i32(8), 0);
  EXPECT_EQ(c.i32(16), -1);
  // The end-of-file record repeats its own size last.
  const auto& eof = c.records[1];
  EXPECT_EQ(eof.size, 20u);
  EXPECT_EQ(c.u32(eof.offset + 16), 20u);
}

TEST(EmfWriter, HeaderKeepsFrameAndReferenceDevice) {
  EmfWriter w(a4Header());
  const EmfContents c = readEmf(w.finish());
  ASSERT_EQ(c.error, "");
  // Frame corners at 24 to 36; device size in pixels at 72 and in millimetres at 80; the same size
  // in micrometres at 100, so 508 mm becomes 508000.
  EXPECT_EQ(c.i32(24), 0);
  EXPECT_EQ(c.i32(28), 0);
  EXPECT_EQ(c.i32(32), 21008);
  EXPECT_EQ(c.i32(36), 29713);
  EXPECT_EQ(c.i32(72), 1920);
  EXPECT_EQ(c.i32(76), 1440);
  EXPECT_EQ(c.i32(80), 508);
  EXPECT_EQ(c.i32(84), 381);
  EXPECT_EQ(c.i32(100), 508000);  // micrometres
  EXPECT_EQ(c.i32(104), 381000);
  EXPECT_EQ(c.u32(60), 0u);  // no description
  EXPECT_EQ(c.u32(64), 0u);
}

TEST(EmfWriter, DescriptionFollowsHeaderPaddedToFourBytes) {
  HeaderInfo h = a4Header();
  h.description = u"abc";  // 3 + 2 nulls = 10 bytes, padded to 12
  EmfWriter w(h);
  const EmfContents c = readEmf(w.finish());
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(c.records[0].size, 120u);
  // The description length at 60 counts 5 characters, the text plus its two nulls. Its offset at
  // 64 is 108, straight after the fixed header, and 108 + 12 gives the size of 120.
  EXPECT_EQ(c.u32(60), 5u);
  EXPECT_EQ(c.u32(64), 108u);
  EXPECT_EQ(c.u16(108), u'a');
  EXPECT_EQ(c.u16(112), u'c');
  EXPECT_EQ(c.u16(114), 0u);
}

// Every kind of record the writer makes, in one picture: sizes, counts and byte totals agree.
TEST(EmfWriter, EveryRecordIsWholeWordsAndCountsAgree) {
  EmfWriter w(a4Header());
  w.setMapMode(MapMode::Text);
  w.setBkMode(BkMode::Transparent);
  w.setPolyFillMode(PolyFillMode::Winding);
  w.setTextAlign(24);
  w.setTextColor(rgb(1, 2, 3));
  w.setWorldTransform({0.0625f, 0, 0, 0.0625f, 0, 0});
  const auto brush = w.createSolidBrush(rgb(255, 0, 0));
  w.selectObject(brush);
  w.selectStockObject(StockObject::NullPen);
  w.beginPath();
  w.moveTo({16, 16});
  w.lineTo({160, 16});
  const PointL curve[] = {{160, 100}, {100, 160}, {16, 160}};
  w.polyBezierTo(curve);
  w.closeFigure();
  w.endPath();
  w.fillPath();
  w.ellipse({0, 0, 32, 16});
  const auto pen = w.createPen(16, rgb(0, 0, 255));
  w.selectObject(pen);
  const PointL bez[] = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
  w.polyBezier(bez);
  LogFont f;
  f.height = -200;
  f.faceName = u"Liberation Serif";
  const auto font = w.createFont(f);
  w.selectObject(font);
  const std::int32_t dx[] = {100, 100, 100};
  w.extTextOut({0, 400}, u"odd", dx);  // odd number of characters: string is padded
  const std::uint32_t px[] = {0xFF0000, 0x00FF00};
  w.stretchDiBits({0, 0, 32, 16}, 2, 1, px);
  w.selectStockObject(StockObject::WhiteBrush);
  EXPECT_TRUE(w.deleteObject(brush));
  EXPECT_TRUE(w.deleteObject(pen));
  EXPECT_TRUE(w.deleteObject(font));
  // All three created objects were deleted, so no slot is in use, even though the table keeps its
  // size.
  EXPECT_EQ(w.handlesInUse(), 0u);

  const std::size_t before = w.recordCount();
  const EmfContents c = readEmf(w.finish());
  ASSERT_EQ(c.error, "");
  // finish adds only the end-of-file record to what recordCount had counted.
  EXPECT_EQ(c.records.size(), before + 1);
  EXPECT_EQ(c.header(52), c.records.size());
  EXPECT_EQ(c.header(48), c.bytes.size());
  EXPECT_EQ(c.u16(56), 4u);  // slots 0..3
  std::size_t sum = 0;
  for (const auto& r : c.records) {
    EXPECT_EQ(r.size % 4, 0u) << "record type " << r.type;
    sum += r.size;
  }
  EXPECT_EQ(sum, c.bytes.size());

  // Every curve point fits in 16 bits, hence the 16-bit curve records. Each selectObject, stock or
  // created, writes a record of its own, and rejected or stock-free calls add nothing.
  const std::vector<std::uint32_t> expected = {
      typeOf(RecordType::Header), typeOf(RecordType::SetMapMode), typeOf(RecordType::SetBkMode),
      typeOf(RecordType::SetPolyFillMode), typeOf(RecordType::SetTextAlign), typeOf(RecordType::SetTextColor),
      typeOf(RecordType::SetWorldTransform), typeOf(RecordType::CreateBrushIndirect),
      typeOf(RecordType::SelectObject), typeOf(RecordType::SelectObject), typeOf(RecordType::BeginPath),
      typeOf(RecordType::MoveToEx), typeOf(RecordType::LineTo), typeOf(RecordType::PolyBezierTo16),
      typeOf(RecordType::CloseFigure), typeOf(RecordType::EndPath), typeOf(RecordType::FillPath),
      typeOf(RecordType::Ellipse), typeOf(RecordType::ExtCreatePen), typeOf(RecordType::SelectObject),
      typeOf(RecordType::PolyBezier16), typeOf(RecordType::ExtCreateFontIndirectW),
      typeOf(RecordType::SelectObject), typeOf(RecordType::ExtTextOutW), typeOf(RecordType::StretchDiBits),
      typeOf(RecordType::SelectObject), typeOf(RecordType::DeleteObject), typeOf(RecordType::DeleteObject),
      typeOf(RecordType::DeleteObject), typeOf(RecordType::Eof)};
  EXPECT_EQ(c.types(), expected);

  // The drawing's bounds, in device pixels through the 1/16 transform: the one-pixel pen of the
  // curve from (0, 0) reaches half a pixel beyond it, the text's reference line reaches
  // 300 / 16 across and 400 / 16 down.
  EXPECT_EQ(c.i32(8), -1);
  EXPECT_EQ(c.i32(12), -1);
  EXPECT_EQ(c.i32(16), 19);  // 300 / 16 = 18.75, rounded outwards
  // 400 / 16 is exactly 25, so the bottom needs no rounding.
  EXPECT_EQ(c.i32(20), 25);
}

TEST(EmfWriter, HandlesReuseTheLowestFreeSlot) {
  EmfWriter w(a4Header());
  const auto a = w.createSolidBrush(0);
  const auto b = w.createSolidBrush(0);
  const auto c = w.createSolidBrush(0);
  // Slot 0 belongs to the metafile, so the first three objects take slots 1 to 3.
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(c, 3u);
  EXPECT_TRUE(w.deleteObject(b));
  EXPECT_FALSE(w.deleteObject(b));  // already free: nothing written
  EXPECT_FALSE(w.deleteObject(0));  // the metafile's own slot
  EXPECT_FALSE(w.deleteObject(99));
  // Deleting b freed slot 2, and the next object takes it. The three refused deletes wrote
  // nothing, so exactly one DeleteObject record appears.
  EXPECT_EQ(w.createPen(1, 0), 2u);
  EXPECT_EQ(w.handlesInUse(), 3u);
  const EmfContents contents = readEmf(w.finish());
  EXPECT_EQ(contents.ofType(typeOf(RecordType::DeleteObject)).size(), 1u);
  EXPECT_EQ(contents.u16(56), 4u);  // the table never grew past slot 3
}

TEST(EmfWriter, CurvesUseWideRecordsOnlyWhenPointsDoNotFit) {
  struct Case {
    PointL far;
    RecordType expectedTo;
    RecordType expectedPoly;
    std::uint32_t pointBytes;
  };
  // Points use 16-bit records while both coordinates lie within -32768..32767. One coordinate a
  // step outside, on either side, switches both curve records to 32-bit points.
  const Case cases[] = {
      {{32767, -32768}, RecordType::PolyBezierTo16, RecordType::PolyBezier16, 4},
      {{32768, 0}, RecordType::PolyBezierTo, RecordType::PolyBezier, 8},
      {{0, -32769}, RecordType::PolyBezierTo, RecordType::PolyBezier, 8},
  };
  for (const Case& k : cases) {
    EmfWriter w(a4Header());
    w.moveTo({0, 0});
    const PointL to[] = {{1, 1}, {2, 2}, k.far};
    w.polyBezierTo(to);
    const PointL poly[] = {{0, 0}, {1, 1}, {2, 2}, k.far};
    w.polyBezier(poly);
    const EmfContents c = readEmf(w.finish());
    ASSERT_EQ(c.error, "");
    // Record 0 is the header and record 1 the moveTo, so the two curves are records 2 and 3.
    const auto& toRecord = c.records[2];
    const auto& polyRecord = c.records[3];
    EXPECT_EQ(toRecord.type, typeOf(k.expectedTo));
    EXPECT_EQ(polyRecord.type, typeOf(k.expectedPoly));
    // 28 bytes come before the points (type, size, bounds and count), then 4 or 8 bytes per point;
    // the first case's three points give 28 + 12 = 40.
    EXPECT_EQ(toRecord.size, 28 + 3 * k.pointBytes);
    EXPECT_EQ(polyRecord.size, 28 + 4 * k.pointBytes);
    // The point count at offset 24 counts only the three points passed, not the current position
    // from moveTo.
    EXPECT_EQ(c.u32(toRecord.offset + 24), 3u);
    // The last point reads back as written.
    const std::size_t last = toRecord.offset + 28 + 2 * k.pointBytes;
    if (k.pointBytes == 4) {
      EXPECT_EQ(c.i16(last), k.far.x);
      EXPECT_EQ(c.i16(last + 2), k.far.y);
    } else {
      EXPECT_EQ(c.i32(last), k.far.x);
      EXPECT_EQ(c.i32(last + 4), k.far.y);
    }
  }
}

TEST(EmfWriter, TextRecordHoldsStringAndAdvances) {
  EmfWriter w(a4Header());
  const std::int32_t dx[] = {10, 20, 30};
  w.extTextOut({5, 7}, u"A\u4e2dZ", dx);
  const EmfContents c = readEmf(w.finish());
  ASSERT_EQ(c.error, "");
  const auto r = c.records[1];
  ASSERT_EQ(r.type, typeOf(RecordType::ExtTextOutW));
  // The text record carries the advanced graphics mode at 24 and the reference point at 36 and 40,
  // as given.
  EXPECT_EQ(c.u32(r.offset + 24), kGraphicsModeAdvanced);
  EXPECT_EQ(c.i32(r.offset + 36), 5);
  EXPECT_EQ(c.i32(r.offset + 40), 7);
  EXPECT_EQ(c.u32(r.offset + 44), 3u);
  const std::uint32_t offString = c.u32(r.offset + 48);
  const std::uint32_t offDx = c.u32(r.offset + 72);
  // The string starts at 76. Three characters take 6 bytes, padded to 8, which puts the advances
  // at 84; three 4-byte advances then end the record at 96.
  EXPECT_EQ(offString, 76u);
  EXPECT_EQ(offDx, 84u);  // 6 bytes of text padded to 8
  // Offset 2 into the string is the second character, stored as one 16-bit unit.
  EXPECT_EQ(c.u16(r.offset + offString + 2), 0x4e2du);
  EXPECT_EQ(c.i32(r.offset + offDx + 8), 30);
  EXPECT_EQ(r.size, 84u + 12u);
}

TEST(EmfWriter, TextBoundsFollowTheVerticalAlignment) {
  struct Case {
    std::uint32_t align;
    std::int32_t top, bottom;  // device pixels of a text at y = 160 with ascent 48, descent 16
  };
  // Through the 1/16 transform, align 0 puts the top at y: 160 to 224 becomes 10 to 14. Align 8
  // puts the bottom at y: 96 to 160 becomes 6 to 10. Align 24 puts the baseline at y: 112 to 176
  // becomes 7 to 11. The left edge is 16 / 16 = 1.
  const Case cases[] = {{0, 10, 14}, {8, 6, 10}, {24, 7, 11}};
  for (const Case& k : cases) {
    EmfWriter w(a4Header());
    w.setWorldTransform({0.0625f, 0, 0, 0.0625f, 0, 0});
    w.setTextAlign(k.align);
    const std::int32_t dx[] = {40, 40};
    w.extTextOut({16, 160}, u"ab", dx, 48, 16);
    const EmfContents c = readEmf(w.finish());
    ASSERT_EQ(c.error, "");
    EXPECT_EQ(c.i32(8), 1) << k.align;
    EXPECT_EQ(c.i32(12), k.top) << k.align;
    EXPECT_EQ(c.i32(16), 6) << k.align;  // (16 + 80) / 16
    EXPECT_EQ(c.i32(20), k.bottom) << k.align;
    const auto text = c.ofType(typeOf(RecordType::ExtTextOutW));
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(c.i32(text[0].offset + 12), k.top) << "the record's own bounds agree";
  }
}

TEST(EmfWriter, FontNameIsCutToThirtyOneCharacters) {
  EmfWriter w(a4Header());
  LogFont f;
  f.height = -16;
  f.weight = 700;
  f.italic = true;
  f.faceName = std::u16string(40, u'x');
  w.createFont(f);
  const EmfContents c = readEmf(w.finish());
  const auto r = c.records[1];
  ASSERT_EQ(r.type, typeOf(RecordType::ExtCreateFontIndirectW));
  // 104 bytes, with the height at 12, the weight at 28, italic as a single byte at 32, and the
  // face name from 40.
  EXPECT_EQ(r.size, 104u);
  EXPECT_EQ(c.i32(r.offset + 12), -16);
  EXPECT_EQ(c.i32(r.offset + 28), 700);
  EXPECT_EQ(c.bytes[r.offset + 32], 1);  // italic
  const std::size_t face = r.offset + 40;
  // The 40-character name keeps characters 0 to 30, and slot 31 holds the terminating null.
  EXPECT_EQ(c.u16(face + 2 * 30), u'x');
  EXPECT_EQ(c.u16(face + 2 * 31), 0u);
}

TEST(EmfWriter, BitmapIsStoredBottomUp) {
  EmfWriter w(a4Header());
  // Two rows: red on top, blue below.
  const std::uint32_t px[] = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
  // A destination of 10,20 to 50,60 gives 40 by 40. The record is 80 fixed bytes, a 40-byte bitmap
  // header, then 2 × 2 pixels of 4 bytes.
  w.stretchDiBits({10, 20, 50, 60}, 2, 2, px);
  const EmfContents c = readEmf(w.finish());
  ASSERT_EQ(c.error, "");
  const auto r = c.records[1];
  ASSERT_EQ(r.type, typeOf(RecordType::StretchDiBits));
  EXPECT_EQ(c.i32(r.offset + 24), 10);                    // x dest
  EXPECT_EQ(c.i32(r.offset + 28), 20);                    // y dest
  EXPECT_EQ(c.i32(r.offset + 72), 40);                    // cx dest
  EXPECT_EQ(c.i32(r.offset + 76), 40);                    // cy dest
  EXPECT_EQ(c.u32(r.offset + 68), kSrcCopy);
  const std::uint32_t offBmi = c.u32(r.offset + 48);
  const std::uint32_t offBits = c.u32(r.offset + 56);
  EXPECT_EQ(c.i32(r.offset + offBmi + 4), 2);             // width
  EXPECT_EQ(c.i32(r.offset + offBmi + 8), 2);             // positive height: bottom-up
  EXPECT_EQ(c.u16(r.offset + offBmi + 14), 32u);
  // A row of two pixels takes 8 bytes, so offBits + 8 starts the second stored row, which is the
  // picture's top.
  EXPECT_EQ(c.u32(r.offset + offBits), 0x0000FFu);        // first stored row is the bottom one
  EXPECT_EQ(c.u32(r.offset + offBits + 8), 0xFF0000u);
  EXPECT_EQ(r.size, 80u + 40u + 16u);
}

TEST(EmfWriter, AlphaBitmapKeepsPerPixelAlpha) {
  EmfWriter w(a4Header());
  const std::uint32_t px[] = {0xFF102030, 0x00000000};
  // The first pixel is fully opaque and the second fully clear; the record keeps both as given,
  // with per-pixel alpha on.
  w.alphaBlend({0, 0, 32, 16}, 2, 1, px);
  const EmfContents c = readEmf(w.finish());
  ASSERT_EQ(c.error, "");
  const auto r = c.records[1];
  ASSERT_EQ(r.type, typeOf(RecordType::AlphaBlend));
  EXPECT_EQ(c.i32(r.offset + 32), 32);           // cx dest
  EXPECT_EQ(c.bytes[r.offset + 40 + 2], 255);     // constant alpha
  EXPECT_EQ(c.bytes[r.offset + 40 + 3], 1);       // per-pixel alpha
  EXPECT_FLOAT_EQ(c.f32(r.offset + 52), 1.0f);    // source transform: identity
  EXPECT_EQ(c.u32(r.offset + 84), 108u);          // bitmap info right after the fixed part
  EXPECT_EQ(c.i32(r.offset + 100), 2);            // cx source
  EXPECT_EQ(c.i32(r.offset + 104), 1);            // cy source
  const std::uint32_t offBits = c.u32(r.offset + 92);
  EXPECT_EQ(c.u32(r.offset + offBits), 0xFF102030u);
  EXPECT_EQ(c.u32(r.offset + offBits + 4), 0u);
  // 108 fixed bytes, the 40-byte bitmap header, then two 4-byte pixels.
  EXPECT_EQ(r.size, 108u + 40u + 8u);
}

TEST(EmfWriter, RejectsMalformedCallsAndWritingAfterFinish) {
  EmfWriter w(a4Header());
  const PointL two[] = {{0, 0}, {1, 1}};
  // Two points are too few for either curve call.
  EXPECT_THROW(w.polyBezierTo(two), std::invalid_argument);
  EXPECT_THROW(w.polyBezier(two), std::invalid_argument);
  const std::int32_t dx[] = {1};
  // The advances must match the characters, and the pixels must match width times height; a
  // zero-sized bitmap is refused too.
  EXPECT_THROW(w.extTextOut({0, 0}, u"ab", dx), std::invalid_argument);
  const std::uint32_t px[] = {0};
  EXPECT_THROW(w.stretchDiBits({0, 0, 1, 1}, 2, 2, px), std::invalid_argument);
  EXPECT_THROW(w.stretchDiBits({0, 0, 1, 1}, 0, 0, {}), std::invalid_argument);
  EXPECT_THROW(w.alphaBlend({0, 0, 1, 1}, 1, 2, px), std::invalid_argument);
  // Nothing half-written by the rejected calls.
  const std::size_t records = w.recordCount();
  const EmfContents c = readEmf(w.finish());
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(c.records.size(), records + 1);
  EXPECT_TRUE(w.finished());
  // Once finished, the writer refuses further drawing with logic_error instead of appending past
  // the end-of-file record.
  EXPECT_THROW(w.setMapMode(MapMode::Text), std::logic_error);
}

// libemf2svg is an independent reader: it must accept the file and see the same figures.
TEST(EmfWriter, IndependentReaderSeesTheFigures) {
  EmfWriter w(a4Header());
  w.setMapMode(MapMode::Text);
  w.setWorldTransform({0.0625f, 0, 0, 0.0625f, 0, 0});
  const auto brush = w.createSolidBrush(rgb(0x12, 0x34, 0x56));
  w.selectObject(brush);
  w.selectStockObject(StockObject::NullPen);
  w.beginPath();
  w.moveTo({160, 320});
  w.lineTo({1600, 320});
  w.lineTo({1600, 640});
  w.closeFigure();
  w.endPath();
  w.fillPath();
  std::vector<std::uint8_t> bytes = w.finish();

  generatorOptions options{};
  // The library's option fields take char*, hence the const_cast on the literal.
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  char* out = nullptr;
  size_t outLength = 0;
  const int ok = emf2svg(reinterpret_cast<char*>(bytes.data()), bytes.size(), &out, &outLength, &options);
  ASSERT_NE(ok, 0);
  ASSERT_NE(out, nullptr);
  const std::string svg(out, outLength);
  free(out);
  EXPECT_NE(svg.find("#123456"), std::string::npos) << svg;
  // The path keeps logical coordinates, and the transform appears separately as the matrix that
  // the third find looks for.
  EXPECT_NE(svg.find("M 160.0000,320.0000 L 1600.0000,320.0000 L 1600.0000,640.0000 Z"), std::string::npos) << svg;
  EXPECT_NE(svg.find("matrix(0.0625"), std::string::npos) << svg;
}

}  // namespace
}  // namespace cantivo::platform::emf
