#include "widgets/standard_pictures/standard_pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>

namespace cantivo::widgets {
namespace {

// The pictures the windows show; each must be built without asking the style.
const QStyle::StandardPixmap kShown[] = {
    QStyle::SP_FileIcon,       QStyle::SP_DialogOpenButton,  QStyle::SP_DialogSaveButton,
    QStyle::SP_BrowserReload,  QStyle::SP_ArrowBack,         QStyle::SP_ArrowForward,
    QStyle::SP_MediaPlay,      QStyle::SP_MediaStop,         QStyle::SP_FileDialogDetailedView,
    QStyle::SP_ArrowDown,      QStyle::SP_ArrowUp,           QStyle::SP_ArrowLeft,
    QStyle::SP_ArrowRight,     QStyle::SP_DialogApplyButton, QStyle::SP_DirIcon,
    QStyle::SP_DirOpenIcon,    QStyle::SP_TrashIcon,         QStyle::SP_DirHomeIcon,
};

// The sizes the windows paint them at (buttons, the toolbar, the message box), and larger ones
// that need the large images.
const int kSizes[] = {16, 20, 24, 32, 40, 64, 128, 200};

// A style that answers every picture with a red square and counts the questions.
class RedStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap, const QStyleOption* = nullptr, const QWidget* = nullptr) const override {
    ++asked;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    return QIcon(red);
  }
  mutable int asked = 0;
};

QImage image(const QIcon& icon, int size, QIcon::Mode mode, QIcon::State state) {
  return icon.pixmap(QSize(size, size), mode, state).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString nameOf(QStyle::StandardPixmap sp) {
  return QString::fromLatin1(QMetaEnum::fromType<QStyle::StandardPixmap>().valueToKey(sp));
}

class StandardPictureTest : public ::testing::Test {
 protected:
  // No icon theme can answer, so the style's pictures are its built-in ones on any desktop.
  static void SetUpTestSuite() {
    QIcon::setThemeSearchPaths({});
    QIcon::setFallbackSearchPaths({});
  }
};

// Every picture the style knows looks the same from standardPicture as from the style, in each
// state, mode and size, and has the same sizes.
TEST_F(StandardPictureTest, EveryPictureIsTheOneTheStyleShowsWithoutATheme) {
    const QStyle& style = *QApplication::style();
    const QMetaEnum pictures = QMetaEnum::fromType<QStyle::StandardPixmap>();
    for (int i = 0; i < pictures.keyCount(); ++i) {
      const auto sp = QStyle::StandardPixmap(pictures.value(i));
      if (sp == QStyle::SP_CustomBase) continue;
      // Each size is asked of a new picture: Qt's own icon picks its image by the sizes it was
      // given until it has read one whose pixels differ from its name ("apply" is 15 x 16), and
      // by the pixels after that; a window asks each picture at one size.
      for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
        EXPECT_EQ(standardPicture(sp, style).availableSizes(QIcon::Normal, state),
                  style.standardIcon(sp).availableSizes(QIcon::Normal, state))
            << nameOf(sp).toStdString() << " state " << state;
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
          for (const int size : kSizes)
            EXPECT_EQ(image(standardPicture(sp, style), size, mode, state), image(style.standardIcon(sp), size, mode, state))
                << nameOf(sp).toStdString() << " at " << size << " px, mode " << mode << ", state " << state;
      }
    }
}

// Painted into a button's square, and read for a screen of twice the pixels, they are the same too.
TEST_F(StandardPictureTest, PaintedAndOnADenseScreenThePicturesAreTheStyles) {
  const QStyle& style = *QApplication::style();
  const auto painted = [](const QIcon& icon, int side, QIcon::Mode mode) {
    QImage canvas(side + 4, side + 4, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    icon.paint(&painter, QRect(2, 2, side, side), Qt::AlignCenter, mode);
    return canvas;
  };
  for (const auto sp : kShown) {
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
      for (const int side : {16, 20, 28}) {
        EXPECT_EQ(painted(standardPicture(sp, style), side, mode), painted(style.standardIcon(sp), side, mode))
            << nameOf(sp).toStdString() << " painted at " << side << " px, mode " << mode;
        EXPECT_EQ(standardPicture(sp, style).pixmap(QSize(side, side), 2.0, mode).toImage(),
                  style.standardIcon(sp).pixmap(QSize(side, side), 2.0, mode).toImage())
            << nameOf(sp).toStdString() << " at " << side << " px on a dense screen, mode " << mode;
      }
    }
    // Painted again and again at one size, the picture stays the same.
    QIcon ours = standardPicture(sp, style);
    const QImage first = painted(ours, 20, QIcon::Normal);
    EXPECT_EQ(painted(ours, 20, QIcon::Normal), first) << nameOf(sp).toStdString();
    EXPECT_EQ(painted(style.standardIcon(sp), 20, QIcon::Normal), first) << nameOf(sp).toStdString();
  }
}

