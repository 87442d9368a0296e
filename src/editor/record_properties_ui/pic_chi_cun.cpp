/*
 * Builds the properties window and moves values between it and a document::PropertiesPanel.
 * showPanel writes the record's rounded pixel values into the four boxes and remembers them in
 * shown_. texts() later hands back only the boxes that differ from shown_, so untouched boxes
 * leave the record's value alone. The ratio lock works through an event filter on the width and
 * height boxes, and withFlags copies the four check boxes back into a panel.
 */
#include "editor/record_properties_ui/pic_chi_cun.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "widgets/dialogs/widget_captions.h"
#include "core/lang/language_service.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

namespace cantivo::editor {
namespace {

// Truncates toward zero, so 12.7 shows as "12"; an absent value shows an empty box.
QString pixels(const std::optional<double>& v) { return v ? QString::number(qint64(*v)) : QString(); }

}  // namespace

picChiCun::picChiCun(const lang::LanguageService& lang, std::function<std::optional<SelBox>()> selectedBox,
                     QWidget* parent)
    : QWidget(parent), lang_(lang), selectedBox_(std::move(selectedBox)) {
  setObjectName("picChiCun");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(2);
  const char* names[] = {"txtPosX", "txtPosY", "txtPosW", "txtPosH"};
  const char* labels[] = {"X", "Y", "W", "H"};
  QLineEdit** boxes[] = {&txtPosX, &txtPosY, &txtPosW, &txtPosH};
  // Lays out X, Y, W and H two per row: i = 3 goes to row 1, with its label in column 2 and its
  // box in column 3.
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), this), i / 2, (i % 2) * 2);
    auto* e = new QLineEdit(this);
    e->setObjectName(names[i]);
    *boxes[i] = e;
    grid->addWidget(e, i / 2, (i % 2) * 2 + 1);
  }
  const char* checkKeys[] = {"LockW-H-R", "AlignWithNote", "BarEquallySpilt", "AllowBarCount"};
  for (int i = 0; i < 4; ++i) {
    auto* c = new widgets::owCheck(this);
    c->setObjectName(QStringLiteral("chkshuxing%1").arg(i));
    lang::ShowKeyText(*c, QString::fromLatin1(checkKeys[i]), lang_, dialogs::WidgetCaptionAccess());
    c->setMinimumHeight(18);
    grid->addWidget(c, 2 + i, 0, 1, 4);
    chkshuxing[size_t(i)] = c;
  }
  cmdPosChg = new QPushButton(this);
  lang::ShowKeyText(*cmdPosChg, QStringLiteral("Change"), lang_, dialogs::WidgetCaptionAccess());
  cmdPosChg->setObjectName("cmdPosChg");
  grid->addWidget(cmdPosChg, 6, 2, 1, 2);
  connect(cmdPosChg, &QPushButton::clicked, this, &picChiCun::changeClicked);
  txtPosW->installEventFilter(this);
  txtPosH->installEventFilter(this);
}

bool picChiCun::eventFilter(QObject* watched, QEvent* event) {
  // Runs on every key release in the width or height box while the lock box is ticked. The typed
  // box's value sets the other box, and setText sends no key release, so the box just filled does
  // not set the first one back.
  if (event->type() == QEvent::KeyRelease && chkshuxing[0]->Value() == 1 && selectedBox_) {
    const bool width = watched == txtPosW;
    if (const std::optional<SelBox> box = selectedBox_()) {
      const std::optional<qint64> other = lockedSide(*box, width ? txtPosW->text() : txtPosH->text(), width);
      if (other) (width ? txtPosH : txtPosW)->setText(QString::number(*other));
    }
  }
  return QWidget::eventFilter(watched, event);
}

void picChiCun::showPanel(const document::PropertiesPanel& panel) {
  shown_ = {pixels(panel.xPixels), pixels(panel.yPixels), pixels(panel.wPixels), pixels(panel.hPixels)};
  txtPosX->setText(shown_.x);
  txtPosY->setText(shown_.y);
  txtPosW->setText(shown_.w);
  txtPosH->setText(shown_.h);
  // The lock box chkshuxing[0] is not touched here. Only the three record flags follow the panel,
  // and the bar-split box also takes its caption from the panel.
  chkshuxing[2]->setCaption(lang_.GetLangText(QString::fromStdString(panel.barEquallySplitCaptionKey)));
  const document::PanelCheck* checks[] = {&panel.alignWithNote, &panel.barEquallySplit, &panel.allowBarCount};
  for (int i = 0; i < 3; ++i) {
    chkshuxing[size_t(i + 1)]->setValue(checks[i]->checked ? 1 : 0);
    chkshuxing[size_t(i + 1)]->setEnabledValue(checks[i]->enabled);
  }
}

PropertyTexts picChiCun::texts() const {
  // A box still showing the record's rounded value keeps the record's exact value.
  const auto edited = [](const QLineEdit* box, const QString& shown) {
    return box->text() == shown ? QString() : box->text();
  };
  return {edited(txtPosX, shown_.x), edited(txtPosY, shown_.y), edited(txtPosW, shown_.w),
          edited(txtPosH, shown_.h)};
}

document::PropertiesPanel picChiCun::withFlags(document::PropertiesPanel panel) const {
  panel.lockRatio.checked = chkshuxing[0]->Value() == 1;
  panel.alignWithNote.checked = chkshuxing[1]->Value() == 1;
  panel.barEquallySplit.checked = chkshuxing[2]->Value() == 1;
  panel.allowBarCount.checked = chkshuxing[3]->Value() == 1;
  return panel;
}

}  // namespace cantivo::editor
