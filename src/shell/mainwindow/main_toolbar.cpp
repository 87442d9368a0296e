/*
 * Builds and runs the main window's 36 image buttons. MainToolbar creates one ToolButton per
 * index, parents indexes below kFirstMiniButton to the tool bar and the rest to the mini toolbar,
 * and binds each to the command table's action with the id toolButtonCommand gives. It places them
 * at fixed pixel positions. Hover and release signals come back to the toolbar, which keeps one
 * button raised at a time and triggers the command on release unless the open-dialog callback
 * reports a dialog. Pictures are either made ahead through the PictureQueue and handed to
 * setPicture, or drawn at paint time from a style picture or a simple drawing.
 */
#include "shell/mainwindow/main_toolbar.h"
#include "core/lang/caption_translation.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <optional>

#include "shell/commands/command_table.h"
#include "widgets/picture_queue/picture_queue.h"
#include "widgets/standard_pictures/standard_pictures.h"

namespace cantivo::shell {
namespace {

// A 28-pixel square button around a 20-pixel icon leaves an inset of (28 - 20) / 2 = 4 pixels on
// each side.
constexpr int kButtonPixels = 28;
constexpr int kIconPixels = 20;

// Commands of the other menus that buttons run.
const std::array<const char*, kToolButtonCount> kCommands{
    "mnufilenew",          // 0 New
    "mnufileopenjp",       // 1 Open
    "mnufilesavejp",       // 2 Save
    "mnuprintcurPage",     // 3 Print
    "mnuoptpre",           // 4 document properties
    nullptr,               // 5 refresh
    "mnueditsp",           // 6 special-symbol palette
    "mnufileprintviwe",    // 7 print preview
    "mnuoptUnd",           // 8 sharps or flats
    "mnudeitundo",         // 9 Undo
    nullptr,               // 10 delete the selection
    nullptr,               // 11 free select
    nullptr,               // 12 play
    "mnuplaystop",         // 13 stop
    "mnueditredo",         // 14 Redo
    nullptr,               // 15 zoom tool
    "mnuwindowitem0",      // 16 tool box
    "mnueditauto",         // 17 automatic layout
    "mnuwindowitem2",      // 18 tiny-operations window
    nullptr,               // 19 online scores
    nullptr,               // 20 upload
    "mnueditcopy",         // 21 copy (the pop-up's Copy)
    "mnueditpaste",        // 22 paste
    nullptr, nullptr, nullptr,  // 23 select and move, 24 edit, 25 pan
    nullptr,               // 26 picture gallery
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 27-35
};

// The standard picture of the style a button shows, if it shows one.
std::optional<QStyle::StandardPixmap> standardPictureOf(int index) {
  // Index 31 is the only mini-toolbar button with a style picture; every index not listed here is
  // drawn by drawPicture.
  switch (index) {
    case 0: return QStyle::SP_FileIcon;
    case 1: return QStyle::SP_DialogOpenButton;
    case 2: return QStyle::SP_DialogSaveButton;
    case 5: return QStyle::SP_BrowserReload;
    case 9: return QStyle::SP_ArrowBack;
    case 12: return QStyle::SP_MediaPlay;
    case 13: return QStyle::SP_MediaStop;
    case 14: return QStyle::SP_ArrowForward;
    case 16: return QStyle::SP_FileDialogDetailedView;
    case 19: return QStyle::SP_ArrowDown;
    case 20: return QStyle::SP_ArrowUp;
    case 22: return QStyle::SP_DialogApplyButton;
    case 26: return QStyle::SP_DirIcon;
    case 31: return QStyle::SP_TitleBarCloseButton;
    default: return std::nullopt;
  }
}

// The simple drawing of a button that shows no standard picture: a glyph in the painter's
// font, or a few lines.
void drawPicture(QPainter& p, int index, const QRect& r) {
  // The painter keeps whatever the previous helper set, so each helper sets its own pen, and brush
  // or font where it uses them, before drawing.
  const auto glyph = [&](const QString& text, QColor color = Qt::black, int size = 12) {
    QFont f = p.font();
    f.setPixelSize(size);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
  };
  const auto lens = [&](const QString& mark) {
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    // For the 20-pixel icon the glass is a 12 by 12 circle at (2, 2) with centre (7, 7). The
    // handle runs from (11, 11) to (17, 17), 2 pixels inside the bottom-right corner.
    const QRect glass(r.left() + 2, r.top() + 2, r.width() * 3 / 5, r.height() * 3 / 5);
    p.drawLine(glass.center() + QPoint(glass.width() / 3, glass.height() / 3),
               r.bottomRight() - QPoint(2, 2));
    p.drawEllipse(glass);
    if (!mark.isEmpty()) {
      QFont f = p.font();
      f.setPixelSize(11);
      f.setBold(true);
      p.setFont(f);
      p.drawText(glass, Qt::AlignCenter, mark);
    }
  };
  const auto page = [&](const QString& mark) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The sheet is inset 4 pixels at the sides and 1 at top and bottom, so it is taller than wide.
    p.drawRect(r.adjusted(4, 1, -4, -1));
    glyph(mark, QColor(0, 0, 160), 10);
  };
  switch (index) {
    case 3: page(QStringLiteral("▤")); break;
    case 4: page(QStringLiteral("i")); break;
    case 6: glyph(QStringLiteral("§"), Qt::black, 15); break;
    case 7: lens(QStringLiteral("▤")); break;
    case 8: glyph(QStringLiteral("#b"), QColor(128, 0, 0)); break;
    case 10: glyph(QStringLiteral("✕"), QColor(192, 0, 0), 15); break;
    // Pairs such as 11 and 29, 23 and 28, 24 and 27, 25 and 30 share one drawing between a tool
    // bar button and a mini-toolbar button.
    case 11:
    case 29:
      p.setPen(QPen(Qt::black, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(2, 3, -2, -3));
      break;
    case 15: lens(QString()); break;
    case 17: glyph(QStringLiteral("≡"), Qt::black, 16); break;
    case 18: glyph(QStringLiteral("±"), Qt::black, 15); break;
    case 21: glyph(QStringLiteral("❐"), Qt::black, 15); break;
    case 23:
    case 28: {
      QPainterPath arrow;
      // The arrow is offset from (6, 2); its points reach at most 11 across and 16 down, ending at
      // (17, 18) inside the 20-pixel icon.
      const QPointF o(r.left() + 6, r.top() + 2);
      arrow.moveTo(o);
      arrow.lineTo(o + QPointF(0, 14));
      arrow.lineTo(o + QPointF(4, 10));
      arrow.lineTo(o + QPointF(7, 16));
      arrow.lineTo(o + QPointF(9, 15));
      arrow.lineTo(o + QPointF(6, 9));
      arrow.lineTo(o + QPointF(11, 9));
      arrow.closeSubpath();
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawPath(arrow);
      break;
    }
    case 24:
    case 27: glyph(QStringLiteral("I"), Qt::black, 16); break;
    case 25:
    case 30: glyph(QStringLiteral("✥"), Qt::black, 16); break;
    case 32: lens(QStringLiteral("+")); break;
    case 33: lens(QStringLiteral("−")); break;
    case 34: glyph(QStringLiteral("↔"), Qt::black, 16); break;
    case 35: glyph(QStringLiteral("1:1"), Qt::black, 10); break;
    default: break;
  }
}

// The button's picture into r: its standard picture, kept in `picture` (one per button) while
// the style is `pictureStyle`, or its drawing.
void drawIcon(QPainter& p, int index, const QRect& r, QIcon& picture, QPointer<QStyle>& pictureStyle) {
  const std::optional<QStyle::StandardPixmap> sp = standardPictureOf(index);
  if (!sp) {
    drawPicture(p, index, r);
    return;
  }
  QStyle* style = QApplication::style();
  // The picture is read again only when none is cached or the application style differs from the
  // one it was made with; a deleted style nulls the QPointer, which also counts as different.
  if (picture.isNull() || pictureStyle != style) {
    picture = widgets::standardPicture(*sp, *style);
    pictureStyle = style;
  }
  picture.paint(&p, r);
}

// The drawing of a button with no standard picture, as an image at the pixel ratio; any
// thread may paint it. The font is given as QFont::toString gives it, so that the thread
// shares no font with the window.
QImage paintDrawnPicture(int index, const QString& font, qreal ratio) {
  // The image is sized in device pixels and the painter works in logical ones: at ratio 2 a 40 by
  // 40 image holds the 20 by 20 drawing.
  QImage image(QSize(kIconPixels, kIconPixels) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f;
  f.fromString(font);
  p.setFont(f);
  drawPicture(p, index, QRect(0, 0, kIconPixels, kIconPixels));
  return image;
}

// Whether `id` is the button's command, told without building its name: every command added
// to the window asks each button.
bool isToolButtonCommand(int index, QStringView id) {
  // Named commands must match exactly. The rest must be exactly "imgToolCmd(<index>)":
  // "imgToolCmd(12)" matches index 12, while "imgToolCmd(12x)" fails toInt and a named button
  // never matches this form.
  if (index < 0 || index >= kToolButtonCount) return false;
  if (const char* named = kCommands[static_cast<size_t>(index)]) return id == QLatin1String(named);
  const QLatin1String prefix("imgToolCmd(");
  if (!id.startsWith(prefix) || !id.endsWith(u')')) return false;
  bool ok = false;
  const int number = id.mid(prefix.size(), id.size() - prefix.size() - 1).toInt(&ok);
  return ok && number == index;
}

}  // namespace

// Returns an empty string when the index is out of range.
QString toolButtonCommand(int index) {
  if (index < 0 || index >= kToolButtonCount) return {};
  if (const char* id = kCommands[static_cast<size_t>(index)]) return QLatin1String(id);
  return QStringLiteral("imgToolCmd(%1)").arg(index);
}

// Disabled until bind gives it an enabled action. The object name takes the imgToolCmd(<index>)
// form even for buttons whose command has a menu id.
ToolButton::ToolButton(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setObjectName(QStringLiteral("imgToolCmd(%1)").arg(index));
  setFixedSize(kButtonPixels, kButtonPixels);
  setEnabled(false);
}

void ToolButton::setPicture(const QImage& picture, const QFont& font) {
  picture_ = picture;
  picture_font_ = font;
  update();
}

bool ToolButton::showsPicture() const {
  // A made-ahead picture is used only while its font and device pixel ratio still match the
  // button's; a font change or a denser screen falls back to drawing.
  return !picture_.isNull() && font() == picture_font_ && qFuzzyCompare(picture_.devicePixelRatio(), devicePixelRatioF());
}

void ToolButton::setLook(Look look) {
  if (look_ == look) return;
  look_ = look;
  update();
}

// Enabled state follows the action's changed signal; if the action is destroyed, the QPointer goes
// null and the button is disabled.
void ToolButton::bind(QAction* action) {
  action_ = action;
  const auto follow = [this] { setEnabled(action_ && action_->isEnabled()); };
  connect(action, &QAction::changed, this, follow);
  connect(action, &QObject::destroyed, this, [this] { setEnabled(false); });
  follow();
}

void ToolButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The rectangle is shrunk by one so the right and bottom edge lines fall inside the widget.
  const QRect box = rect().adjusted(0, 0, -1, -1);
  // Flat or disabled buttons get no frame. Raised buttons have light top-left and dark
  // bottom-right edges; sunken buttons swap the two and fill with a lightened mid colour.
  if (look_ != Look::kFlat && isEnabled()) {
    const bool sunken = look_ == Look::kSunken;
    p.fillRect(box, sunken ? palette().color(QPalette::Mid).lighter(130) : palette().color(QPalette::Button));
    p.setPen(sunken ? palette().color(QPalette::Dark) : palette().color(QPalette::Light));
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(sunken ? palette().color(QPalette::Light) : palette().color(QPalette::Dark));
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
  }
  const int inset = (kButtonPixels - kIconPixels) / 2;
  QRect iconBox(inset, inset, kIconPixels, kIconPixels);
  // A sunken button shifts its icon one pixel down and right.
  if (look_ == Look::kSunken) iconBox.translate(1, 1);
  if (!isEnabled()) p.setOpacity(0.35);
  if (showsPicture()) {
    // Centred as an icon centres its picture.
    const QSize size = picture_.deviceIndependentSize().toSize();
    // A picture of the full 20 by 20 logical size lands at the icon box's origin, and a smaller
    // one is centred inside it.
    p.drawImage(QPoint(iconBox.x() + iconBox.width() / 2 - size.width() / 2,
                       iconBox.y() + iconBox.height() / 2 - size.height() / 2),
                picture_);
  } else {
    drawIcon(p, index_, iconBox, standard_, standard_style_);
  }
}

// A press only changes the look; the command waits for the release.
void ToolButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) setLook(Look::kSunken);
}

void ToolButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setLook(Look::kFlat);
  // The signal is sent only if the release lands inside the button, so dragging off before release
  // runs nothing.
  if (rect().contains(event->position().toPoint())) emit released(this);
}

void ToolButton::enterEvent(QEnterEvent*) { emit hovered(this); }

void ToolButton::leaveEvent(QEvent*) { setLook(Look::kFlat); }

MainToolbar::MainToolbar(CommandTable& commands, QWidget* toolBar, QWidget* miniToolbar,
                         std::function<bool()> openDialogActive, widgets::PictureQueue& pictures)
    : QObject(toolBar),
      commands_(commands),
      open_dialog_active_(std::move(openDialogActive)),
      pictures_(pictures) {
  // Buttons are created, bound and placed before queuePictures, so every queued job targets an
  // existing button.
  for (int i = 0; i < kToolButtonCount; ++i) {
    auto* b = new ToolButton(i, i < kFirstMiniButton ? toolBar : miniToolbar);
    buttons_[static_cast<size_t>(i)] = b;
    // A command not yet in the table leaves its button disabled until commandAdded binds it.
    if (QAction* a = commands_.action(toolButtonCommand(i))) b->bind(a);
    connect(b, &ToolButton::hovered, this, [this](ToolButton* button) {
      // Only one button is raised at a time: the previously hovered one goes flat when another is
      // entered.
      if (hovered_ && hovered_ != button) hovered_->setLook(ToolButton::Look::kFlat);
      hovered_ = button;
      button->setLook(ToolButton::Look::kRaised);
    });
    connect(b, &ToolButton::released, this,
            [this](ToolButton* button) { imgToolCmdMouseUp(button->index()); });
  }
  // Commands added later bind their buttons then.
  connect(&commands_, &CommandTable::commandAdded, this, [this](const QString& id) {
    for (ToolButton* b : buttons_) {
      if (isToolButtonCommand(b->index(), id)) b->bind(commands_.action(id));
    }
  });
  place(toolBar, miniToolbar);
  queuePictures();
}

