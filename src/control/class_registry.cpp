/*
 * Turns a fixed table of two classes, a control and a property page, into plain-text class files
 * in a registry folder. registerClasses writes one file per entry naming the library path, and
 * unregisterClasses removes the same files. Both build the file name through classFile, so the two
 * stay in step. The folder and the library path usually come from defaultRegistryFolder and
 * thisLibraryPath.
 */
#include "control/class_registry.h"

#include "platform/emf/emf_file.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace cantivo::control {

namespace {

// Activate when visible, inside-out, set client site first, can't link inside, recompose on resize.
constexpr std::uint32_t kControlMiscStatus = 0x20191;

constexpr std::array<ClassEntry, 2> kClasses{{
    {ClassKind::Control, "TESSITOR.TessitorCtrl.1", "{6C3E5B21-7A4D-4F1B-9E62-3D8A51C0F7A1}",
     "Tessitor Control", kControlMiscStatus},
    {ClassKind::PropertyPage, "TESSITOR.TessitorPropPage.1", "{6C3E5B22-7A4D-4F1B-9E62-3D8A51C0F7A1}",
     "Tessitor Property Page", 0},
}};

// The file name is the progid plus ".class"; e.g. folder "/x" and the control entry give
// "/x/TESSITOR.TessitorCtrl.1.class".
std::filesystem::path classFile(const std::string& folder, const ClassEntry& entry)
{
    return std::filesystem::path(folder) / (std::string(entry.progid) + ".class");
}

} // namespace

std::span<const ClassEntry> classEntries()
{
    return kClasses;
}

const ClassEntry* findClass(std::string_view progid)
{
    // The match is exact and case-sensitive; the result points into the static table, or is null
    // when no progid matches.
    for (const ClassEntry& c : kClasses)
        if (progid == c.progid)
            return &c;
    return nullptr;
}

std::string defaultRegistryFolder()
{
    // An explicit TESSITOR_REGISTRY wins. An unset or empty variable falls through to the XDG data
    // folder, then to HOME. With none of them set the result is empty, and registerClasses and
    // unregisterClasses refuse an empty folder.
    if (const char* dir = std::getenv("TESSITOR_REGISTRY"); dir && *dir)
        return dir;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/tessitor/classes";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tessitor/classes";
    return {};
}

bool registerClasses(const std::string& folder, const std::string& libraryPath, std::string& error)
{
    if (folder.empty()) {
        error = "no registry folder";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    for (const ClassEntry& c : kClasses) {
        const auto path = classFile(folder, c);
        const std::string text = "progid=" + std::string(c.progid) + '\n' + "clsid=" + std::string(c.clsid) +
                                 '\n' + "type=" + std::string(c.typeName) + '\n' + "library=" + libraryPath +
                                 '\n' + "threading=apartment\n";
        // A failed write leaves an earlier registration whole.
        platform::emf::AtomicFile out;
        std::string why;
        // The loop stops at the first failure, so entries written before it stay written.
        if (!out.create(path, &why) ||
            !out.commit({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, &why)) {
            error = "cannot write " + path.string() + ": " + why;
            return false;
        }
    }
    return true;
}

bool unregisterClasses(const std::string& folder, std::string& error)
{
    if (folder.empty()) {
        error = "no registry folder";
        return false;
    }
    for (const ClassEntry& c : kClasses) {
        std::error_code ec;
        std::filesystem::remove(classFile(folder, c), ec);
        if (ec) {
            error = "cannot remove " + classFile(folder, c).string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

std::string thisLibraryPath()
{
    Dl_info info{};
    // dladdr on the address of this very function names the binary that contains it, not the host
    // executable. A relative name is made absolute against the current folder, and is kept as
    // given when that fails.
    if (dladdr(reinterpret_cast<void*>(&thisLibraryPath), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : absolute.string();
}

} // namespace cantivo::control
