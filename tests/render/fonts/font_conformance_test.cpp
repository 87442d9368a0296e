// Conformance of the built fonts with what the engraver draws and measures.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

#include "core/code/notation_metrics.h"
#include "render/fonts/notation_fonts.h"

namespace cantivo::render {
namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kTwipsPerPixel = 15.0;

QString utf8(const char* s) { return QString::fromUtf8(s); }

QString fontPath(const QString& family) {
  for (const auto& face : kNotationFontFaces) {
    if (family == face.family) return QStringLiteral(CANTIVO_SHARE_DIR "/fonts/") + face.fileName;
  }
  return {};
}

// A font file measured as the drawing layer does: opened at its em in design units and scaled
// to a point size on a 96 dpi page, so no pixel rounding enters.
class Face {
 public:
  Face(const QString& family, double points) : raw_(fontPath(family), 1000, QFont::PreferNoHinting) {
    if (raw_.isValid()) raw_.setPixelSize(raw_.unitsPerEm());
    scale_ = raw_.isValid() ? points * kPixelsPerPoint / raw_.unitsPerEm() : 0;
  }
  bool valid() const { return raw_.isValid(); }
  double pixelSize() const { return scale_ * raw_.unitsPerEm(); }
  quint32 glyph(QChar ch) const {
    const QList<quint32> g = raw_.glyphIndexesForString(QString(ch));
    return g.isEmpty() ? 0 : g.first();
  }
  double advance(QChar ch) const {
    return raw_.advancesForGlyphIndexes({glyph(ch)}, QRawFont::UseDesignMetrics).first().x() * scale_;
  }
  QPainterPath path(QChar ch) const { return raw_.pathForGlyph(glyph(ch)); }
  // Ink box with y measured down from the top of the text cell, in pixels.
  QRectF ink(QChar ch) const {
    const QRectF r = path(ch).boundingRect().translated(0, raw_.ascent());
    return {r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_};
  }
  double ascent() const { return raw_.ascent() * scale_; }
  double height() const { return (raw_.ascent() + raw_.descent()) * scale_; }

 private:
  QRawFont raw_;
  double scale_ = 0;
};

// Every character the engraver, the palettes and the dialogs draw with each font.
struct Coverage {
  const char* family;
  const char* characters;
};
const Coverage kCoverage[] = {
    {"rododudarodo",
     "01234567:ol\xe2\x86\x90\xe2\x86\x91\xe2\x86\x92\xce\xa3\xe2\x94\x8c\xce\xbd"  // time tokens
     "<>|L; "                                                                          // accidentals, dot, blank
     "?{/\xe2\x82\xac\xce\xbc[]\""                                                      // bar lines
     "Kdfgh\xe2\x95\x95GH\xe2\x95\x96\xe2\x95\x97\xe2\x95\x98"                          // signs above notes
     "}AS\xce\xa4\xce\xa0" "asDFpO`~"                                                   // marks between and after
     "\xce\x96\xce\x97\xce\x99\xce\x9a\xce\x9c\xce\x9d\xce\x9f\xce\xa1\xce\xa5\xce\xa7\xce\xa8\xce\xa9"  // numerators
     "\xce\x91\xce\x92\xce\x94\xce\x95"                                                 // denominators
     "jk\xce\xbbI\xe2\x80\xb0"                                                          // palette
     "\xce\xb9\xce\xb2\xcf\x89\xce\xb6%&+^)="                                           // grace arcs, octave dots
     "89*(zxcvbnm,.qw!@#$ZQVRXWT\xce\xb8rty\\PeiCEuBNMU\xce\xb1Y"
     "\xe2\x94\x9c\xe2\x94\xa4\xe2\x94\xac\xe2\x94\xb4\xe2\x94\xbc\xe2\x95\x90\xe2\x95\x91\xe2\x95\x92\xe2\x95\x93\xe2\x95\x94"},
    {"ZUvo2", "[]|{Kijklabcdefgh0123456789= "},
    {"ZAzi", "Kst0123456789=ABCDEFG<> efghqjklmnopabcd"},
    {"Zazi_A", "{|}1234567=ABCDEFG-.8:;K?@L "},
};

const char kTimeTokens[] =
    "01234567:ol\xe2\x86\x90\xe2\x86\x91\xe2\x86\x92\xce\xa3\xe2\x94\x8c";
const char kPrefixLetters[] = "89*(zxcvbnm,.";
const char kControlLetters[] =
    "qw!@#$ZQVRXWT\xce\xb8rty\\PeiCEuBNMU\xce\xb1Y"
    "\xe2\x94\x9c\xe2\x94\xa4\xe2\x94\xac\xe2\x94\xb4\xe2\x94\xbc\xe2\x95\x90\xe2\x95\x91\xe2\x95\x92\xe2\x95\x93\xe2\x95\x94";
const char kSignsAbove[] = "Kdfgh\xe2\x95\x95GH\xe2\x95\x96\xe2\x95\x97\xe2\x95\x98";
const char kBarLines[] = "/?\"[]{\xe2\x82\xac\xce\xbc";

const textcode::NotationMetrics& metrics() { return textcode::notationMetrics(); }

TEST(FontConformance, EveryDrawnCharacterIsInItsOwnFont) {
  for (const auto& c : kCoverage) {
    const QString family = c.family;
    const QString chars = utf8(c.characters);
    const Face face(family, 16);
    ASSERT_TRUE(face.valid()) << c.family;
    for (QChar ch : chars) {
      EXPECT_NE(face.glyph(ch), 0u) << c.family << " lacks U+" << std::hex << int(ch.unicode());
    }
    // Laid out as text, nothing comes from another font.
    QTextLayout layout(chars, QFont(family, 16));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      EXPECT_EQ(run.rawFont().familyName(), family) << c.family;
      for (quint32 g : run.glyphIndexes()) EXPECT_NE(g, 0u) << c.family;
      glyphs += run.glyphIndexes().size();
    }
    EXPECT_EQ(glyphs, chars.size()) << c.family;
  }
}

