/*
 * Builds the stack of sprite layers for one picture of the character and paints looks onto it.
 * Awake reads the layer table, finds or makes the layer objects and loads the body and background
 * sprites; the accessory layers wait for the catalogue, because their number depends on it. Draw
 * turns a whole look into a list of parts and passes it to DrawParts, and drawPart routes each
 * part to the background rule, to an accessory switch or to a fixed layer. Awake must have run
 * first, since the orders and the figure object it keeps are used by the later steps.
 */
#include "game/dressing/CharacterRig.hpp"

#include <algorithm>

#include "engine/content/SceneFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "game/wardrobe/Categories.hpp"

namespace game {

namespace {
// Accessory groups by category: A-E are 9-13, G is 15.
int accSlot(int category) {
  // The result indexes both acc_ and kAccLetters: 9 gives 0, 13 gives 4, 15 gives 5. Category 14
  // gives -1 because accessory F is one fixed layer, reached through layerFor.
  if (category >= 9 && category <= 13) return category - 9;
  if (category == 15) return 5;
  return -1;
}
// Must stay in accSlot's order: slot 4 is E and slot 5 is G, with F left out.
const char* const kAccLetters = "ABCDEG";
}  // namespace

// Registers the settings and leaves out the layer references, which Awake fills.
void CharacterRig::Describe(eng::TypeBuilder<CharacterRig>& t) {
  t.field("suffix", &CharacterRig::suffix).field("sortingOffset", &CharacterRig::sortingOffset);
  t.field("characterScale", &CharacterRig::characterScale).field("characterOffset", &CharacterRig::characterOffset);
  t.field("layerTable", &CharacterRig::layerTable);
}

// An empty suffix returns the base name untouched; with "_clone", HairBack becomes HairBack_clone.
std::string CharacterRig::objectName(const std::string& base) const {
  if (suffix.empty()) return base;
  // The preview's accessory layers drop the underscore: AccA_Front -> AccAFront_clone.
  std::string b = base;
  // The length test keeps both substr calls in range. The match is exact, so a per-item name such
  // as AccA_Front3 keeps its underscore and becomes AccA_Front3_clone.
  if (b.size() > 5 && b.rfind("Acc", 0) == 0 && b.substr(4) == "_Front") b = b.substr(0, 4) + "Front";
  return b + suffix;
}

// Looks a layer up by its plain name, without the suffix, so both rigs share one table. A name the
// table lacks gets order 0.
int CharacterRig::baseOrder(const std::string& layer) const {
  for (auto& [n, o] : orders_)
    if (n == layer) return o;
  return 0;
}

// Reuses a child that already has the suffixed name and creates what is missing, so layers placed
// in the scene beforehand are kept. The sorting order is overwritten in both cases.
eng::SpriteRenderer* CharacterRig::makeLayer(eng::GameObject* parent, const std::string& base, int order) {
  std::string name = objectName(base);
  eng::GameObject* go = parent->FindChild(name);
  if (!go) go = world().CreateObject(name, parent);
  auto* sr = go->GetComponent<eng::SpriteRenderer>();
  if (!sr) sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sortingOrder = order + sortingOffset;
  return sr;
}

void CharacterRig::Awake() {
  eng::Json table;
  try {
    table = eng::ReadJsonFile(eng::ContentFile(world(), layerTable), layerTable);
  } catch (const eng::SceneError& e) {
    eng::log::error("character", e.what());
  }
  // Copied out of the local table because BuildAccessoryLayers asks baseOrder for the group orders
  // after Awake has ended.
  if (table.contains("layers"))
    for (auto& [name, entry] : table["layers"].items()) orders_.emplace_back(name, entry.value("order", 0));
  if (table.contains("accFOverHair")) accFOverHairOrder_ = table["accFOverHair"].value("order", 5);
  // Flattens each rule into one entry per item: layer AccB_Front with items 3 and 7 and order -2
  // gives two entries of order -2. Rules without a layer name and item numbers that are not
  // integers are skipped.
  for (auto& rule : table.value("itemOrders", eng::Json::array())) {
    if (!rule.is_object() || !rule.contains("layer") || !rule["layer"].is_string()) continue;
    for (auto& n : rule.value("items", eng::Json::array()))
      if (n.is_number_integer()) itemOrders_.push_back({rule["layer"].get<std::string>(), n.get<int>(), rule.value("order", 0)});
  }

  eng::GameObject* root = gameObject();
  // The background sits at the rig's own scale; the figure is scaled to its size on screen.
  Bg = makeLayer(root, "Bg", baseOrder("Bg"));
  Bg11 = makeLayer(root, "Bg11", baseOrder("Bg11"))->gameObject();
  eng::GameObject* fig = root->FindChild(objectName("Figure"));
  if (!fig) fig = world().CreateObject(objectName("Figure"), root);
  // Scale and offset go on the figure object, so the body, clothes and accessory layers below it
  // move together while Bg and Bg11, children of the root, stay as they are.
  fig->transform.localScale = {characterScale, characterScale, 1};
  fig->transform.localPosition = characterOffset;
  figure_ = fig;

  // Pairs an object name with the member that receives its layer. The name is also the key
  // baseOrder looks up, so renaming one here loses its order from the table.
  struct Named {
    const char* base;
    eng::Ref<eng::SpriteRenderer>* ref;
  } layers[] = {{"HairBack", &HairBack},   {"TopBack", &TopBack},   {"BodyLower", &BodyLower}, {"BodyUpper", &BodyUpper},
                {"BodyHead", &BodyHead},   {"Eye", &Eye},           {"Eyebrow", &Eyebrow},     {"Mouth", &Mouth},
                {"Shoes", &Shoes},         {"Pants", &Pants},       {"Onepiece", &Onepiece},   {"TopFront", &TopFront},
                {"AccF_Front", &AccF_Front}, {"HairFront", &HairFront}};
  for (auto& l : layers) *l.ref = makeLayer(fig, l.base, baseOrder(l.base));

  // Body sprites and the background's own pictures.
  const eng::Json body = table.value("body", eng::Json::object());
  std::string bodyFolder = body.value("folder", "character/body");
  // An empty name in the table means no picture, so the loader is not asked for a path that ends
  // in a slash.
  auto sprite = [](const std::string& folder, const std::string& name) {
    return name.empty() ? eng::Sprite() : eng::Resources::LoadSprite(folder + "/" + name);
  };
  BodyHead->sprite = sprite(bodyFolder, body.value("BodyHead", "BodyHead"));
  BodyLower->sprite = sprite(bodyFolder, body.value("BodyLower", "BodyLower"));
  // The position in this list is the variant number SetBodyTopType takes, so the order of the
  // names in the table matters.
  BodyTopType.clear();
  for (auto& n : body.value("BodyTopType", eng::Json::array({"BodyUpper_0", "BodyUpper_1"})))
    BodyTopType.push_back(sprite(bodyFolder, n.get<std::string>()));
  // Has to follow the loop above: with the list still empty, variant 0 would be out of range and
  // ignored.
  SetBodyTopType(0);
  const eng::Json bg = table.value("background", eng::Json::object());
  BgImageDefault = sprite(bg.value("defaultFolder", "bg"), bg.value("default", "BgImageDefault"));
  Bg11->GetComponent<eng::SpriteRenderer>()->sprite = sprite(bg.value("overlayFolder", "bg"), bg.value("overlay", "Bg11"));
  Bg11->transform.localScale = {0.5f, 0.5f, 1};
  // The overlay stays hidden until ApplyBackground meets item position 6.
  Bg11->SetActive(false);
}

std::vector<eng::Ref<eng::SpriteRenderer>>& CharacterRig::AccLayers(int category) {
  static std::vector<eng::Ref<eng::SpriteRenderer>> none;
  int s = accSlot(category);
  if (s < 0) {
    // Callers get a writable reference to this shared list, so it is emptied again before being
    // handed out.
    none.clear();
    return none;
  }
  return acc_[static_cast<size_t>(s)];
}

// Does its work once. Without a figure it returns before setting the flag, so a call made ahead of
// Awake can be repeated; after that the catalogue must already be complete, as later calls return
// at once.
void CharacterRig::BuildAccessoryLayers(const ClothesDB& db) {
  if (accBuilt_ || !figure_) return;
  accBuilt_ = true;
  for (int s = 0; s < 6; ++s) {
    // The reverse of accSlot: slots 0 to 4 give categories 9 to 13, slot 5 gives 15.
    int category = s < 5 ? 9 + s : 15;
    std::string base = std::string("Acc") + kAccLetters[s] + "_Front";
    eng::GameObject* group = figure_->FindChild(objectName(base));
    if (!group) group = world().CreateObject(objectName(base), figure_.get());
    const auto& list = db.List(category);
    int order = baseOrder(base);
    auto& layers = acc_[static_cast<size_t>(s)];
    layers.clear();
    // Layers are added in catalogue order, so a layer's index equals its item's position;
    // SetAccessory and SetAccessoryImage rely on that.
    for (size_t i = 0; i < list.size(); ++i) {
      // Each accessory has its own layer, so a group can hang wings behind the figure or clips over the hair.
      const int number = ItemNumber(list[i].index);
      // Starts from the group's order; when several rules name the same item, the last one wins
      // because the loop runs to its end.
      int own = order;
      for (const ItemOrder& r : itemOrders_)
        if (r.layer == base && r.item == number) own = r.order;
      auto* sr = makeLayer(group, base + std::to_string(i), own);
      sr->sprite = eng::Resources::LoadSprite(db.ImagePath(category, list[i].Image));
      sr->gameObject()->SetActive(false);
      layers.push_back(sr);
    }
  }
}

// Null means the category has no such layer: categories 1 and 5 alone have a back. The reference
// pointed to can itself be empty before Awake, which is why callers test both.
eng::Ref<eng::SpriteRenderer>* CharacterRig::layerFor(int category, bool back) {
  switch (category) {
    case 1: return back ? &HairBack : &HairFront;
    case 2: return back ? nullptr : &Eyebrow;
    case 3: return back ? nullptr : &Eye;
    case 4: return back ? nullptr : &Mouth;
    case 5: return back ? &TopBack : &TopFront;
    case 6: return back ? nullptr : &Pants;
    case 7: return back ? nullptr : &Onepiece;
    case 8: return back ? nullptr : &Shoes;
    case 14: return back ? nullptr : &AccF_Front;
    default: return nullptr;
  }
}

void CharacterRig::Draw(const ClothesDB& db, const LookSource& look, const Drawing& how) {
  // Must come before the parts are listed, because the number of accessory parts is read from the
  // layers built here.
  BuildAccessoryLayers(db);
  std::vector<LookPart> parts;
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 14}) parts.push_back({n, -1});
  // Lists worn and unworn items alike, so that accessories missing from the look are switched off.
  for (int n : {9, 10, 11, 12, 13, 15})
    for (size_t i = 0; i < AccLayers(n).size(); ++i) parts.push_back({n, static_cast<int>(i)});
  if (how.background) parts.push_back({kBackgroundCategory, -1});
  DrawParts(db, look, parts, how);
}

