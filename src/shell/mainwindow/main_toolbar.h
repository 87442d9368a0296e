#pragma once

#include <QIcon>
#include <QPointer>
#include <QStyle>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QAction;

namespace cantivo::widgets {
class PictureQueue;
}

namespace cantivo::shell {

class CommandTable;

inline constexpr int kToolButtonCount = 36;
// Buttons from this index on sit on the zoom tool's mini toolbar `picmousesel`.
inline constexpr int kFirstMiniButton = 27;

// The command each toolbar button `imgToolCmd` runs: the id of a command of the table. The
// buttons that only the toolbar has carry their own ids, "imgToolCmd(<index>)".
QString toolButtonCommand(int index);

// One image button `imgToolCmd`(index). Pressed it looks sunken with a border, hovered it has a
// border, released it is flat again and runs its command. It is enabled while its command is
// in the table and enabled.
class ToolButton : public QWidget {
  Q_OBJECT
 public:
  enum class Look { kFlat, kRaised, kSunken };

  ToolButton(int index, QWidget* parent);
  int index() const { return index_; }
  Look look() const { return look_; }
  void setLook(Look look);
  void bind(QAction* action);
  QAction* action() const { return action_; }
  // The button's picture made ahead (in font); painted as it stands while the button's font and
  // pixel ratio are the ones it was made for, else the button draws itself.
  void setPicture(const QImage& picture, const QFont& font);
  bool showsPicture() const;

 signals:
  void hovered(ToolButton* button);
  void released(ToolButton* button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int index_;
  Look look_ = Look::kFlat;
  QPointer<QAction> action_;
  // The style's picture of the button, read from its files once and not at every paint.
  QIcon standard_;
  QPointer<QStyle> standard_style_;
  QImage picture_;
  QFont picture_font_;
};

// The 36 buttons, 0 to 26 on the tool bar and 27 to 35 on the mini toolbar, with their
// dispatcher: a release runs the button's command unless a document is being opened.
class MainToolbar : public QObject {
  Q_OBJECT
 public:
  MainToolbar(CommandTable& commands, QWidget* toolBar, QWidget* miniToolbar,
              std::function<bool()> openDialogActive, widgets::PictureQueue& pictures);

  // The buttons' pictures, queued on `pictures`, are in by the time a button is asked for.
  ToolButton* button(int index) const;
  // Sets the tool tips from the language texts.
  void setToolTip(int index, const QString& tip);
  // The button that was last under the pointer goes flat again.
  void flattenHovered();
  // Runs button index as its release would.
  void imgToolCmdMouseUp(int index);

 private:
  void place(QWidget* toolBar, QWidget* miniToolbar);
  void queuePictures();

  CommandTable& commands_;
  std::array<ToolButton*, kToolButtonCount> buttons_{};
  QPointer<ToolButton> hovered_;
  std::function<bool()> open_dialog_active_;
  widgets::PictureQueue& pictures_;
};

}  // namespace cantivo::shell
