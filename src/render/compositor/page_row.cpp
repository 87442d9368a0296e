#include "render/compositor/page_row.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/db/db_error.h"
#include "platform/quoting/quoted_value.h"

namespace cantivo::render::compositor {

namespace {

QString text(const db::Recordset& cursor, const char* field)
{
    return QString::fromStdString(cursor.value(field).toText());
}

double number(const db::Recordset& cursor, const char* field)
{
    const db::Value v = cursor.value(field);
    return v.isNull() ? 0 : v.toDouble();
}

// A whole-number field (layer, page, colour): a value past a 32-bit number is refused, naming the
// field, instead of being cast.
int whole(const db::Recordset& cursor, const char* field)
{
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    const double v = number(cursor, field);
    if (!(v >= kLowest && v <= kHighest))  // NaN too
        throw db::DbError(db::ErrorCode::kNumericOverflow,
                          "field " + std::string(field) + ": " + platform::quotedValue(cursor.value(field).toText()) + " out of range");
    return int(v);
}

// A box or font size: a number a Single field holds, else the read fails naming the field (a
// box of infinite size would fail later, naming the field it was written to).
double single(const db::Recordset& cursor, const char* field)
{
    const double v = number(cursor, field);
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        throw db::DbError(db::ErrorCode::kNumericOverflow, std::string("field ") + field + ": out of single range");
    return v;
}

bool flag(const db::Recordset& cursor, const char* field)
{
    const db::Value v = cursor.value(field);
    return !v.isNull() && v.toBool();
}

}  // namespace

PageRow readPageRow(const db::Recordset& cursor)
{
    PageRow row;
    row.bh = cursor.key();
    row.x = single(cursor, "x");
    row.y = single(cursor, "y");
    row.w = single(cursor, "w");
    row.h = single(cursor, "h");
    row.t = whole(cursor, "t");
    row.p = whole(cursor, "p");
    row.fn = text(cursor, "fn");
    row.fs = single(cursor, "fs");
    row.fc = qint32(whole(cursor, "fc"));
    row.fb = flag(cursor, "fb");
    row.fi = flag(cursor, "fi");
    row.datap = text(cursor, "datap");
    row.note = flag(cursor, "note");
    row.bak = text(cursor, "bak");
    const db::Value exp = cursor.value("exp");
    if (!exp.isNull())
        row.exp = QString::fromStdString(exp.toText());
    row.draw = text(cursor, "draw");
    return row;
}

}  // namespace cantivo::render::compositor
