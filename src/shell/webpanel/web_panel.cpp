/*
 * Shows pages of the online library in a small built-in browser with six tool buttons and, on the
 * upload page, an editable form. Every navigation goes through followLink, which asks routeLink
 * whether a link is a score, a UI package, a panel page, an external page or refused. Panel pages
 * go to load, which keeps one transfer running and passes its reply to arrived. arrived records
 * history, decodes the page in its charset and builds the upload editors, and submitUpload copies
 * the editors back into form_ and sends it through load. current_, history_ and position_ are the
 * navigation state that back, forward and reload share.
 */
#include "shell/webpanel/web_panel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"
#include "shell/online/link_routes.h"
#include "shell/online/url_codec.h"
#include "widgets/dialogs/frm_show_msg.h"
#include "widgets/standard_pictures/standard_pictures.h"

namespace cantivo::shell::webpanel {
namespace {

struct ButtonInfo {
  const char* tipKey;
  QStyle::StandardPixmap icon;
};
// The order matters: entry i is button Imgweb i, and the connections below bind buttons 0 to 5 to
// home, reload, back, forward, list and upload.
constexpr ButtonInfo kButtons[6] = {
    {"Tip_Home", QStyle::SP_DirHomeIcon},    {"Tip_ReFlash", QStyle::SP_BrowserReload},
    {"Tip_Back", QStyle::SP_ArrowBack},      {"Tip_Forward", QStyle::SP_ArrowForward},
    {"Tip_DownLoad", QStyle::SP_ArrowDown},  {"Tip_UpLoad", QStyle::SP_ArrowUp},
};

// The upload page name is matched anywhere in the address, including its query.
bool isUploadPage(const QUrl& url) { return url.toString().contains(QLatin1String(online::kUploadPage)); }

}  // namespace

WebPanel::WebPanel(online::OnlineServices& services, WebPanelHost& host, const lang::LanguageService& lang,
                   QWidget* parent)
    : QWidget(parent), services_(services), host_(host), lang_(lang) {
  setObjectName(QStringLiteral("webPanel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  auto* row = new QHBoxLayout;
  row->setSpacing(1);
  for (int i = 0; i < 6; ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("Imgweb%1").arg(i));
    button->setAutoRaise(true);  // flat; sunken while pressed
    button->setToolTip(lang::plainToolTip(lang_.GetLangText(QLatin1String(kButtons[i].tipKey))));
    buttons_[size_t(i)] = button;
    row->addWidget(button);
  }
  row->addStretch(1);
  column->addLayout(row);
  connect(buttons_[0], &QToolButton::clicked, this, [this] { showServicePage(QLatin1String(online::kHomePage)); });
  connect(buttons_[1], &QToolButton::clicked, this, &WebPanel::reload);
  connect(buttons_[2], &QToolButton::clicked, this, &WebPanel::back);
  connect(buttons_[3], &QToolButton::clicked, this, &WebPanel::forward);
  connect(buttons_[4], &QToolButton::clicked, this, [this] { showServicePage(QLatin1String(online::kListPage)); });
  connect(buttons_[5], &QToolButton::clicked, this, [this] { showServicePage(QLatin1String(online::kUploadPage)); });

  browser_ = new dialogs::SafeTextBrowser(this);
  browser_->setObjectName(QStringLiteral("webBrowser"));
  column->addWidget(browser_, 1);
  // Links clicked in the browser are routed through followLink instead of being followed by the
  // browser.
  connect(browser_, &QTextBrowser::anchorClicked, this, &WebPanel::followLink);

  form_box_ = new QWidget(this);
  form_box_->setObjectName(QStringLiteral("uploadForm"));
  auto* formColumn = new QVBoxLayout(form_box_);
  formColumn->setContentsMargins(0, 0, 0, 0);
  fields_ = new QWidget(form_box_);
  new QFormLayout(fields_);
  fields_->layout()->setContentsMargins(0, 0, 0, 0);
  formColumn->addWidget(fields_);
  upload_ = new QPushButton(form_box_);
  lang::ShowKeyText(*upload_, QStringLiteral("Tip_UpLoad"), lang_, dialogs::WidgetCaptionAccess());
  upload_->setObjectName(QStringLiteral("cmdUpload"));
  formColumn->addWidget(upload_);
  connect(upload_, &QPushButton::clicked, this, &WebPanel::submitUpload);
  column->addWidget(form_box_);
  // The form stays hidden until an upload page with upload fields arrives.
  form_box_->hide();
}

void WebPanel::showEvent(QShowEvent* event) {
  // The icons are picked once, on the first show, from the style the widget has at that point.
  if (!buttonIcons_) {
    buttonIcons_ = true;
    for (int i = 0; i < 6; ++i) buttons_[size_t(i)]->setIcon(widgets::standardPicture(kButtons[i].icon, *style()));
  }
  QWidget::showEvent(event);
}

WebPanel::~WebPanel() {
  // A transfer still running is disconnected so that its finished signal cannot reach a destroyed
  // panel.
  if (transfer_) transfer_->disconnect(this);
}

QWidget* WebPanel::fieldEditor(const QString& name) const {
  // editors_ pairs an index into form_.fields with its widget, so a name is found through that
  // index.
  for (const auto& [index, editor] : editors_)
    if (form_.fields[index].name == name) return editor;
  return nullptr;
}

void WebPanel::showServicePage(const QString& page) {
  const QUrl url = services_.servicePage(page);
  // An empty address means no online library is set, and the message names the INI file where the
  // address belongs.
  if (url.isEmpty()) {
    // No library to ask: where its address is set, not a network failure.
    browser_->setPlainText(lang_.GetLangText(QStringLiteral("Err_NoOnlineLibrary")) + QLatin1Char('\n') +
                           services_.iniPath());
    return;
  }
  followLink(url);
}

void WebPanel::followLink(const QUrl& link) {
  // A relative link resolves against the page shown; before any page is shown, the link is taken
  // as it is.
  const QUrl url = current_.isEmpty() ? link : current_.resolved(link);
  switch (online::routeLink(url, QUrl(), services_.settings())) {
    case online::LinkRoute::kScore: host_.scoreLink(url); return;
    case online::LinkRoute::kUiPackage: host_.uiLink(url); return;
    // Only panel pages are loaded into the browser; the other routes leave the shown page and
    // history as they are.
    case online::LinkRoute::kPanel: load(url, nullptr, {}); return;
    case online::LinkRoute::kBrowser: host_.openExternal(url); return;
    case online::LinkRoute::kRefused:
      qWarning("cantivo: link refused: %s", qPrintable(url.toDisplayString()));
      return;
  }
}

void WebPanel::reload() {
  // Reload, back and forward load a history entry without recording it, so history_ is not cut.
  if (position_ >= 0) load(history_[position_], nullptr, {.record = false});
}

void WebPanel::back() {
  // At position 0, or -1 before any page, there is nothing to go back to.
  if (position_ <= 0) return;
  --position_;
  load(history_[position_], nullptr, {.record = false});
}

void WebPanel::forward() {
  if (position_ + 1 >= history_.size()) return;
  ++position_;
  load(history_[position_], nullptr, {.record = false});
}

void WebPanel::load(const QUrl& url, const platform::net::HttpPost* form, Request request) {
  // The previous transfer is disconnected before it is aborted, so its finished reply is not taken
  // for the new page.
  if (transfer_) {
    transfer_->disconnect(this);
    transfer_->abort();
  }
  platform::net::HttpReply refused;
  transfer_ = services_.startPage(url, form, &refused);
  if (!transfer_) {
    // A request refused before it starts is shown at once as a failed reply and never recorded,
    // but an upload still reports its failure to the host.
    arrived(refused, url, {.record = false, .upload = request.upload});
    return;
  }
  // url and request are copied into the handler so that the reply is shown and recorded with what
  // was asked.
  connect(transfer_, &platform::net::HttpTransfer::finished, this,
          [this, url, request](const platform::net::HttpReply& reply) { arrived(reply, url, request); });
}

void WebPanel::arrived(const platform::net::HttpReply& reply, const QUrl& asked, Request request) {
  transfer_ = nullptr;
  // A recorded page drops every entry after the current position and becomes the last entry: with
  // A B C at position 0, loading D leaves A D at position 1.
  if (request.record) {
    while (history_.size() > position_ + 1) history_.removeLast();
    history_.append(asked);
    position_ = int(history_.size()) - 1;
  }
  // The reply's address, which may differ from the one asked, is what later relative links resolve
  // against; the asked address is used when the reply gives none.
  current_ = reply.url.isEmpty() ? asked : reply.url;
  // The old form is cleared on every arrival, failed or not, so no form outlives its page.
  clearUploadForm();
  if (!reply.ok()) {
    qWarning("cantivo: page not loaded: %s", qPrintable(reply.error));
    browser_->setPlainText(lang_.GetLangText(QStringLiteral("Err_NetworkError")));
    if (request.upload) host_.uploadFailed();
  } else {
    // charset_ receives the charset the page was read with, and submitUpload later encodes the
    // form in it.
    const QString html = online::ReplyText(reply.body, reply.contentType, &charset_);
    browser_->setHtml(html);  // flattened past the depth the browser's layout can take
    if (isUploadPage(current_)) showUploadForm(html);
  }
  emit loaded(current_);
}

void WebPanel::clearUploadForm() {
  form_ = {};
  editors_.clear();
  auto* layout = static_cast<QFormLayout*>(fields_->layout());
  while (layout->rowCount() > 0) layout->removeRow(0);
  form_box_->hide();
}

void WebPanel::showUploadForm(const QString& html) {
  const QList<online::HtmlForm> forms = online::scanForms(html);
  // A page of the upload address without upload fields (the reply to an upload) shows no form.
  const qsizetype upload = online::uploadFormIndex(forms);
  if (upload < 0) return;
  // form_ is a copy of the upload form, and fields that get no editor keep their page values.
  form_ = forms[upload];
  online::fillUploadFields(form_, host_.uploadValues());
  auto* layout = static_cast<QFormLayout*>(fields_->layout());
  for (int i = 0; i < form_.fields.size(); ++i) {
    const online::FormField& field = form_.fields[i];
    // Hidden, unsubmitted, checkbox and radio fields get no editor but stay in form_ with their
    // page values.
    if (field.hidden() || !field.submitted() || field.type == QLatin1String("checkbox") ||
        field.type == QLatin1String("radio"))
      continue;
    QWidget* editor = nullptr;
    if (field.tag == QLatin1String("TEXTAREA")) {
      auto* text = new QPlainTextEdit(field.value, fields_);
      text->setMaximumHeight(60);
      editor = text;
    } else {
      auto* line = new QLineEdit(field.value, fields_);
      if (field.type == QLatin1String("password")) line->setEchoMode(QLineEdit::Password);
      editor = line;
    }
    editor->setObjectName(field.name);
    auto* label = new QLabel(field.name, fields_);
    label->setTextFormat(Qt::PlainText);
    layout->addRow(label, editor);
    // The field's index in form_.fields, not the row, ties an editor to its field.
    editors_.append({i, editor});
  }
  form_box_->show();
}

void WebPanel::submitUpload() {
  // With no form shown there is nothing to send.
  if (form_box_->isHidden()) return;
  for (const auto& [index, editor] : editors_) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) form_.fields[index].value = line->text();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
      // The editor shows line breaks as LF; text the user left alone goes as it came, an edited
      // one with CR LF breaks, as browsers send a text area.
      QString shown = form_.fields[index].value;
      // The stored value is brought to LF, as the editor shows it, before the comparison, so
      // "a\r\nb" against an editor showing "a\nb" counts as unedited.
      shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
      const QString now = text->toPlainText();
      if (now != shown) {
        QString sent = now;
        // An edited value has every LF turned into CR LF: "a\nb" is sent as "a\r\nb".
        form_.fields[index].value = sent.replace(u'\n', QLatin1String("\r\n"));
      }
    }
  }
  // An empty action resolves to the current page.
  QUrl action = current_.resolved(QUrl(form_.action));
  // The form is sent only to an address the panel itself would load; any other target is refused
  // and the host is told the upload failed.
  if (online::routeLink(action, QUrl(), services_.settings()) != online::LinkRoute::kPanel) {
    qWarning("cantivo: form not sent to %s", qPrintable(action.toDisplayString()));
    host_.uploadFailed();
    return;
  }
  // The fields are encoded in the charset the page came in, or in UTF-8 when that charset is
  // unknown to the encoder.
  const QByteArray data = online::encodeForm(form_, charset_);
  if (form_.posts()) {
    platform::net::HttpPost post;
    post.body = data;
    // The upload flag makes arrived report a failed reply to the host.
    load(action, &post, {.upload = true});
    return;
  }
  // GET: the fields take the place of the action's query, as browsers send a form.
  action.setQuery(QString::fromLatin1(data));
  load(action, nullptr, {.upload = true});
}

}  // namespace cantivo::shell::webpanel
