// Render speed of the music: the whole piece (without encoding), and its costliest parts
// per second of audio. The counter "x_realtime" is seconds of music per second of CPU.
#include <benchmark/benchmark.h>

#include <vector>

#include "tools/musicgen/composition.h"
#include "tools/musicgen/dsp.h"
#include "tools/musicgen/instruments.h"
#include "tools/musicgen/renderer.h"
#include "tools/musicgen/reverb.h"
#include "tools/musicgen/voice.h"

namespace {

using namespace musicgen;

void BM_WholePiece(benchmark::State& state) {
    Song song = ComposeHarvela();
    std::vector<float> l(4096), r(4096);
    for (auto _ : state) {
        Renderer renderer(song);
        while (renderer.Render(l.data(), r.data(), 4096) > 0) {
        }
        benchmark::DoNotOptimize(l.data());
    }
    double seconds = static_cast<double>(song.lengthSamples) / kSampleRateD;
    state.counters["x_realtime"] = benchmark::Counter(seconds * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholePiece)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();

// One note of the pad (two oscillators, seven unison copies in all, stereo filters).
void BM_PadVoiceSecond(benchmark::State& state) {
    std::vector<Track> tracks = MakeInstruments();
    const Patch& pad = tracks[kPad].patch;
    std::vector<double> l(48000), r(48000);
    for (auto _ : state) {
        SynthVoice v(pad, 57.0, 0.8, 1);
        v.Render(l.data(), r.data(), 48000, 0.0);
        benchmark::DoNotOptimize(l.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PadVoiceSecond)->Unit(benchmark::kMillisecond);

void BM_ReverbSecond(benchmark::State& state) {
    Reverb rev(3.5, 5200.0, 28.0);
    Noise noise(1);
    for (auto _ : state) {
        double l = 0.0, r = 0.0;
        for (int i = 0; i < 48000; ++i) rev.Process(noise.Next(), noise.Next(), l, r);
        benchmark::DoNotOptimize(l);
    }
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReverbSecond)->Unit(benchmark::kMillisecond);

}  // namespace
