// libFuzzer entry: every input must hold the properties of CheckReview.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quorvex::fuzz::Input input(data, data + size);
  if (const std::string broken = quorvex::fuzz::CheckReview(input); !broken.empty()) {
    std::fprintf(stderr, "property broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
