/*
 * Checks frmffstr, the label-input dialog, by finding its controls by object name. A stored label
 * is three fields joined by "<|>": the typed text, the italic flag and the style index. label()
 * rebuilds it from the controls.
 */
#include "editor/marking_ui/frm_ff_str.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "core/lang/language_service.h"

namespace cantivo::editor::marking_ui {
namespace {

struct Controls {
  explicit Controls(frmffstr& d)
      : text(d.findChild<QLineEdit*>("Text1")), italic(d.findChild<widgets::owCheck*>("Check1")) {
    // The three style buttons are named Option1_0 to Option1_2.
    for (int i = 0; i < 3; ++i) style[i] = d.findChild<widgets::owOptionButton*>(QStringLiteral("Option1_%1").arg(i));
  }
  QLineEdit* text;
  widgets::owCheck* italic;
  widgets::owOptionButton* style[3];
};

void clickOn(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

TEST(frmffstr, LoadsTheStoredLabelAndTheLockedStyleKeepsTheTypedText) {
  lang::LanguageService lang;
  frmffstr d(lang, "Msg_InputHouseName", "2.<|>1<|>2");
  Controls c(d);
  ASSERT_TRUE(c.text && c.italic && c.style[0] && c.style[1] && c.style[2]);
  EXPECT_EQ(c.italic->Value(), 1);
  EXPECT_EQ(c.style[2]->Value(), 1);
  EXPECT_EQ(c.style[0]->Value() + c.style[1]->Value(), 0);
  // With style 2, the box is read-only and shows "oo" instead of the stored text.
  EXPECT_EQ(c.text->text(), "oo");
  EXPECT_TRUE(c.text->isReadOnly());

  clickOn(c.style[1]);
  EXPECT_EQ(c.style[2]->Value(), 0) << "the styles exclude each other";
  // Leaving style 2 brings back "2." and unlocks the box.
  EXPECT_EQ(c.text->text(), "2.") << "the text last typed comes back";
  EXPECT_FALSE(c.text->isReadOnly());
  clickOn(c.italic);
  EXPECT_EQ(d.label(), "2.<|>0<|>1");
}

TEST(frmffstr, EmptyLabelStartsWithTheFirstStyle) {
  lang::LanguageService lang;
  // An empty label starts with style 0, no italic and the text "1.".
  frmffstr d(lang, "Msg_InputHouseName", "");
  Controls c(d);
  EXPECT_EQ(c.style[0]->Value(), 1);
  EXPECT_EQ(c.italic->Value(), 0);
  EXPECT_EQ(d.label(), "1.<|>0<|>0");
}

}  // namespace
}  // namespace cantivo::editor::marking_ui
