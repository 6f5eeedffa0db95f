// libFuzzer's side of one fuzz target: VEXA_FUZZ_TARGET names the entry it drives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vexa_fuzz::FuzzEntry* entry = [] {
    const vexa_fuzz::FuzzEntry* e = vexa_fuzz::FindEntry(VEXA_FUZZ_TARGET);
    if (e == nullptr) {
      std::fprintf(stderr, "no fuzz entry named %s\n", VEXA_FUZZ_TARGET);
      std::abort();
    }
    return e;
  }();
  entry->run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
