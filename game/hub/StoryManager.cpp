/*
 * Runs a feed of posts with three tabs and a page per follower. Start reads the post texts and the
 * stage book; LateUpdate waits for the clothes catalogue, then builds one hidden template per post
 * and opens the remembered page. Pages are filled with copies of the templates, filtered by the
 * stored stage progress, and an offscreen stage and camera draw the post pictures, which go into
 * the templates and the copies already shown. Likes, marks, progress and the last tab live in the
 * preferences, so they outlast the screen. The templates and the picture stage must exist before a
 * page is opened.
 */
#include "game/hub/StoryManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/SceneFile.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/dressing/Item.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/hub/internal/HubSupport.hpp"
#include "game/dressing/CharacterRig.hpp"
#include "game/minigames/StageContent.hpp"
#include "game/minigames/StagePicture.hpp"
#include "game/minigames/StageRules.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

namespace {
// Gives null when the root, the path or the component is missing, so callers test the result and a
// layout without that part goes on without it.
eng::ui::Image* imageAt(eng::GameObject* root, const char* path) {
  eng::GameObject* go = root ? root->Find(path) : nullptr;
  return go ? go->GetComponent<eng::ui::Image>() : nullptr;
}
eng::ui::Text* textAt(eng::GameObject* root, const char* path) {
  eng::GameObject* go = root ? root->Find(path) : nullptr;
  return go ? go->GetComponent<eng::ui::Text>() : nullptr;
}
void setActive(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
// std::stoi reads the leading number, so "12x" gives 12; text without a number, or one too large
// for an int, throws and becomes 0. As a post index, 0 is also the first post, so a bad index
// can't be told from it.
int parseInt(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (...) {
    return 0;
  }
}
}  // namespace

void StoryManager::Describe(eng::TypeBuilder<StoryManager>& t) {
  DescribeScreen(t);
  t.field("feedFile", &StoryManager::feedFile).field("stageFile", &StoryManager::stageFile);
  t.field("postSpacing", &StoryManager::postSpacing);
  t.field("AllFeedsView", &StoryManager::AllFeedsView).field("FollowsView", &StoryManager::FollowsView);
  t.field("MoreAppsView", &StoryManager::MoreAppsView).field("individualFeed", &StoryManager::individualFeed);
  t.field("BottomMenu", &StoryManager::BottomMenu);
  t.field("menu1", &StoryManager::menu1).field("menu2", &StoryManager::menu2).field("menu3", &StoryManager::menu3);
  t.field("menu1newIcon", &StoryManager::menu1newIcon).field("menu2newIcon", &StoryManager::menu2newIcon);
  t.field("menu3newIcon", &StoryManager::menu3newIcon);
  t.field("memu1Imgs", &StoryManager::memu1Imgs).field("memu2Imgs", &StoryManager::memu2Imgs).field("memu3Imgs", &StoryManager::memu3Imgs);
  t.field("txtTotalCount", &StoryManager::txtTotalCount).field("txtTotalCount2", &StoryManager::txtTotalCount2);
  t.field("parentObject", &StoryManager::parentObject).field("parentObject2", &StoryManager::parentObject2);
  t.field("LikeImages", &StoryManager::LikeImages);
  t.field("follower1newIcon", &StoryManager::follower1newIcon).field("follower2newIcon", &StoryManager::follower2newIcon);
  t.field("follower3newIcon", &StoryManager::follower3newIcon).field("follower4newIcon", &StoryManager::follower4newIcon);
  t.field("follower5newIcon", &StoryManager::follower5newIcon);
  t.field("txtBackContent", &StoryManager::txtBackContent).field("txtBackOK", &StoryManager::txtBackOK);
  t.field("txtBackCancel", &StoryManager::txtBackCancel);
  t.field("FollowerList", &StoryManager::FollowerList);
  t.field("postLayout", &StoryManager::postLayout).field("templates", &StoryManager::templates);
  t.field("followerAvatar", &StoryManager::followerAvatar).field("followerName", &StoryManager::followerName);
  t.field("followerHandle", &StoryManager::followerHandle);
  t.field("txtTitle", &StoryManager::txtTitle).field("txtMenu1", &StoryManager::txtMenu1).field("txtMenu2", &StoryManager::txtMenu2);
  t.field("txtMenu3", &StoryManager::txtMenu3).field("txtAppsHeading", &StoryManager::txtAppsHeading);
  t.op("SetMenu", &StoryManager::SetMenu).op("ShowIndividualFeed", &StoryManager::ShowIndividualFeed);
  t.op("LikeButtonClick", &StoryManager::LikeButtonClick).op("goMiniGame", &StoryManager::goMiniGame);
  t.op("OpenLink1", &StoryManager::OpenLink1).op("OpenLink2", &StoryManager::OpenLink2);
  t.op("OpenLink3", &StoryManager::OpenLink3).op("OpenLink4", &StoryManager::OpenLink4);
  t.op("goBack", &StoryManager::goBack);
}

// ---------------------------------------------------------------- lifecycle

void StoryManager::Start() {
  // The feed starts from the stored code alone: no device-language step here.
  playLang = eng::Prefs::GetString("Language", "");
  // Must come before the templates are built: it writes the play label into postLayout, and the
  // templates and their copies take the label from there.
  setLanguage();
  readContent();
}

// The posts show catalogue pictures: the page is built once the catalogue is complete.
void StoryManager::LateUpdate() {
  // Once the page is built, a frame's work here is at most one post picture. Before that, the
  // method returns at the isLoaded check below and tries again on the next frame.
  if (built_) {
    drawNextPicture();
    return;
  }
  ClothesDB* db = ClothesDB::instance();
  if (!db || !db->isLoaded) return;
  // Set before the work, so the build runs once even if it ends early with no templates.
  built_ = true;
  buildTemplates();
  // Stops at the shorter of the two lists, so extra entries in the scene keep their own texts and
  // extra followers in the file are ignored here.
  for (size_t k = 0; k < FollowerList.size() && k < followers_.size(); ++k) {
    if (auto* t = textAt(FollowerList[k].get(), "Name")) t->text = followers_[k].name;
    if (auto* t = textAt(FollowerList[k].get(), "Handle")) t->text = followers_[k].handle;
  }

  for (int k = 1; k <= 5; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    // The keys count from 1 and the list from 0: showFollower3 governs FollowerList[2]. Without a
    // stored value the entry stays hidden, until buildAllFeeds meets that follower's post with num
    // 0 and sets the key to 1.
    if (i < FollowerList.size()) setActive(FollowerList[i].get(), eng::Prefs::GetInt("showFollower" + std::to_string(k), 0) == 1);
    // A follower's mark, once their posts were opened, stays away.
    setActive(FollowerNewIcon(k), eng::Prefs::GetInt("clickNewFollower" + std::to_string(k), 1) != 0);
  }

  // The stage that draws the post pictures is there before the first page opens: the posts
  // in view open with their pictures drawn.
  makePictureStage();
  // 0 to 2 are the tabs and 3 is a single follower's page, which also needs the stored
  // currentFollower; ShowIndividualFeed calls SetMenu(3) itself. With another value the four pages
  // are just hidden.
  currentMenu = eng::Prefs::GetInt("LatestStoryTabMenu", 0);
  if (currentMenu >= 0 && currentMenu <= 2) {
    SetMenu(currentMenu);
  } else if (currentMenu == 3) {
    currentFollower = eng::Prefs::GetInt("currentFollower", 0);
    ShowIndividualFeed(currentFollower);
  } else {
    for (auto* page : {AllFeedsView.get(), FollowsView.get(), MoreAppsView.get(), individualFeed.get()}) setActive(page, false);
  }

  const eng::Ref<eng::GameObject>* marks[] = {&menu1newIcon, &menu2newIcon, &menu3newIcon};
  // Runs after the page has opened: SetMenu has by then stored 0 for the opened tab, so its mark
  // stays hidden here. A missing key reads as 1, so the marks show on a fresh start.
  for (int k = 1; k <= 3; ++k) setActive(marks[k - 1]->get(), eng::Prefs::GetInt("clickNewMenu" + std::to_string(k), 1) != 0);
}

void StoryManager::OnDestroy() {
  // The pictures go with the screen; no image shows them any more.
  pictureSprites_.clear();
  // Empties the entries but keeps the length, since the avatar code indexes this list by follower
  // number without checking its size.
  avatarSprites_.assign(avatarSprites_.size(), eng::Sprite());
  // The render targets go after the sprites built on their textures.
  pictures_.clear();
  drawing_.reset();
}

// ---------------------------------------------------------------- the post pictures

namespace {
// The ratio 10:7 is shared by the render target and the image that shows it; showPicture works out
// its height from the same two numbers, so the drawing isn't stretched.
constexpr int kPictureW = 800, kPictureH = 560;
const eng::Vec3 kPictureStageAt{400, 0, 0};  // far beside the screen's own view
}  // namespace

// Builds one stage that is dressed anew for each post, and two cameras that stay disabled and
// render on request. It sits at x 400, so the screen's own view doesn't meet it. The stage book
// must be loaded already, as the camera takes its size from it.
void StoryManager::makePictureStage() {
  eng::GameObject* holder = world().CreateObject("PostPictureStage");
  holder->SetActive(false);  // the rig reads its settings when it wakes
  holder->transform.localPosition = kPictureStageAt;
  auto* rig = holder->AddComponent<CharacterRig>();
  rig->characterScale = 0.4f;
  rig->characterOffset = {-1.9f, -0.3f, 0};  // as the stage pictures place the character
  pictureStage_ = holder->AddComponent<StagePicture>();
  holder->SetActive(true);
  eng::GameObject* cam = world().CreateObject("PostPictureCamera");
  cam->transform.localPosition = {kPictureStageAt.x, kPictureStageAt.y, -10};
  auto* camera = cam->AddComponent<eng::Camera>();
  // Half the picture's height in world units, at 100 pixels to the unit: a height of 560 gives
  // 2.8.
  camera->orthographicSize = stages_.pictureSize.y / 200.0f;
  camera->setEnabled(false);  // it draws into the post pictures only, when asked
  pictureCamera_ = camera;
  eng::GameObject* faceCam = world().CreateObject("PostAvatarCamera");
  auto* face = faceCam->AddComponent<eng::Camera>();
  face->setEnabled(false);  // it draws the followers' avatars only, when asked
  avatarCamera_ = face;
}

// Between frames, the posts not drawn yet, those of the page shown first (top down).
void StoryManager::drawNextPicture() {
  const int p = nextPictureToDraw();
  if (p >= 0) drawPicture(p, false);
}

// Looks through the copies on the open page first, in child order, which is top down because the
// builders add the newest post first. The other two tabs hold no posts, so there the search goes
// straight to the templates, from the last post to the first. Gives -1 when nothing is left.
int StoryManager::nextPictureToDraw() const {
  const int count = static_cast<int>(allfeedObjects.size());
  auto undrawn = [&](int p) { return p >= 0 && p < count && !pictureDone(p); };
  eng::GameObject* page = currentMenu == 3 ? parentObject2.get() : currentMenu == 0 ? parentObject.get() : nullptr;
  if (page)
    for (const auto& copy : page->children()) {
      // Copies from an earlier build can still be among the children while they wait for
      // destruction; they are passed over. The record's index is used as a position in
      // allfeedObjects.
      const Item* record = copy->isPendingDestroy() ? nullptr : copy->GetComponent<Item>();
      if (record && undrawn(parseInt(record->index))) return parseInt(record->index);
    }
  for (int p = count - 1; p >= 0; --p)
    if (undrawn(p)) return p;
  return -1;
}

// The list starts empty and is sized by the first drawPicture, so a post beyond its end counts as
// not drawn. Done also covers posts that keep their bare setting, so they aren't tried again.
bool StoryManager::pictureDone(int post) const {
  return post >= 0 && static_cast<size_t>(post) < pictureDone_.size() && pictureDone_[static_cast<size_t>(post)];
}

// The posts a page opens with on screen are drawn before that frame shows: no post shows its
// bare setting first and its characters a few frames later.
void StoryManager::drawPicturesInView(eng::GameObject* content, float scale) {
  if (!content || !postLayout) return;
  eng::GameObject* view = content->parent();
  // A content object without a laid-out parent is treated as sitting in a view 1920 units high.
  const float viewH = view && view->hasRect ? view->rect.computed.h : 1920.0f;
  const float step = postLayout->rect.sizeDelta.y * scale + postSpacing;
  int slot = 0;
  for (const auto& copy : content->children()) {
    if (copy->isPendingDestroy()) continue;
    // Stops at the first post whose top edge lies below the view. With a spacing of 20 and a step
    // of 1000 in a view of 1920, the tops are at 20, 1020 and 2020, so two posts are drawn. The
    // step must match the one in placePost.
    if (postSpacing + slot * step >= viewH) break;
    ++slot;
    if (const Item* record = copy->GetComponent<Item>()) drawPicture(parseInt(record->index), true);
  }
}

// Works over several calls: composed_ remembers which post the stage wears and drawing_ holds its
// unfinished target, so a call that ends while images decode is taken up by the next one. Gives
// true once the post counts as done, and false when it can't be drawn, isn't ready or was just
// skipped. With now set, the call may wait for the decoding.
bool StoryManager::drawPicture(int p, bool now) {
  ClothesDB* db = ClothesDB::instance();
  if (!pictureStage_ || !pictureCamera_ || !db || p < 0 || p >= static_cast<int>(allfeedObjects.size())) return false;
  if (pictureDone(p)) return true;
  // Grown before anything writes to it: both skip and the end of the method store at index p.
  if (pictureDone_.size() < allfeedObjects.size()) pictureDone_.resize(allfeedObjects.size(), false);
  auto skip = [&] {
    pictureDone_[static_cast<size_t>(p)] = true;  // stays its bare setting
    return false;
  };
  CharacterRig* rig = pictureStage_->rig();
  if (!rig || !rig->Bg) return false;
  if (composed_ != p) {
    // Stages count from 1 and posts from 0, so post 0 shows stage 1.
    const StageInfo* stage = stages_.Find(p + 1);
    if (!stage || !pictureStage_->Compose(*db, stages_, *stage)) return skip();
    composed_ = p;
    // A target left over from another post is dropped, so the new one is made at the size of this
    // post.
    drawing_.reset();
    // Each post has its own setting and look: the pictures the stage held for the last one go
    // before this one's decode, or fifteen posts' backgrounds and clothes would pile up.
    eng::Graphics& g = eng::Graphics::of(world());
    if (g.renderer) g.sprites.releaseUnused(*g.renderer);
  }
  if (!drawing_) {
    // Drawn at the size the post shows it on this screen (at most the full 800 x 560): fifteen
    // full-size pictures would hold 27 MiB on a phone whose feed shows them 460 pixels wide.
    float scale = eng::ui::CanvasScaleOf(allfeedObjects[static_cast<size_t>(p)].get());
    // At a canvas scale of 0.5 a picture 920 units wide gives 460 x 322 pixels. A scale of 0.2
    // would give 184, which is raised to 240 x 168, and a scale of 1 would give 920, which is cut
    // to 800 x 560.
    int w = std::clamp(static_cast<int>(std::ceil(pictureWidth() * scale)), 240, kPictureW);
    drawing_ = std::make_shared<eng::RenderTexture>(w, w * kPictureH / kPictureW);
  }
  if (!drawing_->valid()) {  // nothing draws here (a test world): every setting stays
    pictureDone_.assign(allfeedObjects.size(), true);
    drawing_.reset();
    return false;
  }
  // Between frames the picture is drawn once the stage's pictures have decoded on the workers,
  // and no frame waits for them. Asked for now, the frame waits for the workers; a page whose
  // decoders are outside the program (a browser's) cannot wait, and draws it later.
  if (!pictureCamera_->RenderWhenReady(*drawing_)) {
    // Leaves composed_ and drawing_ as they are, so the next call for this post doesn't dress the
    // stage again.
    if (!now || eng::Graphics::of(world()).pictureWorkers) return false;
    pictureCamera_->Render(*drawing_);
  }
  pictureDone_[static_cast<size_t>(p)] = true;
  // Moving the target out leaves drawing_ empty, so the next post gets a texture of its own and
  // can't draw over this one.
  auto target = std::move(drawing_);
  // Wraps the whole render texture as a sprite with its pivot in the middle, so an ordinary UI
  // image can show it.
  auto page = std::make_shared<eng::TexturePage>();
  page->texture = target->texture();
  page->width = target->width();
  page->height = target->height();
  auto asset = std::make_shared<eng::SpriteAsset>();
  asset->key = "story/post" + std::to_string(p);
  asset->page = page;
  asset->rect = {0, 0, page->width, page->height};
  asset->pivot = {page->width / 2.0f, page->height / 2.0f};
  eng::Sprite sprite(asset);
  // Keeps the target alive for as long as the screen shows the sprite; the texture belongs to the
  // target and not to the page made above.
  pictures_.push_back(std::move(target));
  pictureSprites_.push_back(sprite);
  showPicture(p, sprite);
  // The post with num 0 provides its follower's face. This has to happen now, because the next
  // post to be composed changes what the figure wears.
  if (const Item* record = allfeedObjects[static_cast<size_t>(p)]->GetComponent<Item>(); record && record->num == 0)
    drawAvatar(record->category);
  return true;
}

namespace {
constexpr int kAvatarPx = 176;
// Each follower's own colour behind her head, as her avatar frame has it.
constexpr eng::Color rgb(int hex) {
  // Takes eight bits for each channel: 0xFDE3EA splits into 253, 227 and 234, or about 0.99, 0.89
  // and 0.92, with full alpha.
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1};
}
constexpr eng::Color kAvatarDiscs[5] = {rgb(0xFDE3EA), rgb(0xAEE4F6), rgb(0xFFE59E), rgb(0xE0F7EE), rgb(0xEFE8FC)};
// The face's circle inside the avatar frame: inside its ring, a hair under it.
constexpr float kFaceInset = 0.085f;
}  // namespace

