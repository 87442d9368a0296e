/*
 * Turns a picture line of a document into a file path to read, and confines folder-relative
 * references to the program's "wmf" or "pic" folder. resolvePicturePath reads the kind digit and
 * the path. insideFolder then rejects paths that leave the folder, either by their text or, for
 * existing files, by their canonical location.
 */
#include "render/records/picture_path.h"

#include <QDir>
#include <QFileInfo>

namespace cantivo::render::records {
namespace {

constexpr QStringView kPictureMark = u">img";
// ">img" is four characters, so index 4 holds the kind digit and the path starts at 5;
// ">img2a.png" gives kind '2' and path "a.png".
constexpr qsizetype kKindAt = 4;
constexpr qsizetype kPathAt = 5;

bool hasParentStep(const QString& relative)
{
    // Only whole ".." segments count: "a/../b" is refused, while "a..b" is not.
    const QStringList parts = relative.split(u'/');
    for (const QString& part : parts) {
        if (part == u"..")
            return true;
    }
    return false;
}

// A path below `folder`; links are followed when the file exists, so a link that points out of
// the folder is refused as well.
PictureReference insideFolder(const QString& folder, QString relative)
{
    // Backslashes become slashes first, so "sub\..\x" is caught by the segment test as well.
    relative.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(relative) || relative.startsWith(u'/') || hasParentStep(relative))
        return {{}, PicturePathProblem::Escapes};
    const QString path = QDir(folder).filePath(relative);
    const QFileInfo file(path);
    if (file.exists()) {
        const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
        const QString canonicalFile = file.canonicalFilePath();
        // The trailing "/" keeps a sibling folder such as "pic2" from passing as inside "pic".
        if (canonicalFolder.isEmpty() || !canonicalFile.startsWith(canonicalFolder + u'/'))
            return {{}, PicturePathProblem::Escapes};
        return {canonicalFile, PicturePathProblem::None};
    }
    // A file that does not exist is returned uncanonicalised, and reading it then reports Missing.
    return {path, PicturePathProblem::None};
}

}  // namespace

PictureReference resolvePicturePath(QStringView line, const QString& programFolder)
{
    if (!line.startsWith(kPictureMark))
        return {{}, PicturePathProblem::NotPicture};
    const QChar kind = line.size() > kKindAt ? line[kKindAt] : QChar();
    const QString path = line.size() > kPathAt ? line.sliced(kPathAt).left(kMaxPictureReference).toString() : QString();
    if (path.isEmpty())
        return {{}, PicturePathProblem::Empty};
    if (kind == u'3')
        return insideFolder(QDir(programFolder).filePath(QStringLiteral("wmf")), path);
    if (kind == u'2')
        return insideFolder(QDir(programFolder).filePath(QStringLiteral("pic")), path);
    // Kind '1', or any other digit, keeps its backslashes and needs an absolute path.
    if (!QDir::isAbsolutePath(path))
        return {{}, PicturePathProblem::NotAbsolute};
    return {path, PicturePathProblem::None};
}

}  // namespace cantivo::render::records
