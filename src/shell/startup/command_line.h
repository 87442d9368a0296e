#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace cantivo::shell {

inline constexpr char kLinkScheme[] = "NOTAX://";
// Received command lines shorter than this are ignored.
inline constexpr int kMinReceivedLength = 6;

struct CommandLine {
  enum class Kind { kEmpty, kDocument, kLink };
  Kind kind = Kind::kEmpty;
  QString text;        // the whole command line
  QString path;        // kDocument: the path, surrounding double quotes removed
  QString link;        // kLink: the text after the first "NOTAX://"
  bool scoreLink = false;  // the link names "CVshow.asp"
  bool uiLink = false;     // the link names "CVUI.asp"
};

// The program's arguments as texts. File names are bytes: an argument that is no text in this
// locale (say "caf\xe9.cvd" under UTF-8) and names an existing file becomes a symbolic link to
// it under `namesFolder()` ("<folder>/<key>/<name as text>"), which opens, saves and is listed
// among the recent files like the file itself.
QStringList commandLineArguments(int argc, const char* const* argv, const std::function<QString()>& namesFolder);

// The command line as one text: the program's arguments joined by blanks.
QString commandLineText(const QStringList& argumentsAfterProgram);

// The command line with a relative document path made absolute against workingFolder, for an
// instance that runs in another folder; links and absolute paths stay as they are.
QString absoluteCommandLine(const QString& text, const QString& workingFolder);

// Classifies a command line; every search ignores case.
CommandLine parseCommandLine(const QString& text);

}  // namespace cantivo::shell
