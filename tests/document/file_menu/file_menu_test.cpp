/*
 * Tests the file menu helpers. These cover cleaning titles into file names, the save-as filter
 * list with its 1-based indexes and extension rules, reading text scores from disk with encoding
 * and line-ending normalization, telling a text-form reply from anything else, and building a
 * document database from a text form. The building step copies the template, fills the header and
 * mem tables, and removes its output file when it fails.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "document/file_menu/file_names.h"
#include "document/file_menu/text_score.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/test_files.h"

namespace cantivo::document {
namespace {

TEST(ToBeFileName, DropsTheNineCharactersNamesMayNotHold) {
  EXPECT_EQ(ToBeFileName(QStringLiteral("Spring/Song: Why?")), QStringLiteral("SpringSong Why"));
  EXPECT_EQ(ToBeFileName(QStringLiteral("a\\b*c\"d<e>f|g")), QStringLiteral("abcdefg"));
  EXPECT_EQ(ToBeFileName(QStringLiteral("茉莉花 (2)")), QStringLiteral("茉莉花 (2)"));
  EXPECT_EQ(ToBeFileName(QString()), QString());
}

TEST(SaveAsTypes, FiltersInOrderAndExtensionsInAnyCase) {
  ASSERT_EQ(saveAsFilters().size(), 6);
  EXPECT_EQ(saveAsFilters()[0], QStringLiteral("Cantivo(*.cvd)"));
  // Filter indexes start at 1, so index 0 and any index past the sixth give an empty optional.
  EXPECT_EQ(saveAsTypeOfFilter(1), SaveAsType::kDocument);
  EXPECT_EQ(saveAsTypeOfFilter(6), SaveAsType::kGif);
  EXPECT_FALSE(saveAsTypeOfFilter(0));
  EXPECT_FALSE(saveAsTypeOfFilter(7));
  struct Case {
    const char* path;
    SaveAsType type;
    const char* written;
  };
  const Case cases[] = {{"/d/song", SaveAsType::kDocument, "/d/song.cvd"},
                        {"/d/song.CVD", SaveAsType::kDocument, "/d/song.CVD"},
                        {"/d/page.JPG", SaveAsType::kJpg, "/d/page.JPG"},
                        {"/d/page", SaveAsType::kPng, "/d/page.png"},
                        {"/d/page.png", SaveAsType::kGif, "/d/page.png.gif"},
                        {"/d/page.Emf", SaveAsType::kEmf, "/d/page.Emf"}};
  for (const Case& k : cases)
    EXPECT_EQ(withSaveAsExtension(QLatin1String(k.path), k.type), QLatin1String(k.written)) << k.path;
}

class TextScoreFile : public ::testing::Test {
 protected:
  // Writes the bytes under the fixture's temporary folder and returns the full path, so that each
  // case can name its own file.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    test_support::writeFile(path, bytes);
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(TextScoreFile, AFileOf256CharactersIsAScoreAnd255IsNot) {
  // Two lines; the characters the file holds, its line break included.
  const QByteArray head = "JIEPAI(4/4)=\r\n";
  // The head is 14 characters with its CR LF, so the padding is 241 and 242 characters: one
  // character decides whether the file is a score.
  const QByteArray of255 = head + QByteArray(255 - head.size(), 'x');
  const QByteArray of256 = head + QByteArray(256 - head.size(), 'x');
  EXPECT_FALSE(ReadTextScoreFile(write("short.txt", of255)));
  const std::optional<QString> text = ReadTextScoreFile(write("long.txt", of256));
  ASSERT_TRUE(text);
  // Every line ends in CR LF, the last one too.
  EXPECT_EQ(*text, QString::fromLatin1(of256) + QStringLiteral("\r\n"));
}

TEST_F(TextScoreFile, LineEndsBecomeCrLfAndGbkOrUtf8IsRead) {
  // The first line ends in LF alone and the second in CR alone; both must come back as CR LF.
  const QString song = QStringLiteral("NAME(茉莉花)=\nJIEPAI(2/4)=\r") + QString(300, QLatin1Char('1'));
  // GB18030 is used to write the file, and the reader must still recognise it without being told
  // the encoding.
  QStringEncoder gbk("GB18030");
  const QByteArray gbkBytes = gbk(song);
  const std::optional<QString> fromGbk = ReadTextScoreFile(write("gbk.txt", gbkBytes));
  ASSERT_TRUE(fromGbk);
  EXPECT_TRUE(fromGbk->startsWith(QStringLiteral("NAME(茉莉花)=\r\nJIEPAI(2/4)=\r\n111")));
  const std::optional<QString> fromUtf8 = ReadTextScoreFile(write("utf8.txt", "\xEF\xBB\xBF" + song.toUtf8()));
  ASSERT_TRUE(fromUtf8);
  // UTF-8 with a byte-order mark must give exactly the same text as the GB18030 file.
  EXPECT_EQ(*fromUtf8, *fromGbk);
}

TEST_F(TextScoreFile, MissingEmptyAndOversizedFilesAreNoScores) {
  EXPECT_FALSE(ReadTextScoreFile(dir_.filePath("none.txt")));
  EXPECT_FALSE(ReadTextScoreFile(write("empty.txt", QByteArray())));
  // One byte over kMaxTextScoreBytes is enough to refuse the file, even though its content would
  // otherwise be accepted.
  EXPECT_FALSE(ReadTextScoreFile(write("huge.txt", QByteArray(kMaxTextScoreBytes + 1, '1'))));
}

TEST(ScoreReply, OnlyATextFormIsTaken) {
  // A reply beginning with the NAME(...)= form is taken. An HTML error page and an empty reply are
  // not.
  EXPECT_TRUE(scoreTextOfReply("NAME(a)=JIEPAI(4/4)="));
  EXPECT_FALSE(scoreTextOfReply("<html><body>Not found</body></html>"));
  EXPECT_FALSE(scoreTextOfReply(QByteArray()));
}

// A text form of one title record, as the library sends it.
QString songText(const QString& fontSize = QStringLiteral("12")) {
  // The first line holds the header fields and the second one mem record. fontSize fills FS so
  // that a test can put text where a number is required.
  return QStringLiteral("NAME(Jasmine)=JIEPAI(24)=DIAO(5)=SPEED(96)=COPYRIGHT()=PICW(11906)=PICH(16838)=\r\n"
                        "X(900)=Y(500)=W(11000)=H(900)=T(0)=P(0)=FN(Liberation Sans)=FS(") +
         fontSize + QStringLiteral(")=FC(0)=FB(0)=FI(0)=BAK()=EXP(1,)=NOTE(False)=DATAP(茉莉花)=\r\n");
}

TEST_F(TextScoreFile, ADocumentIsMadeFromATextFormAndNothingFromAnythingElse) {
  const QString templatePath = QStringLiteral(CANTIVO_SHARE_DIR "/data.dat");
  const QString path = dir_.filePath("song.cvd");
  QString error;
  ASSERT_TRUE(makeDocumentFromText(songText(), templatePath, path, &error)) << error.toStdString();
  {
    db::Database doc = db::Database::open(path.toStdString());
    db::Recordset header(doc, headerTable());
    EXPECT_EQ(header.value("name").toText(), "Jasmine");
    EXPECT_EQ(header.value("jiepai").toInt(), 24);
    db::Recordset mem(doc, memTable());
    ASSERT_EQ(mem.recordCount(), 1);
    EXPECT_EQ(QString::fromStdString(mem.value("datap").toText()), QStringLiteral("茉莉花"));
  }
  const QString junk = dir_.filePath("junk.cvd");
  // Text that is not a score form is refused before any output file is created.
  EXPECT_FALSE(makeDocumentFromText(QStringLiteral("<html>Service unavailable</html>"), templatePath, junk, &error));
  EXPECT_FALSE(QFile::exists(junk));
  // A value that is no number: the half-written file goes.
  const QString bad = dir_.filePath("bad.cvd");
  // FS(big) fails only after the template copy exists, so this case shows that the partly written
  // file is removed and an error message is set.
  EXPECT_FALSE(makeDocumentFromText(songText(QStringLiteral("big")), templatePath, bad, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(bad));
}

}  // namespace
}  // namespace cantivo::document
