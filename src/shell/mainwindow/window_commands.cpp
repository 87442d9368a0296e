/*
 * Builds the Window menu's show-or-hide commands and the small image buttons placed on tool
 * windows. addWindowCommands adds one checkable command per menu item, named "mnuwindowitem<n>".
 * The close images and action images trigger those same commands by id, so a button and its menu
 * item act alike. Each image is a QToolButton child of its window named "imgnote<n>", so a
 * repeated call finds it and adds no second one. A CloseImagePlacer owned by the button moves it
 * to a free corner after each resize of the window.
 */
#include "shell/mainwindow/window_commands.h"

#include <QAction>
#include <QEvent>
#include <QStyle>
#include <QToolButton>

#include <utility>

#include "core/lang/caption_translation.h"
#include "document/open/img_note.h"
#include "editor/shortcut_keys/shortcut_key_table.h"
#include "platform/files/program_folder.h"
#include "shell/mainwindow/frm_main.h"
#include "widgets/standard_pictures/standard_pictures.h"

namespace cantivo::shell {

void addWindowCommands(frmmain& w) {
  // Each item below kWindowMenuItems is dereferenced without a check, so each must have a panel.
  for (int item = 0; item < kWindowMenuItems; ++item) {
    const Panel panel = *windowMenuPanel(item);
    const PanelInfo& info = panelInfo(panel);
    QAction* action = w.commands().add(
        {.id = QStringLiteral("mnuwindowitem%1").arg(item),
         .menu = QStringLiteral("mnuwindow"),
         .captionKey = QLatin1String(info.menuKey),
         .handler =
             [&w, panel] {
               // The new state is the inverse of the current visibility, so the handler and the
               // checked callback agree without a stored flag.
               const bool show = !w.panelVisible(panel);
               // Only showing the resources window asks for its start page; hiding it asks for
               // nothing.
               if (panel == Panel::kResourcesBox && show) emit w.webPanelRequested(QStringLiteral("cvlist.asp"));
               w.setPanelVisible(panel, show);
               if (panel == Panel::kLeftBox) {
                 // The canvas is moved horizontally to where pageLeftAfterLibraryToggle puts the
                 // page for the left box's new visibility and current width, converted to twips
                 // and back; its vertical position is kept.
                 DeskLayout desk;
                 desk[Panel::kLeftBox].width = pixelsToTwips(w.panel(Panel::kLeftBox)->width());
                 desk.visible[size_t(Panel::kLeftBox)] = show;
                 QWidget* page = w.canvas();
                 page->move(twipsToPixels(pageLeftAfterLibraryToggle(desk)), page->y());
                 w.redrawRulers();
               }
             },
         .checked = [&w, panel] { return w.panelVisible(panel); }});
    // The record-selection window has an item that is never shown.
    if (action && panel == Panel::kRecordSel) action->setVisible(false);
  }
}

namespace {

// Side in pixels of each placed image; place also keeps a 3-pixel margin from the window's edges.
constexpr int kCloseImageSize = 16;

// Keeps a close image at the top right corner of its tool window.
class CloseImagePlacer : public QObject {
 public:
  // The placer is a child of the image, so it is deleted with the button, but it filters the
  // window's events, not the button's.
  CloseImagePlacer(QWidget* window, QToolButton* image) : QObject(image), window_(window), image_(image) {
    window->installEventFilter(this);
    place();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // After the window has laid out its own controls for the new size.
    if (event->type() == QEvent::Resize) QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
    // Returning false lets the window handle its own resize as usual.
    return false;
  }