// Builds no accessory layers itself: until Draw or BuildAccessoryLayers has run, SetAccessory
// finds no layer and accessory parts change nothing.
void CharacterRig::DrawParts(const ClothesDB& db, const LookSource& look, const std::vector<LookPart>& parts, const Drawing& how) {
  for (const LookPart& part : parts) drawPart(db, look, part, how);
}

void CharacterRig::drawPart(const ClothesDB& db, const LookSource& look, const LookPart& part, const Drawing& how) {
  const int n = part.category;
  const std::string value = look(n, part.position);
  if (n == kBackgroundCategory) {
    if (!how.background) return;
    const auto& list = db.List(n);
    // A negative position, meaning no item, becomes 0, the default background.
    const int p = std::max(0, ResolveItemPosition(list, value));
    // The position is clamped to the last item for the colour lookup: position 5 in a list of 3
    // reads item 2. An empty list gives colour 0.
    const int c = list.empty() ? 0 : ResolveColorPosition(list[static_cast<size_t>(std::min<size_t>(p, list.size() - 1))], value);
    // The two rules differ for the same item: position 16 is a single picture under
    // ApplyBackground but tiled when it comes from the colour list.
    if (how.backgroundFromColourList) ApplyColorListBackground(db, p, c);
    else ApplyBackground(db, p, c);
    return;
  }
  if (accSlot(n) >= 0) {
    const auto& list = db.List(n);
    // A group part must name one item; the -1 used for single-choice categories is dropped here.
    if (part.position < 0 || part.position >= static_cast<int>(list.size())) return;
    const bool on = value != "-1";
    SetAccessory(n, part.position, on);
    // The layer shows the worn variant, so a colour looks the same wherever the look is drawn.
    if (on) {
      const ClothesDB::Item& item = list[static_cast<size_t>(part.position)];
      SetAccessoryImage(n, part.position, eng::Resources::LoadSprite(db.ImagePath(n, EntryOf(item, ResolveColorPosition(item, value)).Image)));
    }
    return;
  }
  // Hair, eyebrow, eye and mouth are always worn: even "-1" draws the category's first item.
  const bool worn = n <= 4 || value != "-1";
  // Stays null when the part is taken off, and then the category's layers are emptied.
  const ClothesDB::Color* entry = worn ? ResolveEntry(db, n, value) : nullptr;
  if (entry) ShowEntry(db, n, *entry);
  else ClearCategory(n);
  if (n == 5 || n == 6) SetBodyUpperVisible(true);
  if (n == 7) {
    // The body under a one-piece depends on its cut; without one it is the full torso.
    SetBodyTopType(entry ? BodyTopTypeForOnepiece(value) : 0);
    SetBodyUpperVisible(true);
  }
  // Accessory F's order depends on the item worn, so it is set again with each change of this
  // category.
  if (n == 14) SetAccFOrder(AccFSortingOrder(value));
}