// Right after post p's picture: the stage still wears that post's look and its pictures are
// decoded, so the head is drawn from exactly what the post shows.
void StoryManager::drawAvatar(int follower) {
  // Followers count from 1 here, as the posts' categories do; the sprite and colour lists are read
  // at follower - 1.
  if (follower < 1 || follower > 5 || !avatarCamera_ || !pictureStage_) return;
  CharacterRig* rig = pictureStage_->rig();
  if (!rig || !rig->BodyHead || !rig->BodyHead->sprite) return;
  eng::GameObject* holder = pictureStage_->gameObject();
  // Climbs from the head to the object directly under the stage holder. That one is the whole
  // figure, which must stay visible while its siblings are hidden; if the climb runs out without
  // meeting the holder, no avatar is drawn.
  eng::GameObject* figure = rig->BodyHead->gameObject();
  while (figure && figure->parent() != holder) figure = figure->parent();
  if (!figure) return;

  // Framed on the head (its layer holds the neck too), a little above its middle for the hair.
  const eng::SpriteRenderer& head = *rig->BodyHead;
  // Turns the sprite's size and pivot into world edges, with the pivot measured from the top left.
  // A head of 200 x 300 pixels at 100 per unit, pivot (100, 150), unscaled at the origin, spans -1
  // to 1 across and -1.5 to 1.5 up, so h is 3.
  const float ppu = head.sprite.pixelsPerUnit();
  const eng::Vec2 piv = head.sprite.pivot();
  const eng::Vec3 scale = head.gameObject()->lossyScale(), pos = head.gameObject()->position();
  const float left = pos.x - piv.x / ppu * scale.x, right = pos.x + (head.sprite.width() - piv.x) / ppu * scale.x;
  const float top = pos.y + piv.y / ppu * scale.y, bottom = pos.y - (head.sprite.height() - piv.y) / ppu * scale.y;
  const float h = top - bottom;
  // The view is 1.24 h high and centred 0.64 h above the head's lower edge, so it reaches from
  // 0.02 h to 1.26 h. With h of 3 and the lower edge at -1.5, the centre is at 0.42 and the half
  // height 1.86.
  avatarCamera_->gameObject()->transform.localPosition = {(left + right) / 2, bottom + 0.64f * h, -10};
  avatarCamera_->orthographicSize = 0.62f * h;
  avatarCamera_->backgroundColor = kAvatarDiscs[follower - 1];

  // The head alone on her colour: the setting, its frame and the props step aside meanwhile.
  std::vector<eng::GameObject*> aside;
  for (const auto& c : holder->children())
    if (c.get() != figure && c->activeSelf()) {
      // Remembers just the siblings that were on, so restoring them doesn't switch on something
      // the stage had hidden.
      c->SetActive(false);
      aside.push_back(c.get());
    }
  eng::RenderTexture target(kAvatarPx, kAvatarPx);
  std::optional<eng::Image> pixels;
  if (target.valid()) {
    avatarCamera_->Render(target);
    pixels = target.ReadPixels({0, 0, kAvatarPx, kAvatarPx});
  }
  // Restored before the check for pixels, so the stage is whole again even when the drawing
  // failed.
  for (eng::GameObject* c : aside) c->SetActive(true);
  if (!pixels || !pixels->valid()) return;

  // Round, with a soft edge of one pixel.
  const float r = kAvatarPx / 2.0f;
  for (int y = 0; y < kAvatarPx; ++y)
    for (int x = 0; x < kAvatarPx; ++x) {
      // Measured from the pixel's centre to the middle of the square, where r is 88. At a distance
      // of 87.4 the factor is 0.6 and an alpha of 255 becomes 153; from 88 outward it is 0, and up
      // to 87 the alpha is unchanged. The colours aren't touched.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      const float a = std::clamp(r - d, 0.0f, 1.0f);
      uint8_t& alpha = pixels->rgba[(static_cast<size_t>(y) * kAvatarPx + static_cast<size_t>(x)) * 4 + 3];
      alpha = static_cast<uint8_t>(static_cast<float>(alpha) * a);
    }
  eng::Graphics& g = eng::Graphics::of(world());
  avatarSprites_[static_cast<size_t>(follower - 1)] = g.sprites.fromImage("story/avatar" + std::to_string(follower), std::move(*pixels));
  showAvatar(follower);
}

