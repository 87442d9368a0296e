/*
 * Builds the modal start dialog and draws its five command images itself. StartCommandImage
 * reports hovering and clicking by its index; the dialog turns a hover into the answer "CMD" plus
 * that index and highlights only that image, so a later click, Return, Enter or Space accepts
 * whatever the last hover chose. The link labels for the recent files stay hidden until filled,
 * and one shared event filter maps a left-button release on a label to its path through an index
 * property and accepts. Escape or the window frame go through reject, which empties the answer.
 */
#include "document/recent_ui/frm_open_recent_file.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "core/util/file_name.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::document {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

// Layout in twips. Five images with four gaps make a row of 5*1380 + 4*120 = 7380, centred in 7800
// from left 210; image i starts at 210 + i*1500.
constexpr int kFormWidthTwips = 7800;
constexpr int kFormHeightTwips = 5700;
constexpr int kImageTwips = 1380;
constexpr int kImageGapTwips = 120;
constexpr int kImageTopTwips = 240;
// Links stack below the images from 1860, 360 apart: the tenth starts at 1860 + 9*360 = 5100 and
// ends at 5460, inside the 5700-high form.
constexpr int kLinksTopTwips = 1860;
constexpr int kLinkHeightTwips = 360;
constexpr QRgb kLinkColour = qRgb(0, 0, 255);
// Dynamic property on each link label, so that the one shared filter can tell which link was
// released on.
constexpr char kLinkIndexProperty[] = "cantivoLinkIndex";

// Caption keys by image index; the fifth image, the mark, has none.
const char* const kImageCaptionKeys[frmOpenrecentFile::kImageCount] = {
    LangKey("StartNew"), LangKey("StartOpen"), LangKey("StartHistory"),
    LangKey("StartImportMIDI"), ""};

// Clicks on a link label choose its path.
class LinkClicks : public QObject {
 public:
  LinkClicks(QObject* parent, std::function<void(int)> chosen)
      : QObject(parent), chosen_(std::move(chosen)) {}
  // Only a left-button release counts; returning true consumes it, so the label does nothing more
  // with it. Every other event passes on unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      chosen_(watched->property(kLinkIndexProperty).toInt());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int)> chosen_;
};

}  // namespace

QString recentLinkCaption(const QString& path) {
  const QString name = util::FileNameFromPath(path);
  // Example: "song.cvd" gives "song"; a name shorter than four characters gives an empty caption
  // rather than a negative count.
  return name.left(std::max<qsizetype>(0, name.size() - 4));
}

StartCommandImage::StartCommandImage(int index, const QString& caption, QWidget* parent)
    : QWidget(parent), index_(index), caption_(caption) {
  setObjectName(QStringLiteral("Image%1").arg(index));
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
}

void StartCommandImage::setHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  update();
}

void StartCommandImage::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // A disabled image never emits, so it can never become the dialog's answer.
  if (isEnabled()) emit hovered(index_);
}

void StartCommandImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) emit clicked(index_);
}

void StartCommandImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect all = rect();
  // Room for one text line plus 4 pixels under the icon; an image without a caption gives the icon
  // the full height.
  const int captionHeight = caption_.isEmpty() ? 0 : fontMetrics().height() + 4;
  const QRect iconBox = all.adjusted(10, 8, -10, -8 - captionHeight);
  const QColor ink = isEnabled() ? QColor(40, 70, 130) : QColor(170, 170, 170);
  p.setPen(QPen(ink, 2));
  drawIcon(p, iconBox);
  if (!caption_.isEmpty()) {
    p.setPen(isEnabled() ? palette().color(QPalette::WindowText) : ink);
    p.drawText(QRect(0, all.height() - captionHeight - 2, all.width(), captionHeight),
               Qt::AlignCenter, caption_);
  }
  if (highlighted_) {
    // Antialiasing off and the rect shrunk by one pixel, so the 1-pixel border lands on whole
    // pixels inside the widget instead of being clipped at the right and bottom.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0, 0, 255), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0, 0, -1, -1));
  }
}

