#pragma once
// The catalogue of everything the character can wear: sixteen lists of item records, each
// with its colour variants. A process-wide service: the records are read from the content
// files when it wakes, completed once (names and indices from the sprite names, the stored
// unlock and "new" state laid over the authored values) in the first frame after it
// starts, and are the live truth for the rest of the run.
//
// Index: records; fields; lifecycle; the one-time load; unlocking; language; helpers.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Service.hpp"
#include "game/wardrobe/Categories.hpp"

namespace game {

class ClothesDB : public eng::Service<ClothesDB> {
 public:
  // A colour variant. Sprites are named by their sprite name; the category's folders say
  // where they live (see folders).
  struct Color {
    std::string index;
    std::string Image;
    std::string ImageBack;
    std::string Thumb;
    std::string Name;
    int Type = 0;
    std::string Grade;
    std::string Price;
    bool isLock = false;
    bool isNew = false;
    bool isDraw = false;
    float percent = 0;
  };
  struct Item : Color {
    bool isSet = false;
    std::string setInfo;
    std::vector<Color> color;  // never absent; may be empty
  };
  // Where a category's sprites live: "coordi_list/hair/front" and so on.
  struct Folders {
    std::string Image, ImageBack, Thumb;
  };

  // --- fields
  std::string playLang;
  bool isLoaded = false;
  std::vector<Item> Hair, Eyebrow, Eye, Mouth, Top, Pants, Onepiece, Shoes, AccA, AccB, AccC, AccD, AccE, AccF, AccG, Bg;
  std::array<int, kCategoryCount> totalItemCnt{};
  std::array<Folders, kCategoryCount> folders;
  // Where the catalogue files are, below the content folder: <catalogueFolder>/<code>.json.
  std::string catalogueFolder = "catalogue";

  static void Describe(eng::TypeBuilder<ClothesDB>& t);

  // The list of category 1..16 (an empty list for any other number).
  std::vector<Item>& List(int category);
  const std::vector<Item>& List(int category) const;
  // "coordi_list/hair/front/Codi_Hair_Front_Image_101_1"; empty for an empty name.
  std::string ImagePath(int category, const std::string& spriteName) const;
  std::string BackImagePath(int category, const std::string& spriteName) const;
  std::string ThumbPath(int category, const std::string& spriteName) const;

  // --- operations
  void LoadCodiImages();
  // Marks every item of the category with that index owned, in memory and on the catalogue
  // screen; the caller writes unlockedItemInfo_ itself.
  void UnlockItem(int category, const std::string& index);
  void setLanguage();

  // The catalogue screen (built on top of the records) hears about unlocks here.
  std::function<void(int category, int position)> onItemUnlocked;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void readCatalogue();
  bool readCategory(const CategoryInfo& info);
};

}  // namespace game
