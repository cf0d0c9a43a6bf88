#include "tests/robust/fuzz_inputs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

std::vector<std::string> FuzzInputsOf(const std::string& target) {
  const char* source = std::getenv("TAMBLO_SOURCE_DIR");
  const std::filesystem::path root = source ? source : ".";
  std::vector<std::string> inputs;
  for (const char* folder : {"corpus", "regressions"}) {
    const std::filesystem::path dir = root / "fuzz" / folder / target;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
      continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
      if (entry.is_regular_file())
        inputs.push_back(entry.path().string());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}
