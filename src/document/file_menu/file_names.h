#pragma once

#include <QString>

#include <optional>

namespace cantivo::document {

// `ToBeFileName`: the title without the nine characters file names may not hold
// (/ \ : * ? " < > |); the others keep their order.
QString ToBeFileName(const QString& title);

// What Save As writes, by the filter chosen (1 to 6).
enum class SaveAsType { kDocument = 1, kEmf, kBmp, kJpg, kPng, kGif };

// "Cantivo(*.cvd)|*.cvd|EMF(*.emf)|*.emf|..." as the file dialog takes it: one entry a type.
QStringList saveAsFilters();
std::optional<SaveAsType> saveAsTypeOfFilter(int filterIndex);
// ".cvd", ".emf", ".bmp", ".jpg", ".png", ".gif".
QString saveAsExtension(SaveAsType type);
// The chosen name with the type's extension: kept when it already ends in it (any letter
// case), appended otherwise.
QString withSaveAsExtension(const QString& path, SaveAsType type);

}  // namespace cantivo::document
