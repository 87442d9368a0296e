#pragma once

// The layout names members `slots`, which Qt's keyword macro would swallow; its headers are
// read with the macro out of the way.
#pragma push_macro("slots")
#undef slots
#include "render/layout/first_pass.h"
#include "render/layout/layout_input.h"
#include "render/layout/slot_table.h"
#include "render/layout/text_measurer.h"
#pragma pop_macro("slots")