// Every avatar of the follower: her entry on the followers page, her page's header, her posts
// (the templates, so later copies have it, and the copies shown now).
void StoryManager::showAvatar(int follower) {
  if (follower >= 1 && follower <= static_cast<int>(FollowerList.size()) && FollowerList[static_cast<size_t>(follower - 1)])
    setFace(FollowerList[static_cast<size_t>(follower - 1)]->FindChild("Avatar"), follower);
  // currentFollower counts from 0 and follower from 1, hence the shift; the header changes just
  // when it belongs to this follower.
  if (followerAvatar && currentFollower == follower - 1) setFace(followerAvatar->gameObject(), follower);
  auto post = [&](eng::GameObject* root) {
    const Item* record = root ? root->GetComponent<Item>() : nullptr;
    if (record && record->category == follower) setFace(root->Find("Bg/Top/Avatar"), follower);
  };
  for (const auto& t : allfeedObjects) post(t.get());
  for (eng::GameObject* page : {parentObject.get(), parentObject2.get()})
    if (page)
      for (const auto& copy : page->children()) post(copy.get());
}

// The drawn face inside an avatar frame; until it is drawn the frame's own picture shows.
void StoryManager::setFace(eng::GameObject* avatar, int follower) {
  // Works on the list entry, the page header and the posts alike. The Face child is made the first
  // time there is a sprite for it and reused afterwards; a follower number outside 1 to 5 counts
  // as having no sprite.
  if (!avatar) return;
  const eng::Sprite* sprite = follower >= 1 && follower <= 5 ? &avatarSprites_[static_cast<size_t>(follower - 1)] : nullptr;
  eng::GameObject* face = avatar->FindChild("Face");
  if (!face) {
    if (!sprite || !*sprite) return;
    face = world().CreateObject("Face", avatar);
    face->hasRect = true;
    // Anchored by fractions with no extra size, so the face follows the frame: in a frame of 100
    // units it runs from 8.5 to 91.5 and is 83 wide.
    face->rect.anchorMin = {kFaceInset, kFaceInset};
    face->rect.anchorMax = {1 - kFaceInset, 1 - kFaceInset};
    face->rect.sizeDelta = {0, 0};
    face->AddComponent<eng::ui::Image>()->raycastTarget = false;
  }
  auto* img = face->GetComponent<eng::ui::Image>();
  if (sprite && *sprite && img) img->sprite = *sprite;
  // Switched off when this follower has no face yet. The header is shared by the followers, and
  // would otherwise go on showing the one opened before.
  face->SetActive(sprite && *sprite);
}