TEST(FontConformance, CodeLettersWithoutAMarkOfTheirOwnTakeNoWidth) {
  const Face face("rododudarodo", 16);
  for (QChar ch : utf8(kControlLetters)) {
    EXPECT_EQ(face.advance(ch), 0.0) << "U+" << std::hex << int(ch.unicode());
    EXPECT_TRUE(face.path(ch).isEmpty()) << "U+" << std::hex << int(ch.unicode());
  }
  // Prefix letters and signs above notes mark the next cell but take no width either.
  for (QChar ch : utf8(kPrefixLetters) + utf8(kSignsAbove)) {
    EXPECT_EQ(face.advance(ch), 0.0) << "U+" << std::hex << int(ch.unicode());
    EXPECT_FALSE(face.path(ch).isEmpty()) << "U+" << std::hex << int(ch.unicode());
  }
  EXPECT_GT(face.advance(' '), 0.0);
  EXPECT_TRUE(face.path(' ').isEmpty());
}

TEST(FontConformance, NoteHeadsShareOneAdvanceThatFitsTheNoteWidthUnit) {
  for (int size = 6; size <= 60; ++size) {
    const Face face("rododudarodo", size);
    const double note = face.advance('1');
    for (QChar ch : utf8(kTimeTokens)) {
      EXPECT_DOUBLE_EQ(face.advance(ch), note) << "size " << size << " U+" << std::hex << int(ch.unicode());
    }
    EXPECT_DOUBLE_EQ(face.advance(QChar(0x03A3)), note);
    EXPECT_LE(note, *metrics().NoteWidthUnits(size)) << "size " << size;
  }
  const Face face("rododudarodo", 16);
  EXPECT_TRUE(face.path('l').isEmpty());
  EXPECT_TRUE(face.path(QChar(0x03A3)).isEmpty());
}

TEST(FontConformance, DigitInkLiesInTheBandOfTheMetricTables) {
  for (int size = 6; size <= 60; ++size) {
    const Face face("rododudarodo", size);
    const double top = *metrics().OctaveDotOffsets(size);
    const double bottom = *metrics().UnderlineOffsets(size);
    for (QChar ch : QString("01234567")) {
      const QRectF ink = face.ink(ch);
      EXPECT_GE(ink.top(), top) << "size " << size << " digit " << ch.toLatin1();
      EXPECT_LE(ink.bottom(), bottom) << "size " << size << " digit " << ch.toLatin1();
      EXPECT_GT(ink.height(), 0.4 * face.pixelSize()) << "size " << size << " digit " << ch.toLatin1();
      // Upright and inside its own cell.
      EXPECT_GE(ink.left(), 0.0);
      EXPECT_LE(ink.right(), face.advance(ch));
    }
  }
}

