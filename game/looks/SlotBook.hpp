#pragma once
// The save slots as the store keeps them, apart from the screen: which slots are open
// (CharSlot<n>) and hold a look (isSlotData<n>), the main look (`currentSlot`), copying a look
// between slot prefixes key by key, writing the default look, and the slots' thumbnail files.
// A look has one key per category and, for the accessory groups A-E and G, one per catalogue
// item; `accessoryCounts` says how many items each of those groups lists.
#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace eng {
class Gallery;
class ImageCodec;
struct Image;
}  // namespace eng

namespace game {

class SlotBook {
 public:
  using AccessoryCounts = std::array<int, 17>;  // by category number; only 9-13 and 15 are read

  SlotBook(int slotCount, std::filesystem::path thumbnailFolder, AccessoryCounts accessoryCounts);
  // The counts of the loaded catalogue.
  static AccessoryCounts CatalogueCounts();

  int count() const { return count_; }
  bool IsOpen(int n) const;
  bool HasData(int n) const;
  // The slot prefix of the main look: `currentSlot` when it is "Temp" or a slot in range, else "Temp".
  std::string MainPrefix() const;

  // Opens the lowest locked slot (and drops a thumbnail left over under its name); -1 when all are open.
  int UnlockLowest();

  // Every look key of `from` stored under `to`, absent keys by their defaults; saved.
  void CopyLook(const std::string& from, const std::string& to) const;
  // The default look under `prefix`; a main look reset makes the working look main again.
  void ResetLook(const std::string& prefix) const;
  // Marks slot n as holding a look; saved.
  void MarkSaved(int n) const;
  // `currentSlot` = n and the slot's look copied into the working look; saved.
  void MakeMain(int n) const;

  // Thumbnails: prefixes that are not "Temp" or a slot in range name the working look's file.
  // Where a slot's new picture waits while its keys are committed.
  static std::filesystem::path IncomingPath(const std::filesystem::path& thumbnail) {
    std::filesystem::path p = thumbnail;
    p += ".new";
    return p;
  }
  std::filesystem::path ThumbnailPath(const std::string& prefix) const;
  bool HasThumbnail(const std::string& prefix) const;
  void DeleteThumbnail(const std::string& prefix) const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  int count_;
  std::filesystem::path folder_;
  std::function<int(int)> accessoryCount() const {
    return [this](int n) { return acc_[static_cast<size_t>(n)]; };
  }
  AccessoryCounts acc_;
};

// Saves the picture as a JPEG through the gallery (a temporary file renamed over the old one);
// false with the gallery's error text when it failed.
bool SaveThumbnail(eng::Gallery& gallery, const eng::Image& picture, const std::filesystem::path& file, std::string* error);

}  // namespace game
