#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "editor/palettes/palette_tables.h"

namespace cantivo::editor::palettes {

// The size boxes `txtEmfW` and `txtEmfH` start at this and fall back to it.
inline constexpr int kDefaultPictureSidePx = 16;
inline constexpr int kMaxPictureSidePx = 32767;

// `txtEmfW`/`txtEmfH` Change: the text when it is a whole number 1 to 32767, else "16" (a
// picture never gets a side of zero or less).
QString pictureSideText(const QString& text);
// The side a size box's text stands for.
int pictureSidePx(const QString& text);

// Folder k (from 1) of the folder-name list (names each followed by "|"); "" when none.
QString symbolSetFolder(const QString& folderNames, int k);

// The pictures of a symbol-set folder: its "*.wmf" files (the extension in any case), by
// name, only as many as there are slots. Nothing when the folder does not exist.
std::optional<QStringList> symbolSetFiles(const QString& wmfFolder, const QString& folder);

// What the slots of a picture set show: the path relative to the "wmf" folder
// (folder + "\" + file) for slots with a picture, "" for the others.
using SlotPaths = std::array<QString, kSlotCount>;
SlotPaths symbolSetSlots(const QString& folder, const QStringList& files);

}  // namespace cantivo::editor::palettes
