#pragma once
// The one check every outside address passes before the browser or HTTP sees it.
#include <string>
#include <string_view>

namespace eng {

// True for "http://host..." or "https://host..." (scheme in any case) with a host, at most
// 2048 characters and no spaces, quotes or control characters.
bool isWebAddress(std::string_view url);

// The address made safe for a log line: control characters shown as \xNN, cut at 200.
std::string printableAddress(std::string_view url);

}  // namespace eng
