#pragma once

#include "core/lang/caption_translation.h"

#include <QMessageBox>
#include <QRect>
#include <QString>

class QWidget;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::dialogs {

// Captions of widgets and actions: window titles, label and button texts, group box titles,
// menu titles and action texts. A widget can name its kind for the main window's key list
// with the dynamic property "cantivoKind" (for example the skinned "owcheck").
class WidgetCaptionAccess : public lang::CaptionAccess {
 public:
  QString kind(const QObject& object) const override;
  std::optional<QString> caption(const QObject& object) const override;
  bool setCaption(QObject& object, const QString& text) const override;
};

inline constexpr char kKindProperty[] = "cantivoKind";

// Cantivo's own check boxes and option buttons of the form that keep a new control's white,
// opaque look become transparent, so that the form's background shows around mark and caption;
// a control given its own colour or style keeps it.
void ShowFormThroughMarks(QWidget& form);

// The load step every dialog runs: translate the form and its controls, let the form show through
// its own check boxes and option buttons, give each caption the room it needs, now and whenever
// the form shows (KeepCaptionsFitted), and paint the skin's form background
// "skins/default/pic/formbg.gif" when the program folder has one.
void ApplyLangToForm(QWidget& form, const lang::LanguageService& lang);

using lang::plainToolTip;

// A message box whose title and text (from language files, documents, the system) are shown as
// they are, never as markup; the answer as QMessageBox's own boxes give it.
QMessageBox::StandardButton plainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                         const QString& text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Form geometry is given in twips; dialogs use the fixed reference of 15 twips per pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr QRect TwipsRect(int x, int y, int w, int h) {
  return QRect(x / kTwipsPerPixel, y / kTwipsPerPixel, w / kTwipsPerPixel, h / kTwipsPerPixel);
}

}  // namespace cantivo::dialogs
