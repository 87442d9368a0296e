/*
 * Times the score layout on one fixed text of four voices with sixteen bars each, using a measurer
 * that gives widths by character class and a constant height. BM_FirstPassAndSpreading runs the
 * first pass and then spreads its result, once with allBarEquallySplit off (Arg 0) and once on
 * (Arg 1). BM_WholeLayout runs layoutScoreLine on the same input.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "render/layout/score_layout.h"
#include "render/layout/spreading.h"

namespace {

using namespace cantivo::layout;

// Fixed widths, so that the figure is the layout's own cost.
class FixedMeasurer final : public TextMeasurer {
public:
    double widthTwips(std::u32string_view text, const FontSpec&) const override {
        double w = 0;
        // Digits count 100, spaces 50 and anything else 40, so "12 3" measures 100 + 100 + 50 +
        // 100 = 350.
        for (char32_t c : text) w += (c >= U'0' && c <= U'9') ? 100 : (c == U' ' ? 50 : 40);
        return w;
    }
    double heightTwips(std::u32string_view, const FontSpec&) const override { return 200; }
};

// Four voices of sixteen 4/4 bars: quarters, eighths with dots and accidentals, triplets, chords.
std::u32string fourVoices() {
    const std::u32string bars[4] = {
        U"1 2 <4 5 /",
        U"z1z2 z3;x4 Tz5z6Vz7 8z1 /",
        U"q1 3 5w q*7 2 5w 1; z2 /",
        U"!z3@4 : 0 \u250C /",
    };
    std::u32string text;
    for (int voice = 0; voice < 4; ++voice) {
        if (voice > 0) text += U"\r\n";
        // Indexing by voice + bar rotates the four bar patterns, so voice 1 starts with the second
        // pattern and each bar column holds all four.
        for (int bar = 0; bar < 16; ++bar) text += bars[(voice + bar) % 4];
    }
    return text;
}

void BM_FirstPassAndSpreading(benchmark::State& state) {
    const std::u32string text = fourVoices();
    FixedMeasurer measurer;
    ScoreLineInput in;
    in.text = text;
    in.record.rightTwips = 60000;
    in.settings.noteWidth = {4, 3, 2, 1};
    in.settings.allBarEquallySplit = state.range(0) != 0;
    for (auto _ : state) {
        FirstPass pass = runFirstPass(in, measurer);
        spreadLine(pass);
        benchmark::DoNotOptimize(pass.grid.unitWidth.data());
    }
}
BENCHMARK(BM_FirstPassAndSpreading)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WholeLayout(benchmark::State& state) {
    const std::u32string text = fourVoices();
    FixedMeasurer measurer;
    ScoreLineInput in;
    in.text = text;
    in.record.rightTwips = 60000;
    in.settings.noteWidth = {4, 3, 2, 1};
    for (auto _ : state) benchmark::DoNotOptimize(layoutScoreLine(in, measurer).bottomTwips);
}
BENCHMARK(BM_WholeLayout)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
