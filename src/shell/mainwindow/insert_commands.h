#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "editor/insert/symbol_inserts.h"

namespace cantivo::shell {

class frmmain;

// The Insert menu's symbol items, the line with a tag, pictures from a file and the gallery,
// and the special-symbol palette.
void addInsertCommands(frmmain& window);

// A picture file as a record at the editor point; an empty path (a cancelled file dialog)
// adds and shows nothing. False when nothing was added.
bool insertPictureFile(frmmain& window, const QString& path);

// "ExtAnyLines" with the values dialog replaced by askValues (nothing = closed).
void mnuinsertdly(frmmain& window, const std::function<std::optional<editor::AnyLineValues>()>& askValues);

// The file dialog's filter of picture files.
QString pictureFileFilter();

}  // namespace cantivo::shell
