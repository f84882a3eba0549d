/*
 * Builds one of the two pictures from stage data and later measures where a difference shows in
 * it. Awake hides the active children, and Compose draws frame, background, clothes and props
 * before showing them again. Compose sets size_ first, because the background and Bounds depend on
 * it. ChangedBounds reads the renderers that Compose left behind, so it tells something about a
 * stage only after that stage was composed. Differences on clothes are applied in Compose, those
 * on props in placeProps.
 */
#include "game/minigames/StagePicture.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/dressing/CharacterRig.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/wardrobe/Categories.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

namespace {
// Turns picture pixels into world units: a 1000 x 700 picture becomes 10 x 7.
constexpr float kPixelsPerUnit = 100;

bool multiSelect(int category) {
  const CategoryInfo* info = Category(category);
  return info && info->multiSelect;
}

}  // namespace

void StagePicture::Describe(eng::TypeBuilder<StagePicture>& t) {
  t.field("twin", &StagePicture::twin).field("propOrder", &StagePicture::propOrder).field("frameOrder", &StagePicture::frameOrder);
}

CharacterRig* StagePicture::rig() const { return gameObject()->GetComponent<CharacterRig>(); }

// The rig (before this on the object) has made its layers with the bare body on them; the
// setting and the clothes come with the first Compose.
void StagePicture::Awake() {
  // Children that were already inactive are not recorded, so Compose will not switch on something
  // that was meant to stay hidden.
  for (const auto& child : gameObject()->children())
    if (child->activeSelf()) {
      child->SetActive(false);
      held_.push_back(child.get());
    }
}

// The early return comes before any change, so the held children stay hidden and the call can be
// repeated once the catalogue is loaded. Repeated calls reuse the frame, the prop holder and the
// props by name.
bool StagePicture::Compose(const ClothesDB& db, const StageBook& book, const StageInfo& info) {
  CharacterRig* r = rig();
  if (!r || !db.isLoaded) return false;
  size_ = book.pictureSize * (1.0f / kPixelsPerUnit);

  // The white card the picture sits on.
  eng::GameObject* frame = gameObject()->FindChild("Frame");
  if (!frame) frame = world().CreateObject("Frame", gameObject());
  auto* card = frame->GetComponent<eng::SpriteRenderer>();
  if (!card) card = frame->AddComponent<eng::SpriteRenderer>();
  card->sprite = eng::Resources::LoadSprite("ui/panels/card");
  card->drawMode = eng::SpriteDrawMode::Sliced;
  // The card stands out 0.35 units on every side: a 10 x 7 picture gets a 10.7 x 7.7 card.
  card->size = {size_.x + 0.7f, size_.y + 0.7f};
  card->sortingOrder = frameOrder;

  drawBackground(db, info.background);

  // A copy, so the twin's changes do not reach the stage data that the other picture is drawn
  // from.
  worn_ = info.look;
  if (twin)
    for (const StageDifference& d : info.differences) {
      if (d.onProp()) continue;
      // Colour changes the first worn item of the category whatever its index; Remove needs
      // category and index to match. Both leave the loop at once, which Remove must do because
      // erasing makes the iterator invalid.
      for (auto it = worn_.begin(); it != worn_.end(); ++it) {
        if (it->category != d.category) continue;
        if (d.kind == StageDifference::Kind::Colour) {
          it->index = d.index;
          break;
        }
        if (d.kind == StageDifference::Kind::Remove && it->index == d.index) {
          worn_.erase(it);
          break;
        }
      }
    }
  dress(db, worn_);
  placeProps(book, info);
  // Shown last, when the background, clothes and props are already in place.
  for (const auto& go : held_)
    if (go) go->SetActive(true);
  held_.clear();
  return true;
}

void StagePicture::drawBackground(const ClothesDB& db, const std::string& index) {
  CharacterRig* r = rig();
  if (!r || !r->Bg) return;
  const eng::Sprite sprite = EntrySprite(db, kBackgroundCategory, index);
  eng::SpriteRenderer& bg = *r->Bg;
  bg.sprite = sprite;
  bg.color = eng::Color::white();
  r->Bg11->SetActive(false);
  // Tiled over exactly the picture: a picture larger than the frame shows its middle, cut at the
  // frame; a small pattern repeats.
  const eng::Vec2 own{sprite.width() / sprite.pixelsPerUnit(), sprite.height() / sprite.pixelsPerUnit()};
  // Small patterns keep this half scale. A sprite at least half as wide as the picture is scaled
  // to cover it: 8 x 7 units on a 10 x 7 picture gives 1.02 * max(1.25, 1) = 1.275.
  float scale = 0.5f;
  // A hair larger than the frame, so no cut tile shows at an edge.
  if (own.x >= size_.x * 0.5f && own.y > 0) scale = 1.02f * std::max(size_.x / own.x, size_.y / own.y);
  bg.gameObject()->transform.localScale = {scale, scale, 1};
  bg.gameObject()->transform.localPosition = {0, 0, 0};
  bg.drawMode = eng::SpriteDrawMode::Tiled;
  // Divided by the scale, since the object's scale multiplies it again: at 1.275 the drawn area is
  // about 7.84 x 5.49 local units, which is 10 x 7 on screen.
  bg.size = size_ * (1.0f / scale);
}

