/*
 * Turns the program's arguments into one command-line text and classifies such a text.
 * commandLineArguments decodes each argument with the locale's file-name codec. An argument that
 * does not round-trip to the same bytes but names a regular file is replaced by a symbolic link
 * whose name is text. parseCommandLine splits a text into either a NOTAX link or a document path,
 * and absoluteCommandLine uses it to anchor a relative path to a given folder.
 */
#include "shell/startup/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>


namespace cantivo::shell {

namespace {

// A name for the file at `raw` (bytes) that is text: a link to it in a folder of its own.
QString textNameFor(const QByteArray& raw, const std::function<QString()>& namesFolder) {
  QByteArray absolute = raw;
  // A relative name is made absolute against the current folder, so the link points to the file
  // wherever it is used from.
  if (!absolute.startsWith('/')) absolute = QFile::encodeName(QDir::currentPath()) + '/' + raw;
  struct stat st {};
  // A name that is not an existing regular file keeps its decoded form, even if the decoding lost
  // bytes.
  if (::stat(absolute.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return QFile::decodeName(raw);
  const QString folder = namesFolder() + QLatin1Char('/') +
                         QString::fromLatin1(QCryptographicHash::hash(absolute, QCryptographicHash::Sha1).toHex().left(16));
  const QString link = folder + QLatin1Char('/') + QFile::decodeName(absolute.mid(absolute.lastIndexOf('/') + 1));
  if (!QDir().mkpath(folder)) return QFile::decodeName(raw);
  const QByteArray linkName = QFile::encodeName(link);
  ::unlink(linkName.constData());
  if (::symlink(absolute.constData(), linkName.constData()) != 0) return QFile::decodeName(raw);
  return link;
}

}  // namespace

QStringList commandLineArguments(int argc, const char* const* argv, const std::function<QString()>& namesFolder) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    const QByteArray raw(argv[i]);
    const QString text = QFile::decodeName(raw);
    // An argument whose decoding gives back the same bytes is used as it is.
    arguments.append(QFile::encodeName(text) == raw ? text : textNameFor(raw, namesFolder));
  }
  return arguments;
}

QString commandLineText(const QStringList& argumentsAfterProgram) {
  return argumentsAfterProgram.join(QLatin1Char(' '));
}

CommandLine parseCommandLine(const QString& text) {
  CommandLine cl;
  cl.text = text;
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return cl;
  // The scheme is searched for anywhere in the untrimmed text, not only at its start.
  const qsizetype at = text.indexOf(QLatin1String(kLinkScheme), 0, Qt::CaseInsensitive);
  if (at >= 0) {
    cl.kind = CommandLine::Kind::kLink;
    // sizeof counts the terminating NUL, hence the `- 1`: the link starts 8 characters after the
    // scheme's position.
    cl.link = text.mid(at + qsizetype(sizeof(kLinkScheme) - 1));
    cl.scoreLink = cl.link.contains(QLatin1String("CVshow.asp"), Qt::CaseInsensitive);
    cl.uiLink = cl.link.contains(QLatin1String("CVUI.asp"), Qt::CaseInsensitive);
    return cl;
  }
  cl.kind = CommandLine::Kind::kDocument;
  QString path = trimmed;
  // Only a pair of quotes around the whole path is removed; a lone quote or a quote inside the
  // path stays.
  if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
    path = path.mid(1, path.size() - 2);
  }
  cl.path = path;
  return cl;
}

QString absoluteCommandLine(const QString& text, const QString& workingFolder) {
  const CommandLine cl = parseCommandLine(text);
  // An empty line, a link or an absolute path comes back unchanged. A relative path comes back
  // alone, cleaned and without its quotes: "a/../b.cvd" in "/home/u" becomes "/home/u/b.cvd".
  if (cl.kind != CommandLine::Kind::kDocument || QDir::isAbsolutePath(cl.path)) return text;
  return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(cl.path));
}

}  // namespace cantivo::shell
