/*
 * Turns slot prefixes and the phone's data path into file names and folders for the looks'
 * pictures. A prefix from outside goes through SafeSlotPrefix before ThumbnailName builds a name
 * from it, since ThumbnailName itself checks nothing. The folder functions read the Host bridge,
 * and SDK level 30 decides whether thumbnails lie in the app's data folder or in shared storage.
 */
#include "game/looks/LookFiles.hpp"

#include "engine/platform/Host.hpp"
#include "engine/platform/Paths.hpp"

namespace game {

bool IsSlotPrefix(const std::string& prefix, int slotCount) {
  if (prefix == "Temp") return true;
  // At most six digits keep n at or below 999999, so the sum below cannot overflow an int; an
  // empty prefix would otherwise count as 0 and pass.
  if (prefix.empty() || prefix.size() > 6) return false;
  if (prefix.size() > 1 && prefix[0] == '0') return false;  // numbers in keys have no leading zeros
  int n = 0;
  for (char c : prefix) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n < slotCount;
}

std::string SafeSlotPrefix(const std::string& prefix, int slotCount) {
  return IsSlotPrefix(prefix, slotCount) ? prefix : std::string("Temp");
}

std::string ThumbnailName(const std::string& prefix) { return "Thumbnail_Slot_" + prefix + ".jpg"; }

int GetSDKLevel(const eng::Host* host) { return host && host->android ? host->android->sdkLevel() : 0; }

bool OnAndroid(const eng::Host* host) { return host && host->android && host->android->isAndroid(); }

std::string SharedStorageRoot(const std::string& persistentDataPath) {
  auto at = persistentDataPath.find("Android");
  // Callers append the folder name directly, so a root that isn't empty must end in a slash:
  // "/data/files" becomes "/data/files/".
  if (at == std::string::npos) return persistentDataPath.empty() || persistentDataPath.back() == '/' ? persistentDataPath
                                                                                                    : persistentDataPath + "/";
  return persistentDataPath.substr(0, at);
}

std::filesystem::path ThumbnailFolder(const eng::Host* host, const std::string& folderName) {
  if (!host || !host->android) return eng::ThumbnailDir(".");
  const std::string persistent = host->android->persistentDataPath().string();
  if (!OnAndroid(host)) return eng::ThumbnailDir(persistent);
  if (GetSDKLevel(host) >= 30) return std::filesystem::path(persistent + "/" + folderName + "/.Thumbnails");
  return std::filesystem::path(SharedStorageRoot(persistent) + folderName + "/.Thumbnails");
}

std::filesystem::path PhotoFolder(const eng::Host* host, const std::string& folderName) {
  const std::string persistent = host && host->android ? host->android->persistentDataPath().string() : ".";
  return std::filesystem::path(SharedStorageRoot(persistent) + folderName);
}

}  // namespace game
