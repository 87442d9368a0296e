#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cantivo::control {

enum class ClassKind { Control, PropertyPage };

struct ClassEntry {
    ClassKind kind;
    const char* progid;
    const char* clsid;
    const char* typeName;
    std::uint32_t miscStatus;
};

inline constexpr const char* kPropertyPageCaption = "General";
inline constexpr const char* kPropertyPageText = "MIDI音乐控制控件";

std::span<const ClassEntry> classEntries();
const ClassEntry* findClass(std::string_view progid);

// The folder class files go to when the host names none.
std::string defaultRegistryFolder();
// Writes one class file per class into folder, naming libraryPath; false with error set.
bool registerClasses(const std::string& folder, const std::string& libraryPath, std::string& error);
// Removes the class files again; a missing file is no error.
bool unregisterClasses(const std::string& folder, std::string& error);
// The path of the binary that holds this code.
std::string thisLibraryPath();

} // namespace cantivo::control
