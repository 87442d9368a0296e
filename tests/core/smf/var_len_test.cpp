/*
 * Tests the two byte writers used for Standard MIDI File data. appendVarLen writes a value as
 * big-endian 7-bit groups, with the high bit set on every byte except the last, and refuses values
 * that do not fit in four bytes. appendBigEndian writes the low `n` bytes of a value, most
 * significant first. For example, 480 = 3 × 128 + 96 gives 0x83 and then 0x60.
 */
#include "core/smf/var_len.h"

#include <gtest/gtest.h>

namespace cantivo::smf {
namespace {

struct VarLenCase {
    std::uint32_t value;
    std::vector<std::uint8_t> bytes;
};

TEST(VarLen, EncodesTheEdgesOfEachByteCount) {
    const VarLenCase cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {480, {0x83, 0x60}},
        {3840, {0x9E, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {kMaxVarLen, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        // The vector starts with a byte that is erased after the call, which shows that
        // appendVarLen appends to what is already there instead of replacing it.
        std::vector<std::uint8_t> out{0xAA};
        EXPECT_TRUE(appendVarLen(c.value, out)) << c.value;
        out.erase(out.begin());
        EXPECT_EQ(out, c.bytes) << c.value;
    }
}

TEST(VarLen, RefusesWhatFourBytesCannotHold) {
    std::vector<std::uint8_t> out;
    // Four 7-bit groups hold at most 28 bits. A refused value writes nothing at all, so a partial
    // encoding never reaches the output.
    EXPECT_FALSE(appendVarLen(kMaxVarLen + 1, out));
    EXPECT_TRUE(out.empty());
}

TEST(BigEndian, WritesTheLowBytesMostSignificantFirst) {
    std::vector<std::uint8_t> out;
    appendBigEndian(0x07A120, 3, out);
    // A width larger than the value pads with leading zero bytes: 0x0E in four bytes becomes 0, 0,
    // 0, 0x0E.
    appendBigEndian(0x0E, 4, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x07, 0xA1, 0x20, 0, 0, 0, 0x0E}));
}

}  // namespace
}  // namespace cantivo::smf
