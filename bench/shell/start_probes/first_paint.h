#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <utility>

namespace cantivo::bench {

// Ends the process as soon as the watched widget has finished its first paint: what follows
// (tearing the window down) is no part of a start.
class ExitAfterFirstPaint : public QObject {
public:
    // `painted` runs once the first paint is over, before the process ends.
    explicit ExitAfterFirstPaint(std::function<void()> painted = {}) : painted_(std::move(painted)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [this] {
                if (painted_)
                    painted_();
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    std::function<void()> painted_;
    bool seen_ = false;
};

}  // namespace cantivo::bench
