#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace cantivo::document {

// The picture reference of a picture record's `datap`: ">img", a kind digit and a path.
struct PictureRef {
  enum class Kind {
    kFile,     // '1' (and any other digit): a full path
    kPicture,  // '2': a file in the folder "pic" under the program folder
    kGallery,  // '3': a file in the gallery folder "wmf" under the program folder
  };
  Kind kind = Kind::kFile;
  QString path;  // as stored, at most kMaxPicturePathChars characters

  bool operator==(const PictureRef&) const = default;
};

inline constexpr int kMaxPicturePathChars = 256;

// Nothing when the text is no picture reference.
std::optional<PictureRef> parsePictureRef(std::string_view datap);

enum class PictureFileError {
  kNone,
  kEmptyPath,
  kNotAbsolute,     // a full-path reference that is relative
  kEscapesFolder,   // a folder reference that leads out of its folder
  kNotRegularFile,  // missing, a folder, a device, a pipe ...
};

struct PictureFile {
  QString path;  // empty unless error is kNone
  PictureFileError error = PictureFileError::kNone;
};

// Where the reference's file is. A folder reference ("\" read as "/") must stay inside its
// folder, symbolic links followed; a full-path reference must be absolute. Either way the
// file must be a regular file.
PictureFile resolvePictureFile(const PictureRef& ref, const QString& picFolder,
                               const QString& galleryFolder);

// The same with the folders "pic" and "wmf" of the program folder.
PictureFile resolvePictureFile(const PictureRef& ref);

}  // namespace cantivo::document
