/*
 * Shows a message as HTML inside a browser that loads no external resource, next to an icon, a
 * bold title, an optional check box, a link and OK. The caller's text goes into the hidden
 * plain-text field; each change there escapes it, wraps it in a styled one-cell table and hands it
 * to SafeTextBrowser::setHtml, which flattens deep nesting. The mailbox number picks the check box
 * state on construction and receives it again on OK. The link shows, and opens, only an http or
 * https address.
 */
#include "widgets/dialogs/frm_show_msg.h"

#include "widgets/dialogs/html_nesting.h"

#include "widgets/owner_drawn/owner_drawn_mark.h"
#include "widgets/standard_pictures/standard_pictures.h"

#include "widgets/dialogs/widget_captions.h"
#include "core/lang/caption_translation.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace cantivo::dialogs {
namespace {

using lang::LangKey;

// Goes in front of every page; the message sits in a TD, so this sets its font size and line
// height.
constexpr char kPageStyle[] = "<style>TD {FONT-SIZE: 9pt; LINE-HEIGHT: 18px}</style>";

// Only WindowText changes in a copy of the label's palette, so other colours stay as they were.
void setTextColor(QLabel& label, const QColor& color) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, color);
  label.setPalette(palette);
}

}  // namespace

SafeTextBrowser::SafeTextBrowser(QWidget* parent) : QTextBrowser(parent) {
  // With link opening turned off, a click on a link does not replace the page.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  // The document asks its provider before anything else; a resource it leaves empty is read from
  // a local file of that name. Every resource is a blank picture instead, so a page names no file,
  // device or pipe that is read.
  document()->setResourceProvider([](const QUrl&) { return QVariant(blankPicture()); });
}

QImage SafeTextBrowser::blankPicture() {
  QImage blank(1, 1, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  return blank;
}

// Type and name are ignored, so every resource becomes the same blank picture.
QVariant SafeTextBrowser::loadResource(int, const QUrl&) { return QVariant(blankPicture()); }

// This hides the base setHtml rather than overriding it, so flattening applies only to calls made
// through a SafeTextBrowser.
void SafeTextBrowser::setHtml(const QString& html) { QTextBrowser::setHtml(flattenDeepNesting(html)); }

QString MessageToHtml(const QString& message) {
  // Escaping comes first so that the "<br>" tags added below stay markup; "\r\n" is replaced
  // before a lone '\n' or '\r', so "a\r\nb" becomes "a<br>b" and not two breaks.
  QString html = message.toHtmlEscaped();
  html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  html.replace(u'\n', QLatin1String("<br>"));
  html.replace(u'\r', QLatin1String("<br>"));
  return html;
}

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  setTextColor(*this, QColor(0, 0, 255));
  QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
  // Leaving the label sets plain black, not the colour the palette had before.
  setTextColor(*this, QColor(0, 0, 0));
  QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A press dragged off the label and released outside it emits nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QLabel::mouseReleaseEvent(event);
}

frmshowmsg::frmshowmsg(DialogMailbox& mailbox, const lang::LanguageService& lang, QWidget* owner)
    : QDialog(owner), mailbox_(mailbox) {
  setObjectName("frmshowmsg");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(4290 / kTwipsPerPixel, 3615 / kTwipsPerPixel);
  setModal(true);
  const WidgetCaptionAccess access;

  picIcon = new QLabel(this);
  picIcon->setObjectName("picIcon");
  picIcon->setGeometry(TwipsRect(120, 120, 480, 480));
  // A 32 by 32 copy of the style's information icon.
  picIcon->setPixmap(widgets::standardPicture(QStyle::SP_MessageBoxInformation, *style()).pixmap(32, 32));
  labTitle = new QLabel(this);
  labTitle->setObjectName("labTitle");
  labTitle->setGeometry(TwipsRect(720, 240, 3375, 255));
  lang::SetDesignKey(*labTitle, LangKey("SysMsgBox"), access);
  QFont bold = labTitle->font();
  bold.setBold(true);
  labTitle->setFont(bold);

  WebBrowser1 = new SafeTextBrowser(this);
  WebBrowser1->setObjectName("WebBrowser1");
  WebBrowser1->setGeometry(TwipsRect(120, 600, 3975, 1935));
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->hide();
  // setMessage fills this hidden field, and each change rebuilds the page shown in the browser.
  connect(Text1, &QPlainTextEdit::textChanged, this, &frmshowmsg::showMessagePage);

  chkbak = new widgets::owCheck(this);
  chkbak->setObjectName("chkbak");
  chkbak->setGeometry(TwipsRect(120, 2640, 3975, 255));
  lang::SetDesignKey(*chkbak, LangKey("ExpOptions"), access);

  labMore = new LinkLabel(this);
  labMore->setObjectName("labMore");
  labMore->setGeometry(TwipsRect(120, 3120, 2600, 255));
  lang::SetDesignKey(*labMore, LangKey("MoreFromServer"), access);
  connect(labMore, &LinkLabel::clicked, this, &frmshowmsg::openServer);

  cmdOK = new QPushButton(this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setGeometry(TwipsRect(2880, 3120, 1215, 375));
  lang::SetDesignKey(*cmdOK, LangKey("OK"), access);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmshowmsg::okClicked);

  // Only a mailbox number of exactly 1 gives an enabled check box captioned with the mailbox text;
  // otherwise it keeps its translated design caption.
  if (mailbox_.number == 1) {
    chkbak->setChecked(true);
    chkbak->setEnabled(true);
    chkbak->setText(mailbox_.text);
  } else {
    chkbak->setChecked(false);
    chkbak->setEnabled(false);
  }
  dialogs::ApplyLangToForm(*this, lang);
  setServiceBaseUrl(QString());  // no link until the caller names the online library
}

namespace {
bool openableServer(const QUrl& url) {
  // StrictMode parsing makes a malformed address invalid, so it is refused here along with any
  // scheme other than http or https.
  return url.isValid() && (url.scheme() == "http" || url.scheme() == "https");
}
}  // namespace

void frmshowmsg::setServiceBaseUrl(const QString& url) {
  serviceBaseUrl_ = url;
  // Visibility uses the same test as openServer, so a visible link is one that would open.
  labMore->setVisible(openableServer(QUrl(url, QUrl::StrictMode)));
}

void frmshowmsg::setMessage(const QString& message) { Text1->setPlainText(message); }

void frmshowmsg::showMessagePage() {
  WebBrowser1->setHtml(QString::fromLatin1(kPageStyle) + "<table><tr><td>" +
                       MessageToHtml(Text1->toPlainText()) + "</td></tr></table>");
}

void frmshowmsg::okClicked() {
  // The mailbox text is left as it was; only the number reports the box.
  mailbox_.number = chkbak->isChecked() ? 1 : 0;
  accept();
}

void frmshowmsg::openServer() {
  // The address is checked again at click time, after setServiceBaseUrl stored it.
  const QUrl url(serviceBaseUrl_, QUrl::StrictMode);
  if (!openableServer(url)) return;
  QDesktopServices::openUrl(url);
}

}  // namespace cantivo::dialogs
