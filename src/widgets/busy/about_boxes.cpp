/*
 * Builds the two Help boxes: an about box with brand text, version history, version, contact lines
 * and a manual link, and a contact box with the service address and an update link. Sizes and
 * positions are given in twips through TwipsRect. Captions are set by language key, and
 * ApplyLangToForm runs once every child exists. Data texts are set after it, so they are not
 * replaced. The links act only through the injected UrlOpener and MissingFileReport.
 */
#include "widgets/busy/about_boxes.h"

#include "platform/files/program_folder.h"
#include "widgets/dialogs/frm_show_msg.h"
#include "widgets/dialogs/widget_captions.h"
#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace cantivo::busy {

using dialogs::TwipsRect;
using lang::LangKey;

namespace {

constexpr char kContactName[] = "Cantivo";
constexpr char kManualFile[] = "help.html";

// The line edit is frameless and read-only, so the text can be selected and copied but not
// changed.
QLineEdit* ReadOnlyLine(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setFrame(false);
  edit->setText(text);
  edit->setGeometry(geometry);
  return edit;
}

// The label's text comes from the language key recorded by SetDesignKey, not from a literal.
QLabel* KeyLabel(QWidget* parent, const char* name, const char* key, QRect geometry,
                 const dialogs::WidgetCaptionAccess& access) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  lang::SetDesignKey(*label, key, access);
  return label;
}

// Centres the frame geometry, title bar included, on the area's centre. move() takes the frame's
// top-left corner, so the two agree.
void CentreOver(QWidget& box, const QRect& area) {
  QRect frame = box.frameGeometry();
  frame.moveCenter(area.center());
  box.move(frame.topLeft());
}

}  // namespace

