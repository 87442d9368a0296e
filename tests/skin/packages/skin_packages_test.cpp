/*
 * Tests loading and saving skin packages, which are text files of 19 base64 lines, each holding
 * the file of one skin picture, and desktop packages, which hold one picture. Every test gets its
 * own program folder through CANTIVO_HOME in a temporary directory, so programPath and the skin
 * folder resolve inside it. The tests cover rewriting only pictures that differ, short and empty
 * lines, corrupt lines stopping the load at that line, size and decode budgets measured against
 * process memory, refused downloads storing nothing, and file names kept within the program
 * folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>

#include "platform/files/program_folder.h"
#include "skin/base64/base64.h"
#include "skin/packages/skin_packages.h"
#include "support/picture_bytes.h"
#include "support/process_memory.h"

namespace cantivo::skin {
namespace {

using test_support::pictureBytes;

using test_support::resetPeakMemory;
using test_support::statusKb;

// SetUp points CANTIVO_HOME at the fixture's temporary directory before any path is built, so
// every programPath call lands inside it.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("CANTIVO_HOME", home_.path().toLocal8Bit());
    QDir().mkpath(skinFolder());
  }
  // The variable is unset so that no later test inherits this directory, which is removed along
  // with the fixture.
  void TearDown() override { qunsetenv("CANTIVO_HOME"); }
  static QString skinFolder() { return platform::programPath(QLatin1String(kSkinFolderName)); }
  // Maps a package line index (0 to 18) to the full path of that line's picture through
  // kSkinImageNames.
  static QString picture(int line) { return skinFolder() + QLatin1String(kSkinImageNames[size_t(line)]); }
  static QByteArray read(const QString& path) {
    QFile f(path);
    // A file that is missing or cannot be opened reads as an empty array, so a comparison with a
    // missing file sees empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // A package of the given lines, CR LF ended.
  static QByteArray package(const std::vector<QByteArray>& lines) {
    QByteArray text;
    for (const QByteArray& line : lines) text += line + "\r\n";
    return text;
  }
  // Builds one package line by base64-encoding the picture bytes.
  static QByteArray line(const QByteArray& bytes) { return StringToBytes(Base64Encode(bytes)); }
  void fillSkinFolder() {
    // Gives each of the 19 pictures its own red value and alternates PNG and BMP, so that both
    // formats are in every package.
    for (int i = 0; i < 19; ++i) write(picture(i), pictureBytes(qRgb(i * 10, 0, 0), i % 2 ? "BMP" : "PNG"));
  }
  QTemporaryDir home_;
};

TEST_F(PackageTest, SavedPackageRestoresAllNineteenFilesByteForByte) {
  fillSkinFolder();
  std::vector<QByteArray> before;
  for (int i = 0; i < 19; ++i) before.push_back(read(picture(i)));
  const QString path = home_.filePath("mine.skn");
  ASSERT_TRUE(SaveSkinPackage(path).ok);
  // A saved package ends each of its 19 lines with CR LF.
  EXPECT_EQ(read(path).count("\r\n"), 19);
  for (int i = 0; i < 19; ++i) QFile::remove(picture(i));
  const PackageResult loaded = LoadSkinPackage(path);
  ASSERT_TRUE(loaded.ok) << loaded.reason.toStdString();
  EXPECT_EQ(loaded.written, 19);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(read(picture(i)), before[size_t(i)]) << i;
}

// Every start loads the same package: pictures already in place stay the files they are, and
// only a picture that differs is written again.
TEST_F(PackageTest, LoadingAgainRewritesOnlyThePicturesThatDiffer) {
  fillSkinFolder();
  const QString path = home_.filePath("mine.skn");
  ASSERT_TRUE(SaveSkinPackage(path).ok);
  // An inode number tells a file replaced whole from a file left alone; a failed stat yields 0.
  const auto inode = [](const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  std::vector<ino_t> before;
  for (int i = 0; i < 19; ++i) before.push_back(inode(picture(i)));
  const QByteArray original = read(picture(7));
  write(picture(7), pictureBytes(qRgb(0, 255, 0)));
  QFile::remove(picture(3));

  const PackageResult loaded = LoadSkinPackage(path);
  ASSERT_TRUE(loaded.ok) << loaded.reason.toStdString();
  // written still reports 19 although only two pictures differed from the package.
  EXPECT_EQ(loaded.written, 19);
  EXPECT_EQ(read(picture(7)), original);
  EXPECT_NE(inode(picture(7)), before[7]) << "a differing picture is replaced whole";
  EXPECT_TRUE(QFileInfo::exists(picture(3)));
  // A sample of the unchanged pictures keeps the same inode, so their files were not touched.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 18}) EXPECT_EQ(inode(picture(i)), before[size_t(i)]) << i;
}

TEST_F(PackageTest, ShortPackageLeavesTheMissingLinesAloneAndLfIsRead) {
  fillSkinFolder();
  const QByteArray oldFrame = read(picture(18));
  std::vector<QByteArray> lines;
  // The package has only 18 lines, and each ends with a bare LF.
  for (int i = 0; i < 18; ++i) lines.push_back(line(pictureBytes(qRgb(0, 0, 200))));
  QByteArray text;
  for (const QByteArray& l : lines) text += l + "\n";
  const PackageResult r = LoadSkinPackageText(text);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.written, 18);
  EXPECT_EQ(read(picture(0)), pictureBytes(qRgb(0, 0, 200)));
  EXPECT_EQ(read(picture(17)), pictureBytes(qRgb(0, 0, 200)));
  EXPECT_EQ(read(picture(18)), oldFrame) << "frame.bmp stays";
}

TEST_F(PackageTest, EmptyLineIsAnAbsentPictureAndLaterLinesStillLoad) {
  fillSkinFolder();
  std::vector<QByteArray> lines(19, line(pictureBytes(qRgb(1, 2, 3))));
  lines[4].clear();
  const PackageResult loaded = LoadSkinPackageText(package(lines));
  ASSERT_TRUE(loaded.ok);
  EXPECT_FALSE(QFileInfo::exists(picture(4)));
  EXPECT_EQ(read(picture(5)), pictureBytes(qRgb(1, 2, 3)));
  EXPECT_EQ(read(picture(18)), pictureBytes(qRgb(1, 2, 3)));
  // The pictures in place come back decoded, each by its file; the absent one does not.
  ASSERT_EQ(loaded.pictures.size(), 18u);
  for (const CheckedPicture& p : loaded.pictures) {
    EXPECT_NE(p.path, picture(4));
    EXPECT_EQ(p.image.pixel(0, 0), qRgb(1, 2, 3)) << p.path.toStdString();
  }
  EXPECT_EQ(loaded.pictures[4].path, picture(5));

  // Saving with that picture missing writes an empty line, and reading it back keeps it absent.
  const QString path = home_.filePath("gap.skn");
  ASSERT_TRUE(SaveSkinPackage(path).ok);
  // Picture 4 is written again before loading; the saved empty line removes it once more.
  write(picture(4), pictureBytes(qRgb(9, 9, 9)));
  ASSERT_TRUE(LoadSkinPackage(path).ok);
  EXPECT_FALSE(QFileInfo::exists(picture(4)));
}

// A local package loads up to its first bad line: the pictures before it are replaced, the bad
// line's own is gone and the ones after it stay as they were.
TEST_F(PackageTest, ACorruptLineEndsTheLoadThere) {
  // Each bad line is tried in turn at index 10 of an otherwise good package, with a fresh skin
  // folder each time.
  const std::vector<QByteArray> corrupt = {
      QByteArray("YQ="),                                   // length
      QByteArray("A!AA"),                                  // illegal character
      line(QByteArray("not a picture at all, just text")), // decodes, is no picture
      line(pictureBytes(qRgb(1, 1, 1), "PNG", {5000, 1})),  // too large a picture
      line(pictureBytes(qRgb(1, 1, 1), "PPM")),             // a picture, of a format refused
      line(pictureBytes(qRgb(1, 1, 1)).left(40)),           // a PNG cut short
  };
  for (const QByteArray& bad : corrupt) {
    fillSkinFolder();
    std::vector<QByteArray> before;
    for (int i = 0; i < 19; ++i) before.push_back(read(picture(i)));
    std::vector<QByteArray> lines(19, line(pictureBytes(qRgb(7, 7, 7))));
    lines[10] = bad;
    const PackageResult r = LoadSkinPackageText(package(lines));
    EXPECT_FALSE(r.ok) << bad.left(20).toStdString();
    EXPECT_EQ(r.errorKey, QLatin1String(kSkinInvalidKey));
    // The reason counts lines from 1 and names the line's picture file.
    EXPECT_TRUE(r.reason.startsWith("line 11 (mousetoolbox.gif)")) << r.reason.toStdString();
    EXPECT_EQ(r.written, 10);
    EXPECT_EQ(r.pictures.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(read(picture(i)), pictureBytes(qRgb(7, 7, 7))) << i;
    EXPECT_FALSE(QFileInfo::exists(picture(10)));
    for (int i = 11; i < 19; ++i) EXPECT_EQ(read(picture(i)), before[size_t(i)]) << i;
  }
}

// Pictures each within the side cap, but together past what a package may take decoded: the
// picture that passes the total is refused undecoded. A local package keeps the pictures before
// it and loses that one's file, as at any bad line; a download installs nothing.
TEST_F(PackageTest, PicturesPastTheTotalBudgetAreRefusedUndecoded) {
  // Peak memory growth during a load must stay below this limit, checked at the end of each case.
  constexpr long kLimitKb = test_support::memoryLimitKb(400 * 1024);
  const QByteArray largestPicture = pictureBytes(qRgb(9, 9, 9), "PNG", {kMaxPictureSide, kMaxPictureSide});
  const QByteArray largest = line(largestPicture);
  const QByteArray small = line(pictureBytes(qRgb(7, 7, 7)));
  // The reason quotes 256 MiB, which is four largest pictures at 64 MiB each, so the fifth line is
  // the first past the total.
  constexpr int kWithin = 4;  // 4 x 64 MiB: the fifth passes the total
  struct Case {
    const char* name;
    int largest;   // lines of the largest pictures, from the first
    bool install;  // through InstallUiPackage, else LoadSkinPackageText
    bool ok;
  };
  const Case cases[] = {
      {"nineteen of the largest pictures", 19, false, false},
      {"nineteen of the largest pictures, downloaded", 19, true, false},
      {"five of them, the fifth past the total", 5, false, false},
      {"three of them, within the total", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillSkinFolder();
    std::vector<QByteArray> before;
    for (int i = 0; i < 19; ++i) before.push_back(read(picture(i)));
    std::vector<QByteArray> lines(19, small);
    for (int i = 0; i < c.largest; ++i) lines[size_t(i)] = largest;
    const QByteArray text = package(lines);
    // The current resident size is taken as the baseline, and the peak is reset so VmHWM measures
    // this load alone.
    const long baseKb = statusKb("VmRSS");
    ASSERT_TRUE(resetPeakMemory());
    {
      const PackageResult r = c.install ? InstallUiPackage(UiPackageKind::kSkin, text) : LoadSkinPackageText(text);
      EXPECT_EQ(r.ok, c.ok) << r.reason.toStdString();
      if (c.ok) {
        EXPECT_EQ(r.pictures.size(), 19u);
      } else {
        EXPECT_EQ(r.errorKey, QLatin1String(kSkinInvalidKey));
        EXPECT_TRUE(r.reason.contains(QLatin1String("256 MiB"))) << r.reason.toStdString();
        EXPECT_TRUE(r.reason.contains(QStringLiteral("line %1").arg(kWithin + 1))) << r.reason.toStdString();
        for (int i = 0; i < 19; ++i) {
          // A download, and every line after the refused one, leaves the files as they were. Lines
          // before it hold the largest picture, and the refused line's own file is removed.
          if (c.install || i > kWithin)
            EXPECT_EQ(read(picture(i)), before[size_t(i)]) << i;
          else if (i < kWithin)
            EXPECT_EQ(read(picture(i)), largestPicture) << i;
          else
            EXPECT_FALSE(QFile::exists(picture(i))) << "the refused picture's own file is gone";
        }
      }
    }
    // A peak below the limit shows the refused picture was never decoded.
    const long peak = statusKb("VmHWM");
    std::fprintf(stderr, "%s: %ld kB\n", c.name, peak - baseKb);
    EXPECT_LT(peak - baseKb, kLimitKb);
  }
}

TEST_F(PackageTest, OversizePackageIsRefusedUnread) {
  const QString path = home_.filePath("big.skn");
  QFile big(path);
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // The file is grown to one byte past kMaxPackageBytes without writing any content; the size
  // alone has it refused.
  big.resize(kMaxPackageBytes + 1);
  big.close();
  const PackageResult r = LoadSkinPackage(path);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorKey, QLatin1String(kSkinInvalidKey));
  // A package file that does not exist also fails.
  EXPECT_FALSE(LoadSkinPackage(home_.filePath("missing.skn")).ok);
}

TEST_F(PackageTest, DesktopPackageFirstItemQuotedOrNot) {
  // The first item is taken up to a comma or a line break, with surrounding quotes removed.
  EXPECT_EQ(DesktopPackageItem("\"QUJD\",rest\r\n"), QStringLiteral("QUJD"));
  EXPECT_EQ(DesktopPackageItem("QUJD,rest"), QStringLiteral("QUJD"));
  EXPECT_EQ(DesktopPackageItem("QUJD\r\nnext"), QStringLiteral("QUJD"));
  const QByteArray desk = pictureBytes(qRgb(0, 90, 0), "BMP", {8, 6});
  write(platform::programPath("DeskTop.dsk"), "\"" + line(desk) + "\"\r\n");
  QString picture;
  const PackageResult r = LoadDesktopSkin(&picture);
  ASSERT_TRUE(r.ok) << r.reason.toStdString();
  EXPECT_EQ(picture, platform::programPath(QLatin1String(kDesktopPicture)));
  EXPECT_EQ(read(picture), desk);
  ASSERT_EQ(r.pictures.size(), 1u);
  EXPECT_EQ(r.pictures[0].path, picture);
  EXPECT_EQ(r.pictures[0].image.size(), QSize(8, 6));
  EXPECT_EQ(r.pictures[0].image.pixel(7, 5), qRgb(0, 90, 0));
  const QString saved = home_.filePath("out.dsk");
  ASSERT_TRUE(SaveDesktopPackage(saved).ok);
  // A saved desktop package is the encoded text alone, with no quotes or line ending.
  EXPECT_EQ(read(saved), line(desk)) << "the text alone, without a line break";
}

// A desktop picture that would take long to decode (a JPEG of a thousand scans, at every start)
// is refused undecoded, with the reason; the earlier picture stays.
TEST_F(PackageTest, DesktopPictureTooCostlyToDecodeIsRefused) {
  const QByteArray desk = pictureBytes(qRgb(0, 90, 0));
  write(platform::programPath(QLatin1String(kDesktopPicture)), desk);
  write(platform::programPath(QLatin1String(kDesktopPackage)),
        line(test_support::progressiveJpegBytes(16, 16, 1000)) + "\r\n");
  QString picture;
  const PackageResult r = LoadDesktopSkin(&picture);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.reason.contains("scans")) << r.reason.toStdString();
  EXPECT_TRUE(r.pictures.empty());
  // The previous desktop picture file is still in place.
  EXPECT_EQ(read(picture), desk);
}

TEST_F(PackageTest, CorruptDesktopPackageKeepsTheEarlierPicture) {
  const QByteArray desk = pictureBytes(qRgb(0, 90, 0));
  write(platform::programPath(QLatin1String(kDesktopPicture)), desk);
  write(platform::programPath(QLatin1String(kDesktopPackage)), "####");
  QString picture;
  const PackageResult r = LoadDesktopSkin(&picture);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorKey, QLatin1String(kSkinInvalidKey));
  EXPECT_EQ(read(picture), desk) << "the earlier decoded picture is still painted";
  // Without any package the earlier picture still serves.
  QFile::remove(platform::programPath(QLatin1String(kDesktopPackage)));
  // With no desktop package at all, loading succeeds and reports the existing picture's path.
  EXPECT_TRUE(LoadDesktopSkin(&picture).ok);
  EXPECT_FALSE(picture.isEmpty());
}

TEST_F(PackageTest, InstallChecksBeforeItStoresAndNamesStayInTheFolder) {
  fillSkinFolder();
  const QByteArray good = package(std::vector<QByteArray>(19, line(pictureBytes(qRgb(5, 5, 5)))));
  ASSERT_TRUE(InstallUiPackage(UiPackageKind::kSkin, good).ok);
  // A good install stores the package text unchanged as Default.skn and writes its pictures.
  EXPECT_EQ(read(platform::programPath("Default.skn")), good);
  EXPECT_EQ(read(picture(0)), pictureBytes(qRgb(5, 5, 5)));

  std::vector<QByteArray> lines(19, line(pictureBytes(qRgb(6, 6, 6))));
  lines[3] = "!!!!";
  EXPECT_FALSE(InstallUiPackage(UiPackageKind::kSkin, package(lines)).ok);
  EXPECT_EQ(read(platform::programPath("Default.skn")), good) << "a refused download stores nothing";
  EXPECT_EQ(read(picture(0)), pictureBytes(qRgb(5, 5, 5)));

  // A short text is refused as a desktop package, while an encoded picture installs and writes
  // desktop.dsk.
  EXPECT_FALSE(InstallUiPackage(UiPackageKind::kDesktop, "QUJD").ok);
  EXPECT_TRUE(InstallUiPackage(UiPackageKind::kDesktop, line(pictureBytes(qRgb(1, 0, 0)))).ok);
  EXPECT_TRUE(QFileInfo::exists(platform::programPath("desktop.dsk")));

  // Names holding a parent reference or a subfolder are refused; only a plain file name is written
  // in the program folder.
  EXPECT_FALSE(SaveTextFile(QStringLiteral("../escape.txt"), QStringLiteral("x")));
  EXPECT_FALSE(SaveTextFile(QStringLiteral("sub/escape.txt"), QStringLiteral("x")));
  EXPECT_FALSE(SaveTextFile(QStringLiteral(".."), QStringLiteral("x")));
  EXPECT_TRUE(SaveTextFile(QStringLiteral("note.txt"), QStringLiteral("x")));
  // The saved text gets CR LF appended.
  EXPECT_EQ(read(platform::programPath("note.txt")), QByteArray("x\r\n"));
}

TEST_F(PackageTest, SaveReportsAnUnwritableTargetAndKeepsIt) {
  fillSkinFolder();
  const QString folder = home_.filePath("taken.skn");
  // A directory in place of the target file makes the save fail, and the directory is left
  // standing.
  ASSERT_TRUE(QDir().mkpath(folder));
  const PackageResult r = SaveSkinPackage(folder);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
  EXPECT_TRUE(QFileInfo(folder).isDir());
  write(platform::programPath(QLatin1String(kDesktopPicture)), pictureBytes(qRgb(3, 3, 3)));
  // A desktop save to the same path fails in the same way.
  EXPECT_FALSE(SaveDesktopPackage(folder).ok);
}

}  // namespace
}  // namespace cantivo::skin
