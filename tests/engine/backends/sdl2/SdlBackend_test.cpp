// A window on a Linux machine without graphics hardware draws with SDL's software renderer
// rather than Mesa's processor-drawn OpenGL; with a DRM or NVIDIA device the GPU is tried.
#include "engine/backends/sdl2/SdlBackend.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(SdlBackend, TheGpuIsTriedOnlyWhereGraphicsHardwareMayBe) {
  struct Case {
    std::vector<std::string> nodes;
    bool tried;
  } cases[] = {{{}, false}, {{"/dev/dri"}, true}, {{"/dev/nvidia0"}, true}, {{"/dev/nvidiactl"}, true}, {{"/dev/snd"}, false}};
  for (const Case& c : cases) {
    auto exists = [&](const std::string& path) { return std::find(c.nodes.begin(), c.nodes.end(), path) != c.nodes.end(); };
    EXPECT_EQ(eng::GraphicsHardwareMayExist(exists), c.tried) << (c.nodes.empty() ? "nothing" : c.nodes[0]);
  }
}
