#pragma once
// Facts about the device: its language, whether it has a network, its screen and the part
// of the screen free of cut-outs, and which platform it is.
#include <string>
#include <string_view>

namespace eng {

enum class SystemLanguage {
  Korean, Japanese, English, Spanish, French, German, Russian, Italian,
  ChineseSimplified, ChineseTraditional, Vietnamese, Thai, Other,
};

// "ko-KR" -> Korean, "zh-TW" / "zh-Hant" / "zh-HK" -> ChineseTraditional, "zh" -> ChineseSimplified.
SystemLanguage languageOfLocale(std::string_view locale);

enum class Platform { Desktop, Android };
const char* platformName(Platform p);  // "desktop", "android"

// Pixels, origin at the top-left corner of the window, y downwards.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Pixels lost to cut-outs at each edge of the screen, as the host reports them.
struct ScreenInsets {
  int top = 0, right = 0, bottom = 0, left = 0;
};

struct ScreenInfo {
  int width = 540;   // the desktop window's default size until the window backend says otherwise
  int height = 960;
  float dpi = 96.0f;
};

class Device {
 public:
  virtual ~Device() = default;

  // The system language as a locale code ("ko-KR", "ja", "zh-TW"); "en" when nothing is known.
  virtual std::string systemLocale() const = 0;
  SystemLanguage systemLanguage() const { return languageOfLocale(systemLocale()); }

  virtual bool isNetworkReachable() const = 0;
  virtual Platform platform() const = 0;

  // The window backend keeps this up to date.
  void setScreen(const ScreenInfo& screen) { screen_ = screen; }
  const ScreenInfo& screen() const { return screen_; }

  // The whole screen, less the cut-outs the host reports, or a simulated notch and gesture bar
  // when the profile asks for them.
  ScreenRect safeArea() const;
  void setSimulatedNotch(bool on) { notch_ = on; }
  void setInsets(const ScreenInsets& insets) { insets_ = insets; }

 private:
  ScreenInfo screen_;
  bool notch_ = false;
  ScreenInsets insets_;
};

}  // namespace eng