// A post's picture spans its card less the margins, in canvas units.
float StoryManager::pictureWidth() const { return postLayout ? postLayout->rect.sizeDelta.x - 80 : 920; }

// The template and every copy of the post show the drawn picture instead of the bare setting.
void StoryManager::showPicture(int post, const eng::Sprite& sprite) {
  // Applied to the template first, so copies made later already carry the picture, and then to the
  // matching copies on both pages.
  auto apply = [&](eng::GameObject* root) {
    if (!root) return;
    if (auto* img = imageAt(root, "Bg/Picture/Scene")) {
      img->sprite = sprite;
      // The height follows the picture's ratio: 920 wide gives 644 high.
      img->gameObject()->rect.sizeDelta = {pictureWidth(), pictureWidth() * kPictureH / kPictureW};
    }
    // The drawn picture includes the stage's props, so the separate prop images would show them
    // twice.
    setActive(root->Find("Bg/Picture/Props"), false);
  };
  if (post < static_cast<int>(allfeedObjects.size())) apply(allfeedObjects[static_cast<size_t>(post)].get());
  for (eng::GameObject* page : {parentObject.get(), parentObject2.get()}) {
    if (!page) continue;
    for (const auto& copy : page->children()) {
      const Item* record = copy->GetComponent<Item>();
      if (record && parseInt(record->index) == post) apply(copy.get());
    }
  }
}

