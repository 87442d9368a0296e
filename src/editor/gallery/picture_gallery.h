#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace cantivo::editor {

// The gallery folder under the program folder.
inline constexpr char kGalleryFolderName[] = "wmf";
// The file dialog's filter and the pictures the gallery lists.
inline constexpr char kGalleryFilter[] = "(*.wmf,*.bmp,*.gif,*.jpg)|*.wmf;*.bmp;*.jpg;*.gif";

QString galleryFolder(const QString& programFolder);

// The named categories: the direct subfolders of the gallery by name (case-insensitive).
// Names the stored form cannot carry ("\") and links that lead out of the gallery are left out.
QStringList galleryCategories(const QString& gallery);
// The folder of a category; "" is the gallery itself.
QString categoryFolder(const QString& gallery, const QString& category);
// The pictures of a category folder (".wmf", ".bmp", ".jpg", ".gif" in any case), by name.
QStringList galleryPictures(const QString& gallery, const QString& category);
// The name a gallery picture record stores: category + "\" + file, or the file alone.
QString storedPictureName(const QString& category, const QString& file);

enum class LoadPicResult {
  kCopied,    // the file now stands in the category folder
  kSameFile,  // the chosen file is that file already: nothing copied
  kKept,      // a file of that name exists and the user kept it
  kFailed,    // nothing changed; the target could not be written
};

struct LoadPicOutcome {
  LoadPicResult result = LoadPicResult::kFailed;
  QString target;  // the file in the category folder
};

// Copies source under its own name into the category folder. An existing file of that name is
// replaced only when confirmOverwrite agrees; the copy is written beside it and renamed, so a
// failure keeps the old file.
LoadPicOutcome LoadPic(const QString& source, const QString& gallery, const QString& category,
                       const std::function<bool(const QString& target)>& confirmOverwrite);

}  // namespace cantivo::editor
