// libFuzzer entry: every input must hold the properties of CheckKeyValues.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quorvex::fuzz::Input input(data, data + size);
  if (const std::string broken = quorvex::fuzz::CheckKeyValues(input); !broken.empty()) {
    std::fprintf(stderr, "property broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
