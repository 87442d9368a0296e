#include <gtest/gtest.h>

#include "shell/startup/command_line.h"

namespace cantivo::shell {
namespace {

TEST(ParseCommandLine, KindsLinksAndQuotes) {
  using K = CommandLine::Kind;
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

TEST(CommandLineText, JoinsArgumentsWithBlanks) {
  EXPECT_EQ(commandLineText({"/a", "b.cvd"}), "/a b.cvd");
  EXPECT_EQ(commandLineText({}), "");
}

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
