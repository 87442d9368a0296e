/*
 * Tests the shell's command-line handling: commandLineArguments turns raw argv bytes into path
 * strings, parseCommandLine sorts a text into an empty, document or link kind, commandLineText
 * joins arguments, and absoluteCommandLine resolves relative document paths against a folder. The
 * first test works on real files in a temporary folder. It uses POSIX open and write so that names
 * that are not valid text reach the disk byte for byte. The other tests are tables of input text
 * and the fields expected back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/files/atomic_file.h"
#include "shell/startup/command_line.h"

namespace cantivo::shell {
namespace {

// Reads a file named by raw bytes. The name goes to ::open as given, so no QString encoding step
// can change it, and QFile takes over the descriptor and closes it. Returns an empty array if
// either open fails.
QByteArray readBytes(const QByteArray& raw) {
  QFile file;
  const int fd = ::open(raw.constData(), O_RDONLY);
  if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return {};
  return file.readAll();
}

// A file name that is no text in a UTF-8 locale opens, and is written, as itself.
TEST(CommandLineArguments, FileNamesAreBytes) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path());
  // The name is built from bytes and created with ::open, so it never passes through Qt's name
  // encoding.
  const QByteArray latin = folder + "/caf\xe9.cvd";
  const int fd = ::open(latin.constData(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "earlier", 7), 7);
  ::close(fd);
  const QByteArray plain = QFile::encodeName(dir.filePath(QStringLiteral("plain é.cvd")));
  // The program name comes first and is left out of the result, which is why four arguments give
  // three entries. Only the first named file exists. The second is valid text, and the third is a
  // byte name with no file behind it.
  const char* argv[] = {"cantivo", latin.constData(), plain.constData(), "caf\xe9-missing.cvd"};
  const QString names = dir.filePath(QStringLiteral("names"));
  // The lambda gives commandLineArguments a folder path. The result for the existing byte-named
  // file is checked below to be a symbolic link that opens the same contents.
  const QStringList args = commandLineArguments(4, argv, [&] { return names; });
  ASSERT_EQ(args.size(), 3);
  EXPECT_EQ(args[1], dir.filePath(QStringLiteral("plain é.cvd")));  // text stays as it is
  EXPECT_FALSE(QFile::exists(args[2]));                             // no file: nothing to stand for
  QFile opened(args[0]);
  ASSERT_TRUE(opened.open(QIODevice::ReadOnly)) << args[0].toStdString();
  EXPECT_EQ(opened.readAll(), "earlier");
  // Writing atomically through the returned path must change the byte-named file itself, which
  // readBytes checks. The path must still be a link after the write.
  ASSERT_TRUE(platform::writeFileAtomically(args[0], "saved"));
  EXPECT_EQ(readBytes(latin), "saved");
  EXPECT_TRUE(QFileInfo(args[0]).isSymLink());
}

TEST(ParseCommandLine, KindsLinksAndQuotes) {
  using K = CommandLine::Kind;
  // The table shows the rules. Blanks-only text is empty, and quotes around a document path are
  // removed. The scheme is matched in any case and cut off, and only the first one counts.
  // scoreLink and uiLink follow the page name in the link (cvshow.asp, CVUI.asp), also matched in
  // any case.
  struct Case {
    const char* text;
    K kind;
    const char* path;
    const char* link;
    bool score;
    bool ui;
  } cases[] = {
      {"", K::kEmpty, "", "", false, false},
      {"   ", K::kEmpty, "", "", false, false},
      {"/home/u/a b.cvd", K::kDocument, "/home/u/a b.cvd", "", false, false},
      {"\"/home/u/a b.cvd\"", K::kDocument, "/home/u/a b.cvd", "", false, false},
      {"notax://host/cv/cvshow.asp?id=3", K::kLink, "", "host/cv/cvshow.asp?id=3", true, false},
      {"NOTAX://h/CVUI.asp?x", K::kLink, "", "h/CVUI.asp?x", false, true},
      {"NOTAX://h/other", K::kLink, "", "h/other", false, false},
      // The link is what follows the first scheme.
      {"x NOTAX://a NOTAX://b", K::kLink, "", "a NOTAX://b", false, false},
  };
  for (const Case& c : cases) {
    const CommandLine cl = parseCommandLine(QString::fromUtf8(c.text));
    EXPECT_EQ(cl.kind, c.kind) << c.text;
    EXPECT_EQ(cl.path, QString::fromUtf8(c.path)) << c.text;
    EXPECT_EQ(cl.link, QString::fromUtf8(c.link)) << c.text;
    EXPECT_EQ(cl.scoreLink, c.score) << c.text;
    EXPECT_EQ(cl.uiLink, c.ui) << c.text;
  }
}

// An empty list gives empty text, not a lone blank.
TEST(CommandLineText, JoinsArgumentsWithBlanks) {
  EXPECT_EQ(commandLineText({"/a", "b.cvd"}), "/a b.cvd");
  EXPECT_EQ(commandLineText({}), "");
}

// Relative paths, quoted or not, are joined to the sender's folder with the quotes dropped and
// ".." collapsed. For example, "../alt/song.cvd" from /home/u/Lieder gives /home/u/alt/song.cvd.
// Absolute paths, links and empty text come back unchanged.
TEST(AbsoluteCommandLine, RelativeDocumentPathsAreResolvedAgainstTheSendersFolder) {
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"song.cvd", "/home/u/Lieder/song.cvd"},
      {"\"my song.cvd\"", "/home/u/Lieder/my song.cvd"},
      {"../alt/song.cvd", "/home/u/alt/song.cvd"},
      {"/srv/song.cvd", "/srv/song.cvd"},
      {"NOTAX://CVshow.asp?id=3", "NOTAX://CVshow.asp?id=3"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(absoluteCommandLine(QString::fromUtf8(c.text), QStringLiteral("/home/u/Lieder")),
              QString::fromUtf8(c.want))
        << c.text;
  }
}

}  // namespace
}  // namespace cantivo::shell
