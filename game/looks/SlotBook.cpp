/*
 * Keeps the save slots in Prefs and their thumbnails as files in one folder. Slot flags are
 * integers under a name plus the slot number, while a look is a set of string keys walked by
 * ForEachLookKey, so copying and resetting cover the same keys. The accessory counts given to the
 * constructor feed that walk. Methods that change Prefs also save them, and file errors end as
 * false or a log line, not as exceptions.
 */
#include "game/looks/SlotBook.hpp"

#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/platform/Gallery.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/looks/LookFiles.hpp"
#include "game/wardrobe/Categories.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

namespace {
bool isMulti(int n) {
  const CategoryInfo* info = Category(n);
  return info && info->multiSelect;
}
std::string num(int n) { return std::to_string(n); }
}  // namespace

SlotBook::SlotBook(int slotCount, std::filesystem::path thumbnailFolder, AccessoryCounts accessoryCounts)
    : count_(slotCount), folder_(std::move(thumbnailFolder)), acc_(accessoryCounts) {}

SlotBook::AccessoryCounts SlotBook::CatalogueCounts() {
  AccessoryCounts counts{};
  // Counts stay 0 for categories without multi-select, and for all of them when there is no
  // ClothesDB instance.
  if (ClothesDB* db = ClothesDB::instance())
    for (int n = 1; n <= kCategoryCount; ++n)
      if (isMulti(n)) counts[static_cast<size_t>(n)] = static_cast<int>(db->List(n).size());
  return counts;
}

bool SlotBook::IsOpen(int n) const { return n >= 0 && n < count_ && eng::Prefs::GetInt("CharSlot" + num(n), 0) != 0; }
bool SlotBook::HasData(int n) const { return n >= 0 && n < count_ && eng::Prefs::GetInt("isSlotData" + num(n), 0) != 0; }

std::string SlotBook::MainPrefix() const { return SafeSlotPrefix(eng::Prefs::GetString("currentSlot", "Temp"), count_); }

int SlotBook::UnlockLowest() {
  for (int n = 0; n < count_; ++n) {
    if (eng::Prefs::GetInt("CharSlot" + num(n), 0) != 0) continue;
    eng::Prefs::SetInt("CharSlot" + num(n), 1);
    eng::Prefs::Save();
    DeleteThumbnail(num(n));
    return n;
  }
  return -1;
}

void SlotBook::CopyLook(const std::string& from, const std::string& to) const {
  ForEachLookKey(accessoryCount(), [&](int category, int position, const std::string& fallback) {
    eng::Prefs::SetString(LookKey(to, category, position), eng::Prefs::GetString(LookKey(from, category, position), fallback));
  });
  eng::Prefs::Save();
}

void SlotBook::ResetLook(const std::string& prefix) const {
  ForEachLookKey(accessoryCount(), [&](int category, int position, const std::string& fallback) {
    eng::Prefs::SetString(LookKey(prefix, category, position), fallback);
  });
  eng::Prefs::Save();
  // Read with "-1" as the default, so a missing currentSlot matches no slot prefix and is left
  // unset.
  if (eng::Prefs::GetString("currentSlot", "-1") == prefix) {
    eng::Prefs::SetString("currentSlot", "Temp");
    eng::Prefs::Save();
  }
}

void SlotBook::MarkSaved(int n) const {
  eng::Prefs::SetInt("isSlotData" + num(n), 1);
  eng::Prefs::Save();
}

void SlotBook::MakeMain(int n) const {
  // Not saved here: the Prefs::Save at the end of CopyLook stores currentSlot together with the
  // copied keys. For n = 2, currentSlot becomes "2" and the look keys of "2" are written under
  // "Temp".
  eng::Prefs::SetString("currentSlot", num(n));
  CopyLook(num(n), "Temp");
}

std::filesystem::path SlotBook::ThumbnailPath(const std::string& prefix) const {
  return folder_ / ThumbnailName(SafeSlotPrefix(prefix, count_));
}

bool SlotBook::HasThumbnail(const std::string& prefix) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(ThumbnailPath(prefix), ec);
}

void SlotBook::DeleteThumbnail(const std::string& prefix) const {
  std::error_code ec;
  std::filesystem::remove(ThumbnailPath(prefix), ec);
  // Removing a file that does not exist sets no error, so a slot without a thumbnail logs nothing.
  if (ec) eng::log::warn("slots", "cannot delete ", ThumbnailPath(prefix).string(), ": ", ec.message());
}

bool SaveThumbnail(eng::Gallery& gallery, const eng::Image& picture, const std::filesystem::path& file, std::string* error) {
  bool ok = false;
  std::string why = "the gallery did not answer";
  // The listeners write to locals by reference, so they must be removed before this function
  // returns. Only an answer given by then counts; without one, ok stays false and the text above
  // becomes the error.
  int id = gallery.addListener({[&](const std::string&) { ok = true; }, [&](const std::string& e) {
                                  ok = false;
                                  why = e;
                                }});
  gallery.saveJpeg(picture, file, eng::ExistingFile::Replace);
  gallery.removeListener(id);
  if (!ok && error) *error = why;
  return ok;
}

}  // namespace game
