#pragma once

#include <QString>

class QWidget;

namespace cantivo::dialogs {
struct DialogMailbox;
}
namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::document {

enum class LoadFailure;

// Tells the user that a document could not be loaded; the program goes on.
void showLoadFailure(QWidget* owner, const lang::LanguageService& lang,
                     dialogs::DialogMailbox& mailbox, LoadFailure failure, const QString& file);

}  // namespace cantivo::document
