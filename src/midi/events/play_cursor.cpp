/*
 * Turns play cursor records into fixed 14-byte little-endian blocks and back, and moves whole
 * lists of them to and from a file. Both codec functions use one field order (x, y, h, page, flag)
 * through helpers that advance a byte pointer as they go. The writer encodes every record into one
 * buffer before it opens the file, and the reader decodes each complete block it finds.
 */
#include "midi/events/play_cursor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cantivo::midi {

namespace {

// Writes the lowest byte first and leaves out just past the last byte written; e.g. 0x01020304
// over 4 bytes gives 04 03 02 01.
void put(std::uint8_t*& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) *out++ = static_cast<std::uint8_t>(value >> (8 * k));
}

std::uint32_t get(const std::uint8_t*& in, int bytes) {
    std::uint32_t value = 0;
    for (int k = 0; k < bytes; ++k) value |= static_cast<std::uint32_t>(*in++) << (8 * k);
    return value;
}

}  // namespace

std::array<std::uint8_t, PlayCursorRecord::kBytes> encodeCursorRecord(const PlayCursorRecord& r) {
    std::array<std::uint8_t, PlayCursorRecord::kBytes> bytes{};
    std::uint8_t* out = bytes.data();
    put(out, static_cast<std::uint32_t>(r.x), 4);
    put(out, static_cast<std::uint32_t>(r.y), 4);
    // A negative 16-bit field passes through its unsigned form, so h = -1 is stored as FF FF and
    // read back as -1.
    put(out, static_cast<std::uint16_t>(r.h), 2);
    put(out, static_cast<std::uint16_t>(r.page), 2);
    put(out, static_cast<std::uint16_t>(r.flag), 2);
    return bytes;
}

// The caller must supply at least 14 readable bytes.
PlayCursorRecord decodeCursorRecord(const std::uint8_t* in) {
    PlayCursorRecord r;
    r.x = static_cast<std::int32_t>(get(in, 4));
    r.y = static_cast<std::int32_t>(get(in, 4));
    r.h = static_cast<std::int16_t>(get(in, 2));
    r.page = static_cast<std::int16_t>(get(in, 2));
    r.flag = static_cast<std::int16_t>(get(in, 2));
    return r;
}

bool writeCursorFile(const std::string& path, const std::vector<PlayCursorRecord>& records, std::string& error) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(records.size() * PlayCursorRecord::kBytes);
    for (const PlayCursorRecord& r : records) {
        const auto one = encodeCursorRecord(r);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = path + ": " + std::strerror(errno);
        // When the write or the close fails, the file is removed and false is returned.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

std::optional<std::vector<PlayCursorRecord>> readCursorFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<PlayCursorRecord> records;
    records.reserve(bytes.size() / PlayCursorRecord::kBytes);
    // Only whole blocks are read: a 30-byte file gives two records and its last 2 bytes are
    // dropped; an empty file gives an empty list, not nothing.
    for (std::size_t at = 0; at + PlayCursorRecord::kBytes <= bytes.size(); at += PlayCursorRecord::kBytes)
        records.push_back(decodeCursorRecord(bytes.data() + at));
    return records;
}

}  // namespace cantivo::midi