UrlOpener SystemUrlOpener() {
  // The boxes ignore the returned success flag.
  return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString VersionHistoryText() {
  // Lines are separated by "\r\n". The text is passed through ToDisplayText before it is shown.
  return QStringLiteral(
      "1.0\r\n"
      "Pages of numbered notation with title blocks, score lines, lyrics, text, symbols and "
      "pictures.\r\n"
      "Playback with a following cursor, MIDI file export and import, MIDI keyboard input.\r\n"
      "Printing, print preview and page export as metafile or picture.\r\n"
      "Several documents in tabs, undo history, skins and language files.");
}

frmshow::frmshow(const lang::LanguageService& lang, const AboutDetails& details, MissingFileReport missing,
                 QWidget* owner, UrlOpener open)
    : QDialog(owner), missing_(std::move(missing)), open_(std::move(open)) {
  setObjectName("frmshow");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // The size is fixed from the twips extent 7275 x 3495, so the dialog cannot be resized.
  setFixedSize(TwipsRect(0, 0, 7275, 3495).size());
  const dialogs::WidgetCaptionAccess access;
  // The dialog's own caption is keyed as well, so the language pass gives it its title.
  lang::SetDesignKey(*this, LangKey("AboutCantivo"), access);

  picLogo = new QLabel(this);
  picLogo->setObjectName("picLogo");
  picLogo->setGeometry(TwipsRect(120, 120, 1455, 1455));
  picLogo->setAlignment(Qt::AlignCenter);
  QFont brand = picLogo->font();
  brand.setBold(true);
  // The brand text is drawn bold and six points larger than the label's default font.
  brand.setPointSize(brand.pointSize() + 6);
  picLogo->setFont(brand);
  picLogo->setText(kContactName);

  txtHistory = new QPlainTextEdit(this);
  txtHistory->setObjectName("txtHistory");
  txtHistory->setReadOnly(true);
  txtHistory->setGeometry(TwipsRect(1695, 120, 5415, 1935));
  txtHistory->setPlainText(lang::LanguageService::ToDisplayText(VersionHistoryText()));

  labVersion = KeyLabel(this, "labVersion", LangKey("Version"), TwipsRect(1695, 2175, 1800, 255),
                        access);
  labVersionText = new QLabel(this);
  labVersionText->setObjectName("labVersionText");
  // Plain text format shows the version string literally, even if it looks like markup.
  labVersionText->setTextFormat(Qt::PlainText);
  labVersionText->setGeometry(TwipsRect(3615, 2175, 3495, 255));
  labContact = KeyLabel(this, "labContact", LangKey("Contact"), TwipsRect(1695, 2535, 1800, 255),
                        access);
  txtContact1 = ReadOnlyLine(this, "txtContact1", kContactName, TwipsRect(3615, 2535, 1695, 255));
  txtContact2 = ReadOnlyLine(this, "txtContact2", details.serviceBaseUrl,
                             TwipsRect(5415, 2535, 1695, 255));
  labUpdate = KeyLabel(this, "labUpdate", LangKey("SoftUpdate"),
                       TwipsRect(1695, 2895, 1800, 255), access);

  labManual = new dialogs::LinkLabel(this);
  labManual->setObjectName("labManual");
  labManual->setGeometry(TwipsRect(3615, 2895, 1800, 255));
  lang::SetDesignKey(*labManual, LangKey("Manual"), access);
  connect(labManual, &dialogs::LinkLabel::clicked, this, &frmshow::openManual);

  // This is called after every keyed child is created, so each one is reached.
  dialogs::ApplyLangToForm(*this, lang);
  // The version is data, not a caption to translate.
  labVersionText->setText(details.versionString);
}

void frmshow::openManual() {
  const QString path = platform::programPath(kManualFile);
  // A missing manual goes to the report callback with its full path. If no callback is set,
  // nothing happens.
  if (!QFileInfo::exists(path)) {
    if (missing_) missing_(path);
    return;
  }
  // An empty opener leaves the click without effect.
  if (open_) open_(QUrl::fromLocalFile(path));
}

void frmshow::showEvent(QShowEvent* event) {
  // The box is centred on each show over the owner's top-level window. Without an owner, Qt's own
  // placement stays.
  if (QWidget* owner = parentWidget()) CentreOver(*this, owner->window()->frameGeometry());
  QDialog::showEvent(event);
}

frmkvr::frmkvr(const lang::LanguageService& lang, const AboutDetails& details, QWidget* owner,
               UrlOpener open)
    : QDialog(owner), serviceBaseUrl_(details.serviceBaseUrl), open_(std::move(open)) {
  setObjectName("frmkvr");
  // A tool window has no task-bar entry.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(TwipsRect(0, 0, 4785, 2130).size());
  const dialogs::WidgetCaptionAccess access;

  labBrand = new QLabel(this);
  labBrand->setObjectName("labBrand");
  labBrand->setGeometry(TwipsRect(240, 120, 4305, 375));
  QFont brand = labBrand->font();
  brand.setPointSize(brand.pointSize() + 4);
  labBrand->setFont(brand);
  labBrand->setText(kContactName);

  labContact = KeyLabel(this, "labContact", LangKey("Contact"), TwipsRect(240, 600, 1200, 255),
                        access);
  QFont bold = labContact->font();
  bold.setBold(true);
  // Only the contact heading is bold. The contact lines keep the default weight.
  labContact->setFont(bold);
  txtContact1 = ReadOnlyLine(this, "txtContact1", kContactName, TwipsRect(1560, 600, 2985, 255));
  txtContact2 =
      ReadOnlyLine(this, "txtContact2", serviceBaseUrl_, TwipsRect(1560, 960, 2985, 255));

  labAddress = new QLabel(this);
  labAddress->setObjectName("labAddress");
  labAddress->setGeometry(TwipsRect(240, 1320, 4305, 255));
  // The service address is plain data, so it is shown literally.
  labAddress->setTextFormat(Qt::PlainText);

  labUpdate = new dialogs::LinkLabel(this);
  labUpdate->setObjectName("labUpdate");
  labUpdate->setGeometry(TwipsRect(240, 1680, 2400, 255));
  lang::SetDesignKey(*labUpdate, LangKey("SoftUpdate"), access);
  connect(labUpdate, &dialogs::LinkLabel::clicked, this, &frmkvr::openUpdatePage);

  dialogs::ApplyLangToForm(*this, lang);
  // The address is data, not a caption to translate.
  labAddress->setText(serviceBaseUrl_);
}

void frmkvr::openUpdatePage() {
  // Strict parsing rejects malformed addresses. Any scheme other than http or https is ignored,
  // and so is an empty one.
  const QUrl url(serviceBaseUrl_, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return;
  if (open_) open_(url);
}

void frmkvr::showEvent(QShowEvent* event) {
  // This box is centred on the primary screen's available area, not over its owner. With no
  // primary screen it is not moved.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    CentreOver(*this, screen->availableGeometry());
  }
  QDialog::showEvent(event);
}

}  // namespace cantivo::busy
