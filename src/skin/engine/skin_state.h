#pragma once

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QStyle>
#include <QTimer>

#include <array>
#include <functional>

#include "skin/engine/window_kind.h"
#include "skin/interaction/button_fade.h"
#include "skin/interaction/header_looks.h"

class QWidget;

namespace cantivo::skin {

// The skin's state of one widget, a child object of it: a widget is skinned exactly while it
// has one. It keeps what skinning replaced so that unskinning restores it.
class SkinState : public QObject {
  Q_OBJECT
 public:
  static constexpr char kObjectName[] = "PROCADDR";

  SkinState(QWidget& widget, WindowKind kind, std::function<void()> gone);
  ~SkinState() override;

  static SkinState* of(const QWidget* widget);

  const WindowKind kind;

  // What skinning replaced.
  QPointer<QStyle> oldStyle;  // null: the application's style
  bool hadOwnStyle = false;
  bool oldMouseTracking = false;
  bool oldViewportTracking = false;
  QRegion oldMask;

  // "OLDSTATE" of combos, drive lists, check boxes and option buttons; buttons keep theirs in fade.
  int OLDSTATE = 0;
  int MOUSEFLAG = 0;
  ButtonFade fade;
  HeaderLooks header;

  // Push buttons: "0HDC" .. "3HDC", the picture shown on screen, and what the pictures show.
  std::array<QImage, 4> pictures;
  QImage shown;
  struct PictureKey {
    QSize size;
    QString caption;
    QFont font;
    bool focused = false;
    bool operator==(const PictureKey&) const = default;
  } pictureKey;
  QTimer* fadeTimer = nullptr;  // "TIMERID": running while the fade runs

 private:
  std::function<void()> gone_;
};

}  // namespace cantivo::skin
