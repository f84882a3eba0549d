// Registration and file helpers the core tests share (no tests of its own).
#include "support/Probe.hpp"

#include "engine/core/Log.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

ENG_COMPONENT_NAMED(testing_support::Probe, Probe)

namespace testing_support {

std::string makeTempDir(const std::string& stem) {
  std::string templ = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  char* made = mkdtemp(templ.data());
  return made ? std::string(made) : std::string();
}

void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void removeTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

}  // namespace testing_support

// Info lines stay off the test output unless VESTORA_TEST_LOG is set; warnings and errors show.
[[maybe_unused]] static const bool g_quietInfo = (eng::log::setEchoInfo(std::getenv("VESTORA_TEST_LOG") != nullptr), true);