TEST_F(StandardPictureTest, PicturesAlongTheLineFollowTheLayoutDirection) {
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  const QStyle& style = *QApplication::style();
  for (const auto sp : {QStyle::SP_ArrowBack, QStyle::SP_ArrowForward, QStyle::SP_ToolBarHorizontalExtensionButton})
    for (const int size : kSizes)
      EXPECT_EQ(image(standardPicture(sp, style), size, QIcon::Normal, QIcon::Off),
                image(style.standardIcon(sp), size, QIcon::Normal, QIcon::Off))
          << nameOf(sp).toStdString() << " at " << size << " px";
  EXPECT_EQ(image(standardPicture(QStyle::SP_ArrowBack, style), 16, QIcon::Normal, QIcon::Off),
            image(standardPicture(QStyle::SP_ArrowRight, style), 16, QIcon::Normal, QIcon::Off));
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  EXPECT_EQ(image(standardPicture(QStyle::SP_ArrowBack, style), 16, QIcon::Normal, QIcon::Off),
            image(standardPicture(QStyle::SP_ArrowLeft, style), 16, QIcon::Normal, QIcon::Off));
}

TEST_F(StandardPictureTest, ShownPicturesAreBuiltWithoutTheStyleAndOthersComeFromIt) {
  RedStyle red;
  QPixmap redSquare(16, 16);
  redSquare.fill(Qt::red);
  for (const auto sp : kShown) {
    const QIcon icon = standardPicture(sp, red);
    EXPECT_EQ(red.asked, 0) << nameOf(sp).toStdString();
    EXPECT_FALSE(icon.isNull()) << nameOf(sp).toStdString();
    EXPECT_NE(image(icon, 16, QIcon::Normal, QIcon::Off), redSquare.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << nameOf(sp).toStdString();
  }
  for (const auto sp : {QStyle::SP_MessageBoxInformation, QStyle::SP_TitleBarCloseButton, QStyle::SP_MediaPause}) {
    const int before = red.asked;
    EXPECT_EQ(image(standardPicture(sp, red), 16, QIcon::Normal, QIcon::Off),
              redSquare.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << nameOf(sp).toStdString();
    EXPECT_EQ(red.asked, before + 1) << nameOf(sp).toStdString();
  }
}

// The image made for a square is what the picture paints into it, centred as the icon centres
// it; a picture that is the style's, or one of images not of their sizes, has none.
TEST_F(StandardPictureTest, TheImageOfAPictureIsWhatItPaintsIntoASquare) {
  for (const QStyle::StandardPixmap sp : kShown) {
    if (sp == QStyle::SP_DialogApplyButton) continue;
    for (const int side : {16, 20, 28}) {
      QImage painted(side, side, QImage::Format_ARGB32_Premultiplied);
      painted.fill(Qt::transparent);
      {
        QPainter p(&painted);
        standardPicture(sp, *QApplication::style()).paint(&p, QRect(0, 0, side, side));
      }
      const QImage made = standardPictureImage(sp, side);
      ASSERT_FALSE(made.isNull()) << nameOf(sp).toStdString() << " " << side;
      QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
      drawn.fill(Qt::transparent);
      {
        QPainter p(&drawn);
        p.drawImage(QPoint(side / 2 - made.width() / 2, side / 2 - made.height() / 2), made);
      }
      EXPECT_EQ(drawn, painted) << nameOf(sp).toStdString() << " " << side;
    }
  }
  EXPECT_TRUE(standardPictureImage(QStyle::SP_TitleBarCloseButton, 20).isNull());
  EXPECT_TRUE(standardPictureImage(QStyle::SP_DialogApplyButton, 20).isNull());
}

// The style answers the built-in pictures itself and asks its base for the others.
TEST_F(StandardPictureTest, TheStyleBuildsItsPicturesAndAsksItsBaseForTheRest) {
  auto* red = new RedStyle;
  const StandardPicturesStyle style(red);
  QPixmap redSquare(16, 16);
  redSquare.fill(Qt::red);
  const QImage redImage = redSquare.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (const auto sp : {QStyle::SP_FileIcon, QStyle::SP_ToolBarHorizontalExtensionButton,
                        QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon icon = style.standardIcon(sp);
    EXPECT_EQ(red->asked, 0) << nameOf(sp).toStdString();
    EXPECT_EQ(image(icon, 16, QIcon::Normal, QIcon::Off),
              image(QApplication::style()->standardIcon(sp), 16, QIcon::Normal, QIcon::Off))
        << nameOf(sp).toStdString();
  }
  EXPECT_EQ(image(style.standardIcon(QStyle::SP_MessageBoxWarning), 16, QIcon::Normal, QIcon::Off), redImage);
  EXPECT_EQ(red->asked, 1);
}

}  // namespace
}  // namespace cantivo::widgets
