#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// `modBase64`: the standard Base64 alphabet with "=" fill, no line breaks, one text character per
// byte.
namespace cantivo::skin {

inline constexpr std::uint32_t kBase64Error = 0x80040000u;
inline constexpr char kBase64LengthError[] =
    "Length of Base64 encoded input string is not a multiple of 4.";
inline constexpr char kBase64IllegalCharacter[] = "Illegal character in Base64 encoded data.";

struct Base64Failure {
  std::uint32_t number = kBase64Error;
  QString text;
};

QString Base64EncodeBytes(const QByteArray& bytes, qsizetype n);
QString Base64Encode(const QByteArray& bytes);
// The bytes, or a failure with the length or the illegal-character text; a text with fewer than
// two characters left once its trailing "=" are dropped fails as well.
std::optional<QByteArray> Base64Decode(const QString& text, Base64Failure* failure = nullptr);

// One byte per character, its code; a character above 255 becomes "?".
QByteArray StringToBytes(const QString& text);
QString BytesToString(const QByteArray& bytes);

}  // namespace cantivo::skin