// ---------------------------------------------------------------- the post templates

void StoryManager::readContent() {
  // Missing keys fall back to empty texts and zeros. An error in the file is logged and ends the
  // reading, but the followers and posts read up to then are kept. The stage book is loaded
  // outside the try block, so it is read even after such an error.
  posts_.clear();
  followers_.clear();
  try {
    const eng::Json doc = eng::ReadJsonFile(eng::ContentFile(world(), feedFile), feedFile);
    for (const eng::Json& f : doc.value("followers", eng::Json::array()))
      followers_.push_back({f.value("name", std::string()), f.value("handle", std::string()), f.value("avatar", std::string())});
    for (const eng::Json& p : doc.value("posts", eng::Json::array())) {
      PostText post{p.value("index", 0), p.value("category", 0), p.value("num", 0), p.value("likes", 0), {}};
      const eng::Json texts = p.value("text", eng::Json::object());
      for (auto& [code, text] : texts.items()) post.text.emplace_back(code, text.get<std::string>());
      posts_.push_back(std::move(post));
    }
  } catch (const std::exception& e) {
    eng::log::error("StoryManager", e.what());
  }
  stages_ = LoadStageBook(eng::ContentFile(world(), stageFile));
}

// Makes the templates in the order of posts_, so the same index finds a post's text and its
// template; the grouping below relies on that. Without a layout or a holder the lists stay empty
// and the pages show no posts.
void StoryManager::buildTemplates() {
  allfeedObjects.clear();
  for (int k = 1; k <= 5; ++k) FollowerPosts(k).clear();
  if (!postLayout || !templates) return;
  for (size_t p = 0; p < posts_.size(); ++p) {
    eng::GameObject* post = eng::Instantiate(postLayout.get(), templates.get());
    post->name = "Post" + std::to_string(p);
    post->SetActive(true);  // under the inactive holder: it never shows, its copies do
    fillTemplate(post, posts_[p]);
    allfeedObjects.push_back(post);
  }
  // Each follower's posts by their place in the follower's list.
  for (int k = 1; k <= 5; ++k) {
    auto& list = FollowerPosts(k);
    // Sorted by num, so posts read as 2, 0, 1 end up as 0, 1, 2. The like widgets on a follower's
    // page are stored by num in a list as long as this one, so the numbers should run from 0
    // without gaps.
    std::vector<std::pair<int, eng::GameObject*>> mine;
    for (size_t p = 0; p < posts_.size(); ++p)
      if (posts_[p].category == k) mine.emplace_back(posts_[p].num, allfeedObjects[p].get());
    std::sort(mine.begin(), mine.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [n, go] : mine) list.push_back(go);
  }
}

void StoryManager::fillTemplate(eng::GameObject* post, const PostText& text) {
  auto* record = post->GetComponent<Item>();
  if (!record) record = post->AddComponent<Item>();
  // Kept as text in the record; the pages and the drawing code parse it back into a number.
  record->index = std::to_string(text.index);
  record->category = text.category;
  record->num = text.num;

  // Categories count from 1. One without a matching follower leaves the layout's own avatar, name
  // and handle in place.
  const FollowerInfo* who = text.category >= 1 && text.category <= static_cast<int>(followers_.size())
                                ? &followers_[static_cast<size_t>(text.category - 1)]
                                : nullptr;
  if (who) {
    if (auto* img = imageAt(post, "Bg/Top/Avatar")) img->sprite = eng::Resources::LoadSprite(who->avatar);
    if (auto* t = textAt(post, "Bg/Top/Name")) t->text = who->name;
    if (auto* t = textAt(post, "Bg/Top/Handle")) t->text = who->handle;
  }
  // The template keeps the base count without the player's own like; copyPost reads it back from
  // this text and adds the like to the copy alone.
  if (auto* t = textAt(post, "Bg/Top/LikeButton/TextLikeCnt")) t->text = std::to_string(text.likes);
  if (auto* t = textAt(post, "Bg/Text")) t->text = postText(text);
  if (auto* t = textAt(post, "Bg/Bottom/Stage")) t->text = "#" + std::to_string(text.index + 1);

  // The picture: the stage's setting with a few of its props, and its reward items.
  const StageBook& book = stages_;
  const StageInfo* stage = book.Find(text.index + 1);
  ClothesDB* db = ClothesDB::instance();
  // A post without a stage, or built without a catalogue, keeps its texts but gets no setting,
  // props or rewards.
  if (!stage || !db) return;
  if (!db->List(kBackgroundCategory).empty())
    if (auto* img = imageAt(post, "Bg/Picture/Scene")) img->sprite = EntrySprite(*db, kBackgroundCategory, stage->background);
  // The layout has room for three props. With two in the stage the third image is switched off,
  // and props beyond the third aren't shown here.
  for (int i = 0; i < 3; ++i) {
    const std::string path = "Bg/Picture/Props/Prop" + std::to_string(i);
    eng::GameObject* prop = post->Find(path);
    if (!prop) continue;
    const bool has = i < static_cast<int>(stage->props.size());
    prop->SetActive(has);
    if (has)
      if (auto* img = prop->GetComponent<eng::ui::Image>()) img->sprite = eng::Resources::LoadSprite(book.propFolder + stage->props[static_cast<size_t>(i)].sprite);
  }
  eng::GameObject* items = post->Find("Bg/Items");
  eng::GameObject* itemTempl = items ? items->FindChild("ItemTemplate") : nullptr;
  if (!itemTempl) return;
  for (size_t i = 0; i < stage->rewards.size(); ++i) {
    const StageItem& r = stage->rewards[i];
    // The item template stays among its clones, which is why copyPost passes over the child of
    // that name when it sets the locks.
    eng::GameObject* w = eng::Instantiate(itemTempl, items);
    w->name = "Item" + std::to_string(i);
    w->SetActive(true);
    if (eng::Sprite thumb = ThumbSprite(*db, r.category, r.index))
      if (auto* img = imageAt(w, "Thumb")) img->sprite = thumb;
  }
}

