#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdlib>

namespace cantivo::bench {

// Ends the process as soon as the watched widget has finished its first paint: what follows
// (tearing the window down) is no part of a start.
class ExitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace cantivo::bench
