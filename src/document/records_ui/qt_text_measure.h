#pragma once

#include "document/records/record_ports.h"

namespace cantivo::document {

// Text sizes from the toolkit's font metrics at the fixed reference of 96 dpi (15 twips per
// pixel), so that record boxes do not depend on the screen. Needs a running GUI application.
class QtTextMeasure : public TextMeasure {
 public:
  double widthTwips(std::string_view text, const EditorFont& font) const override;
  // The height of one line of the font, as the editor measures "1".
  double heightTwips(std::string_view text, const EditorFont& font) const override;
};

}  // namespace cantivo::document
