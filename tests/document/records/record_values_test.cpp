/*
 * Tests the pure value helpers of document records, mostly as tables of input and expected output.
 * recordText normalises editor text. parseItemChanges reads a "|"-separated list of field=value
 * changes, and a fuzz loop checks that it stays within its field list. linkAddress picks web
 * addresses out of a bak value. parsePictureRef reads ">img" references, and resolvePictureFile
 * maps them to files in a real temporary folder tree with symbolic links.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/records/item_change.h"
#include "document/records/link_address.h"
#include "document/records/picture_ref.h"
#include "document/records/record_text.h"

namespace cantivo::document {
namespace {

// Line breaks of any style (CRLF, lone LF, lone CR) come out as CRLF, and only trailing spaces are
// cut. Leading spaces, tabs and empty lines after text are kept, while text made only of spaces
// and breaks becomes empty.
TEST(RecordTextTest, TrimsLineEndsAndJoinsWithCrLf) {
  struct Case {
    const char* editor;
    const char* record;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {" \r\n  \r\n", ""},
      {"1 2 3  ", "1 2 3"},
      {"  lead", "  lead"},
      {"a  \r\nb ", "a\r\nb"},
      {"a\nb\rc", "a\r\nb\r\nc"},
      {"a\r\n\r\n", "a\r\n\r\n"},
      {"\tx\t", "\tx\t"},
  };
  for (const Case& c : cases) {
    // Streaming the input names the failing case, since the cases have no labels.
    EXPECT_EQ(recordText(c.editor), c.record) << c.editor;
  }
}

// Trace: the six items yield five changes because the empty item between "||" is skipped. "FB"
// comes back as "fb", so names are lowercased. "not" makes a toggle rather than a value, "24.5"
// becomes a double, "255" an integer, and "fi=-1" the boolean true.
TEST(ItemChangeTest, ParsesTypedChangesOfFontFieldsOnly) {
  std::string error;
  const auto changes = parseItemChanges("FB=not||fs=24.5|fc=255|fn=A=B|fi=-1", &error);
  ASSERT_TRUE(changes) << error;
  ASSERT_EQ(changes->size(), 5u);
  EXPECT_EQ((*changes)[0].field, "fb");
  EXPECT_TRUE((*changes)[0].toggle);
  EXPECT_EQ((*changes)[1].value, db::Value(24.5));
  EXPECT_EQ((*changes)[2].value.kind(), db::Value::Kind::kInteger);
  EXPECT_EQ((*changes)[2].value.toInt(), 255);
  EXPECT_EQ((*changes)[3].value, db::Value("A=B"));  // split at the first "=" only
  EXPECT_EQ((*changes)[4].value, db::Value(true));

  // An empty list is still a successful parse, and a lone separator gives an empty change list.
  ASSERT_TRUE(parseItemChanges(""));
  EXPECT_TRUE(parseItemChanges("|")->empty());
}

// Every case must fail as a whole and fill the error text. The cases are fields outside the font
// set, unknown names, an item with no "=", "not" on non-boolean fields, non-numeric, zero,
// negative or overflowing sizes, colours too large or with trailing junk, and non-boolean fb. The
// last case shows that one bad item spoils an otherwise valid list.
TEST(ItemChangeTest, RefusesWholeListsWithABadItem) {
  for (const char* items : {"bh=1", "draw=x", "datap=x", "bak=LINK", "x=1", "t=1", "p=0", "note=1",
                            "exp=1,", "nosuch=1", "fb", "fs=not", "fn=not", "fs=abc", "fs=0",
                            "fs=-3", "fs=1e300", "fc=99999999999", "fc=1.5x", "fb=maybe",
                            "fb=not|fs=x"}) {
    std::string error;
    EXPECT_FALSE(parseItemChanges(items, &error)) << items;
    EXPECT_FALSE(error.empty()) << items;
  }
  // The field check ignores case, as "Fn" is accepted.
  EXPECT_TRUE(isItemChangeField("Fn"));
  EXPECT_FALSE(isItemChangeField("draw"));
}

// Fuzzes the parser with a fixed-seed linear congruential generator, so every run sees the same
// 2000 inputs.
TEST(ItemChangeTest, SurvivesRandomInput) {
  std::uint32_t seed = 12345;
  const std::string alphabet = "fnsbcidrawx=|NOTot0129.-' ";
  for (int round = 0; round < 2000; ++round) {
    std::string items;
    // The length, 0 to 23 characters, is taken from the state before any character is drawn.
    const int length = static_cast<int>(seed % 24);
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The upper bits are used because the low bits of this generator repeat with a short period.
      items += alphabet[(seed >> 16) % alphabet.size()];
    }
    // One extra step so the next round's length does not come from the state that picked the last
    // character.
    seed = seed * 1103515245u + 12345u;
    // A rejected input is fine. Only accepted lists are checked, and each of their fields must be
    // a valid change field.
    if (const auto changes = parseItemChanges(items)) {
      for (const FieldChange& change : *changes) EXPECT_TRUE(isItemChangeField(change.field)) << items;
    }
  }
}

// "LINK" matches in any case, but "HTTP" or "HTTPS" must be upper case and followed by "://". The
// prefix must start the value, the host must be non-empty and free of spaces, and the returned URL
// has a lowercased scheme and host.
TEST(LinkAddressTest, OnlyWebAddressesAfterLinkHttp) {
  struct Case {
    const char* bak;
    const char* url;  // nullptr: opens nothing
  };
  const Case cases[] = {
      {"LINKHTTP://example.org/a?b=1", "http://example.org/a?b=1"},
      {"LinkHTTPS://Example.org", "https://example.org"},
      {"LINKhttp://example.org", nullptr},
      {"LINKHTTP:example.org", nullptr},
      {"LINKHTTPFILE:///etc/passwd", nullptr},
      {"LINKHTTP://", nullptr},
      {"LINKHTTP://exa mple.org", nullptr},
      {"XLINKHTTP://example.org", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QUrl> url = linkAddress(c.bak);
    if (c.url == nullptr) {
      EXPECT_FALSE(url) << c.bak;
    } else {
      ASSERT_TRUE(url) << c.bak;
      EXPECT_EQ(url->toString().toStdString(), c.url);
    }
  }
  // The address is read up to 256 characters.
  const std::string longAddress = "LINKHTTP://example.org/" + std::string(400, 'a');
  // With 400 characters after the prefix, the result is cut to 256 characters.
  ASSERT_TRUE(linkAddress(longAddress));
  EXPECT_EQ(linkAddress(longAddress)->toString().size(), 256);
}

// After ">img", one digit picks the kind: 3 gallery, 2 picture, 1 file, and 9 is also read as
// file. The rest is the path, cut to kMaxPicturePathChars. A bare ">img" or another prefix gives
// nothing.
TEST(PictureRefTest, ParsesKindAndPath) {
  EXPECT_FALSE(parsePictureRef(">wavy"));
  EXPECT_FALSE(parsePictureRef(">img"));
  EXPECT_EQ(parsePictureRef(">img3cat\\a.wmf"), (PictureRef{PictureRef::Kind::kGallery, "cat\\a.wmf"}));
  EXPECT_EQ(parsePictureRef(">img2b.png"), (PictureRef{PictureRef::Kind::kPicture, "b.png"}));
  EXPECT_EQ(parsePictureRef(">img1/x/c.bmp"), (PictureRef{PictureRef::Kind::kFile, "/x/c.bmp"}));
  EXPECT_EQ(parsePictureRef(">img9/x"), (PictureRef{PictureRef::Kind::kFile, "/x"}));
  EXPECT_EQ(parsePictureRef(">img3" + std::string(300, 'n'))->path.size(), kMaxPicturePathChars);
}

// A program folder with "pic" and "wmf", a file outside it and links out of it.
class PictureFileTest : public ::testing::Test {
 protected:
  // Builds home/wmf (gallery folder) and home/pic (picture folder), plus home/wmfx, whose name
  // starts like wmf, so a mere string-prefix test would wrongly accept it. out.lnk points outside,
  // in.lnk points inside, and zero points to a device.
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    root = QDir(temp.path());
    ASSERT_TRUE(root.mkpath("home/wmf/cat"));
    ASSERT_TRUE(root.mkpath("home/pic"));
    ASSERT_TRUE(root.mkpath("home/wmfx"));
    touch("home/wmf/cat/a.wmf");
    touch("home/wmf/top.wmf");
    touch("home/pic/p.png");
    touch("home/wmfx/sibling.wmf");
    touch("outside.png");
    ASSERT_TRUE(QFile::link(root.filePath("outside.png"), root.filePath("home/wmf/out.lnk")));
    ASSERT_TRUE(QFile::link(root.filePath("home/wmf/top.wmf"), root.filePath("home/wmf/in.lnk")));
    ASSERT_TRUE(QFile::link("/dev/zero", root.filePath("home/wmf/zero")));
  }
  // Each file gets one byte, so it exists as a non-empty regular file. An ASSERT failing here only
  // leaves this helper.
  void touch(const QString& name) {
    QFile f(root.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  // The picture folder is passed first and the gallery folder second.
  PictureFile resolve(PictureRef::Kind kind, const QString& path) {
    return resolvePictureFile({kind, path}, root.filePath("home/pic"), root.filePath("home/wmf"));
  }
  QTemporaryDir temp;
  QDir root;
};

// Backslashes count as separators, and "." and ".." are resolved before containment is judged. A
// link inside whose target is inside is accepted and returned under its own name, while one whose
// target is outside is refused. Absolute paths always escape, and directories, devices and missing
// files are not regular files.
TEST_F(PictureFileTest, FolderReferencesStayInsideTheirFolder) {
  using K = PictureRef::Kind;
  using E = PictureFileError;
  struct Case {
    K kind;
    const char* path;
    E error;
    const char* found;  // relative to the temporary root
  };
  const Case cases[] = {
      {K::kGallery, "cat\\a.wmf", E::kNone, "home/wmf/cat/a.wmf"},
      {K::kGallery, "cat/./a.wmf", E::kNone, "home/wmf/cat/a.wmf"},
      {K::kGallery, "cat\\..\\top.wmf", E::kNone, "home/wmf/top.wmf"},
      {K::kGallery, "in.lnk", E::kNone, "home/wmf/in.lnk"},
      {K::kPicture, "p.png", E::kNone, "home/pic/p.png"},
      {K::kGallery, "..\\outside.png", E::kEscapesFolder, nullptr},
      {K::kGallery, "cat/../../pic/p.png", E::kEscapesFolder, nullptr},
      {K::kGallery, "../wmfx/sibling.wmf", E::kEscapesFolder, nullptr},
      {K::kGallery, "out.lnk", E::kEscapesFolder, nullptr},
      {K::kPicture, "/etc/passwd", E::kEscapesFolder, nullptr},
      {K::kPicture, "\\etc\\passwd", E::kEscapesFolder, nullptr},
      {K::kGallery, "cat", E::kNotRegularFile, nullptr},
      {K::kGallery, "zero", E::kNotRegularFile, nullptr},
      {K::kGallery, "missing.wmf", E::kNotRegularFile, nullptr},
      {K::kGallery, "", E::kEmptyPath, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const PictureFile file = resolve(c.kind, c.path);
    EXPECT_EQ(file.error, c.error);
    // cleanPath on the expected path makes separators match, and every failing case must return an
    // empty path.
    EXPECT_EQ(file.path, c.found ? QDir::cleanPath(root.filePath(c.found)) : QString());
  }
}

// Full-path references may point anywhere, even through a link, as long as the target is a regular
// file. Directories and devices are refused directly or through a link, and a relative path is
// refused as not absolute.
TEST_F(PictureFileTest, FullPathReferencesTakeRegularFilesOnly) {
  using K = PictureRef::Kind;
  EXPECT_EQ(resolve(K::kFile, root.filePath("outside.png")).error, PictureFileError::kNone);
  EXPECT_EQ(resolve(K::kFile, root.filePath("home/wmf/out.lnk")).error, PictureFileError::kNone);
  EXPECT_EQ(resolve(K::kFile, root.filePath("home")).error, PictureFileError::kNotRegularFile);
  EXPECT_EQ(resolve(K::kFile, "/dev/zero").error, PictureFileError::kNotRegularFile);
  EXPECT_EQ(resolve(K::kFile, root.filePath("home/wmf/zero")).error, PictureFileError::kNotRegularFile);
  EXPECT_EQ(resolve(K::kFile, "outside.png").error, PictureFileError::kNotAbsolute);
}

}  // namespace
}  // namespace cantivo::document
