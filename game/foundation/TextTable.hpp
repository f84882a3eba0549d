#pragma once
// The game's words: one table per language under content/texts/<code>/, a file per part of the
// game (kTextAreas), each {"texts": {"key": "text", ...}}. Keys are "<area>.<name>"
// ("coordi.closeTitle"); a scene's Text names one with its "key" field, code asks with Tr().
// Every language holds every key; English is the fallback of a key a table lacks, and the key
// itself (logged once) of one no table has. content/texts/<code>/glossary.json fixes the
// game's nouns for each language; the game does not read it.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::string_view kTextAreas[] = {"common", "hub",   "story", "wardrobe",  "dressing",
                                                  "looks",  "economy", "jobs", "minigames", "services"};

// The text of `key` in `lang` ("kr", "zh" as "cn"), if its table has it.
std::optional<std::string> FindText(std::string_view lang, std::string_view key);
// The text of `key` in `lang`, else in English, else the key.
std::string Tr(std::string_view lang, std::string_view key);
// The same in the language texts are drawn in now (the stored language).
std::string Tr(std::string_view key);
// "{0}", "{1}" ... replaced by the arguments in order.
std::string FormatText(std::string text, std::initializer_list<std::string_view> args);

}  // namespace game
