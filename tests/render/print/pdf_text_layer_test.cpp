/*
 * Tests how PDF text layers are mended where CJK ideographs share their glyphs with Kangxi or
 * supplement radicals. radicalIdeograph maps one code point, mendToUnicodeMap rewrites a ToUnicode
 * CMap, and mendPdfTextLayer applies that to every map stream of a PDF, in memory or on file,
 * while keeping the cross-reference offsets right. Helpers wrap CMap sections in a full map, build
 * small PDFs with counted offsets, read back the glyph pairs of a mended map and check every xref
 * entry. The last test runs Qt's PDF writer and poppler's pdftotext end to end.
 */
#include "render/print/pdf_text_layer.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include "pdf_support.h"
#include "support/test_files.h"

namespace cantivo::render::print {
namespace {

QByteArray cmapWith(const QByteArray& sections) {
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
         "endcodespacerange\n" +
         sections + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Every glyph code of a ToUnicode map with its destination in hex, from its bfchar sections (the
// form the mended map is written in).
std::map<QByteArray, QByteArray> glyphsOf(const QByteArray& cmap) {
  std::map<QByteArray, QByteArray> glyphs;
  static const QRegularExpression pair(QStringLiteral("^<([0-9A-F]+)> <([0-9A-F]+)>$"),
                                       QRegularExpression::MultilineOption);
  // Reading starts after the code space so its "<0000> <FFFF>" line is not taken for a glyph.
  const QByteArray mappings = cmap.mid(cmap.indexOf("endcodespacerange"));
  // Only lines of exactly two hex tokens match, so bfrange lines of three tokens or arrays are
  // skipped; the expected maps therefore require the mended map to list every glyph as a bfchar
  // pair.
  for (auto it = pair.globalMatch(QString::fromLatin1(mappings)); it.hasNext();) {
    const auto m = it.next();
    glyphs[m.captured(1).toLatin1()] = m.captured(2).toLatin1();
  }
  return glyphs;
}

TEST(RadicalIdeograph, KangxiAndSupplementRadicalsHaveTheirEquivalents) {
  EXPECT_EQ(radicalIdeograph(0x2F00), char32_t(0x4E00));   // one
  EXPECT_EQ(radicalIdeograph(0x2EA0), char32_t(0x6C11));   // civilian
  EXPECT_EQ(radicalIdeograph(0x2F08), char32_t(0x4EBA));   // man
  EXPECT_EQ(radicalIdeograph(0x2FD5), char32_t(0x9FA0));   // the last Kangxi radical
  // The ideograph lies above U+FFFF, so the mended map must write it as a surrogate pair.
  EXPECT_EQ(radicalIdeograph(0x2E87), char32_t(0x20628));  // beyond the basic plane
  EXPECT_EQ(radicalIdeograph(0x2E80), char32_t(0));        // a radical without an equivalent
  EXPECT_EQ(radicalIdeograph(0x4E00), char32_t(0));
  EXPECT_EQ(radicalIdeograph(U'A'), char32_t(0));
}

TEST(MendToUnicodeMap, RadicalsBecomeTheIdeographsInEverySectionForm) {
  const QByteArray qt = cmapWith(
      "3 beginbfrange\n<0000> <0000> <0000>\n"
      "<0001> <0004> [<2F00> <0020> <2EA0> <2E87> ]\n"
      "<0010> <0012> <2F08>\nendbfrange\n"
      "1 beginbfchar\n<0020> <0041>\nendbfchar\n");
  const QByteArray mended = mendToUnicodeMap(qt);
  EXPECT_TRUE(mended.startsWith("/CIDInit /ProcSet findresource begin\n"));
  EXPECT_TRUE(mended.endsWith("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n"));
  // The range from 0010 with 2F08 covers 2F08, 2F09 and 2F0A, which become 4EBA, 513F and 5165
  // each on its own. 2E87 becomes U+20628: 0x20628 − 0x10000 = 0x10628, giving the high half D800
  // + 0x41 = D841 and the low half DC00 + 0x228 = DE28.
  const std::map<QByteArray, QByteArray> expected{
      {"0000", "0000"}, {"0001", "4E00"}, {"0002", "0020"},     {"0003", "6C11"}, {"0004", "D841DE28"},
      {"0010", "4EBA"}, {"0011", "513F"}, {"0012", "5165"}, {"0020", "0041"}};
  EXPECT_EQ(glyphsOf(mended), expected) << mended.toStdString();
}

TEST(MendToUnicodeMap, ARadicalWhoseIdeographHasAGlyphOfItsOwnStays) {
  // Glyph 1 is the radical "one" and glyph 2 the ideograph: the text held both.
  const QByteArray both = cmapWith("1 beginbfrange\n<0001> <0002> [<2F00> <4E00> ]\nendbfrange\n");
  // 4E00 is already another glyph's destination, so the radical is kept and the map returns byte
  // for byte unchanged.
  EXPECT_EQ(mendToUnicodeMap(both), both);
  const QByteArray none = cmapWith("1 beginbfrange\n<0001> <0002> [<0041> <4E00> ]\nendbfrange\n");
  EXPECT_EQ(mendToUnicodeMap(none), none);
  const QByteArray broken = cmapWith("1 beginbfrange\n<0001> <0002> [<2F00> \nendbfrange\n");
  // An array that is never closed leaves the whole map as it was.
  EXPECT_EQ(mendToUnicodeMap(broken), broken);
}

// A PDF whose objects are given in order; the offsets of the cross-reference table are counted.
QByteArray pdfOf(const std::vector<QByteArray>& objects) {
  QByteArray pdf = "%PDF-1.4\n";
  std::vector<qsizetype> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    // Objects are numbered from 1 in the order given, each offset taken just before its header.
    pdf += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  // Entry 0 is the free head of the list; with the offsets below, each entry is exactly 20 bytes
  // long.
  pdf += "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
  for (const qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

// Every entry of the cross-reference table points at its object, and startxref at the table.
void expectCrossReferencesHold(const QByteArray& pdf) {
  const qsizetype startxref = pdf.lastIndexOf("startxref");
  ASSERT_GE(startxref, 0);
  // startxref is 9 characters; the first line after it holds the table's offset.
  const qsizetype xref = pdf.mid(startxref + 9).trimmed().split('\n').front().toLongLong();
  ASSERT_TRUE(pdf.mid(xref).startsWith("xref\n0 ")) << xref;
  // "xref\n" is 5 bytes, so the next newline ends the "0 N" subsection line and the entries begin
  // after it.
  const qsizetype firstEntry = pdf.indexOf('\n', xref + 5) + 1;
  // The count sits between "xref\n0 " (7 bytes) and that newline.
  const int count = pdf.mid(xref + 7, firstEntry - xref - 8).toInt();
  for (int n = 1; n < count; ++n) {
    // Entry n starts 20 × n bytes into the table; its first 10 digits are the offset. The loop
    // starts at 1 to skip the free entry 0.
    const qsizetype offset = pdf.mid(firstEntry + 20 * n, 10).toLongLong();
    EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(n) + " 0 obj")) << "object " << n;
  }
}

QByteArray streamObject(const QByteArray& dict, const QByteArray& data) {
  return "<< " + dict + " >>\nstream\n" + data + "\nendstream";
}

TEST(MendPdfTextLayer, RewritesPlainAndCompressedMapsAndKeepsTheCrossReferencesRight) {
  const QByteArray cmap = cmapWith("1 beginbfrange\n<0001> <0002> [<2F00> <2EA0> ]\nendbfrange\n");
  // qCompress puts a 4-byte size before the zlib stream; dropping it leaves data FlateDecode
  // reads.
  QByteArray compressed = qCompress(cmap).mid(4);  // zlib data, without Qt's size in front
  QByteArray pdf = pdfOf({
      "<< /Type /Catalog >>",
      "<< /Type /Font /Subtype /Type0 /ToUnicode 3 0 R >>",
      streamObject("/Length " + QByteArray::number(cmap.size()), cmap),
      "<< /Type /Font /Subtype /Type0 /ToUnicode 5 0 R >>",
      streamObject("/Length 6 0 R /Filter /FlateDecode", compressed),
      QByteArray::number(compressed.size()),
      "<< /Type /Font /Subtype /Type0 /ToUnicode 3 0 R >>",  // the first map again
  });
  QString error;
  ASSERT_TRUE(mendPdfTextLayer(pdf, &error)) << error.toStdString();
  expectCrossReferencesHold(pdf);
  const std::map<QByteArray, QByteArray> expected{{"0001", "4E00"}, {"0002", "6C11"}};
  for (const QByteArray object : {"3 0 obj", "5 0 obj"}) {
    const qsizetype at = pdf.indexOf("\n" + object);
    ASSERT_GE(at, 0) << object.toStdString();
    const qsizetype stream = pdf.indexOf("stream\n", at) + 7;
    // The pattern matches only when the rewritten dictionary ends in a literal length, and
    // glyphsOf reads the bytes as plain text. Both maps, the compressed one included, are thus
    // checked as written with a direct length and uncompressed data.
    const qsizetype length = QRegularExpression(QStringLiteral("/Length (\\d+) >>"))
                                 .match(QString::fromLatin1(pdf.mid(at, 80)))
                                 .captured(1)
                                 .toLongLong();
    EXPECT_EQ(glyphsOf(pdf.mid(stream, length)), expected) << object.toStdString();
    // The stream must end exactly at its new length, or the object would be misread.
    EXPECT_TRUE(pdf.mid(stream + length).startsWith("\nendstream")) << object.toStdString();
  }
}

TEST(MendPdfTextLayer, LeavesAFileWithoutRadicalsAndRefusesOneItCannotFollow) {
  const QByteArray cmap = cmapWith("1 beginbfchar\n<0001> <4E00>\nendbfchar\n");
  const QByteArray plain = pdfOf({"<< /ToUnicode 2 0 R >>", streamObject("/Length " + QByteArray::number(cmap.size()), cmap)});
  QByteArray pdf = plain;
  EXPECT_TRUE(mendPdfTextLayer(pdf));
  // Without radicals the call succeeds and changes no byte.
  EXPECT_EQ(pdf, plain);

  const std::vector<QByteArray> unreadable{
      QByteArray("%PDF-1.4\nno table\n"),
      pdfOf({"<< /ToUnicode 2 0 R >>", streamObject("/Length 99999", cmap)}),  // longer than the file
      pdfOf({"<< /ToUnicode 3 0 R >>", streamObject("/Length 4", "abcd")}),    // no such object
  };
  for (const QByteArray& bad : unreadable) {
    QByteArray copy = bad;
    QString error;
    // Each bad file is refused with a reason, and the buffer is left as it was.
    EXPECT_FALSE(mendPdfTextLayer(copy, &error)) << bad.left(40).toStdString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(copy, bad);
  }
}

// What Qt's own writer makes of CJK ideographs that share their glyphs with radicals.
TEST(MendPdfTextLayer, PdftotextReadsTheIdeographsQtWrote) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("cjk.pdf"));
  const QString written = QStringLiteral("一 民 人 方 行 高");
  {
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(24);
    painter.setFont(font);
    painter.drawText(600, 1200, written);
  }
  // In reading order poppler drops the spaces between CJK characters; in the content's order
  // it keeps them.
  const auto extracted = [&pdf] {
    return testing::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).trimmed();
  };
  // This precondition shows Qt's raw output reads back wrong; if it read right, the test would
  // prove nothing.
  ASSERT_NE(extracted(), written) << "Qt's writer names these glyphs right by itself";
  QString error;
  ASSERT_TRUE(mendPdfTextLayer(pdf, &error)) << error.toStdString();
  EXPECT_EQ(extracted(), written);
  // Rewriting the file in place must still leave a readable cross-reference table and the one
  // page.
  expectCrossReferencesHold(test_support::readFile(pdf));
  EXPECT_EQ(testing::pdfInfo(pdf).pages, 1);
}

}  // namespace
}  // namespace cantivo::render::print
