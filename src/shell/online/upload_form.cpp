/*
 * Finds the HTML forms of a page, fills the library's upload fields and encodes the result as a
 * form body. A small scanner jumps from one "<" to the next and skips comments and script and
 * style content. It reads each tag's upper-cased name and its lower-cased attributes, with
 * entities decoded. scanForms collects input and textarea fields into the open form or, outside
 * any form, into one loose form added last. uploadFormIndex picks the first form holding an upload
 * field, fillUploadFields sets those fields, and encodeForm joins the fields a browser would send.
 */
#include "shell/online/upload_form.h"

#include "shell/online/url_codec.h"

namespace cantivo::shell::online {
namespace {

struct Tag {
  QString name;  // upper case; "/FORM" for an end tag
  QList<std::pair<QString, QString>> attributes;  // names in lower case
  qsizetype end = 0;                               // just after ">"
  QString attribute(const char* key) const {
    for (const auto& [k, v] : attributes)
      if (k == QLatin1String(key)) return v;
    return {};
  }
  bool has(const char* key) const {
    for (const auto& a : attributes)
      if (a.first == QLatin1String(key)) return true;
    return false;
  }
};

QString decodeEntities(const QString& text) {
  if (!text.contains(QLatin1Char('&'))) return text;
  QString out;
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype semi = text[i] == u'&' ? text.indexOf(QLatin1Char(';'), i) : -1;
    // Only a ";" within ten characters after the "&" can end an entity; otherwise the "&" is
    // copied as it stands.
    if (semi < 0 || semi - i > 10) {
      out += text[i++];
      continue;
    }
    const QString name = text.mid(i + 1, semi - i - 1);
    QString replacement;
    if (name == QLatin1String("amp")) replacement = QStringLiteral("&");
    else if (name == QLatin1String("lt")) replacement = QStringLiteral("<");
    else if (name == QLatin1String("gt")) replacement = QStringLiteral(">");
    else if (name == QLatin1String("quot")) replacement = QStringLiteral("\"");
    else if (name == QLatin1String("apos")) replacement = QStringLiteral("'");
    else if (name == QLatin1String("nbsp")) replacement = QString(QChar(0xA0));
    else if (name.startsWith(u'#')) {
      bool ok = false;
      const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                   : name.mid(1).toUInt(&ok, 10);
      // Codes 0 and above 0x10FFFF stay undecoded; "&#65;" and "&#x41;" both give "A".
      if (ok && code > 0 && code <= 0x10FFFF) replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    }
    // An unknown name keeps its "&" and moves on by one character, so the rest is read again as
    // plain text.
    if (replacement.isNull()) {
      out += text[i++];
      continue;
    }
    out += replacement;
    i = semi + 1;
  }
  return out;
}

bool nameChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'/'; }

// The tag that starts at "<" (at), or an empty name when it is none.
Tag readTag(const QString& html, qsizetype at) {
  Tag tag;
  const qsizetype n = html.size();
  qsizetype i = at + 1;
  while (i < n && nameChar(html[i])) tag.name += html[i++].toUpper();
  // A "<" followed by no name character, as in "a < b", is no tag; its end is just past the "<",
  // so the scan resumes there.
  if (tag.name.isEmpty()) {
    tag.end = at + 1;
    return tag;
  }
  while (i < n) {
    while (i < n && (html[i].isSpace() || html[i] == u'/')) ++i;
    if (i >= n) break;
    if (html[i] == u'>') {
      ++i;
      break;
    }
    QString key;
    while (i < n && !html[i].isSpace() && html[i] != u'=' && html[i] != u'>' && html[i] != u'/') key += html[i++];
    while (i < n && html[i].isSpace()) ++i;
    QString value;
    if (i < n && html[i] == u'=') {
      ++i;
      while (i < n && html[i].isSpace()) ++i;
      if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
        const QChar quote = html[i++];
        const qsizetype close = html.indexOf(quote, i);
        // An unclosed quote takes the rest of the text as the value and ends the tag at the end of
        // the text.
        const qsizetype stop = close < 0 ? n : close;
        value = html.mid(i, stop - i);
        i = close < 0 ? n : close + 1;
      } else {
        while (i < n && !html[i].isSpace() && html[i] != u'>') value += html[i++];
      }
    }
    // A nameless attribute, such as "=" with nothing before it, is dropped along with its value,
    // and one more character is skipped.
    if (key.isEmpty()) {
      ++i;  // a stray character
      continue;
    }
    tag.attributes.append({key.toLower(), decodeEntities(value)});
  }
  tag.end = i;
  return tag;
}

// Index just after the end tag of name (e.g. "</script"), or the end of the text.
qsizetype skipTo(const QString& html, qsizetype from, const QString& endTag, qsizetype* contentEnd) {
  // The end tag is matched case-insensitively; without it, the content runs to the end of the
  // text.
  const qsizetype at = html.indexOf(endTag, from, Qt::CaseInsensitive);
  if (contentEnd) *contentEnd = at < 0 ? html.size() : at;
  if (at < 0) return html.size();
  const qsizetype close = html.indexOf(QLatin1Char('>'), at);
  return close < 0 ? html.size() : close + 1;
}

}  // namespace

