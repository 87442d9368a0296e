#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMap>

#include <functional>
#include <memory>

#include "core/lang/language_service.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/language_commands.h"
#include "shell/mainwindow/window_fixture.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::shell {
namespace {

const QString kEnglish = QStringLiteral("English");
const QString kChinese = QString::fromUtf8("简体中文");

QString shippedLanguage(const QString& name) {
  return QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/" + name + "/language.ini";
}

// Every caption, tool tip and list item a widget of the window shows, by the widget's place in
// the tree (the dialogs and menus over the window are not its widgets).
QMap<QString, QString> shownTexts(QWidget& window) {
  const dialogs::WidgetCaptionAccess access;
  QMap<QString, QString> out;
  std::function<void(QWidget&, const QString&)> walk = [&](QWidget& parent, const QString& path) {
    int n = 0;
    for (QObject* child : parent.children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (!w || w->isWindow()) continue;
      const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
      const QString place = path + "/" + name + "#" + QString::number(n++);
      if (const auto caption = access.caption(*w); caption && !caption->isEmpty()) out[place + " caption"] = *caption;
      if (!w->toolTip().isEmpty()) out[place + " tip"] = w->toolTip();
      if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) out[place + " item " + QString::number(i)] = combo->itemText(i);
      }
      if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i) out[place + " item " + QString::number(i)] = list->item(i)->text();
      }
      walk(*w, place);
    }
  };
  walk(window, QString());
  return out;
}

// The texts that differ from those expected, one line each.
QStringList differences(const QMap<QString, QString>& shown, const QMap<QString, QString>& expected) {
  QStringList out;
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    if (shown.value(it.key()) != it.value())
      out << it.key() + ": \"" + shown.value(it.key()) + "\" instead of \"" + it.value() + "\"";
  }
  for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
    if (!expected.contains(it.key())) out << it.key() + ": \"" + it.value() + "\" where a fresh start shows nothing";
  }
  return out;
}

// A window switched between the languages through Options > Language, beside windows started
// fresh in each language over the same program folder.
class LanguageSwitchTest : public testing::ProgramFolderWindowTest {
 protected:
  void SetUp() override {
    ProgramFolderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(install(kEnglish));
    window_ = startIn(lang_, kEnglish);
    setLanguageChooser(*window_, [this] { ASSERT_TRUE(install(chosen_)); });
  }

  bool install(const QString& language) {
    QFile::remove(home_ + "/language.ini");
    return QFile::copy(shippedLanguage(language), home_ + "/language.ini");
  }
  std::unique_ptr<frmmain> startIn(lang::LanguageService& lang, const QString& language) {
    lang.LoadLanguageFile(shippedLanguage(language));
    auto window = std::make_unique<frmmain>(lang);
    window->setMessageSink([](const QString&, const QString&) {});
    window->show();
    QApplication::processEvents();
    return window;
  }
  void switchTo(const QString& language) {
    chosen_ = language;
    ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuoptlang")));
    QApplication::processEvents();
  }
  // The places of the bottom bar's parts.
  std::vector<QRect> bottomBar() {
    std::vector<QRect> out;
    for (const char* name : {"picBottomBar", "txtcode", "statu", "wbad"}) {
      auto* w = window_->findChild<QWidget*>(QLatin1String(name));
      out.push_back(w ? w->geometry() : QRect());
    }
    return out;
  }

  QString chosen_;
};

TEST_F(LanguageSwitchTest, EveryTextOfTheWindowIsInTheChosenLanguageAsAfterAFreshStart) {
  const QMap<QString, QString> english = shownTexts(*window_);
  const std::vector<QRect> englishBar = bottomBar();
  QMap<QString, QString> chinese;
  {
    lang::LanguageService zh;
    std::unique_ptr<frmmain> fresh = startIn(zh, kChinese);
    chinese = shownTexts(*fresh);
  }
  ASSERT_NE(english, chinese);
  struct Case {
    const QString& language;
    const QMap<QString, QString>& expected;
  };
  for (const Case& c : {Case{kChinese, chinese}, Case{kEnglish, english}}) {
    SCOPED_TRACE(qPrintable(c.language));
    switchTo(c.language);
    const QStringList left = differences(shownTexts(*window_), c.expected);
    EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join('\n'));
  }
  // Back in English the bottom bar sits where it sat.
  EXPECT_EQ(bottomBar(), englishBar);
}

// The labels and tool tips of the window whose text names a picture but shows one: a text shown
// as markup lays the picture out, taller than any line of text.
QStringList textsShowingPictures(QWidget& window, int pictureHeight, int* named) {
  QStringList out;
  QLabel tip;  // a tool tip shows its text as a label of automatic format does
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(w); label && label->text().contains("<img")) {
      ++*named;
      if (label->sizeHint().height() >= pictureHeight) out << "label " + label->objectName();
    }
    if (w->toolTip().contains("img")) {
      ++*named;
      tip.setText(w->toolTip());
      if (tip.sizeHint().height() >= pictureHeight) out << "tip of " + w->objectName();
    }
  }
  return out;
}

// A language pack whose every text starts with a picture tag naming a local file: the texts are
// shown as they are, in the window switched to it through Options > Language and in a window
// started in it; no picture is read.
TEST_F(LanguageSwitchTest, MarkupInALanguagePackIsShownAsTextAndReadsNoFile) {
  const QString picture = dir_.filePath("tall.png");
  constexpr int kPictureHeight = 400;
  QImage tall(8, kPictureHeight, QImage::Format_RGB32);
  tall.fill(Qt::red);
  ASSERT_TRUE(tall.save(picture));
  QFile shipped(shippedLanguage(kEnglish));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QByteArray pack;
  for (QByteArray line : shipped.readAll().split('\n')) {
    if (const qsizetype eq = line.indexOf('='); eq > 0) line.insert(eq + 1, "<img src='" + picture.toUtf8() + "'>");
    pack += line + '\n';
  }
  const QString hostile = dir_.filePath("hostile.ini");
  QFile out(hostile);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(pack);
  out.close();
  setLanguageChooser(*window_, [&] {
    QFile::remove(home_ + "/language.ini");
    ASSERT_TRUE(QFile::copy(hostile, home_ + "/language.ini"));
  });
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuoptlang")));
  QApplication::processEvents();
  int named = 0;
  EXPECT_EQ(textsShowingPictures(*window_, kPictureHeight, &named), QStringList());
  EXPECT_GT(named, 10);

  lang::LanguageService started;
  started.LoadLanguageFile(home_ + "/language.ini");
  auto fresh = std::make_unique<frmmain>(started);
  fresh->setMessageSink([](const QString&, const QString&) {});
  fresh->show();
  QApplication::processEvents();
  named = 0;
  EXPECT_EQ(textsShowingPictures(*fresh, kPictureHeight, &named), QStringList());
  EXPECT_GT(named, 10);
}

}  // namespace
}  // namespace cantivo::shell
