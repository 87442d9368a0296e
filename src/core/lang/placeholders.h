#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <utility>

namespace cantivo::lang {

using Placeholder = std::pair<QStringView, QString>;

// Replaces placeholders such as "[V1]" or "[VAL]" in one left-to-right pass: a value that
// itself contains a placeholder is put in as it stands and not replaced again. Where two
// placeholders start at the same place the longer one wins.
QString ReplacePlaceholders(const QString& text, std::initializer_list<Placeholder> values);

// "[R]" becomes a line break (CR LF).
QString ExpandLineBreaks(const QString& text);

}  // namespace cantivo::lang
