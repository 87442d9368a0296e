/*
 * Tests translating the captions of a QObject tree through a CaptionAccess, which here reads and
 * writes them as dynamic properties. ApplyLangToForm walks a form and its children and keeps each
 * control's design key, so the form can be translated again into another language. ApplyLangToMain
 * works from keys saved once by SaveMainCaptionKeys and leaves a named tab label alone.
 * ShowKeyText, ShowKeyTip and ApplyTipKeys cover controls captioned or tipped straight from a key.
 */
#include "core/lang/caption_translation.h"

#include "core/lang/language_service.h"

#include <gtest/gtest.h>

#include "core/lang/qstring_printer.h"

#include <QVariant>

namespace cantivo::lang {
namespace {

// Objects of the test tree keep their caption in the property "caption" and their kind in
// the property "kind"; an object without "caption" has none, "locked" refuses writes.
class PropertyCaptions : public CaptionAccess {
 public:
  QString kind(const QObject& o) const override { return o.property("kind").toString(); }
  std::optional<QString> caption(const QObject& o) const override {
    const QVariant v = o.property("caption");
    if (!v.isValid()) return std::nullopt;
    return v.toString();
  }
  // A true "locked" property makes the write fail, which lets the tests check that a refused write
  // leaves the old caption.
  bool setCaption(QObject& o, const QString& text) const override {
    if (o.property("locked").toBool()) return false;
    o.setProperty("caption", text);
    return true;
  }
};

// The parent owns the child, so the form on the stack deletes the whole tree. A null caption
// leaves the "caption" property unset, which the access reads as no caption.
QObject* add(QObject* parent, const char* kind, const char* caption) {
  auto* o = new QObject(parent);
  o->setProperty("kind", kind);
  if (caption) o->setProperty("caption", QString::fromUtf8(caption));
  return o;
}

QString captionOf(const QObject* o) { return o->property("caption").toString(); }

LanguageService language(const QStringList& items) {
  LanguageService lang;
  lang.LoadItems(items);
  return lang;
}

TEST(ApplyLangToForm, TranslatesAgainIntoAnotherLanguage) {
  const PropertyCaptions access;
  const LanguageService zh = language({"Language=语言", "OK=确定", "Cancel=取消", "Empty="});
  const LanguageService en = language({"Language=Language", "OK=OK", "Cancel=Cancel",
                                       "Empty="});
  QObject form;
  form.setProperty("caption", "Language");
  QObject* ok = add(&form, "commandbutton", "OK");
  QObject* frame = add(&form, "frame", nullptr);
  QObject* cancel = add(frame, "commandbutton", "Cancel");
  QObject* plain = add(frame, "label", "12.5");
  QObject* empty = add(&form, "label", "Empty");

  ApplyLangToForm(form, zh, access);
  EXPECT_EQ(captionOf(&form), QString::fromUtf8("语言"));
  EXPECT_EQ(captionOf(ok), QString::fromUtf8("确定"));
  EXPECT_EQ(captionOf(cancel), QString::fromUtf8("取消"));
  EXPECT_EQ(captionOf(plain), "12.5");  // no key: unchanged
  EXPECT_EQ(captionOf(empty), "Empty");  // empty display text is not set
  EXPECT_FALSE(frame->property("caption").isValid());

  // The second pass still finds the keys "OK" and "Cancel" although the captions now hold the
  // Chinese texts, because the design key kept from the first pass is what gets looked up.
  ApplyLangToForm(form, en, access);
  EXPECT_EQ(captionOf(&form), "Language");
  EXPECT_EQ(captionOf(ok), "OK");
  EXPECT_EQ(captionOf(cancel), "Cancel");

  // A caption that code changed after translation becomes that control's key.
  plain->setProperty("caption", "Cancel");
  ApplyLangToForm(form, zh, access);
  EXPECT_EQ(captionOf(plain), QString::fromUtf8("取消"));
  EXPECT_EQ(captionOf(ok), QString::fromUtf8("确定"));
}

TEST(ApplyLangToForm, DesignKeySetByCodeAndFailingWrites) {
  const PropertyCaptions access;
  const LanguageService en = language({"Msg_Tips=Note", "OK=OK"});
  QObject form;
  QObject* label = add(&form, "label", "");
  // SetDesignKey records the key and also writes it as the caption, so the label shows "Msg_Tips"
  // until a language is applied.
  SetDesignKey(*label, "Msg_Tips", access);
  EXPECT_EQ(captionOf(label), "Msg_Tips");
  QObject* locked = add(&form, "label", "OK");
  locked->setProperty("locked", true);

  // The refused write leaves the locked label at "OK", and the first label's key still reads back
  // as "Msg_Tips" after its caption has become "Note".
  ApplyLangToForm(form, en, access);
  EXPECT_EQ(captionOf(label), "Note");
  EXPECT_EQ(captionOf(locked), "OK");
  EXPECT_EQ(DesignKeyOf(*label, access).value_or(""), "Msg_Tips");
}

TEST(ApplyLangToMain, UsesKeysSavedOnceAndSparesTabLabels) {
  const PropertyCaptions access;
  const LanguageService zh = language({"Exit=退出", "Print...=打印...", "Page=页"});
  const LanguageService en = language({"Exit=Exit", "Print...=Print...", "Page=Page",
                                       "labTab=labTab"});
  QObject main;
  QObject* menu = add(&main, "menu", "Exit");
  QObject* button = add(&main, "commandbutton", "Print...");
  QObject* tab = add(&main, "label", "labTab");
  QObject* box = add(&main, "textbox", "Page");  // not one of the five kinds

  // Three keys are saved, for the menu, the button and the tab label. The textbox kind is skipped,
  // so it keeps "Page" under the Chinese pass.
  EXPECT_EQ(SaveMainCaptionKeys(main, access), 3);
  ApplyLangToMain(main, zh, access, "labTab");
  EXPECT_EQ(captionOf(menu), QString::fromUtf8("退出"));
  EXPECT_EQ(captionOf(button), QString::fromUtf8("打印..."));
  EXPECT_EQ(captionOf(box), "Page");

  tab->setProperty("caption", "Song.cvd");  // the tab strip names its documents
  // The label named "labTab" keeps its document name even though the English items contain a
  // "labTab" entry.
  ApplyLangToMain(main, en, access, "labTab");
  EXPECT_EQ(captionOf(menu), "Exit");
  EXPECT_EQ(captionOf(button), "Print...");
  EXPECT_EQ(captionOf(tab), "Song.cvd");
}

// Controls made already translated keep the key they were made from; a caption that code has
// changed since (a count, a name) is not the design caption any more and stays.
TEST(ApplyLangToMain, KeepsTheKeysOfTranslatedControlsAndTheCaptionsCodeSet) {
  const PropertyCaptions access;
  const LanguageService zh = language({"AddTo=插入", "Beat=拍号", "Tip_Close=关闭"});
  const LanguageService en = language({"AddTo=Insert", "Beat=Time Signature", "Tip_Close=Close"});
  QObject main;
  QObject* button = add(&main, "commandbutton", nullptr);
  // ShowKeyText writes the English text and keeps "AddTo" as the key. ShowKeyTip sets the image's
  // "toolTip" property, which ApplyTipKeys later rewrites in Chinese.
  ShowKeyText(*button, "AddTo", en, access);
  QObject* count = add(&main, "label", "Beat");
  QObject* image = add(&main, "image", nullptr);
  ShowKeyTip(*image, "Tip_Close", en);
  EXPECT_EQ(captionOf(button), "Insert");

  // The button translates from "AddTo" rather than from its shown "Insert", and "Beat" becomes the
  // count label's key.
  EXPECT_EQ(SaveMainCaptionKeys(main, access), 2);
  ApplyLangToMain(main, zh, access, QString());
  ApplyTipKeys(main, zh);
  EXPECT_EQ(captionOf(button), QString::fromUtf8("插入"));
  EXPECT_EQ(captionOf(count), QString::fromUtf8("拍号"));
  EXPECT_EQ(image->property("toolTip").toString(), QString::fromUtf8("关闭"));

  // Once code has set the count's caption to "3", it no longer matches the saved design text, so
  // the next pass leaves it as it is.
  count->setProperty("caption", "3");
  ApplyLangToMain(main, en, access, QString());
  EXPECT_EQ(captionOf(button), "Insert");
  EXPECT_EQ(captionOf(count), "3");
}

}  // namespace
}  // namespace cantivo::lang