// Tries the player's language, then English, then gives an empty text. An empty stored code counts
// as English, and the code is brought to its canonical form before it is compared with those from
// the file.
std::string StoryManager::postText(const PostText& p) const {
  const std::string code = CanonicalLanguage(playLang.empty() ? "en" : playLang);
  for (auto& [c, t] : p.text)
    if (c == code) return t;
  for (auto& [c, t] : p.text)
    if (c == "en") return t;
  return {};
}

std::vector<eng::Ref<eng::GameObject>>& StoryManager::FollowerPosts(int k) {
  // Numbers outside 1 to 4 end at the fifth list, so callers must keep k within 1 to 5;
  // ShowIndividualFeed checks its number before it asks.
  switch (k) {
    case 1: return Follower1;
    case 2: return Follower2;
    case 3: return Follower3;
    case 4: return Follower4;
    default: return Follower5;
  }
}

eng::GameObject* StoryManager::FollowerNewIcon(int k) const {
  const eng::Ref<eng::GameObject>* icons[] = {&follower1newIcon, &follower2newIcon, &follower3newIcon, &follower4newIcon, &follower5newIcon};
  return k >= 1 && k <= 5 ? icons[k - 1]->get() : nullptr;
}

// ---------------------------------------------------------------- tabs

void StoryManager::SetMenu(int num) {
  // Starts from a clean slate: the pages hidden and the buttons on their first picture, after
  // which one page is shown and one button gets its second picture. A number outside 0 to 3 leaves
  // the pages hidden.
  for (auto* page : {AllFeedsView.get(), FollowsView.get(), MoreAppsView.get(), individualFeed.get()}) setActive(page, false);
  const std::vector<eng::Sprite>* imgs[] = {&memu1Imgs, &memu2Imgs, &memu3Imgs};
  eng::ui::Image* buttons[] = {menu1.get(), menu2.get(), menu3.get()};
  for (int i = 0; i < 3; ++i)
    if (buttons[i] && !imgs[i]->empty()) buttons[i]->sprite = (*imgs[i])[0];
  auto on = [&](int i) {
    if (buttons[i] && imgs[i]->size() > 1) buttons[i]->sprite = (*imgs[i])[1];
  };
  currentMenu = num;
  if (num >= 0 && num <= 2) {
    // The page shows first, so its posts are built to its laid-out width.
    setActive((num == 0 ? AllFeedsView : num == 1 ? FollowsView : MoreAppsView).get(), true);
    // Built anew whenever the tab opens, so likes given on a follower's page show here too.
    if (num == 0) buildAllFeeds();
    setActive(BottomMenu.get(), true);
    on(num);
    const std::string key = "clickNewMenu" + std::to_string(num + 1);
    // The mark goes away on the first visit; later visits find 0 and don't save again.
    if (eng::Prefs::GetInt(key, 1) == 1) {
      const eng::Ref<eng::GameObject>* marks[] = {&menu1newIcon, &menu2newIcon, &menu3newIcon};
      setActive(marks[num]->get(), false);
      eng::Prefs::SetInt(key, 0);
      eng::Prefs::Save();
    }
  } else if (num == 3) {
    setActive(individualFeed.get(), true);
    setActive(BottomMenu.get(), false);
    // A follower's page belongs to the second tab, so that button takes the selected picture even
    // though the menu is hidden.
    on(1);
  }
}

// Takes the follower from 0 to 4, while the preference keys and the lists' accessors count from 1.
// It prepares feedObjects and totalFeedCount2, which buildFollowerFeed reads, so the two must stay
// in this order.
void StoryManager::ShowIndividualFeed(int num) {
  if (num < 0 || num > 4) return;
  currentFollower = num;
  feedObjects = FollowerPosts(num + 1);
  totalFeedCount2 = static_cast<int>(feedObjects.size());
  setActive(FollowerNewIcon(num + 1), false);
  eng::Prefs::SetInt("clickNewFollower" + std::to_string(num + 1), 0);
  if (num < static_cast<int>(followers_.size())) {
    const FollowerInfo& who = followers_[static_cast<size_t>(num)];
    if (followerAvatar) {
      followerAvatar->sprite = eng::Resources::LoadSprite(who.avatar);
      setFace(followerAvatar->gameObject(), num + 1);
    }
    SetText(followerName, who.name);
    SetText(followerHandle, who.handle);
  }
  // Shown before it is filled, as the posts are scaled to the page's laid-out width. SetMenu(3) at
  // the end hides and shows it again without rebuilding.
  setActive(individualFeed.get(), true);
  buildFollowerFeed();
  // Stored so that LateUpdate can reopen this follower when the screen comes back with tab 3
  // remembered.
  eng::Prefs::SetInt("currentFollower", currentFollower);
  eng::Prefs::Save();
  SetMenu(3);
}

// ---------------------------------------------------------------- pages and post copies

