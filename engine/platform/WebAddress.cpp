/*
 * Screens addresses by plain text checks, without parsing or resolving them, and escapes them for
 * logging.
 */
#include "engine/platform/WebAddress.hpp"

#include <cctype>
#include <cstdio>

namespace eng {

namespace {
// The prefix must be lower case, since only s is folded.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool isWebAddress(std::string_view url) {
  if (url.size() > 2048) return false;
  size_t rest;
  // rest is the index just past the scheme, where the host starts.
  if (startsWithNoCase(url, "https://")) rest = 8;
  else if (startsWithNoCase(url, "http://")) rest = 7;
  else return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  // A host must follow: not empty, not starting another path or the user-info marker.
  if (rest >= url.size()) return false;
  char first = url[rest];
  return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

std::string printableAddress(std::string_view url) {
  std::string out;
  // The cut counts input bytes: 200 control characters become 800 characters, plus the dots.
  for (unsigned char c : url.substr(0, 200)) {
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (url.size() > 200) out += "...";
  return out;
}

}  // namespace eng
