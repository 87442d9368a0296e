#pragma once

#include <thread>

namespace cantivo::platform::fontmatch {

// Reads fontconfig's configuration and font caches on a thread of its own, so that the first
// font the program asks for (after the application is up) finds them read. Fontconfig keeps one
// configuration for the process, made once whichever thread asks first.
class FontCatalogueReader {
public:
    FontCatalogueReader();
    ~FontCatalogueReader();
    FontCatalogueReader(const FontCatalogueReader&) = delete;
    FontCatalogueReader& operator=(const FontCatalogueReader&) = delete;

    // Waits until the catalogue is read; at once when it already is.
    void wait();

private:
    std::thread reader_;
};

}  // namespace cantivo::platform::fontmatch
