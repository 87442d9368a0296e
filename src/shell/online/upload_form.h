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
  bool found = false;  // the page has a FORM element (else the fields are those of the page)
  QString action;      // as written; empty for the page itself
  QString method;      // in lower case
  QList<FormField> fields;
};

// The first form of a page with its INPUT and TEXTAREA elements, read by a tolerant scanner:
// tag and attribute names in any case, values quoted either way or bare, comments and the
// contents of SCRIPT and STYLE skipped, entities in values decoded.
HtmlForm scanForm(const QString& html);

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