 private:
  // The top right corner, or the bottom right one when a control of the window lies there.
  void place() {
    // For a 200 by 100 window, right is 200 − 16 − 3 = 181, so the top box sits at (181, 3) and
    // the bottom box at (181, 81), each 16 by 16.
    const int right = window_->width() - kCloseImageSize - 3;
    const QRect top(right, 3, kCloseImageSize, kCloseImageSize);
    const QRect bottom(right, window_->height() - kCloseImageSize - 3, kCloseImageSize, kCloseImageSize);
    // The bottom corner is taken only when the top is covered and the bottom is free; when both
    // are covered the image stays on top, and raise draws it over the control.
    image_->setGeometry(covered(top) && !covered(bottom) ? bottom : top);
    image_->raise();
  }
  bool covered(const QRect& box) const {
    for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The image itself and hidden controls are skipped, and only direct children count, so the
      // image never blocks its own corner.
      if (child != image_ && !child->isHidden() && child->geometry().intersects(box)) return true;
    }
    return false;
  }
  QWidget* window_;
  QToolButton* image_;
};

// Goes through the panel's Window menu command when there is one, so that command's extra steps,
// such as the left box's canvas move, run too; the direct hide is the fallback when there is no
// item or the trigger fails.
void closeToolWindow(frmmain& w, Panel panel) {
  // An already hidden panel is left alone, since the menu command toggles and would show it again.
  if (!w.panelVisible(panel)) return;
  const int item = panelInfo(panel).windowMenuItem;
  if (item >= 0 && w.commands().trigger(QStringLiteral("mnuwindowitem%1").arg(item))) return;
  w.setPanelVisible(panel, false);
}

}  // namespace

void addToolWindowCloseImages(frmmain& w) {
  const std::pair<int, Panel> images[] = {{3, Panel::kSpecialChars},  {6, Panel::kToolBox},
                                          {7, Panel::kLeftBox},       {10, Panel::kResourcesBox},
                                          {12, Panel::kBeatBox},      {20, Panel::kPropertiesBox},
                                          {24, Panel::kMouseBox}};
  for (const auto& [index, panel] : images) {
    QWidget* window = w.panel(panel);
    const QString name = QStringLiteral("imgnote%1").arg(index);
    // A missing window is skipped, and an existing child with this name means the window already
    // has its image.
    if (!window || window->findChild<QWidget*>(name)) continue;
    auto* image = new QToolButton(window);
    image->setObjectName(name);
    image->setText(QStringLiteral("\u2716"));
    // The special characters' close image has no tip in the tips table; it takes the others' one.
    lang::ShowKeyTip(*image, QStringLiteral("Tip_Close"), w.language());
    image->setAutoRaise(true);
    image->setFocusPolicy(Qt::NoFocus);
    new CloseImagePlacer(window, image);
    // The window is the connection's context, so the connection ends when the window is destroyed.
    QObject::connect(image, &QToolButton::clicked, window, [&w, panel = panel] { closeToolWindow(w, panel); });
  }
}

void addWindowImages(frmmain& w) {
  struct Image {
    int index;
    Panel panel;
    QStyle::StandardPixmap picture;
  };
  const Image images[] = {{8, Panel::kMouseBox, QStyle::SP_DialogSaveButton},
                          {21, Panel::kBottomBox, QStyle::SP_TitleBarCloseButton}};
  for (const Image& i : images) {
    QWidget* window = w.panel(i.panel);
    const QString name = QStringLiteral("imgnote%1").arg(i.index);
    if (!window || window->findChild<QWidget*>(name)) continue;
    auto* image = new QToolButton(window);
    image->setObjectName(name);
    image->setIcon(widgets::standardPicture(i.picture, *image->style()));
    image->setAutoRaise(true);
    image->setFocusPolicy(Qt::NoFocus);
    new CloseImagePlacer(window, image);
    QObject::connect(image, &QToolButton::clicked, window, [&w, index = i.index] {
      // imgnoteAction chooses the action from the index; any index it maps to no listed action
      // does nothing.
      switch (document::imgnoteAction(index)) {
        case document::ImgNoteAction::kSaveShortcutKeys:
          // A folder that cannot be written keeps its file; shut-down tries again.
          editor::QKeySave(w.editing().shortcutKeys(),
                           platform::programPath(QLatin1String(editor::kShortcutKeyFile)), nullptr);
          break;
        // Toggles through the command "mnuwindowitem6", so the window shows or hides exactly as
        // that menu item does.
        case document::ImgNoteAction::kToggleToolWindow6:
          w.commands().trigger(QStringLiteral("mnuwindowitem6"));
          break;
        default:
          break;
      }
    });
  }
}

}  // namespace cantivo::shell