void StoryManager::buildAllFeeds() {
  totalFeedCount = static_cast<int>(posts_.size());
  // One slot for each post, shown or not. Those without a copy stay null, which LikeButtonClick
  // checks for.
  imgLike.assign(static_cast<size_t>(totalFeedCount), nullptr);
  txtLikeCount.assign(static_cast<size_t>(totalFeedCount), nullptr);
  if (!parentObject) return;
  for (const auto& child : parentObject->children()) eng::Destroy(child.get());
  const int next = eng::Prefs::GetInt(stage::kNextKey, 0);
  const float scale = postScale(parentObject.get());  // the page's width does not depend on its posts
  int shown = 0;
  bool followerShown = false;
  for (int p = totalFeedCount - 1; p >= 0; --p) {
    if (p >= static_cast<int>(allfeedObjects.size()) || !allfeedObjects[static_cast<size_t>(p)]) continue;
    eng::GameObject* templ = allfeedObjects[static_cast<size_t>(p)].get();
    Item* record = templ->GetComponent<Item>();
    // Posts up to and including the stored progress are shown: with a value of 3, posts 3, 2, 1
    // and 0 take the slots 0 to 3 and the rest are left out.
    if (!record || next < parseInt(record->index)) continue;
    itemIndex = p;
    placePost(copyPost(templ, parentObject.get(), p, p, false), shown, scale);
    ++shown;
    // Once a follower's post with num 0 is visible, the follower joins the followers page. The key
    // keeps the entry there the next time the screen opens.
    if (record->num == 0 && record->category >= 1 && record->category <= 5) {
      eng::Prefs::SetInt("showFollower" + std::to_string(record->category), 1);
      followerShown = true;
      if (static_cast<size_t>(record->category - 1) < FollowerList.size()) setActive(FollowerList[static_cast<size_t>(record->category - 1)].get(), true);
    }
  }
  if (followerShown) eng::Prefs::Save();
  SetText(txtTotalCount, FormatText(Tr(playLang, "story.total"), {std::to_string(shown), std::to_string(totalFeedCount)}));
  sizeContent(parentObject.get(), shown, scale);
  drawPicturesInView(parentObject.get(), scale);
}

// Uses two numbers for a post: q is the place in this follower's list, while the record's index
// names the post in the whole feed and is what the like key and the stage need.
void StoryManager::buildFollowerFeed() {
  imgLike2.assign(static_cast<size_t>(totalFeedCount2), nullptr);
  txtLikeCount2.assign(static_cast<size_t>(totalFeedCount2), nullptr);
  if (!parentObject2) return;
  for (const auto& child : parentObject2->children()) eng::Destroy(child.get());
  const int next = eng::Prefs::GetInt(stage::kNextKey, 0);
  const float scale = postScale(parentObject2.get());
  int shown = 0;
  for (int q = totalFeedCount2 - 1; q >= 0; --q) {
    eng::GameObject* templ = feedObjects[static_cast<size_t>(q)].get();
    Item* record = templ ? templ->GetComponent<Item>() : nullptr;
    if (!record || next < parseInt(record->index)) continue;
    itemIndex2 = q;
    placePost(copyPost(templ, parentObject2.get(), q, parseInt(record->index), true), shown, scale);
    ++shown;
  }
  SetText(txtTotalCount2, FormatText(Tr(playLang, "story.total"), {std::to_string(shown), std::to_string(totalFeedCount2)}));
  sizeContent(parentObject2.get(), shown, scale);
  drawPicturesInView(parentObject2.get(), scale);
}

// Copies a template and brings it up to date from the preferences: the like, the locks on the
// rewards and the cleared sign. P is the post's number in the whole feed on both pages; position
// just names the copy.
eng::GameObject* StoryManager::copyPost(eng::GameObject* templ, eng::GameObject* parent, int position, int P, bool followerPage) {
  eng::GameObject* copy = eng::Instantiate(templ, parent);
  copy->name = "Feed" + std::to_string(position);
  copy->transform.localScale = templ->transform.localScale;
  copy->SetActive(true);
  const Item* record = templ->GetComponent<Item>();
  const int category = record->category, num = record->num;

  if (eng::GameObject* like = copy->Find("Bg/Top/LikeButton")) {
    if (auto* button = like->GetComponent<eng::ui::Button>()) {
      button->RemoveAllListeners();
      // The listener holds numbers and looks the screen up when it is pressed, so it keeps no
      // pointer to a copy or a screen that may be gone.
      button->AddListener([P, num] {
        if (StoryManager* story = StoryManager::instance()) story->LikeButtonClick(P, num);
      });
    }
    auto* icon = imageAt(like, "Image");
    auto* count = textAt(like, "TextLikeCnt");
    auto& icons = followerPage ? imgLike2 : imgLike;
    auto& counts = followerPage ? txtLikeCount2 : txtLikeCount;
    // LikeButtonClick must pick its slot by the same rule, or a press would change another post's
    // heart and count.
    const size_t slot = static_cast<size_t>(followerPage ? num : P);
    if (slot < icons.size()) {
      icons[slot] = icon;
      counts[slot] = count;
    }
    // A base of 120 shows as 121 when the player likes the post. The template's text isn't
    // changed, so rebuilding a page can't add the like twice.
    const int base = count ? parseInt(count->text) : 0;
    const bool liked = eng::Prefs::GetInt("LikeButtonClicked_" + std::to_string(P), 0) == 1;
    if (icon && LikeImages.size() > 1) icon->sprite = LikeImages[liked ? 1 : 0];
    if (count) count->text = std::to_string(liked ? base + 1 : base);
  }

  const bool cleared = eng::Prefs::GetInt(stage::ClearKey(category, num), 0) == 1;
  const bool rewarded = eng::Prefs::GetInt(stage::RewardKey(category, num), 0) == 1;
  if (eng::GameObject* items = copy->Find("Bg/Items"))
    for (const auto& child : items->children()) {
      if (child->name == "ItemTemplate") continue;
      // Cleared and rewarded opens the items, not cleared locks them. Cleared without the reward
      // taken leaves the locks as the template has them.
      if (cleared && rewarded) {
        setActive(child->FindChild("LockBg"), false);
        setActive(child->FindChild("LockIcon"), false);
      } else if (!cleared) {
        setActive(child->FindChild("LockBg"), true);
        setActive(child->FindChild("LockIcon"), true);
      }
    }
  setActive(copy->Find("Bg/Bottom/Cleared"), cleared);

  if (eng::GameObject* game = copy->Find("Bg/Bottom/GameButton"))
    if (auto* button = game->GetComponent<eng::ui::Button>()) {
      button->RemoveAllListeners();
      button->AddListener([P, category, num] {
        if (StoryManager* story = StoryManager::instance()) story->goMiniGame(P, category, num);
      });
    }
  return copy;
}

