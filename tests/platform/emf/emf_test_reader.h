/*
 * Splits a byte buffer into EMF records by starting at offset 0, reading each record's type and
 * size, and jumping ahead by that size, stopping at the end-of-file record. EmfContents keeps the
 * bytes, so tests can read any field by offset through the little-endian accessors. error names
 * the first structural problem found, and records holds what was read up to that point.
 */
#pragma once

// Reads a metafile back into its records for tests: bounds-checked, no trust in sizes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cantivo::testing {

struct EmfRecord {
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  std::size_t offset = 0;  // of the record in the file
};

struct EmfContents {
  std::vector<EmfRecord> records;
  std::string error;  // empty when the file is well formed
  std::vector<std::uint8_t> bytes;

  // Little-endian. An offset whose four bytes do not all lie inside the buffer yields 0, so a test
  // that reads a wrong offset fails on the value rather than reading past the end.
  std::uint32_t u32(std::size_t at) const {
    if (at + 4 > bytes.size()) return 0;
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
  }
  std::int32_t i32(std::size_t at) const { return std::int32_t(u32(at)); }
  std::uint16_t u16(std::size_t at) const {
    if (at + 2 > bytes.size()) return 0;
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
  }
  std::int16_t i16(std::size_t at) const { return std::int16_t(u16(at)); }
  float f32(std::size_t at) const {
    const std::uint32_t bits = u32(at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  // Field of the header record at a byte offset.
  std::uint32_t header(std::size_t at) const { return u32(at); }

  std::vector<EmfRecord> ofType(std::uint32_t type) const {
    std::vector<EmfRecord> out;
    for (const auto& r : records) {
      if (r.type == type) out.push_back(r);
    }
    return out;
  }
  std::vector<std::uint32_t> types() const {
    std::vector<std::uint32_t> out;
    for (const auto& r : records) out.push_back(r.type);
    return out;
  }
};

inline EmfContents readEmf(std::vector<std::uint8_t> bytes) {
  EmfContents c;
  c.bytes = std::move(bytes);
  std::size_t at = 0;
  while (at < c.bytes.size()) {
    if (at + 8 > c.bytes.size()) {
      c.error = "truncated record at " + std::to_string(at);
      return c;
    }
    EmfRecord r{c.u32(at), c.u32(at + 4), at};
    // Under 8 bytes a record could not hold its own type and size, and a size of 0 would never
    // advance the walk. Sizes must also be whole words and stay inside the buffer.
    if (r.size < 8 || r.size % 4 != 0 || at + r.size > c.bytes.size()) {
      c.error = "bad record size " + std::to_string(r.size) + " at " + std::to_string(at);
      return c;
    }
    c.records.push_back(r);
    at += r.size;
    if (r.type == 14) break;  // end of file
  }
  // The records must run header first and end-of-file last, with no bytes after that final record.
  if (c.records.empty() || c.records.front().type != 1) c.error = "no header first";
  else if (c.records.back().type != 14) c.error = "no end-of-file record last";
  else if (at != c.bytes.size()) c.error = "bytes after the end-of-file record";
  return c;
}

}  // namespace cantivo::testing
