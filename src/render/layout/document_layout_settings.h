#pragma once

#include "document/options/document_settings.h"
#include "render/layout/layout_input.h"

namespace cantivo::layout {

// The layout's view of the document's running settings.
inline LayoutSettings layoutSettingsFrom(const document::DocumentSettings& s) {
    LayoutSettings out;
    out.allBarEquallySplit = s.allBarEquallySplit;
    out.wordAutoWidth = s.wordAutoWidth;
    out.noteWidth = {s.noteWidth[0], s.noteWidth[1], s.noteWidth[2], s.noteWidth[3]};
    return out;
}

}  // namespace cantivo::layout
