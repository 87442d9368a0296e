#pragma once

#include <QDialog>

#include <functional>

#include "midi/instruments/instrument_table.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::midi {

// `frmYueQi`: which General MIDI instrument each channel plays. Every change is written at once.
class frmYueQi : public QDialog {
    Q_OBJECT
public:
    frmYueQi(const lang::LanguageService& lang, InstrumentTable& table,
             std::function<void(const QString& text)> message, QWidget* parent = nullptr);

    // The list again from the table; no line is current afterwards.
    void relist();
    void cmdaddClick();
    void cmddelClick();
    // `cboeffect2` Click: the same instrument in `cboeffect`, applied.
    void cboeffect2Click(int index);
    // `cboeffect` Click: the current line takes the instrument.
    void cboeffectClick();

    QListWidget* lstYueQi = nullptr;
    QComboBox* cboyueqi = nullptr;
    QComboBox* cboeffect2 = nullptr;
    QComboBox* cboeffect = nullptr;
    QPushButton* cmdadd = nullptr;
    QPushButton* cmddel = nullptr;
    QPushButton* cmdexit = nullptr;

private:
    const lang::LanguageService& lang_;
    InstrumentTable& table_;
    std::function<void(const QString&)> message_;
};

}  // namespace cantivo::midi
