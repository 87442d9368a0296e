/*
 * Fingerprints what a record's layout depends on, and keeps per record key the partial drawing of
 * a layout that failed. layoutInputs streams the row's fields and first bar, plus for a score line
 * each following row, and returns their SHA-256. find gives the kept drawing only when the stored
 * digest matches.
 */
#include "render/compositor/failed_layouts.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace cantivo::render::compositor {

namespace {

void writeFont(QDataStream& out, const PageRow& row)
{
    // Name, size, bold and italic in a fixed order, so the row and each following row give their
    // fonts the same bytes.
    out << row.fn << row.fs << row.fb << row.fi;
}

}  // namespace

QByteArray layoutInputs(const PageRow& row, std::span<const PageRow> following, qint16 firstBar)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint64(row.bh) << row.x << row.y << row.w << row.h << qint32(row.t) << qint32(row.p);
        writeFont(out, row);
        // A presence flag goes before exp, so a null exp and an empty one give different digests.
        out << row.fc << row.datap << row.note << row.bak << row.exp.has_value() << row.exp.value_or(QString())
            << firstBar;
        if (row.note) {
            // The score line reads the layer, top, text and font of the rows below it.
            for (const PageRow& next : following) {
                out << qint64(next.bh) << qint32(next.t) << next.y << next.datap;
                writeFont(out, next);
            }
        }
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

const QString* FailedLayouts::find(std::int64_t bh, const QByteArray& inputs) const
{
    const auto it = failed_.find(bh);
    // A key stored with other inputs counts as not failed.
    return it != failed_.end() && it->second.inputs == inputs ? &it->second.partial : nullptr;
}

void FailedLayouts::store(std::int64_t bh, QByteArray inputs, QString partial)
{
    // A later failure of the same key replaces the earlier entry.
    failed_[bh] = {std::move(inputs), std::move(partial)};
}

}  // namespace cantivo::render::compositor
