#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "render/compositor/page_row.h"

namespace cantivo::render::compositor {

// What a record's layout reads: its own fields, the running bar number and, for a score line,
// the rows below it that its lyrics come from. A digest; equal while none of these changes.
QByteArray layoutInputs(const PageRow& row, std::span<const PageRow> following, qint16 firstBar);

// Records whose layout failed, each with what it drew before the failure. A redraw replays that
// instead of laying the record out again while its layout inputs stay the same. One per
// document window; nothing of it is written to the document.
class FailedLayouts {
public:
    // The list row `bh` drew before it failed with these inputs; null when it did not fail so.
    const QString* find(std::int64_t bh, const QByteArray& inputs) const;
    void store(std::int64_t bh, QByteArray inputs, QString partial);
    void forget(std::int64_t bh) { failed_.erase(bh); }
    void clear() { failed_.clear(); }
    std::size_t size() const { return failed_.size(); }

private:
    struct Failure {
        QByteArray inputs;
        QString partial;
    };
    std::unordered_map<std::int64_t, Failure> failed_;
};

}  // namespace cantivo::render::compositor
