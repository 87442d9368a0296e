#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/options/spacing_options.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor::options {

// Shows a message by language key over a dialog; tests replace it.
using OptionNotify = std::function<void(QWidget* parent, const QString& key)>;
void showOptionMessage(const lang::LanguageService& lang, QWidget* parent, const QString& key);

// The shared number box rule as the option logic takes it.
Int16Parser numberBoxParser();

// Controls placed in twips with their caption keys (empty key: no caption).
QLabel* addLabel(QWidget& form, const QString& name, const char* key, int x, int y, int w, int h = 255);
QLineEdit* addBox(QWidget& form, const QString& name, int x, int y, int w);
widgets::owCheck* addCheck(QWidget& form, const QString& name, const char* key, int x, int y, int w);
// OK and Cancel at the form's bottom right.
void addOkCancel(QDialog& form, QPushButton*& ok, QPushButton*& cancel, const char* okName,
                 const char* cancelName, int y);

inline std::string utf8(const QString& s) { return s.toStdString(); }
inline QString qt(const std::string& s) { return QString::fromStdString(s); }

}  // namespace cantivo::editor::options