void MainToolbar::queuePictures() {
  // The ratio is read once at queue time; if a button's ratio differs later, showsPicture rejects
  // the picture and the button draws itself.
  const qreal ratio = qApp->devicePixelRatio();
  for (ToolButton* b : buttons_) {
    const QFont font = b->font();
    const auto takeIn = [b, font](const QImage& picture) { b->setPicture(picture, font); };
    if (const std::optional<QStyle::StandardPixmap> sp = standardPictureOf(b->index())) {
      // Made ahead where the picture is built in and the screen not dense; else painted at paint.
      if (ratio == 1) pictures_.add(b, [sp = *sp] { return widgets::standardPictureImage(sp, kIconPixels); }, takeIn);
      continue;
    }
    // Drawn pictures are queued at any ratio, since paintDrawnPicture scales the image by the
    // ratio itself.
    pictures_.add(
        b, [index = b->index(), description = font.toString(), ratio] { return paintDrawnPicture(index, description, ratio); },
        takeIn);
  }
}

ToolButton* MainToolbar::button(int index) const {
  pictures_.collect();
  return buttons_[static_cast<size_t>(index)];
}

void MainToolbar::place(QWidget* toolBar, QWidget* miniToolbar) {
  // Groups of the tool bar, left to right, with a gap between them.
  const std::array<std::vector<int>, 7> groups{{{0, 1, 2, 3, 7},
                                                {9, 14, 21, 22, 10},
                                                {23, 24, 11, 25, 15},
                                                {4, 5, 17, 8},
                                                {6, 16, 18, 26},
                                                {12, 13},
                                                {19, 20}}};
  int x = 4;
  // Both branches give 6, since (40 - 28) / 2 is 6.
  const int y = (toolBar->height() > 0 ? (40 - kButtonPixels) / 2 : 6);
  // Each button advances x by 29 (28 plus a 1-pixel gap) and each group adds 10. The first group
  // takes x 4, 33, 62, 91 and 120, and the second starts at 159.
  for (const auto& group : groups) {
    for (int i : group) {
      buttons_[size_t(i)]->move(x, y);
      x += kButtonPixels + 1;
    }
    x += 10;
  }
  // The mini toolbar: the tools on the first row, the zoom steps on the second.
  const std::array<int, 5> first{27, 28, 29, 30, 31};
  const std::array<int, 4> second{32, 33, 34, 35};
  // Columns step 33 pixels from x 4; row one sits at y 5 and row two at y 37 (5 + 28 + 4).
  for (size_t k = 0; k < first.size(); ++k) buttons_[size_t(first[k])]->move(4 + int(k) * (kButtonPixels + 5), 5);
  for (size_t k = 0; k < second.size(); ++k) {
    buttons_[size_t(second[k])]->move(4 + int(k) * (kButtonPixels + 5), 5 + kButtonPixels + 4);
  }
  // The constructor has already parented the buttons, so the mini toolbar is not needed for
  // placing them.
  Q_UNUSED(miniToolbar);
}

void MainToolbar::setToolTip(int index, const QString& tip) {
  // Out-of-range indexes are ignored.
  if (index >= 0 && index < kToolButtonCount) buttons_[size_t(index)]->setToolTip(lang::plainToolTip(tip));
}

void MainToolbar::flattenHovered() {
  if (hovered_) hovered_->setLook(ToolButton::Look::kFlat);
}

void MainToolbar::imgToolCmdMouseUp(int index) {
  // No command runs while the open-dialog callback returns true; with no callback, releases are
  // never blocked.
  if (open_dialog_active_ && open_dialog_active_()) return;
  commands_.trigger(toolButtonCommand(index));
}

}  // namespace cantivo::shell
