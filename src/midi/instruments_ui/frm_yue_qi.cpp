/*
 * Dialog that lists the instrument table and lets the user add a row for a channel, remove the
 * selected row, or give that row another instrument. Each button or combo action calls one
 * InstrumentTable method and shows any database error through the message callback. It then
 * rebuilds the list with relist, so after each change the list mirrors the table and has no
 * selection.
 */
#include "midi/instruments_ui/frm_yue_qi.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "core/lang/language_service.h"
#include "core/lang/placeholders.h"
#include "midi/events/walk_state.h"
#include "midi/instruments/gm_instruments.h"
#include "platform/db/db_error.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::midi {

frmYueQi::frmYueQi(const lang::LanguageService& lang, InstrumentTable& table,
                   std::function<void(const QString&)> message, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), lang_(lang), table_(table),
      message_(std::move(message)) {
    setObjectName(QStringLiteral("frmYueQi"));
    setWindowTitle(QStringLiteral("InstrumentSet"));
    setModal(true);
    // Sizes and positions are given in twips and converted by TwipsRect.
    setFixedSize(dialogs::TwipsRect(0, 0, 4230, 3600).size());

    lstYueQi = new QListWidget(this);
    lstYueQi->setObjectName(QStringLiteral("lstYueQi"));
    lstYueQi->setGeometry(dialogs::TwipsRect(120, 120, 3975, 1800));
    cboyueqi = new QComboBox(this);
    cboyueqi->setObjectName(QStringLiteral("cboyueqi"));
    cboyueqi->setGeometry(dialogs::TwipsRect(120, 2040, 1335, 330));
    cboeffect2 = new QComboBox(this);
    cboeffect2->setObjectName(QStringLiteral("cboeffect2"));
    cboeffect2->setGeometry(dialogs::TwipsRect(1560, 2040, 2535, 330));
    cboeffect = new QComboBox(this);
    cboeffect->setObjectName(QStringLiteral("cboeffect"));
    // The hidden combo holds the raw item texts and the visible one shows their display form. Both
    // are filled in the same order, so an index in either is the program number.
    cboeffect->hide();
    cmdadd = new QPushButton(QStringLiteral("InsAdd"), this);
    cmdadd->setObjectName(QStringLiteral("cmdadd"));
    cmdadd->setGeometry(dialogs::TwipsRect(120, 2640, 1215, 450));
    cmddel = new QPushButton(QStringLiteral("InsRemove"), this);
    cmddel->setObjectName(QStringLiteral("cmddel"));
    cmddel->setGeometry(dialogs::TwipsRect(1500, 2640, 1215, 450));
    cmdexit = new QPushButton(QStringLiteral("Exit"), this);
    cmdexit->setObjectName(QStringLiteral("cmdexit"));
    cmdexit->setGeometry(dialogs::TwipsRect(2880, 2640, 1215, 450));

    // The item index equals the channel number, which cmdaddClick passes on directly.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        cboyueqi->addItem(lang::ReplacePlaceholders(lang_.GetLangText(QStringLiteral("Msg_TrackCap")),
                                                    {{u"[V]", QString::number(channel)}}));
    }
    for (const std::string_view item : instrumentItems()) {
        const QString text = QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
        cboeffect->addItem(text);
        cboeffect2->addItem(lang::LanguageService::ToDisplayText(text));
    }
    cboyueqi->setCurrentIndex(0);
    cboeffect->setCurrentIndex(0);
    cboeffect2->setCurrentIndex(0);

    connect(cmdadd, &QPushButton::clicked, this, &frmYueQi::cmdaddClick);
    connect(cmddel, &QPushButton::clicked, this, &frmYueQi::cmddelClick);
    connect(cmdexit, &QPushButton::clicked, this, &QDialog::close);
    // activated fires only on a user choice, not on setCurrentIndex, so filling and resetting the
    // combos applies nothing.
    connect(cboeffect2, &QComboBox::activated, this, &frmYueQi::cboeffect2Click);
    dialogs::ApplyLangToForm(*this, lang_);
    relist();
}

void frmYueQi::relist() {
    lstYueQi->clear();
    try {
        int position = 0;
        for (const TrackRow& row : table_.rows()) {
            // [V1] is the list position that the remove and apply calls later take, [V2] is the
            // channel and [V3] is the stored item text.
            lstYueQi->addItem(lang::ReplacePlaceholders(lang_.GetLangText(QStringLiteral("Msg_InsTrackTxt")),
                                                        {{u"[V1]", QString::number(position)},
                                                         {u"[V2]", QString::number(row.t)},
                                                         {u"[V3]", QString::fromStdString(row.n)}}));
            ++position;
        }
    } catch (const db::DbError& e) {
        message_(QString::fromLocal8Bit(e.what()));
    }
    // No row is current afterwards, so cboeffectClick does nothing until the user picks a line
    // again.
    lstYueQi->setCurrentRow(-1);
}

void frmYueQi::cmdaddClick() {
    try {
        if (table_.add(cboyueqi->currentIndex(), cboeffect->currentIndex()) == InstrumentTable::AddResult::kTrackInUse)
            message_(lang_.GetLangText(QStringLiteral("Err_TrackInUse")));
    } catch (const db::DbError& e) {
        message_(QString::fromLocal8Bit(e.what()));
    }
    relist();
}

void frmYueQi::cmddelClick() {
    try {
        // With no line current, the position is -1 and remove returns false without touching the
        // table.
        table_.remove(lstYueQi->currentRow());
    } catch (const db::DbError&) {
        // No current line, or the row went away: nothing to remove.
    }
    relist();
}

void frmYueQi::cboeffect2Click(int index) {
    // The hidden combo is synced first because cboeffectClick reads the program from it.
    cboeffect->setCurrentIndex(index);
    cboeffectClick();
}

void frmYueQi::cboeffectClick() {
    const int position = lstYueQi->currentRow();
    // Without a selected line, nothing is applied and the list is not rebuilt.
    if (position < 0) return;
    try {
        table_.apply(position, cboeffect->currentIndex());
    } catch (const db::DbError& e) {
        message_(QString::fromLocal8Bit(e.what()));
    }
    relist();
}

}  // namespace cantivo::midi
