#pragma once
// Where the looks' pictures live: the thumbnail folder the capture writes and the slot screen
// reads, the folder of photos on older phones, and the slot prefixes a thumbnail may be named
// after. A prefix from the store is only ever used in a file name once it is known to be
// "Temp" or a slot number in range, so no stored value can point a path elsewhere.
#include <filesystem>
#include <string>

#include "game/dressing/LookModel.hpp"  // kSlotCount, IsSlotPrefix, SafeSlotPrefix

namespace eng {
struct Host;
}

namespace game {

// The app's folder name on the phone's storage and its gallery album.
inline constexpr const char* kAppFolderName = "Vestora";
// "Thumbnail_Slot_" + prefix + ".jpg"; the prefix must pass IsSlotPrefix.
std::string ThumbnailName(const std::string& prefix);

// android.os.Build$VERSION.SDK_INT through the bridge; 0 off Android.
int GetSDKLevel(const eng::Host* host);
bool OnAndroid(const eng::Host* host);

// The phone's shared-storage root: the persistent data folder cut just before its first
// "Android" (".../emulated/0/"); the folder itself when it has none.
std::string SharedStorageRoot(const std::string& persistentDataPath);

// SDK 30 and up: <persistent>/<folder>/.Thumbnails; below: <storage root><folder>/.Thumbnails.
// Off Android: the data folder's thumbnails/.
std::filesystem::path ThumbnailFolder(const eng::Host* host, const std::string& folderName = kAppFolderName);
// Photos on phones below SDK 30: <storage root><folder>.
std::filesystem::path PhotoFolder(const eng::Host* host, const std::string& folderName = kAppFolderName);

}  // namespace game
