#include "render/compositor/page_row.h"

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
    row.x = number(cursor, "x");
    row.y = number(cursor, "y");
    row.w = number(cursor, "w");
    row.h = number(cursor, "h");
    row.t = int(number(cursor, "t"));
    row.p = int(number(cursor, "p"));
    row.fn = text(cursor, "fn");
    row.fs = number(cursor, "fs");
    row.fc = qint32(number(cursor, "fc"));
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