void StartCommandImage::drawIcon(QPainter& p, const QRect& box) const {
  // Each drawing works in a square of side s centred in the box, with coordinates as fractions of
  // s, so the icons scale with the widget.
  const int s = std::min(box.width(), box.height());
  const QRectF r(box.center().x() - s / 2.0, box.center().y() - s / 2.0, s, s);
  const QColor fill = isEnabled() ? QColor(230, 238, 250) : QColor(240, 240, 240);
  p.setBrush(fill);
  switch (index_) {
    case 0: {  // a new sheet with a folded corner and a plus
      QPainterPath sheet;
      sheet.moveTo(r.left() + s * 0.2, r.top());
      sheet.lineTo(r.left() + s * 0.62, r.top());
      sheet.lineTo(r.left() + s * 0.8, r.top() + s * 0.18);
      sheet.lineTo(r.left() + s * 0.8, r.bottom());
      sheet.lineTo(r.left() + s * 0.2, r.bottom());
      sheet.closeSubpath();
      p.drawPath(sheet);
      p.drawLine(QPointF(r.left() + s * 0.5, r.top() + s * 0.35),
                 QPointF(r.left() + s * 0.5, r.top() + s * 0.75));
      p.drawLine(QPointF(r.left() + s * 0.3, r.top() + s * 0.55),
                 QPointF(r.left() + s * 0.7, r.top() + s * 0.55));
      break;
    }
    case 1: {  // an open folder
      QPainterPath back;
      back.moveTo(r.left() + s * 0.05, r.bottom() - s * 0.1);
      back.lineTo(r.left() + s * 0.05, r.top() + s * 0.2);
      back.lineTo(r.left() + s * 0.35, r.top() + s * 0.2);
      back.lineTo(r.left() + s * 0.42, r.top() + s * 0.3);
      back.lineTo(r.left() + s * 0.85, r.top() + s * 0.3);
      back.lineTo(r.left() + s * 0.85, r.top() + s * 0.42);
      p.drawPath(back);
      QPainterPath front;
      front.moveTo(r.left() + s * 0.05, r.bottom() - s * 0.1);
      front.lineTo(r.left() + s * 0.2, r.top() + s * 0.42);
      front.lineTo(r.right() - s * 0.02, r.top() + s * 0.42);
      front.lineTo(r.right() - s * 0.17, r.bottom() - s * 0.1);
      front.closeSubpath();
      p.drawPath(front);
      break;
    }
    case 2: {  // a clock
      const QRectF face = r.adjusted(s * 0.08, s * 0.08, -s * 0.08, -s * 0.08);
      p.drawEllipse(face);
      p.drawLine(face.center(), QPointF(face.center().x(), face.top() + s * 0.15));
      p.drawLine(face.center(), QPointF(face.right() - s * 0.2, face.center().y()));
      break;
    }
    case 3: {  // a beamed pair of notes
      // Note heads and beam are filled in the pen colour; the pen widens to 3 for the stems and 6
      // for the beam while keeping its colour.
      p.setBrush(p.pen().color());
      const double headW = s * 0.24;
      const double headH = s * 0.17;
      const QPointF a(r.left() + s * 0.18, r.bottom() - s * 0.22);
      const QPointF b(r.left() + s * 0.6, r.bottom() - s * 0.32);
      p.drawEllipse(QRectF(a.x(), a.y(), headW, headH));
      p.drawEllipse(QRectF(b.x(), b.y(), headW, headH));
      p.setPen(QPen(p.pen().color(), 3));
      p.drawLine(QPointF(a.x() + headW, a.y() + headH / 2), QPointF(a.x() + headW, r.top() + s * 0.2));
      p.drawLine(QPointF(b.x() + headW, b.y() + headH / 2), QPointF(b.x() + headW, r.top() + s * 0.1));
      p.setPen(QPen(p.pen().color(), 6));
      p.drawLine(QPointF(a.x() + headW, r.top() + s * 0.2), QPointF(b.x() + headW, r.top() + s * 0.1));
      break;
    }
    default: {  // the program's mark: a numbered note with an underline and a dot
      QFont f = font();
      f.setPixelSize(int(s * 0.6));
      f.setBold(true);
      p.setFont(f);
      p.drawText(r, Qt::AlignCenter, QStringLiteral("5"));
      p.drawLine(QPointF(r.left() + s * 0.3, r.bottom() - s * 0.12),
                 QPointF(r.right() - s * 0.3, r.bottom() - s * 0.12));
      p.setBrush(p.pen().color());
      p.drawEllipse(QPointF(r.center().x(), r.top() + s * 0.06), s * 0.04, s * 0.04);
      break;
    }
  }
}

