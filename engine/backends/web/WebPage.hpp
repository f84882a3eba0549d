#pragma once
// What the game asks of the page around it: handing a file to the player as a download (or
// the share sheet), and telling the page the game is over.
#include <filesystem>

namespace eng::web {

// The file's bytes as a download named after it (the share sheet where the browser has one
// and the player's device prefers it).
void OfferDownload(const std::filesystem::path& file);

// The first frame is on the screen: the page lets its loading line go.
void FirstFrame();

// The game quit (the exit popup, or a script's end): the page shows it is over.
void GameOver(int status);

}  // namespace eng::web
