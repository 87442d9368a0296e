/*
 * Adapts Qt widgets and actions to the language layer's caption interface. kind and caption read
 * from an object, and setCaption writes to it. ApplyLangToForm hands a WidgetCaptionAccess to the
 * language layer's form translation. It then makes the form's own marks transparent, keeps
 * captions fitted and paints the skin background behind the form. plainMessage builds a message
 * box whose text is shown only as plain text.
 */
#include "widgets/dialogs/widget_captions.h"

#include "platform/files/program_folder.h"
#include "widgets/dialogs/caption_fit.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

namespace cantivo::dialogs {

// The dynamic property wins and is lower-cased, so owner-drawn marks name themselves. Otherwise
// known Qt classes map to fixed kinds, with QMenu and QAction both counting as "menu". Anything
// else falls back to the lower-cased class name.
QString WidgetCaptionAccess::kind(const QObject& object) const {
  const QVariant named = object.property(kKindProperty);
  if (named.isValid()) return named.toString().toLower();
  if (qobject_cast<const QLabel*>(&object)) return "label";
  if (qobject_cast<const QMenu*>(&object) || qobject_cast<const QAction*>(&object)) return "menu";
  if (qobject_cast<const QPushButton*>(&object)) return "commandbutton";
  if (qobject_cast<const QCheckBox*>(&object)) return "owcheck";
  if (qobject_cast<const QRadioButton*>(&object)) return "owoptionbutton";
  return QString::fromLatin1(object.metaObject()->className()).toLower();
}

std::optional<QString> WidgetCaptionAccess::caption(const QObject& object) const {
  // A QMenu is itself a window widget, so it must be caught here; the window check below would
  // otherwise return its window title.
  if (auto* menu = qobject_cast<const QMenu*>(&object)) return menu->title();
  if (auto* action = qobject_cast<const QAction*>(&object)) {
    // Separators carry no caption, so translation passes them by.
    if (action->isSeparator()) return std::nullopt;
    return action->text();
  }
  if (auto* label = qobject_cast<const QLabel*>(&object)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(&object)) return button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(&object)) return group->title();
  if (auto* widget = qobject_cast<const QWidget*>(&object); widget && widget->isWindow()) {
    return widget->windowTitle();
  }
  return std::nullopt;
}

bool WidgetCaptionAccess::setCaption(QObject& object, const QString& text) const {
  if (auto* menu = qobject_cast<QMenu*>(&object)) {
    menu->setTitle(text);
  } else if (auto* action = qobject_cast<QAction*>(&object)) {
    if (action->isSeparator()) return false;
    action->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(&object)) {
    // Captions come from language files: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
  } else if (auto* mark = qobject_cast<widgets::OwnerDrawnMark*>(&object)) {
    mark->setCaption(text);  // recomposes its picture at once
  } else if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(&object)) {
    group->setTitle(text);
  } else if (auto* widget = qobject_cast<QWidget*>(&object); widget && widget->isWindow()) {
    widget->setWindowTitle(text);
  } else {
    // False tells the caller that this object has no caption to set.
    return false;
  }
  return true;
}

QMessageBox::StandardButton plainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                         const QString& text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) {
  // The text is left empty here and set only after the plain-text format, so it is never read as
  // markup.
  QMessageBox box(icon, title, QString(), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setDefaultButton(defaultButton);
  // A result of -1 is answered as Cancel. Any other result maps the clicked button back to its
  // standard button.
  if (box.exec() == -1) return QMessageBox::Cancel;
  return box.standardButton(box.clickedButton());
}

void ShowFormThroughMarks(QWidget& form) {
  // This is the back colour a new control starts with. Only marks that are opaque (style 1) and
  // still exactly white become style 0, which masks that colour out. Any other colour or style is
  // kept.
  constexpr widgets::OleColor kNewControlBackColor = 0xFFFFFF;
  for (auto* mark : form.findChildren<widgets::OwnerDrawnMark*>()) {
    if (mark->BackStyle() == 1 && mark->BackColor() == kNewControlBackColor) mark->setBackStyle(0);
  }
}

void ApplyLangToForm(QWidget& form, const lang::LanguageService& lang) {
  lang::ApplyLangToForm(form, lang, WidgetCaptionAccess());
  ShowFormThroughMarks(form);
  KeepCaptionsFitted(form);
  // Looked up under the program folder. A missing file, an unreadable picture or a form of zero
  // size leaves the palette untouched.
  const QString background = platform::programPath("skins/default/pic/formbg.gif");
  if (!QFileInfo(background).isFile()) return;
  const QPixmap picture(background);
  if (picture.isNull() || form.width() <= 0 || form.height() <= 0) return;
  QPalette palette = form.palette();
  // The picture is scaled once to the form's size at this moment, ignoring aspect ratio.
  palette.setBrush(QPalette::Window,
                   picture.scaled(form.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  form.setPalette(palette);
  // Without auto-fill, the Window brush set above is not painted behind the form.
  form.setAutoFillBackground(true);
}

}  // namespace cantivo::dialogs