TEST(FontConformance, PrefixInkKeepsClearOfTheDigit) {
  const Face face("rododudarodo", 16);
  const QRectF digit = face.ink('1').united(face.ink('6'));
  // Octave marks above, underlines and dots below; more marks reach further.
  EXPECT_LT(face.ink('8').bottom(), digit.top());
  EXPECT_LT(face.ink('9').top(), face.ink('8').top());
  for (QChar ch : QString("*(zxcvbnm,.")) EXPECT_GT(face.ink(ch).top(), digit.bottom()) << ch.toLatin1();
  EXPECT_GT(face.ink('x').bottom(), face.ink('z').bottom());
  EXPECT_GT(face.ink('c').bottom(), face.ink('x').bottom());
  EXPECT_GT(face.ink('v').bottom(), face.ink('z').bottom());
  EXPECT_GT(face.ink('(').bottom(), face.ink('*').bottom());
  // Underlines cover the whole cell so that neighbouring notes join.
  EXPECT_NEAR(face.ink('z').left(), 0.0, 0.05);
  EXPECT_NEAR(face.ink('z').right(), face.advance('1'), 0.05);
}

TEST(FontConformance, OctaveDotGlyphSitsOneAndAHalfOffsetsBelowItsCellTop) {
  for (int size : {8, 16, 40}) {
    const Face face("rododudarodo", size);
    EXPECT_NEAR(face.ink('%').top(), 1.5 * *metrics().OctaveDotOffsets(size), 0.05 * face.pixelSize())
        << "size " << size;
    EXPECT_EQ(face.advance('%'), 0.0);
  }
}

TEST(FontConformance, BarLinesAreEightDistinctShapesAsTallAsTheNoteBand) {
  const Face face("rododudarodo", 16);
  const QRectF digit = face.ink('1');
  const QString bars = utf8(kBarLines);
  ASSERT_EQ(bars.size(), 8);
  for (int i = 0; i < bars.size(); ++i) {
    const QRectF ink = face.ink(bars[i]);
    EXPECT_LT(ink.top(), digit.top()) << i;
    EXPECT_GT(ink.bottom(), digit.bottom()) << i;
    EXPECT_LT(ink.height(), 2 * digit.height()) << i;
    EXPECT_GT(face.advance(bars[i]), ink.width() * 0.99) << i;
    for (int j = 0; j < i; ++j) EXPECT_FALSE(face.path(bars[i]) == face.path(bars[j])) << i << ' ' << j;
  }
  // Single bar thin, final bar with a thick stroke.
  EXPECT_LT(face.ink('/').width(), 0.1 * face.advance('1') * 3);
  EXPECT_GT(face.ink('"').width(), 3 * face.ink('/').width());
}

TEST(FontConformance, TimeSignaturesStackNumeratorOverDenominator) {
  // The score font's signatures come from the beat window, the title block's from "ZAzi".
  const struct {
    const char* family;
    const char* numerators;    // 1 to 12
    const char* denominators;  // 2, 4, 8, 16
  } fonts[] = {
      {"rododudarodo",
       "\xce\x96\xce\x97\xce\x99\xce\x9a\xce\x9c\xce\x9d\xce\x9f\xce\xa1\xce\xa5\xce\xa7\xce\xa8\xce\xa9",
       "\xce\x91\xce\x92\xce\x94\xce\x95"},
      {"ZAzi", "efghqjklmnop", "abcd"},
  };
  for (const auto& font : fonts) {
    const Face face(font.family, 16);
    const QString numerators = utf8(font.numerators);
    const QString denominators = utf8(font.denominators);
    const double frame = face.advance(denominators[0]);
    EXPECT_GT(frame, 0.0) << font.family;
    for (QChar d : denominators) EXPECT_DOUBLE_EQ(face.advance(d), frame) << font.family;
    for (QChar n : numerators) {
      EXPECT_EQ(face.advance(n), 0.0) << font.family;
      const QRectF ink = face.ink(n);
      EXPECT_GE(ink.left(), 0.0) << font.family;
      EXPECT_LE(ink.right(), frame) << font.family;
      for (QChar d : denominators) EXPECT_LT(ink.bottom(), face.ink(d).top()) << font.family;
    }
    // Numbers of two digits are wider than those of one; each glyph is its own number.
    EXPECT_GT(face.ink(numerators[11]).width(), 1.5 * face.ink(numerators[3]).width()) << font.family;
    for (int i = 0; i < numerators.size(); ++i) {
      for (int j = 0; j < i; ++j) EXPECT_FALSE(face.path(numerators[i]) == face.path(numerators[j]));
    }
    for (int i = 0; i < denominators.size(); ++i) {
      for (int j = 0; j < i; ++j) EXPECT_FALSE(face.path(denominators[i]) == face.path(denominators[j]));
    }
  }
}

