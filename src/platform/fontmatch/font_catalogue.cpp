/*
 * The constructor starts a thread whose only work is FcInit; wait and the destructor join it, and
 * a second wait returns at once.
 */
#include "platform/fontmatch/font_catalogue.h"

#include <fontconfig/fontconfig.h>

namespace cantivo::platform::fontmatch {

FontCatalogueReader::FontCatalogueReader() : reader_([] { FcInit(); }) {}

FontCatalogueReader::~FontCatalogueReader() { wait(); }

void FontCatalogueReader::wait()
{
    if (reader_.joinable())
        reader_.join();
}

}  // namespace cantivo::platform::fontmatch
