#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace cantivo::shell::online {

// One INPUT or TEXTAREA of a page.
struct FormField {
  QString tag;    // "INPUT" or "TEXTAREA"
  QString type;   // the INPUT's type in lower case ("text" when it has none); "" for TEXTAREA
  QString name;
  QString value;  // the value attribute, or the TEXTAREA's text
  bool checked = false;
  bool hidden() const { return type == QLatin1String("hidden"); }
  // Sent with the form: named, and no button, file or unticked box.
  bool submitted() const;
};

struct HtmlForm {
  bool found = false;  // a FORM element (else the fields that stand outside every form)
  QString action;      // as written; empty for the page itself
  QString method;      // in lower case
  QList<FormField> fields;
  // Sent with POST: a form that says so; fields outside a form go to the page with POST, as
  // they always have. A form without a method is sent with GET, as browsers send it.
  bool posts() const { return !found || method == QLatin1String("post"); }
};

// Every form of a page with its INPUT and TEXTAREA elements, in page order, and last, when there
// are any, the fields outside every form as one entry without a FORM. Read by a tolerant
// scanner: tag and attribute names in any case, values quoted either way or bare, comments and
// the contents of SCRIPT and STYLE skipped, entities in values decoded; a FORM inside a form
// belongs to the outer one, as in browsers.
QList<HtmlForm> scanForms(const QString& html);

// The first form that holds a field of the upload page (Username, LRName, GP_Title,
// GP_copyright or GP_data); -1 when none does.
qsizetype uploadFormIndex(const QList<HtmlForm>& forms);

// The five fields of the upload page.
struct UploadValues {
  QString userId;
  QString title;      // the first line of the header's `name`
  QString copyright;
  QString text;       // the document in its text form
};
// Fills every field named Username, LRName, GP_Title, GP_copyright or GP_data (exact names);
// other fields keep their values.
void fillUploadFields(HtmlForm& form, const UploadValues& values);

// The submitted fields as application/x-www-form-urlencoded, in the page's charset.
QByteArray encodeForm(const HtmlForm& form, const QByteArray& charset);

}  // namespace cantivo::shell::online
