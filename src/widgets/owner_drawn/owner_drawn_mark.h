#pragma once

#include <QAbstractButton>
#include <QImage>

#include <cstdint>

namespace cantivo::widgets {

// A colour as forms give it: 0x00BBGGRR, or a system colour 0x800000nn.
using OleColor = std::uint32_t;

// The RGB value (0x00BBGGRR) of a colour; system colours are read from the palette.
OleColor TranslateColor(OleColor color, const QPalette& palette);

// What Cantivo's check box and option button share: a picture recomposed by Refresh and shown
// as is, a 13 x 13 mark from a strip, the caption right of it, colours, transparency and keys.
class OwnerDrawnMark : public QAbstractButton {
  Q_OBJECT
 public:
  int Value() const { return value_; }
  QString Caption() const { return text(); }
  void setCaption(const QString& caption);
  // 0 left, 1 right, 2 centred.
  int Alignment() const { return alignment_; }
  void setAlignment(int alignment);
  OleColor BackColor() const { return back_color_; }
  void setBackColor(OleColor color);
  // 1 opaque, 0 transparent: pixels of BackColor show the container.
  int BackStyle() const { return back_style_; }
  void setBackStyle(int style);
  OleColor ForeColor() const { return fore_color_; }
  void setForeColor(OleColor color);
  bool UnRefreshControl() const { return unrefresh_; }
  void setUnRefreshControl(bool on);
  bool Enabled() const { return isEnabled(); }
  void setEnabledValue(bool enabled);

  // Recomposes the picture from the properties, unless UnRefreshControl is set.
  void Refresh();
  // The picture as the control shows it, recomposed first when a property changed since.
  const QImage& picture() const;

  // Room for the mark, the caption and the focus rectangle, for forms laid out by Qt.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  static constexpr OleColor kDisabledCaptionColor = 0x99A8AC;
  static constexpr int kCaptionLeft = 20;

 signals:
  void Click();
  void KeyDown(int KeyCode, int Shift);
  void KeyPress(int KeyAscii);
  void KeyUp(int KeyCode, int Shift);

 protected:
  OwnerDrawnMark(const char* kind, const QImage& strip, QWidget* parent);

  // Click or space bar.
  virtual void act() = 0;
  virtual void setValueFromChecked(int value) = 0;
  // The check box draws its mark before the focus rectangle, the option button after.
  virtual bool focusBeforeMark() const = 0;

  // Keeps QAbstractButton's checked state equal to Value 1, so forms may use either.
  void storeValue(int value);
  void nextCheckState() override {}
  void checkStateSet() override;
  void paintAgain();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int markFrame() const;
  void drawMark(QImage& image) const;
  void drawFocusRect(QImage& image) const;
  // BackColor and ForeColor given as system colours become the palette's RGB.
  void translateColors();
  // The surface with BackColor pixels made transparent when BackStyle is 0.
  QImage masked(const QImage& surface) const;

  QImage strip_;
  QImage surface_;  // as drawn, opaque
  QImage picture_;  // as shown
  QString shown_caption_;
  int value_ = 0;
  int alignment_ = 0;
  OleColor back_color_ = 0xFFFFFF;
  int back_style_ = 1;
  OleColor fore_color_ = 0;
  bool unrefresh_ = false;
  bool focused_ = false;
  bool drawn_ = false;
  bool syncing_ = false;
};

// Cantivo's check box: Value 0 unchecked, 1 checked, 2 grayed (set only by code).
class owCheck : public OwnerDrawnMark {
  Q_OBJECT
 public:
  explicit owCheck(QWidget* parent = nullptr);
  void setValue(int value);

 signals:
  // After each toggle, with the new value, before Click.
  void Change(int Value);

 protected:
  void act() override;
  void setValueFromChecked(int value) override { setValue(value); }
  bool focusBeforeMark() const override { return false; }
};

// Cantivo's option button: exclusive among the option buttons of its window with the same Group,
// whatever container they sit in.
class owOptionButton : public OwnerDrawnMark {
  Q_OBJECT
 public:
  explicit owOptionButton(QWidget* parent = nullptr);
  // 1 clears the group's other option buttons, without Click.
  void setValue(int value);
  int Group() const { return group_; }
  void setGroup(int group);
  QWidget* ContainerHwnd() const { return parentWidget(); }

 protected:
  void act() override;
  void setValueFromChecked(int value) override { setValue(value); }
  bool focusBeforeMark() const override { return true; }
  void changeEvent(QEvent* event) override;

 private:
  void clearGroup();
  void chooseGroup();
  int group_ = 0;
  bool group_chosen_ = false;
};

}  // namespace cantivo::widgets
