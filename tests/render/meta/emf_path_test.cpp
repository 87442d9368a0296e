/*
 * Tests the conversion of Qt painter paths into EMF path records. pathRecords runs writePath on a
 * fresh EmfWriter, reads the finished file back and returns the record types between the header
 * and the end-of-file record. The cases cover rounding to logical units, figure and curve-run
 * grouping, and the closing of figures for fills versus strokes. They also cover paths that draw
 * nothing and the two shape detectors, ellipseBox and singleBezierRun.
 */
#include "render/meta/emf_path.h"

#include <QTransform>

#include <gtest/gtest.h>

#include "platform/emf/emf_test_reader.h"

namespace cantivo::render::meta {
namespace {

namespace emf = platform::emf;
using testing::EmfContents;
using testing::readEmf;

// Turns an enum record type into the raw number that types() returns, so the lists can be
// compared.
constexpr std::uint32_t type(emf::RecordType t) { return std::uint32_t(t); }

// The records writePath makes for a path, between header and end-of-file.
std::vector<std::uint32_t> pathRecords(const QPainterPath& path, bool closeAll, bool* wrote = nullptr) {
  emf::EmfWriter w({{0, 0, 100, 100}, {1920, 1440}, {508, 381}, {}});
  const bool any = writePath(w, path, closeAll);
  if (wrote) *wrote = any;
  std::vector<std::uint32_t> types = readEmf(w.finish()).types();
  // The first and last entries are the header and end-of-file records, which every file has.
  return {types.begin() + 1, types.end() - 1};
}

TEST(EmfPath, LogicalUnitsAreSixteenthsRoundedHalfToEven) {
  struct Case {
    qreal pixels;
    std::int32_t units;
  };
  // Pixels are multiplied by 16 and then rounded half to even: 0.03125 gives 0.5, which rounds to
  // 0; 0.09375 gives 1.5, which rounds to 2; -2.25 gives -36.
  const Case cases[] = {{1, 16}, {0.03125, 0}, {0.09375, 2}, {-0.03125, 0}, {10.5, 168}, {-2.25, -36}};
  for (const Case& k : cases) EXPECT_EQ(toLogical(QPointF(k.pixels, 0)).x, k.units) << k.pixels;
}

TEST(EmfPath, FiguresAndCurveRuns) {
  // Short names for the record types, so each expected sequence below reads as one line.
  const auto M = type(emf::RecordType::MoveToEx), L = type(emf::RecordType::LineTo),
             C = type(emf::RecordType::PolyBezierTo16), Z = type(emf::RecordType::CloseFigure),
             B = type(emf::RecordType::BeginPath), E = type(emf::RecordType::EndPath);
  QPainterPath twoOpen;
  twoOpen.moveTo(0, 0);
  twoOpen.lineTo(10, 0);
  twoOpen.moveTo(0, 5);
  twoOpen.cubicTo(1, 1, 2, 2, 3, 3);
  twoOpen.cubicTo(4, 4, 5, 5, 6, 6);  // joins the run before it
  // A line between curves breaks the run, so the curve after it starts a new PolyBezierTo16.
  twoOpen.lineTo(7, 0);
  twoOpen.cubicTo(8, 1, 9, 1, 10, 0);

  QPainterPath closed;
  closed.moveTo(0, 0);
  closed.lineTo(10, 0);
  closed.lineTo(10, 10);
  // closeSubpath adds a line back to the start, which is the third LineTo in the expected records.
  closed.closeSubpath();

  struct Case {
    const char* name;
    QPainterPath path;
    bool closeAll;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"fill closes every figure", twoOpen, true, {B, M, L, Z, M, C, L, C, Z, E}},
      {"stroke leaves open figures open", twoOpen, false, {B, M, L, M, C, L, C, E}},
      {"a closed figure stays closed in a stroke", closed, false, {B, M, L, L, L, Z, E}},
  };
  for (const Case& k : cases) EXPECT_EQ(pathRecords(k.path, k.closeAll), k.expected) << k.name;

  QPainterPath onlyMoves;
  onlyMoves.moveTo(1, 1);
  onlyMoves.moveTo(2, 2);
  bool wrote = true;
  // A path of bare moves draws nothing: no BeginPath or EndPath is written and writePath reports
  // false, as it does for an empty path.
  EXPECT_TRUE(pathRecords(onlyMoves, true, &wrote).empty());
  EXPECT_FALSE(wrote);
  EXPECT_TRUE(pathRecords(QPainterPath(), true, &wrote).empty());
  EXPECT_FALSE(wrote);
}

TEST(EmfPath, OnlyTrueEllipsesAreRecognised) {
  QPainterPath ellipse;
  ellipse.addEllipse(QRectF(1, 2, 30, 20));
  const auto box = ellipseBox(ellipse);
  ASSERT_TRUE(box.has_value());
  // The box returned is the rectangle that was handed to addEllipse.
  EXPECT_EQ(*box, QRectF(1, 2, 30, 20));

  QPainterPath rect;
  rect.addRect(QRectF(1, 2, 30, 20));
  QPainterPath fourCurves;  // 13 elements like an ellipse, but a different shape
  fourCurves.moveTo(0, 0);
  for (int i = 1; i <= 4; ++i) fourCurves.cubicTo(i, 0, i, 1, i, 2);
  QPainterPath twoEllipses = ellipse;
  twoEllipses.addEllipse(QRectF(50, 50, 5, 5));
  const QPainterPath rotated = QTransform().rotate(30).map(ellipse);
  QPainterPath flat;
  flat.addEllipse(QRectF(0, 0, 10, 0));
  // A rectangle, a 13-element non-ellipse, two ellipses, a rotated ellipse and a zero-height one
  // are all rejected.
  for (const QPainterPath& p : {rect, fourCurves, twoEllipses, rotated, flat}) {
    EXPECT_FALSE(ellipseBox(p).has_value());
  }
}

TEST(EmfPath, SingleBezierRunsOnlyForOneOpenRunOfCurves) {
  QPainterPath curve;
  curve.moveTo(0, 0);
  curve.cubicTo(1, 1, 2, 1, 3, 0);
  const auto run = singleBezierRun(curve);
  ASSERT_TRUE(run.has_value());
  ASSERT_EQ(run->size(), 4u);
  // The run holds the start point plus the curve's three points in logical units; the end x of 3
  // pixels becomes 48.
  EXPECT_EQ((*run)[3].x, 48);

  QPainterPath closedCurve = curve;
  closedCurve.cubicTo(2, -1, 1, -1, 0, 0);
  QPainterPath withLine = curve;
  withLine.lineTo(5, 5);
  QPainterPath twoFigures = curve;
  twoFigures.moveTo(10, 10);
  twoFigures.cubicTo(11, 11, 12, 11, 13, 10);
  QPainterPath line;
  line.moveTo(0, 0);
  line.lineTo(1, 1);
  // A curve that returns to its start, a curve followed by a line, two figures, a plain line and
  // an empty path all give no run.
  for (const QPainterPath& p : {closedCurve, withLine, twoFigures, line, QPainterPath()}) {
    EXPECT_FALSE(singleBezierRun(p).has_value());
  }
}

}  // namespace
}  // namespace cantivo::render::meta
