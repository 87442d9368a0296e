/*
 * Reads a picture reference from a record's text and finds its file. A folder reference is joined
 * to its base folder after backslashes become slashes, the result is cleaned, and it is checked
 * twice: by its written form and by its real place with links resolved. A full-path reference need
 * only be absolute and name a regular file.
 */
#include "document/records/picture_ref.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "platform/files/program_folder.h"

namespace cantivo::document {
namespace {

constexpr std::string_view kPicturePrefix = ">img";

bool isRegularFile(const QString& path) {
  std::error_code ec;
  // Follows symbolic links, so a link to a device or a folder is refused too.
  return std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), ec);
}

// Example: base "/p/pic" and "a\..\..\x" clean to "/p/x", which fails the prefix test; the
// trailing '/' in that test also keeps "/p/pic2/x" out.
PictureFile inFolder(const QString& stored, const QString& folder) {
  QString relative = stored;
  relative.replace(u'\\', u'/');
  if (relative.startsWith(u'/') || QDir::isAbsolutePath(relative)) {
    return {{}, PictureFileError::kEscapesFolder};
  }
  const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const QString candidate = QDir::cleanPath(base + u'/' + relative);
  if (!candidate.startsWith(base + u'/')) return {{}, PictureFileError::kEscapesFolder};
  if (!isRegularFile(candidate)) return {{}, PictureFileError::kNotRegularFile};

  // Links inside the folder may point anywhere: compare the real places.
  const QString realBase = QFileInfo(base).canonicalFilePath();
  const QString realFile = QFileInfo(candidate).canonicalFilePath();
  // canonicalFilePath is empty for a path that cannot be resolved, so an unresolvable base refuses
  // the file.
  if (realBase.isEmpty() || !realFile.startsWith(realBase + u'/')) {
    return {{}, PictureFileError::kEscapesFolder};
  }
  return {candidate, PictureFileError::kNone};
}

}  // namespace

std::optional<PictureRef> parsePictureRef(std::string_view datap) {
  // Needs the prefix and one kind character: ">img" alone is no reference, while ">img2" is a
  // picture reference with an empty path, refused later as kEmptyPath.
  if (datap.size() < kPicturePrefix.size() + 1 || datap.substr(0, kPicturePrefix.size()) != kPicturePrefix) {
    return std::nullopt;
  }
  PictureRef ref;
  switch (datap[kPicturePrefix.size()]) {
    case '2': ref.kind = PictureRef::Kind::kPicture; break;
    case '3': ref.kind = PictureRef::Kind::kGallery; break;
    default: ref.kind = PictureRef::Kind::kFile; break;
  }
  const std::string_view rest = datap.substr(kPicturePrefix.size() + 1);
  // Cut to kMaxPicturePathChars UTF-16 characters, not bytes.
  ref.path = QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size())).left(kMaxPicturePathChars);
  return ref;
}

PictureFile resolvePictureFile(const PictureRef& ref, const QString& picFolder,
                               const QString& galleryFolder) {
  if (ref.path.isEmpty()) return {{}, PictureFileError::kEmptyPath};
  switch (ref.kind) {
    case PictureRef::Kind::kPicture: return inFolder(ref.path, picFolder);
    case PictureRef::Kind::kGallery: return inFolder(ref.path, galleryFolder);
    case PictureRef::Kind::kFile: break;
  }
  if (!QDir::isAbsolutePath(ref.path)) return {{}, PictureFileError::kNotAbsolute};
  if (!isRegularFile(ref.path)) return {{}, PictureFileError::kNotRegularFile};
  return {QDir::cleanPath(ref.path), PictureFileError::kNone};
}

PictureFile resolvePictureFile(const PictureRef& ref) {
  return resolvePictureFile(ref, platform::programPath("pic"), platform::programPath("wmf"));
}

}  // namespace cantivo::document
