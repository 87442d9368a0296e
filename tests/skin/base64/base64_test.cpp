/*
 * Tests the Base64 helpers. Encoding turns each group of one to three bytes into four characters.
 * Decoding rejects malformed text by returning nothing and filling a Base64Failure with one of two
 * error texts. StringToBytes and BytesToString convert between strings and bytes one character per
 * byte. Seeded random buffers check encoding against Qt's own toBase64, and seeded random text
 * checks that the decoder never crashes.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "skin/base64/base64.h"

namespace cantivo::skin {
namespace {

TEST(Base64, EncodesOneTwoThreeBytesToFourCharacters) {
  EXPECT_EQ(Base64Encode(QByteArray("a")), QStringLiteral("YQ=="));
  EXPECT_EQ(Base64Encode(QByteArray("ab")), QStringLiteral("YWI="));
  EXPECT_EQ(Base64Encode(QByteArray("abc")), QStringLiteral("YWJj"));
  EXPECT_EQ(Base64Encode(QByteArray()), QString());
  // Only the first 2 bytes of "abcdef" are encoded, so the result equals the encoding of "ab".
  EXPECT_EQ(Base64EncodeBytes(QByteArray("abcdef"), 2), QStringLiteral("YWI="));
}

TEST(Base64, DecodesAndRejectsWithTheTwoErrors) {
  EXPECT_EQ(Base64Decode(QStringLiteral("YQ==")), QByteArray("a"));
  struct Case {
    QString text;
    const char* error;
  };
  // A length that is not a multiple of four gets the length error. Every other case gets the
  // illegal-character error, including empty text, characters outside the alphabet or above 0xFF,
  // '=' before the end, and three or four '='.
  const Case cases[] = {
      {QStringLiteral("YQ="), kBase64LengthError},
      {QStringLiteral("A!AA"), kBase64IllegalCharacter},
      {QStringLiteral("A=AA"), kBase64IllegalCharacter},
      {QStringLiteral("AB") + QChar(0x4E2D) + QStringLiteral("A"), kBase64IllegalCharacter},
      {QStringLiteral("YQ") + QChar(0xE9) + QStringLiteral("A"), kBase64IllegalCharacter},
      {QString(), kBase64IllegalCharacter},
      {QStringLiteral("A==="), kBase64IllegalCharacter},
      {QStringLiteral("===="), kBase64IllegalCharacter},
  };
  for (const Case& c : cases) {
    Base64Failure failure;
    EXPECT_FALSE(Base64Decode(c.text, &failure).has_value()) << c.text.toStdString();
    // Both errors share one number, so only the text tells them apart.
    EXPECT_EQ(failure.number, kBase64Error);
    EXPECT_EQ(failure.text, QLatin1String(c.error)) << c.text.toStdString();
  }
}

TEST(Base64, CharactersAboveByteRangeBecomeQuestionMarks) {
  EXPECT_EQ(StringToBytes(QStringLiteral("a") + QChar(0x4E2D)), QByteArray("a?"));
  EXPECT_EQ(BytesToString(QByteArray("\xFF", 1)), QString(QChar(0xFF)));
}

TEST(Base64, RandomBuffersAgreeWithQt) {
  // Fixed seeds give the same buffers on every run.
  QRandomGenerator random(47);
  for (int round = 0; round < 300; ++round) {
    QByteArray bytes(random.bounded(0, 200), '\0');
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    const QString encoded = Base64Encode(bytes);
    EXPECT_EQ(encoded, QString::fromLatin1(bytes.toBase64()));
    // Empty text is rejected by the decoder, as the cases above show, so an empty buffer cannot
    // round-trip.
    if (bytes.isEmpty()) continue;
    EXPECT_EQ(Base64Decode(encoded), bytes);
  }
}

TEST(Base64, RandomTextNeverCrashesTheDecoder) {
  QRandomGenerator random(49);
  // The alphabet mixes valid characters, '=', an invalid ASCII sign, whitespace, DEL and a
  // character above the byte range.
  const QString alphabet = QStringLiteral("ABCxyz019+/=!\r\n ") + QChar(0x100) + QChar(0x7F);
  for (int round = 0; round < 2000; ++round) {
    QString text;
    const int n = random.bounded(0, 24);
    for (int i = 0; i < n; ++i) text += alphabet[random.bounded(int(alphabet.size()))];
    const auto decoded = Base64Decode(text);
    if (decoded) {
      // Any accepted text gives at most three bytes per four characters; for example, 8 characters
      // decode to 6 bytes or fewer.
      EXPECT_LE(decoded->size(), text.size() * 3 / 4);
    }
  }
}

}  // namespace
}  // namespace cantivo::skin
