#include "control/score_normaliser.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <chrono>

namespace cantivo::control {
namespace {

TEST(NormaliseScore, KeepsThePlayerSubset)
{
    const struct {
        const char* score;
        const char* normalised;
    } cases[] = {
        {"", ""},
        {"1 2 3 4 |", "1234"},
        {"z1z2 z3z4|", "z1z2z3z4"},
        {"1;; 2' 3:", "1;;2'3:"},
        {"<4 >7 8z1 *5 (6 9c2", "<4>78z1*5(69c2"},
        {"v1 b2 n3 m4 ,5 .6 x7", "v1b2n3m4,5.6x7"},
        {"1?2{3/4[5]6\"7", "1234567"},
        {"!z1@2 #3$ q1 3 5w", "z123135"},                    // grace and chord brackets dropped
        {"K1 d2 }3 A4 D5 \\6 P7 e1", "1234567" "1"},
        {"1\xe4\xb8\x9c" "2\xce\xb8" "3", "123"},             // multi-byte characters dropped
        {"Tz1z2Vz3", "z1z2Vz3"},                              // a tuplet needs its Q or Z
        {"QT123V", "QT123V"},
        {"ZU1234567V", "ZU1234567V"},
        {"QY12345R", "QY12345R"},
        {"Q1V1", "Q1V1"},                                     // same pitch: the tie stays
        {"Q1V2", "QV1V2"},                                    // another pitch: tie broken
        {"Z1 2 V3", "ZVV12V3"},
        {"Z1 1 V1", "Z11V1"},
        {"Z*1V1", "Z*1V1"},                                   // octave marks are no digits
        {"Z123V4", "ZVV123V4"},                               // two closers are enough
        {"Q1V", "QV1V"},                                      // nothing after the closer
        {"Q1R1", "Q1R1"},
        {"Z1 2", "Z12"},                                      // never closed
        {"ZQ1V1", "ZQ1V1"},
        {"Z1T2V", "ZT12V"},                                   // the tuplet letter comes first
    };
    for (const auto& c : cases)
        EXPECT_EQ(normaliseScore(c.score), c.normalised) << '"' << c.score << '"';
}

TEST(NormaliseScore, ManyOpenArcsStayLinear)
{
    // Each of 200,000 openers sees the same closer; the output stays bounded.
    std::string score(200000, 'Q');
    score += std::string(200000, '1') + "V2";
    const auto start = std::chrono::steady_clock::now();
    const std::string out = normaliseScore(score);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kHangGuardMs));
    EXPECT_EQ(out.size(), 200000u * 3 + 200000u + 2);
    EXPECT_EQ(out.substr(0, 6), "QVVQVV");
}

} // namespace
} // namespace cantivo::control
