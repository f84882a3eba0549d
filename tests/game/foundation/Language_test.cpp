/*
 * Checks how the play language is picked and then applied. ChooseLanguage takes the stored code,
 * else maps the device locale, and writes nothing. ApplyLanguage stores the code it is given and
 * then swaps it in memory for one the caller knows.
 */
#include "game/foundation/Language.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/backends/headless/TestHost.hpp"
#include "engine/core/World.hpp"

using game::ApplyLanguage;
using game::ChooseLanguage;
using game::DeviceMapping;

namespace {
// The device pointer is borrowed from the host, which the world is given to hold, so use it no
// longer than the fixture lives.
struct Fixture {
  eng::World world;
  eng::MemoryStore store;
  eng::FakeDevice* device;
  Fixture() {
    world.store = &store;
    std::shared_ptr<eng::Host> host = eng::createTestHost();
    device = static_cast<eng::TestHost&>(*host).fakeDevice;
    world.setModule<eng::Host>(host);
  }
};
}  // namespace

TEST(Language, ChosenFromTheStoreElseTheDevice) {
  struct Case {
    const char* stored;
    const char* locale;
    DeviceMapping mapping;
    const char* expected;
  } cases[] = {
      {"", "ko-KR", DeviceMapping::KoreanJapaneseEnglish, "kr"},
      {"", "ja-JP", DeviceMapping::KoreanJapaneseEnglish, "jp"},
      {"", "ja-JP", DeviceMapping::KoreanEnglish, "en"},
      {"", "de-DE", DeviceMapping::KoreanJapaneseEnglish, "en"},
      {"de", "ko-KR", DeviceMapping::KoreanJapaneseEnglish, "de"},
      {"zh", "en-US", DeviceMapping::KoreanEnglish, "zh"},
  };
  for (auto& c : cases) {
    Fixture f;
    // An empty code in the table means the key is left absent.
    if (*c.stored) f.store.SetString("Language", c.stored);
    f.device->locale = c.locale;
    EXPECT_EQ(ChooseLanguage(c.mapping), c.expected) << c.stored << "/" << c.locale;
    EXPECT_EQ(f.store.HasKey("Language"), *c.stored != 0) << "choosing alone stores nothing";
  }
}

TEST(Language, ApplyStoresFirstMatchesZhAsCnAndFallsBackInMemoryOnly) {
  struct Case {
    const char* playLang;
    std::initializer_list<std::string_view> known;
    const char* shown;
  } cases[] = {
      {"zh", {"kr", "jp", "en", "cn"}, "cn"},
      {"de", {"kr", "jp", "en"}, "en"},
      {"de", {"kr", "jp", "en", "es", "fr", "de"}, "de"},
      {"jp", {"kr", "en"}, "en"},
      {"xx", {"kr", "jp", "en"}, "en"},
  };
  for (auto& c : cases) {
    Fixture f;
    // ApplyLanguage changes its argument, so each row works on a copy. For "zh" the copy becomes
    // "cn" while the store keeps "zh"; an unknown "de" becomes "en" the same way.
    std::string playLang = c.playLang;
    EXPECT_EQ(ApplyLanguage(playLang, c.known), c.shown) << c.playLang;
    EXPECT_EQ(playLang, c.shown) << c.playLang;
    EXPECT_EQ(f.store.SavedValue("Language"), eng::StoreValue(std::string(c.playLang))) << "the stored code stays " << c.playLang;
  }
}
