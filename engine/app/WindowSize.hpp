#pragma once
// The desktop window's size before the player changes it: portrait 9:16, as large as asked
// but never more than about nine tenths of the display's usable area (panels and docks left
// out), so a short laptop screen shows the whole game; and the smallest size the window
// manager lets the player drag it to.
namespace eng {

struct WindowSize {
  int width = 0, height = 0;
};

// wanted: the size asked for (the default 540 x 960); usable: the display's usable area in
// the same points (0 x 0 when unknown: wanted as it is).
WindowSize FitWindowToDisplay(WindowSize wanted, WindowSize usable);
// The minimum: 270 x 480, smaller on a display too small even for that.
WindowSize MinimumWindowSize(WindowSize fitted);

}  // namespace eng
