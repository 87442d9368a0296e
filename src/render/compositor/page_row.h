#pragma once
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/db/recordset.h"

namespace cantivo::render::compositor {

// The fields of one `mem` row that the page pass reads.
struct PageRow {
    std::int64_t bh = 0;
    double x = 0;
    double y = 0;
    double w = 0;  // right edge
    double h = 0;  // bottom edge
    int t = 0;     // layer
    int p = 0;
    QString fn;
    double fs = 12;
    qint32 fc = 0;
    bool fb = false;
    bool fi = false;
    QString datap;
    bool note = false;
    QString bak;
    std::optional<QString> exp;  // null stays null
    QString draw;                // null reads as empty
};

// Reads the current row of the cursor.
PageRow readPageRow(const db::Recordset& cursor);

}  // namespace cantivo::render::compositor
