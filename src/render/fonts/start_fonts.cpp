#include "render/fonts/start_fonts.h"

#include <QFont>
#include <QGuiApplication>

#include <utility>

#include "platform/fontmatch/family_resolution.h"
#include "render/fonts/notation_fonts.h"

namespace cantivo::render {

StartFonts::StartFonts(QString fontDir)
    : fontDir_(std::move(fontDir)), applicationFamily_(QGuiApplication::font().family()) {}

std::function<void()> StartFonts::work() {
  return [this] {
    addNotationFontFiles(fontDir_);
    standIn_ = platform::fontmatch::installedStandIn(applicationFamily_);
  };
}

void StartFonts::useFound() const {
  if (standIn_.isEmpty()) return;
  QFont font = QGuiApplication::font();
  font.setFamilies({standIn_});
  QGuiApplication::setFont(font);
}

}  // namespace cantivo::render
