#include "skin/engine/skin_state.h"

#include <QWidget>

namespace cantivo::skin {

SkinState::SkinState(QWidget& widget, WindowKind k, std::function<void()> gone)
    : QObject(&widget), kind(k), fade(widget.isEnabled()), gone_(std::move(gone)) {
  setObjectName(QLatin1String(kObjectName));
}

SkinState::~SkinState() {
  // Runs on unskinning and when the widget is destroyed: either way one skinned window fewer.
  if (gone_) gone_();
}

SkinState* SkinState::of(const QWidget* widget) {
  if (!widget) return nullptr;
  for (QObject* child : widget->children()) {
    if (auto* state = qobject_cast<SkinState*>(child)) return state;
  }
  return nullptr;
}

}  // namespace cantivo::skin
