#pragma once

#include <QProxyStyle>

namespace cantivo::skin {

class SkinEngine;

// The style set on every skinned widget that the skin draws: push buttons show their state
// picture, combo boxes, check boxes, option buttons, headers, progress bars, line edits and
// sunken frames are drawn from the glyph strips. Widgets without skin state are drawn by the
// application's style.
class SkinStyle : public QProxyStyle {
  Q_OBJECT
 public:
  explicit SkinStyle(SkinEngine& engine);

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl sub, const QWidget* widget) const override;

 private:
  SkinEngine& engine_;
};

}  // namespace cantivo::skin
