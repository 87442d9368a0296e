#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace cantivo::render::compositor::testing {

// One `mem` row to add.
struct RowSpec {
    int page = 0;
    int layer = 0;
    double x = 900;
    double y = 0;
    double w = 11000;
    double h = 0;
    std::string text{};
    bool note = false;
    std::string bak{};
    std::optional<std::string> exp{};
    std::string font = "Liberation Sans";
    double size = 12;
};

// Copies the template into path and opens it.
db::Database makeDocument(const std::string& path);
std::int64_t addRow(db::Recordset& mem, const RowSpec& row);

// The picture the fixture's picture record shows, written under programFolder/pic.
void writeFixturePicture(const QString& programFolder);

// Keys of the fixture's rows.
struct FixtureRows {
    std::int64_t barCount = 0;
    std::int64_t title = 0;
    std::int64_t score = 0;
    std::int64_t lyric1 = 0;
    std::int64_t lyric2 = 0;
    std::int64_t symbol = 0;
    std::int64_t picture = 0;
};

// Page 0: a title text, a score line of four bars, two lyric lines under it, a crescendo, a
// picture and the page's "BC" row.
FixtureRows addFixtureRows(db::Recordset& mem);

}  // namespace cantivo::render::compositor::testing