// On a screen narrower than a post the posts shrink to the page's width.
float StoryManager::postScale(eng::GameObject* content) {
  if (!content || !postLayout) return 1;
  // The page may have been switched on a moment ago, so the layout is run now; otherwise the
  // computed width could be out of date.
  eng::ui::LayoutNow(world());
  const float width = content->rect.computed.w;
  // Leaves 24 units in total at the sides and never enlarges: a page 824 wide with posts of 1000
  // gives 0.8. A width that isn't known yet gives 1.
  return width > 0 ? std::min(1.0f, (width - 24) / postLayout->rect.sizeDelta.x) : 1.0f;
}

// The posts stack from the top, newest first.
void StoryManager::placePost(eng::GameObject* copy, int slot, float scale) {
  if (!copy || !postLayout) return;
  const eng::Vec2 post = postLayout->rect.sizeDelta;
  copy->hasRect = true;
  copy->rect.anchorMin = copy->rect.anchorMax = {0.5f, 1};
  copy->rect.pivot = {0.5f, 1};
  copy->rect.sizeDelta = post;
  // Measured down from the top middle. With a spacing of 20, a height of 900 and a scale of 0.5
  // the step is 470, so the slots start at -20, -490 and -960. sizeContent and drawPicturesInView
  // count with the same step and must change with it.
  copy->rect.anchoredPosition = {0, -postSpacing - slot * (post.y * scale + postSpacing)};
  copy->transform.localScale = {scale, scale, 1};
}

// The list grows with its posts so the scroll view reaches the last one, and opens at the top.
void StoryManager::sizeContent(eng::GameObject* content, int shown, float scale) {
  if (!content || !content->hasRect || !postLayout) return;
  // Has room for the gap below the last post as well: three posts with a step of 470 and a spacing
  // of 20 give 1430, and the third post ends at 1410.
  content->rect.sizeDelta.y = shown * (postLayout->rect.sizeDelta.y * scale + postSpacing) + postSpacing;
  content->rect.anchoredPosition.y = 0;
  // Ends a scroll still in motion, which would carry the new list away from its top.
  if (eng::GameObject* view = content->parent())
    if (auto* scroll = view->GetComponent<eng::ui::ScrollRect>()) scroll->StopMovement();
}

// ---------------------------------------------------------------- likes

void StoryManager::LikeButtonClick(int feedIndex, int num) {
  eng::log::info("StoryManager", "LikeButtonClick num : " + std::to_string(feedIndex));
  // The open page decides which widgets change, but the key is built from the post's number in the
  // whole feed, so both pages share one like.
  const bool follower = currentMenu == 3;
  auto& icons = follower ? imgLike2 : imgLike;
  auto& counts = follower ? txtLikeCount2 : txtLikeCount;
  const size_t slot = static_cast<size_t>(follower ? num : feedIndex);
  if (slot >= counts.size() || !counts[slot]) return;
  const int count = parseInt(counts[slot]->text);
  const std::string key = "LikeButtonClicked_" + std::to_string(feedIndex);
  const bool liked = eng::Prefs::GetInt(key, 0) == 1;
  if (icons[slot] && LikeImages.size() > 1) icons[slot]->sprite = LikeImages[liked ? 0 : 1];
  // Counts from the number on display, which already includes the player's like: 121 goes back to
  // 120 when the like is taken away, and 120 becomes 121 when it is given.
  counts[slot]->text = std::to_string(liked ? count - 1 : count + 1);
  eng::Prefs::SetInt(key, liked ? 0 : 1);
  eng::Prefs::Save();
}

// ---------------------------------------------------------------- the game button

void StoryManager::goMiniGame(int idx, int category, int num) {
  eng::log::info("StoryManager", "Selected Stage num : " + std::to_string(idx));
  // The chosen stage is handed over through the preferences, so they are written before the scene
  // loads. Stages count from 1: post 4 starts stage 5. The current tab is stored too, and this
  // screen reopens on it.
  eng::Prefs::SetInt(stage::kStageKey, idx + 1);
  eng::Prefs::SetInt(stage::kCategoryKey, category);
  eng::Prefs::SetInt(stage::kNumKey, num);
  eng::Prefs::SetInt("LatestStoryTabMenu", currentMenu);
  eng::Prefs::Save();
  eng::World::current().scenes().LoadScene(kSceneMiniGame1);
}

// ---------------------------------------------------------------- sibling apps

void StoryManager::openLink(int which) {
  // Without a network the press does nothing. Otherwise the tab is saved before the other app is
  // opened; the index counts from 0, so OpenLink1 passes 0.
  if (!hub::NetworkReachable()) return;
  eng::Prefs::SetInt("LatestStoryTabMenu", currentMenu);
  eng::Prefs::Save();
  hub::OpenSiblingApp(which);
}

void StoryManager::OpenLink1() { openLink(0); }
void StoryManager::OpenLink2() { openLink(1); }
void StoryManager::OpenLink3() { openLink(2); }
void StoryManager::OpenLink4() { openLink(3); }

// ---------------------------------------------------------------- leaving

void StoryManager::goBack() { Navigation::Go(kSceneHome); }

// ---------------------------------------------------------------- language

void StoryManager::setLanguage() {
  const std::string code = ApplyLanguage(playLang);
  const std::pair<eng::Ref<eng::ui::Text>*, const char*> texts[] = {
      {&txtBackContent, "story.backContent"}, {&txtBackOK, "story.backOK"}, {&txtBackCancel, "story.backCancel"},
      {&txtTitle, "story.title"},             {&txtMenu1, "story.menuFeed"}, {&txtMenu2, "story.menuFollowers"},
      {&txtMenu3, "story.menuApps"},          {&txtAppsHeading, "story.appsHeading"},
  };
  for (auto& [widget, key] : texts) SetText(*widget, Tr(code, key));
  if (postLayout)
    if (auto* play = textAt(postLayout.get(), "Bg/Bottom/GameButton/Label")) play->text = Tr(code, "story.play");
}

}  // namespace game

ENG_COMPONENT_NAMED(game::StoryManager, StoryManager)
