#pragma once

#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

namespace cantivo::shell {

class frmmain;

// A flat image button of the window named after its command `id`: it runs the command when
// clicked and is enabled while the command is.
QToolButton* commandImageButton(frmmain& window, QWidget* parent, const QString& id, QStyle::StandardPixmap icon);

}  // namespace cantivo::shell
