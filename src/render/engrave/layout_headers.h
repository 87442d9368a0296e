#pragma once

#include "render/layout/first_pass.h"
#include "render/layout/layout_input.h"
#include "render/layout/score_layout.h"
#include "render/layout/slot_table.h"
#include "render/layout/text_measurer.h"
