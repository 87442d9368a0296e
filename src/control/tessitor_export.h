#pragma once

// Only the C entry points leave the shared library; everything else is hidden.
#if defined(TESSITOR_BUILDING_LIBRARY)
#define TESSITOR_API __attribute__((visibility("default")))
#else
#define TESSITOR_API
#endif
