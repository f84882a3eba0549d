/*
 * Turns a category code and an item's numbers into the folders and file names of its pictures, and
 * queues the body's own layers. addItem looks up a category's entry once, then appends the index
 * text to the front, back and thumbnail prefixes. The body takes no part in that scheme: its four
 * layers have fixed names and no thumbnails.
 */
#include "Categories.hpp"

#include <map>
#include <stdexcept>

namespace art {

// The returned reference points into a static table, so it stays valid for the whole run. An empty
// back folder and prefix mark a category without back pictures. The accF layers go to
// "coordi_list/acc", unlike the other accessories, and the two bg image kinds share one folder,
// told apart by prefix alone. The contact sheet relies on the lengths too: it strips 26 characters
// for onepiece and 22 for accessories.
const Names& names(const std::string& code) {
  // Every prefix has exactly the length the catalogue strips to find the index.
  static const std::map<std::string, Names> m = {
      {"hair", {"coordi_list/hair/front", "coordi_list/hair/back", "item_list/hair", "Codi_Hair_Front_Image_",
                "Codi_Hair_Back_Images_", "Codi_Hair_Thumb_Image_"}},
      {"eyebrow", {"coordi_list/eyebrow", "", "item_list/eyebrow", "Codi_Eyebrow_Front_Image_", "",
                   "Codi_Eyebrow_Thumb_Image_"}},
      {"eye", {"coordi_list/eye", "", "item_list/eye", "Codi_Eye_Front_Image_", "", "Codi_Eye_Thumb_Image_"}},
      {"mouth", {"coordi_list/mouth", "", "item_list/mouth", "Codi_Mouth_Front_Image_", "",
                 "Codi_Mouth_Thumb_Image_"}},
      {"top", {"coordi_list/top/front", "coordi_list/top/back", "item_list/top", "Codi_Top_Front_Image_",
               "Codi_Top_Back_Images_", "Codi_Top_Thumb_Image_"}},
      {"pants", {"coordi_list/pants", "", "item_list/pants", "Codi_Pants_Front_Image_", "",
                 "Codi_Pants_Thumb_Image_"}},
      {"onepiece", {"coordi_list/onepiece", "", "item_list/onepiece", "Codi_Onepiece_Front_Image_", "",
                    "Codi_Onepiece_Thumb_Image_"}},
      {"shoes", {"coordi_list/shoes", "", "item_list/shoes", "Codi_Shoes_Front_Image_", "",
                 "Codi_Shoes_Thumb_Image_"}},
      {"accA", {"coordi_list/accA", "", "item_list/accA", "Codi_AccA_Front_Image_", "", "Codi_AccA_Thumb_Image_"}},
      {"accB", {"coordi_list/accB", "", "item_list/accB", "Codi_AccB_Front_Image_", "", "Codi_AccB_Thumb_Image_"}},
      {"accC", {"coordi_list/accC", "", "item_list/accC", "Codi_AccC_Front_Image_", "", "Codi_AccC_Thumb_Image_"}},
      {"accD", {"coordi_list/accD", "", "item_list/accD", "Codi_AccD_Front_Image_", "", "Codi_AccD_Thumb_Image_"}},
      {"accE", {"coordi_list/accE", "", "item_list/accE", "Codi_AccE_Front_Image_", "", "Codi_AccE_Thumb_Image_"}},
      {"accF", {"coordi_list/acc", "", "item_list/accF", "Codi_AccF_Front_Image_", "", "Codi_AccF_Thumb_Image_"}},
      {"accG", {"coordi_list/accG", "", "item_list/accG", "Codi_AccG_Front_Image_", "", "Codi_AccG_Thumb_Image_"}},
      {"bg", {"bg/image", "bg/image", "item_list/bg", "Bg_Tile_", "Bg_Picture_", "Codi_Bg_Thumbs_"}},
  };
  auto it = m.find(code);
  if (it == m.end()) throw std::runtime_error("unknown category code " + code);
  return it->second;
}

// Item 12, variant 3 becomes "12_3"; addItem counts variants from 1.
std::string idx(int item, int variant) { return std::to_string(item) + "_" + std::to_string(variant); }

void addBody(Gen& g) {
  // Gen::add wraps each layer in a job of its own, so the body parts render independently.
  auto layer = [&](const char* name, DrawFn f) {
    Layer l;
    l.folder = "character/body";
    l.name = name;
    l.draw = std::move(f);
    g.add(std::move(l));
  };
  layer("BodyHead", [](cairo_t* cr) { body::drawHead(cr); });
  layer("BodyUpper_0", [](cairo_t* cr) { body::drawUpper(cr, 0); });
  layer("BodyUpper_1", [](cairo_t* cr) { body::drawUpper(cr, 1); });
  layer("BodyLower", [](cairo_t* cr) { body::drawLower(cr); });
}

} // namespace art