// Nameless fields and submit, button, reset, image and file inputs are never sent, boxes only when
// checked, and textareas always.
bool FormField::submitted() const {
  if (name.isEmpty()) return false;
  if (tag == QLatin1String("TEXTAREA")) return true;
  if (type == QLatin1String("submit") || type == QLatin1String("button") || type == QLatin1String("reset") ||
      type == QLatin1String("image") || type == QLatin1String("file"))
    return false;
  if (type == QLatin1String("checkbox") || type == QLatin1String("radio")) return checked;
  return true;
}

QList<HtmlForm> scanForms(const QString& html) {
  QList<HtmlForm> forms;
  HtmlForm loose;
  bool inForm = false;
  qsizetype i = 0;
  while (true) {
    const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
    if (lt < 0) break;
    // Comments are skipped whole, and an unclosed one ends the scan.
    if (html.mid(lt, 4) == QLatin1String("<!--")) {
      const qsizetype close = html.indexOf(QLatin1String("-->"), lt + 4);
      i = close < 0 ? html.size() : close + 3;
      continue;
    }
    const Tag tag = readTag(html, lt);
    i = tag.end;
    if (tag.name == QLatin1String("SCRIPT") || tag.name == QLatin1String("STYLE")) {
      // Script and style content is skipped, so tags written inside it are never taken as fields.
      i = skipTo(html, i, QLatin1String("</") + tag.name, nullptr);
    } else if (tag.name == QLatin1String("FORM") && !inForm) {
      inForm = true;
      HtmlForm form;
      form.found = true;
      form.action = tag.attribute("action");
      form.method = tag.attribute("method").toLower().trimmed();
      forms.append(form);
    } else if (tag.name == QLatin1String("/FORM") && inForm) {
      inForm = false;
    } else if (tag.name == QLatin1String("INPUT") || tag.name == QLatin1String("TEXTAREA")) {
      FormField field;
      field.tag = tag.name;
      field.name = tag.attribute("name");
      if (tag.name == QLatin1String("INPUT")) {
        // A missing type counts as text; a given one is lower-cased and trimmed.
        field.type = tag.has("type") ? tag.attribute("type").toLower().trimmed() : QStringLiteral("text");
        field.checked = tag.has("checked");
        const bool box = field.type == QLatin1String("checkbox") || field.type == QLatin1String("radio");
        // A checkbox or radio without a value attribute sends "on", as in HTML.
        field.value = tag.has("value") || !box ? tag.attribute("value") : QStringLiteral("on");
      } else {
        qsizetype contentEnd = 0;
        // The textarea's raw text up to "</textarea", with entities decoded, is its value, and the
        // scan resumes after that end tag.
        i = skipTo(html, i, QStringLiteral("</textarea"), &contentEnd);
        field.value = decodeEntities(html.mid(tag.end, contentEnd - tag.end));
      }
      (inForm ? forms.last() : loose).fields.append(field);
    }
  }
  // Fields outside any form become one extra form after the real ones, with found left at its
  // default.
  if (!loose.fields.isEmpty()) forms.append(loose);
  return forms;
}

namespace {

bool isUploadField(const QString& name) {
  for (const char* upload : {"Username", "LRName", "GP_Title", "GP_copyright", "GP_data"})
    if (name == QLatin1String(upload)) return true;
  return false;
}

}  // namespace

// The index of the first form holding any upload field, or -1 when none has one.
qsizetype uploadFormIndex(const QList<HtmlForm>& forms) {
  for (qsizetype k = 0; k < forms.size(); ++k)
    for (const FormField& field : forms[k].fields)
      if (isUploadField(field.name)) return k;
  return -1;
}

void fillUploadFields(HtmlForm& form, const UploadValues& values) {
  for (FormField& field : form.fields) {
    if (field.name == QLatin1String("Username")) field.value = values.userId;
    else if (field.name == QLatin1String("LRName")) field.value = UrlDecode(values.userId);
    else if (field.name == QLatin1String("GP_Title")) field.value = values.title;
    else if (field.name == QLatin1String("GP_copyright")) field.value = values.copyright;
    else if (field.name == QLatin1String("GP_data")) field.value = values.text;
  }
}

QByteArray encodeForm(const HtmlForm& form, const QByteArray& charset) {
  QByteArray body;
  for (const FormField& field : form.fields) {
    if (!field.submitted()) continue;
    // Submitted fields are joined with "&", each name and value encoded in the given charset.
    if (!body.isEmpty()) body += '&';
    body += FormEncode(field.name, charset) + '=' + FormEncode(field.value, charset);
  }
  return body;
}

}  // namespace cantivo::shell::online
