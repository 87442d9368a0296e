#include "widgets/standard_pictures/standard_pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMetaEnum>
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

// The sizes the windows paint them at: buttons, the toolbar, the message box.
const int kSizes[] = {16, 20, 24, 32};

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
      const QIcon ours = standardPicture(sp, style);
      const QIcon theirs = style.standardIcon(sp);
      for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
        EXPECT_EQ(ours.availableSizes(QIcon::Normal, state), theirs.availableSizes(QIcon::Normal, state))
            << nameOf(sp).toStdString() << " state " << state;
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
          for (const int size : kSizes)
            EXPECT_EQ(image(ours, size, mode, state), image(theirs, size, mode, state))
                << nameOf(sp).toStdString() << " at " << size << " px, mode " << mode << ", state " << state;
      }
    }
}

TEST_F(StandardPictureTest, BackAndForwardFollowTheLayoutDirection) {
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  const QStyle& style = *QApplication::style();
  for (const auto sp : {QStyle::SP_ArrowBack, QStyle::SP_ArrowForward})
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

}  // namespace
}  // namespace cantivo::widgets
