#include "render/fonts/start_fonts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace cantivo::render {
namespace {

// The application font takes the installed family Qt draws its name in, so every text looks and
// measures as before; a family with faces of its own is kept as it is.
TEST(StartFonts, TheApplicationFontTakesTheFamilyItsNameIsDrawnIn) {
  const QFont before = QGuiApplication::font();
  const struct {
    const char* family;
    bool standIn;
  } cases[] = {
      {"Sans Serif", true},   {"Serif", true},          {"Monospace", true},     {"Arial", true},
      {"DejaVu Sans", false}, {"liberation serif", false}, {"rododudarodo", false},
  };
  const QString text = QStringLiteral("Cantivo 1234 \u4e2d\u6587");
  for (const auto& c : cases) {
    QFont asked(QString::fromLatin1(c.family));
    asked.setPointSizeF(10.5);
    asked.setBold(true);
    const QString drawn = QFontInfo(asked).family();
    const qreal width = QFontMetricsF(asked).horizontalAdvance(text);
    QGuiApplication::setFont(asked);

    StartFonts fonts(QStringLiteral(CANTIVO_SHARE_DIR "/fonts"));
    fonts.work()();
    fonts.useFound();

    const QFont now = QGuiApplication::font();
    EXPECT_EQ(now.family(), c.standIn ? drawn : QString::fromLatin1(c.family)) << c.family;
    EXPECT_EQ(fonts.applicationStandIn(), c.standIn ? drawn : QString()) << c.family;
    EXPECT_EQ(QFontInfo(now).family(), drawn) << c.family;
    EXPECT_EQ(now.pointSizeF(), 10.5) << c.family;
    EXPECT_TRUE(now.bold()) << c.family;
    EXPECT_DOUBLE_EQ(QFontMetricsF(now).horizontalAdvance(text), width) << c.family;
  }
  QGuiApplication::setFont(before);
}

}  // namespace
}  // namespace cantivo::render