frmOpenrecentFile::frmOpenrecentFile(const QStringList& recentFiles, bool mainWindowVisible,
                                     const lang::LanguageService& lang, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmOpenrecentFile"));
  setModal(true);
  setFixedSize(TwipsRect(0, 0, kFormWidthTwips, kFormHeightTwips).size());
  const dialogs::WidgetCaptionAccess access;
  lang::SetDesignKey(*this, LangKey("MyRecentDoc"), access);

  const int rowWidth = kImageCount * kImageTwips + (kImageCount - 1) * kImageGapTwips;
  const int left = (kFormWidthTwips - rowWidth) / 2;
  for (int i = 0; i < kImageCount; ++i) {
    auto* image = new StartCommandImage(i, lang.GetLangText(kImageCaptionKeys[i]), this);
    // An image without a caption key gets an explicitly empty tooltip.
    if (!*kImageCaptionKeys[i]) image->setToolTip(QString());
    image->setGeometry(TwipsRect(left + i * (kImageTwips + kImageGapTwips), kImageTopTwips,
                                 kImageTwips, kImageTwips));
    connect(image, &StartCommandImage::hovered, this, &frmOpenrecentFile::imageHovered);
    connect(image, &StartCommandImage::clicked, this, [this] { closeChosen(); });
    images[size_t(i)] = image;
  }
  // History and import are offered only when the main window shows; disabled images ignore hover
  // and press.
  images[kHistoryImage]->setEnabled(mainWindowVisible);
  images[kImportImage]->setEnabled(mainWindowVisible);

  // One filter serves all ten labels; QStringList::value gives an empty string for an index beyond
  // the filled paths.
  auto* clicks = new LinkClicks(this, [this](int i) {
    choice_ = paths_.value(i);
    closeChosen();
  });
  for (int i = 0; i < kLinkCount; ++i) {
    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("lblLink%1").arg(i));
    link->setTextFormat(Qt::PlainText);  // file names, shown as they are
    link->setGeometry(TwipsRect(240, kLinksTopTwips + i * kLinkHeightTwips, kFormWidthTwips - 480,
                                kLinkHeightTwips));
    link->setAlignment(Qt::AlignCenter);
    QFont f = link->font();
    f.setUnderline(true);
    link->setFont(f);
    QPalette pal = link->palette();
    pal.setColor(QPalette::WindowText, QColor(kLinkColour));
    link->setPalette(pal);
    link->setCursor(Qt::PointingHandCursor);
    link->setProperty(kLinkIndexProperty, i);
    link->installEventFilter(clicks);
    // Hidden until fillLinks gives it a path; a hidden label gets no clicks.
    link->hide();
    links[size_t(i)] = link;
  }
  fillLinks(recentFiles);
  dialogs::ApplyLangToForm(*this, lang);
}

void frmOpenrecentFile::fillLinks(const QStringList& recentFiles) {
  for (int i = 0; i < kLinkCount; ++i) {
    const QString path = recentFiles.value(i);
    // Stops at the first empty entry, so recent files after a gap are not shown. paths_ and the
    // visible links stay index-aligned from 0.
    if (path.isEmpty()) break;
    paths_.append(path);
    links[size_t(i)]->setText(recentLinkCaption(path));
    // The caption drops the file's last four characters; the tooltip shows the full path.
    links[size_t(i)]->setToolTip(dialogs::plainToolTip(path));
    links[size_t(i)]->show();
  }
}

void frmOpenrecentFile::imageHovered(int index) {
  // Re-entering the image that is already highlighted changes nothing.
  if (images[size_t(index)]->highlighted()) return;
  for (StartCommandImage* image : images) image->setHighlighted(image->index() == index);
  // The answer is set on hover, not on click: the pointer enters an image before pressing it, so
  // the click accepts this value.
  choice_ = QStringLiteral("CMD") + QString::number(index);
}

void frmOpenrecentFile::closeChosen() { QDialog::accept(); }

// The activation keys accept with the current answer, which is empty if no image was hovered and
// no link clicked; other keys, Escape among them, keep the dialog's own handling.
void frmOpenrecentFile::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      closeChosen();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void frmOpenrecentFile::reject() {
  // Closed by the window frame or Escape: no choice.
  choice_.clear();
  QDialog::reject();
}

}  // namespace cantivo::document
