#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cantivo::midi {

// `PlayCursorRecord`: where the play cursor stands at one step of a walked score line.
struct PlayCursorRecord {
    static constexpr std::size_t kBytes = 14;

    std::int32_t x = 0;     // twips, left edge of the cursor
    std::int32_t y = 0;     // twips, the record's top
    std::int16_t h = 0;     // the record's bottom edge
    std::int16_t page = 0;  // the record's page
    std::int16_t flag = 0;  // 1 when a voice line has a group at this step

    friend bool operator==(const PlayCursorRecord&, const PlayCursorRecord&) = default;
};

// The 14 little-endian bytes of a record, and back.
std::array<std::uint8_t, PlayCursorRecord::kBytes> encodeCursorRecord(const PlayCursorRecord& record);
PlayCursorRecord decodeCursorRecord(const std::uint8_t* bytes);

// "pos.x": the records one after another. False with a reason when it cannot be written.
bool writeCursorFile(const std::string& path, const std::vector<PlayCursorRecord>& records, std::string& error);
// The whole file; nothing when it cannot be read. A short tail is dropped.
std::optional<std::vector<PlayCursorRecord>> readCursorFile(const std::string& path);

}  // namespace cantivo::midi