void StagePicture::dress(const ClothesDB& db, const std::vector<StageItem>& look) {
  auto named = [&](int category) -> const StageItem* {
    for (const StageItem& l : look)
      if (l.category == category) return &l;
    return nullptr;
  };
  const bool onepiece = named(7) && named(7)->index != "-1";
  // The rig asks through this callback what to draw for a category and position; "-1" means
  // nothing. In a multi-select category several items can be worn, so an item is returned only for
  // the position its index resolves to.
  const LookSource worn = [&](int category, int position) -> std::string {
    if (multiSelect(category)) {
      for (const StageItem& l : look)
        if (l.category == category && ResolveItemPosition(db.List(category), l.index) == position) return l.index;
      return "-1";
    }
    if (const StageItem* l = named(category)) return l->index;
    // A one-piece replaces the top and the pants unless the look names them.
    if (onepiece && (category == 5 || category == 6)) return "-1";
    return std::string(Category(category)->fallback);
  };
  CharacterRig::Drawing how;
  how.background = false;  // the stage has its own setting
  rig()->Draw(db, worn, how);
}

void StagePicture::placeProps(const StageBook& book, const StageInfo& info) {
  if (!props_) {
    eng::GameObject* holder = gameObject()->FindChild("Props");
    props_ = holder ? holder : world().CreateObject("Props", gameObject());
  }
  // Props left from an earlier stage are hidden first; those this stage uses are shown again
  // below.
  for (const auto& child : props_->children()) child->SetActive(false);
  for (const StageProp& p : info.props) {
    eng::Vec2 pos = p.pos;
    std::string sprite = p.sprite;
    bool shown = true;
    // Differences on one prop add up: Move leaves the sprite alone and Swap leaves the position
    // alone, so a prop can have both.
    if (twin)
      for (const StageDifference& d : info.differences) {
        if (d.prop != p.id) continue;
        if (d.kind == StageDifference::Kind::Remove) shown = false;
        if (d.kind == StageDifference::Kind::Move) pos = d.to;
        if (d.kind == StageDifference::Kind::Swap) sprite = d.sprite;
      }
    eng::GameObject* go = props_->FindChild(p.id);
    if (!go) go = world().CreateObject(p.id, props_.get());
    auto* sr = go->GetComponent<eng::SpriteRenderer>();
    if (!sr) sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::Resources::LoadSprite(book.propFolder + sprite);
    sr->sortingOrder = propOrder;
    go->transform.localPosition = {pos.x / kPixelsPerUnit, pos.y / kPixelsPerUnit, 0};
    go->transform.localScale = {p.scale, p.scale, 1};
    go->SetActive(shown);
  }
}

// Finds what is visibly drawn for a difference in this picture. A removed prop is inactive in the
// twin and yields nothing there, while the other picture still yields its renderer.
std::vector<const eng::SpriteRenderer*> StagePicture::changedRenderers(const StageDifference& d) const {
  std::vector<const eng::SpriteRenderer*> out;
  auto add = [&](const eng::Ref<eng::SpriteRenderer>& sr) {
    if (sr && sr->sprite && sr->gameObject()->activeInHierarchy()) out.push_back(sr.get());
  };
  if (d.onProp()) {
    if (eng::GameObject* go = props_ ? props_->FindChild(d.prop) : nullptr)
      if (auto* sr = go->GetComponent<eng::SpriteRenderer>(); sr && go->activeInHierarchy()) out.push_back(sr);
    return out;
  }
  CharacterRig* r = rig();
  if (!r) return out;
  switch (d.category) {
    // Hair and tops are drawn on a front and a back layer, and both belong to the touched area.
    case 1: add(r->HairFront); add(r->HairBack); break;
    case 5: add(r->TopFront); add(r->TopBack); break;
    case 6: add(r->Pants); break;
    case 7: add(r->Onepiece); break;
    case 8: add(r->Shoes); break;
    case 14: add(r->AccF_Front); break;
    case 2: add(r->Eyebrow); break;
    case 3: add(r->Eye); break;
    case 4: add(r->Mouth); break;
    default:
      if (multiSelect(d.category)) {
        auto& layers = r->AccLayers(d.category);
        ClothesDB* db = ClothesDB::instance();
        // The item's position in the catalogue list is also its layer index; the range check
        // covers an unresolved item and a missing catalogue.
        const int k = db ? ResolveItemPosition(db->List(d.category), d.index) : -1;
        if (k >= 0 && k < static_cast<int>(layers.size())) add(layers[static_cast<size_t>(k)]);
      }
  }
  return out;
}

eng::Rect StagePicture::localBounds(const eng::SpriteRenderer& sr) const {
  const eng::Sprite& s = sr.sprite;
  const float ppu = s.pixelsPerUnit();
  const eng::Vec2 piv = s.pivot();
  const eng::Vec3 scale = sr.gameObject()->lossyScale();
  const eng::Vec3 pos = sr.gameObject()->position();
  const float x0 = -piv.x / ppu * scale.x, x1 = (s.width() - piv.x) / ppu * scale.x;
  const float y0 = -(s.height() - piv.y) / ppu * scale.y, y1 = piv.y / ppu * scale.y;
  // Into this picture's own units.
  const eng::Vec3 origin = gameObject()->position();
  const eng::Vec3 own = gameObject()->lossyScale();
  // A picture scaled to zero on an axis is treated as scale 1 there, which avoids a division by
  // zero.
  const float sx = own.x != 0 ? own.x : 1, sy = own.y != 0 ? own.y : 1;
  return {(pos.x + x0 - origin.x) / sx, (pos.y + y0 - origin.y) / sy, (x1 - x0) / sx, (y1 - y0) / sy};
}

eng::Rect StagePicture::ChangedBounds(const StageDifference& d) const {
  eng::Rect area;
  for (const eng::SpriteRenderer* sr : changedRenderers(d)) area = eng::Unite(area, localBounds(*sr));
  return area;
}

}  // namespace game

ENG_COMPONENT_NAMED(game::StagePicture, StagePicture)
