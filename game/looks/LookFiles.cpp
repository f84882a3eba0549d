/*
 * Works out where look pictures live from the host's data path, the platform and the SDK level,
 * falling back to the current directory when there is no host to ask.
 */
#include "game/looks/LookFiles.hpp"

#include "engine/platform/Host.hpp"
#include "engine/platform/Paths.hpp"

namespace game {

std::string ThumbnailName(const std::string& prefix) { return "Thumbnail_Slot_" + prefix + ".jpg"; }

int GetSDKLevel(const eng::Host* host) { return host && host->android ? host->android->sdkLevel() : 0; }

bool OnAndroid(const eng::Host* host) { return host && host->android && host->android->isAndroid(); }

std::string SharedStorageRoot(const std::string& persistentDataPath) {
  // The cut keeps the slash before "Android", so "/storage/emulated/0/Android/data/x/files" gives
  // "/storage/emulated/0/" and callers append a folder name directly. Without a match a slash is
  // added for the same reason, while an empty path stays empty and leads to a relative folder.
  auto at = persistentDataPath.find("Android");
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