void CharacterRig::ShowEntry(const ClothesDB& db, int category, const ClothesDB::Color& entry) {
  if (auto* front = layerFor(category, false); front && *front) {
    (*front)->sprite = eng::Resources::LoadSprite(db.ImagePath(category, entry.Image));
    (*front)->gameObject()->SetActive(true);
  }
  // Without emptying the back layer, the previous hair or top would still show behind an item that
  // has no back image.
  if (auto* back = layerFor(category, true); back && *back) {
    (*back)->sprite = entry.ImageBack.empty() ? eng::Sprite() : eng::Resources::LoadSprite(db.BackImagePath(category, entry.ImageBack));
  }
}

// Empties the sprites but leaves the objects active. For the accessory groups layerFor gives null,
// so nothing happens.
void CharacterRig::ClearCategory(int category) {
  for (bool back : {false, true})
    if (auto* l = layerFor(category, back); l && *l) (*l)->sprite = eng::Sprite();
}

// A variant outside the list leaves the present torso in place.
void CharacterRig::SetBodyTopType(int variant) {
  if (!BodyUpper || variant < 0 || variant >= static_cast<int>(BodyTopType.size())) return;
  BodyUpper->sprite = BodyTopType[static_cast<size_t>(variant)];
}

void CharacterRig::SetBodyUpperVisible(bool on) {
  if (BodyUpper) BodyUpper->gameObject()->SetActive(on);
}

