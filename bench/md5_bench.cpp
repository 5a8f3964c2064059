// Courier's MD5 against OpenSSL's on the same messages, in the same run.
#include <benchmark/benchmark.h>

// MD5() is the one-shot call to compare with; OpenSSL 3 marks it deprecated in favour of EVP.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include <cstdint>
#include <string>

#include "digest/md5_digest.h"

namespace {

std::string Message(int64_t length) {
  std::string message(static_cast<size_t>(length), '\0');
  uint32_t seed = 12345;
  for (char& byte : message) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<char>(seed >> 24);
  }
  return message;
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(20)->Arg(64)->Arg(1024)->Arg(1 << 20);
}

void BM_CourierMd5Hex(benchmark::State& state) {
  const std::string message = Message(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Md5Hex(message));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CourierMd5Hex)->Apply(Sizes);

void BM_CourierUpdateFinalize(benchmark::State& state) {
  const std::string message = Message(state.range(0));
  const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
  const auto length = static_cast<uint32_t>(message.size());
  for (auto _ : state) {
    Md5Digest md5;
    md5.Update(bytes, length);
    md5.Finalize();
    benchmark::DoNotOptimize(md5);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CourierUpdateFinalize)->Apply(Sizes);

void BM_OpenSslMd5(benchmark::State& state) {
  const std::string message = Message(state.range(0));
  const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
  unsigned char digest[MD5_DIGEST_LENGTH];
  for (auto _ : state) {
    MD5(bytes, message.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenSslMd5)->Apply(Sizes);

}  // namespace
