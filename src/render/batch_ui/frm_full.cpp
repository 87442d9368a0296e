/*
 * Shows a page's recorded figures full screen on a frameless black dialog, at a scale the zoom
 * buttons change, with Exit, zoom buttons and a tips label in a row at the top left. Each zoom
 * multiplies or divides the scale by kZoomStep, then redraws: the figures are replayed onto a
 * fresh white image, handed to the picture widget and centred. In the picture widget, the right
 * button drags it around the dialog and the left button scribbles red strokes into its image,
 * which the next redraw replaces. Any key closes the dialog.
 */
#include "render/batch_ui/frm_full.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "render/draw/painter_target.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::render::batch_ui {
namespace {

// Page sizes are in twips, and this divides them into pixels at scale 1: 15000 twips give 1000
// pixels.
constexpr double kTwipsPerPixel = 15;
constexpr QRgb kScribble = qRgb(255, 0, 0);
constexpr int kScribbleWidth = 5;

}  // namespace

FullPagePicture::FullPagePicture(QWidget* parent) : QWidget(parent) { setObjectName("picfull"); }

void FullPagePicture::setPicture(const QImage& picture) {
  picture_ = picture;
  // The widget takes the picture's size so centre() can place it by its own width and height.
  resize(picture_.size());
  update();
}

void FullPagePicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void FullPagePicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The grab point is in the widget's own coordinates, and a drag keeps that point under the
    // pointer.
    grab_ = event->pos();
    setCursor(Qt::SizeAllCursor);
  }
  last_ = event->pos();
}

void FullPagePicture::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::RightButton) {
    // event->pos() is relative to the widget, so its distance from grab_ is how far the pointer
    // moved since the grab; adding it to pos() moves the widget with the pointer.
    move(pos() + event->pos() - grab_);
  } else if (event->buttons() & Qt::LeftButton) {
    // Strokes go into picture_ itself, so they last only until the next setPicture, which each
    // zoom calls.
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(kScribble), kScribbleWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(last_, event->pos());
    update();
  }
  // Set on every move, whatever the buttons, so each stroke segment starts where the pointer last
  // was.
  last_ = event->pos();
}

void FullPagePicture::mouseReleaseEvent(QMouseEvent*) { unsetCursor(); }

frmfull::frmfull(draw::FigureList figures, QSizeF pageTwips, const lang::LanguageService& lang, QWidget* owner)
    : QDialog(owner), figures_(std::move(figures)), page_(pageTwips) {
  setObjectName("frmfull");
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setStyleSheet(QStringLiteral("frmfull { background: black; }"));
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  picfull = new FullPagePicture(this);
  cmdExit = new QPushButton(this);
  cmdZoomIn = new QPushButton(this);
  cmdZoomOut = new QPushButton(this);
  auto* tips = new QLabel(this);
  tips->setObjectName("ZoomTips");
  const dialogs::WidgetCaptionAccess access;
  lang::SetDesignKey(*cmdExit, lang::LangKey("Exit"), access);
  lang::SetDesignKey(*cmdZoomIn, lang::LangKey("ZoomIn"), access);
  lang::SetDesignKey(*cmdZoomOut, lang::LangKey("ZoomOut"), access);
  lang::SetDesignKey(*tips, lang::LangKey("ZoomTips"), access);
  // The controls sit left to right, 8 pixels apart, starting at (8, 8).
  int x = 8;
  for (QWidget* w : std::initializer_list<QWidget*>{cmdExit, cmdZoomIn, cmdZoomOut, tips}) {
    w->move(x, 8);
    w->adjustSize();
    x += w->width() + 8;
  }
  tips->setStyleSheet(QStringLiteral("color: white"));
  connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
  connect(cmdZoomIn, &QPushButton::clicked, this, [this] { ZoomIn(); });
  connect(cmdZoomOut, &QPushButton::clicked, this, [this] { ZoomOut(); });
  dialogs::ApplyLangToForm(*this, lang);
  // Captions change with the language, so sizes are taken again; the positions stay those of the
  // first pass.
  for (QWidget* w : std::initializer_list<QWidget*>{cmdExit, cmdZoomIn, cmdZoomOut, tips}) w->adjustSize();
  picfull->setToolTip(lang::plainToolTip(lang.GetLangText(QStringLiteral("Tip_AnyKeyExit"))));
  // The view opens zoomed out twice.
  ZoomOut();
  // From scale 1, two steps leave 9/16 = 0.5625, so a page 15000 twips wide draws 563 pixels wide.
  ZoomOut();
}

void frmfull::ZoomIn() {
  scale_ *= kZoomStep;
  redraw();
}

void frmfull::ZoomOut() {
  scale_ /= kZoomStep;
  redraw();
}

void frmfull::redraw() {
  // The picture's side stays within what an image may hold.
  const double widest = std::max(page_.width(), page_.height()) / kTwipsPerPixel;
  // With a page 16840 twips tall, widest is about 1122.7 pixels and the scale stops near 16384 /
  // 1122.7 = 14.59, however often ZoomIn runs.
  scale_ = std::min(scale_, kMaxPictureSide / widest);
  // Each side is at least one pixel, so any amount of zooming out still gives a non-empty image.
  const QSize size(std::max(1, int(std::lround(page_.width() / kTwipsPerPixel * scale_))),
                   std::max(1, int(std::lround(page_.height() / kTwipsPerPixel * scale_))));
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    // The painter lives in this inner scope so it ends before the image is handed to the widget.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw::PainterTarget target(painter, QTransform::fromScale(scale_, scale_));
    figures_.replay(target);
  }
  picfull->setPicture(picture);
  // Each scale gives a new picture size, so it is centred again; a picture wider than the dialog
  // gets a negative offset and overflows both sides evenly.
  centre();
}

void frmfull::centre() { picfull->move((width() - picfull->width()) / 2, (height() - picfull->height()) / 2); }

}  // namespace cantivo::render::batch_ui
