#include "shell/startup/command_line.h"

#include <QDir>

namespace cantivo::shell {

QString commandLineText(const QStringList& argumentsAfterProgram) {
  return argumentsAfterProgram.join(QLatin1Char(' '));
}

CommandLine parseCommandLine(const QString& text) {
  CommandLine cl;
  cl.text = text;
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return cl;
  const qsizetype at = text.indexOf(QLatin1String(kLinkScheme), 0, Qt::CaseInsensitive);
  if (at >= 0) {
    cl.kind = CommandLine::Kind::kLink;
    cl.link = text.mid(at + qsizetype(sizeof(kLinkScheme) - 1));
    cl.scoreLink = cl.link.contains(QLatin1String("CVshow.asp"), Qt::CaseInsensitive);
    cl.uiLink = cl.link.contains(QLatin1String("CVUI.asp"), Qt::CaseInsensitive);
    return cl;
  }
  cl.kind = CommandLine::Kind::kDocument;
  QString path = trimmed;
  if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
    path = path.mid(1, path.size() - 2);
  }
  cl.path = path;
  return cl;
}

QString absoluteCommandLine(const QString& text, const QString& workingFolder) {
  const CommandLine cl = parseCommandLine(text);
  if (cl.kind != CommandLine::Kind::kDocument || QDir::isAbsolutePath(cl.path)) return text;
  return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(cl.path));
}

}  // namespace cantivo::shell