void CharacterRig::SetAccessory(int category, int position, bool on) {
  auto& layers = AccLayers(category);
  if (position < 0 || position >= static_cast<int>(layers.size()) || !layers[static_cast<size_t>(position)]) return;
  layers[static_cast<size_t>(position)]->gameObject()->SetActive(on);
}

// Visibility is left alone, so a hidden layer can be given its picture too.
void CharacterRig::SetAccessoryImage(int category, int position, const eng::Sprite& sprite) {
  auto& layers = AccLayers(category);
  if (position < 0 || position >= static_cast<int>(layers.size()) || !layers[static_cast<size_t>(position)]) return;
  layers[static_cast<size_t>(position)]->sprite = sprite;
}

// Adds the same offset as makeLayer; without it the layer would leave its rig's range of orders.
void CharacterRig::SetAccFOrder(int order) {
  if (AccF_Front) AccF_Front->sortingOrder = order + sortingOffset;
}

// Chooses by item position: 0 or less is the tinted default tile, 6 a tile with the overlay, the
// rest up to 15 plain tiles, and 16 upwards one untiled picture.
void CharacterRig::ApplyBackground(const ClothesDB& db, int p, int c) {
  if (!Bg) return;
  const auto& list = db.List(kBackgroundCategory);
  eng::SpriteRenderer& bg = *Bg;
  bg.gameObject()->transform.localScale = {0.5f, 0.5f, 1};
  const eng::Vec2 tiledSize{16.66f, 23.8f};
  // A position past the end of the catalogue gives an empty sprite instead of reading outside the
  // list.
  auto entrySprite = [&]() -> eng::Sprite {
    if (p < 0 || p >= static_cast<int>(list.size())) return {};
    return eng::Resources::LoadSprite(db.ImagePath(kBackgroundCategory, EntryOf(list[static_cast<size_t>(p)], c).Image));
  };
  if (p <= 0) {
    bg.sprite = BgImageDefault;
    // For the default tile c picks a tint; in the branches below it picks which variant's image is
    // loaded.
    bg.color = GetBgColor(c);
    bg.drawMode = eng::SpriteDrawMode::Tiled;
    bg.size = tiledSize;
    Bg11->SetActive(false);
  } else if (p == 6) {
    // Untinted like every other tile: keeping whatever tint the layer last had would draw the same
    // look in a different colour depending on what was worn before.
    bg.sprite = entrySprite();
    bg.color = eng::Color::white();
    bg.drawMode = eng::SpriteDrawMode::Tiled;
    bg.size = tiledSize;
    Bg11->SetActive(true);
  } else if (p < 16) {
    bg.sprite = entrySprite();
    bg.color = eng::Color::white();
    bg.drawMode = eng::SpriteDrawMode::Tiled;
    bg.size = tiledSize;
    Bg11->SetActive(false);
  } else {
    bg.sprite = entrySprite();
    bg.color = eng::Color::white();
    bg.drawMode = eng::SpriteDrawMode::Simple;
    Bg11->SetActive(false);
  }
}

void CharacterRig::ApplyColorListBackground(const ClothesDB& db, int k, int q) {
  if (!Bg) return;
  // The default background is passed on, so its tint and tiling are the same whichever list it was
  // chosen from.
  if (k <= 0) {
    ApplyBackground(db, 0, q);
    return;
  }
  const auto& list = db.List(kBackgroundCategory);
  eng::SpriteRenderer& bg = *Bg;
  bg.gameObject()->transform.localScale = {0.5f, 0.5f, 1};
  bg.sprite = k < static_cast<int>(list.size())
                  ? eng::Resources::LoadSprite(db.ImagePath(kBackgroundCategory, EntryOf(list[static_cast<size_t>(k)], q).Image))
                  : eng::Sprite();
  bg.color = eng::Color::white();
  const bool picture = k == 19 || k == 23 || k == 39 || k == 46;
  bg.drawMode = picture ? eng::SpriteDrawMode::Simple : eng::SpriteDrawMode::Tiled;
  if (!picture) bg.size = {16.66f, 23.8f};
  Bg11->SetActive(false);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::CharacterRig, CharacterRig)
