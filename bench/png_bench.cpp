// EncodePng on achievements' icons against a plain copy of the same pixels into a string: what
// writing icons as PNG files costs beyond moving their bytes. range(0): icons, each 64x64;
// range(1): their pixels, 0 the simulated platform's pattern (smooth, as drawn art mostly is), 1
// noise (nothing to compress, the slowest case).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stats/png_image.h"

namespace {

constexpr std::size_t kSide = 64;
constexpr int64_t kIconBytes = kSide * kSide * 4;

// Icon number i: the simulated platform's pixels for achievement i, unlocked, or noise.
std::vector<unsigned char> Icon(int64_t i, bool noise) {
  std::vector<unsigned char> rgba(kSide * kSide * 4);
  uint32_t seed = static_cast<uint32_t>(i) + 1;
  for (std::size_t y = 0; y < kSide; ++y) {
    for (std::size_t x = 0; x < kSide; ++x) {
      unsigned char* pixel = &rgba[(y * kSide + x) * 4];
      if (noise) {
        for (int channel = 0; channel < 4; ++channel) {
          seed = seed * 1103515245u + 12345u;
          pixel[channel] = static_cast<unsigned char>(seed >> 24);
        }
      } else {
        pixel[0] = static_cast<unsigned char>(x);
        pixel[1] = static_cast<unsigned char>(y);
        pixel[2] = static_cast<unsigned char>(i * 16 + 128);
        pixel[3] = static_cast<unsigned char>(255 - (x + y) % 2 * 55);
      }
    }
  }
  return rgba;
}

std::vector<std::vector<unsigned char>> Icons(const benchmark::State& state) {
  std::vector<std::vector<unsigned char>> icons;
  for (int64_t i = 0; i < state.range(0); ++i) {
    icons.push_back(Icon(i, state.range(1) != 0));
  }
  return icons;
}

void Cases(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"icons", "noise"})->ArgsProduct({{1, 100}, {0, 1}});
}

void BM_EncodePng(benchmark::State& state) {
  const auto icons = Icons(state);
  std::string png;
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const auto& icon : icons) {
      if (!EncodePng(icon.data(), uint32_t{kSide}, uint32_t{kSide}, &png)) {
        state.SkipWithError("EncodePng failed");
        return;
      }
      bytes += static_cast<int64_t>(png.size());
      benchmark::DoNotOptimize(png.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * kIconBytes);
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePng)->Apply(Cases);

void BM_CopyPixels(benchmark::State& state) {
  const auto icons = Icons(state);
  std::string copy;
  for (auto _ : state) {
    for (const auto& icon : icons) {
      copy.assign(reinterpret_cast<const char*>(icon.data()), icon.size());
      benchmark::DoNotOptimize(copy.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * kIconBytes);
}
BENCHMARK(BM_CopyPixels)->Apply(Cases);

}  // namespace