TEST(FontConformance, FlatTiePieceIsNinetySixTwipsAtSixteenPoints) {
  const Face face("Zazi_A", 16);
  EXPECT_NEAR(face.advance('|') * kTwipsPerPixel, 96.0, 1e-6);
  // The piece's line top lies 360 twips below the glyph row top; the ends reach 8 pixels lower.
  EXPECT_NEAR(face.ink('|').top() * kTwipsPerPixel, 360.0, 8.0);
  EXPECT_NEAR(face.ink('{').bottom(), face.ink('|').top() + 8.0, 1.0);
  EXPECT_NEAR(face.ink('}').bottom(), face.ink('|').top() + 8.0, 1.0);
  // The ends overlap the first and last line pieces so the tie is unbroken.
  EXPECT_GT(face.ink('{').right(), 1.3 * face.advance('|'));
  EXPECT_LT(face.ink('}').left(), 0.2 * face.advance('|'));
  EXPECT_NEAR(face.ink('}').right(), 1.5 * face.advance('|'), 0.3);
}

TEST(FontConformance, BracketPiecesFillTheCellTheyAreStretchedOver) {
  const Face face("ZUvo2", 16);
  EXPECT_NEAR(face.ink('|').top(), 0.0, 0.05);
  EXPECT_NEAR(face.ink('|').bottom(), face.height(), 0.05);
  const Face brace("ZUvo2", 60);
  EXPECT_NEAR(brace.ink('{').top(), 0.0, 0.02 * brace.height());
  EXPECT_NEAR(brace.ink('{').bottom(), brace.height(), 0.02 * brace.height());
  // The brace stands left of its origin, clear of the system line drawn beside it.
  EXPECT_LE(brace.ink('{').right(), 0.0);
  EXPECT_GT(brace.ink('{').left(), -brace.advance('{'));
  // Bracket horns meet the bar where the engraver puts them: 320 twips and 240 twips.
  EXPECT_NEAR(face.ink('[').bottom() * kTwipsPerPixel, 320.0, 80.0);
  EXPECT_LT(face.ink('[').top() * kTwipsPerPixel, 320.0);
  EXPECT_GT(face.ink(']').bottom() * kTwipsPerPixel, 240.0);
}

TEST(FontConformance, VoltaSignIsCentredOnTheVoltaLine) {
  const Face face("ZUvo2", 20);
  const QRectF ink = face.ink('K');
  EXPECT_NEAR(ink.center().y(), 5.0 / 12.0 * face.height(), 0.5);
  EXPECT_NEAR(ink.center().x(), face.advance('K') / 2, 0.5);
  EXPECT_LE(ink.width(), face.advance('K'));
}

TEST(FontConformance, WavyLinePiecesJoin) {
  const Face face("ZAzi", 30);
  const QRectF s = face.ink('s');
  EXPECT_NEAR(s.left(), 0.0, 0.05 * face.advance('s'));
  EXPECT_NEAR(s.right(), face.advance('s'), 0.05 * face.advance('s'));
  EXPECT_NEAR(s.center().y(), 2.0 / 3.0 * face.height(), 1.0);
  // "t" is repeated every tenth of the cell height; each copy must reach the next one.
  const QRectF t = face.ink('t');
  EXPECT_GT(t.height(), face.height() / 10);
  EXPECT_NEAR(t.center().x(), 2.0 / 3.0 * face.advance('t'), 1.0);
  EXPECT_NEAR(t.top(), 0.6 * face.height(), 0.05 * face.height());
}

TEST(FontConformance, DynamicsGrowFromPppToFff) {
  const Face face("ZUvo2", 14);
  const QString dynamics = "abcdefgh";
  for (QChar ch : dynamics) EXPECT_FALSE(face.path(ch).isEmpty()) << ch.toLatin1();
  EXPECT_GT(face.advance('a'), face.advance('b'));
  EXPECT_GT(face.advance('b'), face.advance('c'));
  EXPECT_GT(face.advance('h'), face.advance('g'));
  EXPECT_GT(face.advance('g'), face.advance('f'));
  // p reaches below the baseline, f above the top of p.
  EXPECT_GT(face.ink('c').bottom(), face.ascent() + 0.15 * face.pixelSize());
  EXPECT_LT(face.ink('f').top(), face.ink('c').top() - 0.15 * face.pixelSize());
}

}  // namespace
}  // namespace cantivo::render
