/*
 * Runs one spot-the-difference round: two composed pictures, their touch points, a one-second
 * countdown, hearts, hints, and the clear or failure panels. Start reads the settings, but the
 * stage waits in LateUpdate for the clothes catalogue; SetStage, InitGame and StartGame then run
 * in that order, and Replay repeats it. Finds arrive from Changeable through RemoveHintList and
 * wrong touches through Wrong, both ending in round_, which counts points, hearts and seconds. The
 * playable flag gates hints and pausing, while timerHeld_ and timerGeneration_ keep a single
 * countdown chain going. RoundCleared stores a clear, and StageClear shows it.
 */
#include "game/minigames/GameController.hpp"

#include <algorithm>

#include "engine/content/SceneFile.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/foundation/Util.hpp"
#include "game/foundation/Widgets.hpp"
#include "game/minigames/Changeable.hpp"
#include "game/minigames/RayCast.hpp"
#include "game/minigames/ScoreController.hpp"
#include "game/minigames/StagePicture.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

namespace {
constexpr int kMarkerOrder = 20;
}  // namespace

void GameController::Describe(eng::TypeBuilder<GameController>& t) {
  DescribeScreen(t);
  t.field("BonusHintCount", &GameController::BonusHintCount).field("MaxPoint", &GameController::MaxPoint);
  t.field("stageFile", &GameController::stageFile);
  t.field("txtTimer", &GameController::txtTimer).field("HintCount", &GameController::HintCount);
  t.field("StageNumber", &GameController::StageNumber);
  t.field("Heart", &GameController::Heart).field("sptHeart", &GameController::sptHeart);
  t.field("RewardClearUI", &GameController::RewardClearUI).field("ClearUI", &GameController::ClearUI);
  t.field("FailedUI", &GameController::FailedUI).field("PopupHint", &GameController::PopupHint);
  t.field("PopupQuit", &GameController::PopupQuit).field("PausePanel", &GameController::PausePanel);
  t.field("itemsParent", &GameController::itemsParent).field("itemPrefab", &GameController::itemPrefab);
  t.field("ImageA", &GameController::ImageA).field("ImageB", &GameController::ImageB).field("score", &GameController::score);
  t.field("TopBar", &GameController::TopBar).field("BottomBar", &GameController::BottomBar);
  t.field("txtHintContent", &GameController::txtHintContent).field("txtHintCancel", &GameController::txtHintCancel);
  t.field("txtRewardClearReplay", &GameController::txtRewardClearReplay).field("txtClearReplay", &GameController::txtClearReplay);
  t.field("txtFailReplay", &GameController::txtFailReplay).field("txtRewardClearExit", &GameController::txtRewardClearExit);
  t.field("txtClearExit", &GameController::txtClearExit).field("txtFailExit", &GameController::txtFailExit);
  t.field("txtBackContent", &GameController::txtBackContent).field("txtBackOK", &GameController::txtBackOK);
  t.field("txtBackCancel", &GameController::txtBackCancel);
  t.field("txtRewardClearTitle", &GameController::txtRewardClearTitle).field("txtClearTitle", &GameController::txtClearTitle);
  t.field("txtFailTitle", &GameController::txtFailTitle).field("txtPauseTitle", &GameController::txtPauseTitle);
  t.field("txtResume", &GameController::txtResume).field("txtPauseExit", &GameController::txtPauseExit);
  t.field("txtHintTitle", &GameController::txtHintTitle).field("txtQuitTitle", &GameController::txtQuitTitle);
  t.field("txtHintOK", &GameController::txtHintOK);
  t.op("showHint", &GameController::showHint).op("ShowADforHint", &GameController::ShowADforHint);
  t.op("BonusHint", &GameController::BonusHint).op("Replay", &GameController::Replay);
  t.op("StageComplete", &GameController::StageComplete).op("goBack", &GameController::goBack);
  t.op("Pause", &GameController::Pause).op("Resume", &GameController::Resume);
  t.op("SoundClear2", &GameController::SoundClear2);
}

// ---------------------------------------------------------------- lifecycle

void GameController::Start() {
  // The callback looks the controller up again instead of capturing this, so a reward that arrives
  // when no controller exists does nothing.
  AdManager::RegisterRewardHandler(RewardType::HINT, this, [] {
    if (GameController* game = GameController::instance()) game->BonusHint();
  });
  book_ = LoadStageBook(eng::ContentFile(world(), stageFile));
  // A positive value already set on the component wins; zero or less takes the stage book's
  // number.
  if (MaxPoint <= 0) MaxPoint = book_.MaxPoint;
  if (BonusHintCount <= 0) BonusHintCount = book_.BonusHintCount;
  SetText(txtHintOK, "+" + std::to_string(BonusHintCount));
  // Category and number together name the feed post that a clear and its reward are recorded for.
  // SetStage checks the pair against the content before a round may start.
  category = eng::Prefs::GetInt(stage::kCategoryKey, 1);
  num = eng::Prefs::GetInt(stage::kNumKey, 0);
  eng::Time::setTimeScale(1);
  hideResultPanels();
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();
}

// The pictures are drawn once the catalogue is complete; then the round starts.
void GameController::LateUpdate() {
  if (!setUp_) {
    ClothesDB* db = ClothesDB::instance();
    if (!db || !db->isLoaded) return;
    // Set before SetStage, so a stage that is refused is tried once and does not ask for the feed
    // again on each frame.
    setUp_ = true;
    SetStage();
    if (!info_) return;
    InitGame();
    StartGame();
  }
  layoutPictures();
}

// A video watched for a hint does not cost the round its seconds.
void GameController::ScreenUpdate() {
  eng::Host* host = world().findModule<eng::Host>();
  const bool video = host && host->ads && host->ads->overlay().visible;
  if (video == videoShowing_) return;
  // Remembered before the playable check, so a change seen while no round runs is used up and
  // cannot pause or resume a later one.
  videoShowing_ = video;
  if (!playable) return;
  if (video) PauseGame();
  else ResumeGame();
}

void GameController::OnDestroy() {
  // The clock is shared by every screen: none may inherit a stopped one.
  eng::Time::setTimeScale(1);
}

// ---------------------------------------------------------------- setting up the stage

void GameController::SetStage() {
  nowStage = eng::Prefs::GetInt(stage::kStageKey, 1);
  Util* util = Util::instance();
  MyHintCnt = util ? util->GetHintInfo() : 0;
  showHintLabel(stage::HintLabelFor(MyHintCnt));

  info_ = book_.Find(nowStage);
  ClothesDB* db = ClothesDB::instance();
  // A post the content does not have would write keys no feed entry reads.
  if (info_ && !book_.FindPost(category, num)) {
    eng::log::error("GameController", "post " + std::to_string(category) + "-" + std::to_string(num) + " is not in the content: back to the feed");
    // A null info_ is also the sign to LateUpdate and Replay not to start a round after SetStage
    // returns.
    info_ = nullptr;
  } else if (!info_) {
    eng::log::error("GameController", "stage " + std::to_string(nowStage) + " is not in the content: back to the feed");
  }
  if (!info_ || !db || !ImageA || !ImageB) {
    playable = false;
    Navigation::Go(kSceneStory);
    return;
  }
  showStageNumber();
  ImageA->Compose(*db, book_, *info_);
  ImageB->Compose(*db, book_, *info_);
  // Forgetting the last screen size forces a fresh layout even when the size is unchanged, as on a
  // replay. It comes before buildPoints because the touch positions logged there depend on where
  // the pictures stand.
  laidOutFor_ = {};
  layoutPictures();
  buildPoints();

  cleared_ = rewarded_ = clearShown_ = false;
  round_.Reset(MaxPoint);
  // ResetPoint changes one side only, hence the pass over both pictures. It also switches the
  // touch areas back on after a finished round.
  for (bool twin : {false, true})
    for (int p = 1; p <= MaxPoint; ++p)
      if (Changeable* c = Point(twin, p)) c->ResetPoint();
  if (score) score->ResetBar();
}

void GameController::InitGame() {
  // round_ owns the clock and the hearts; timeCnt and heartCnt are copies for display and have to
  // be read again after each change to it.
  round_.ResetClock();
  timeCnt = round_.timeLeft();
  heartCnt = round_.heartsLeft();
  showHearts();
  if (txtTimer) txtTimer->text = std::to_string(timeCnt);
}

void GameController::StartGame() {
  playable = true;
  timerStop = false;
  // With a chain already held no second one starts, since two chains would take two seconds off
  // the clock for each one that passes.
  if (!timerHeld_) {
    timerHeld_ = true;
    StartCoroutine(timerRoutine(++timerGeneration_));
  }
  if (auto* sound = SoundManager::instance()) sound->PlayGameBGM(0);
}

// Each difference gets a point in both pictures, over what changed in either of them: one area
// where both pictures draw the change in one place, two for a moved prop (its old place and its
// new one, and nothing between). A point sits on its own picture's area, the first of its list.
void GameController::buildPoints() {
  if (!info_) return;
  // Every path returns at least one rectangle, so areas[0] below exists. A point number past the
  // end of the stage's list gets an empty rectangle, and a moved prop gets two only if both
  // pictures report a width for it; otherwise the two bounds are joined into one.
  auto areasIn = [&](bool twin, int p) {
    if (p > static_cast<int>(info_->differences.size())) return std::vector<eng::Rect>{eng::Rect{}};
    const StageDifference& d = info_->differences[static_cast<size_t>(p - 1)];
    const eng::Rect own = (twin ? ImageB : ImageA)->ChangedBounds(d);
    const eng::Rect other = (twin ? ImageA : ImageB)->ChangedBounds(d);
    if (d.kind == StageDifference::Kind::Move && own.w > 0 && other.w > 0) return std::vector<eng::Rect>{own, other};
    return std::vector<eng::Rect>{eng::Unite(own, other)};
  };
  const eng::Sprite found = eng::Resources::LoadSprite("ui/stage/mark_found");
  const eng::Sprite hint = eng::Resources::LoadSprite("ui/stage/mark_hint");
  for (bool twin : {false, true}) {
    StagePicture* pic = twin ? ImageB.get() : ImageA.get();
    for (int p = 1; p <= MaxPoint; ++p) {
      const std::string name = "Point (" + std::to_string(p) + ")";
      // Objects, boxes and markers left from an earlier round are found by name and reused. The
      // number of boxes can differ between rounds, so missing ones are added and surplus ones
      // destroyed.
      eng::GameObject* go = pic->gameObject()->FindChild(name);
      if (!go) go = world().CreateObject(name, pic->gameObject());
      const std::vector<eng::Rect> areas = areasIn(twin, p);
      const eng::Vec2 at{areas[0].x + areas[0].w / 2, areas[0].y + areas[0].h / 2};
      go->transform.localPosition = {at.x, at.y, 0};
      std::vector<eng::BoxCollider2D*> boxes = go->GetComponents<eng::BoxCollider2D>();
      while (boxes.size() < areas.size()) boxes.push_back(go->AddComponent<eng::BoxCollider2D>());
      for (size_t i = areas.size(); i < boxes.size(); ++i) eng::Destroy(boxes[i]);
      for (size_t i = 0; i < areas.size(); ++i) {
        const eng::Rect& area = areas[i];
        // A touch area never smaller than a fingertip.
        boxes[i]->size = {std::max(area.w, 0.6f), std::max(area.h, 0.6f)};
        // Offsets are relative to the point, which stands at the centre of its first area. With
        // areas centred at (1, 2) and (4, 0) the point is at (1, 2), and the offsets are (0, 0)
        // and (3, -2).
        boxes[i]->offset = eng::Vec2{area.x + area.w / 2 - at.x, area.y + area.h / 2 - at.y};
      }
      eng::BoxCollider2D* box = boxes[0];
      auto marker = [&](const char* childName, const eng::Sprite& sprite) {
        eng::GameObject* m = go->FindChild(childName);
        if (!m) m = world().CreateObject(childName, go);
        auto* sr = m->GetComponent<eng::SpriteRenderer>();
        if (!sr) sr = m->AddComponent<eng::SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = kMarkerOrder;
        // The marker follows the longer side of the first box, within limits. A 2.0 by 1.0 box
        // gives 2.2 and a scale of about 1.72; the smallest box, 0.6 each way, gives 0.66, is
        // raised to 0.8 and ends at 0.625. The scale cannot exceed 3.125.
        const float side = std::clamp(std::max(box->size.x, box->size.y) * 1.1f, 0.8f, 4.0f) / 1.28f;
        m->transform.localScale = {side, side, 1};
        m->SetActive(false);
        return m;
      };
      auto* point = go->GetComponent<Changeable>();
      if (!point) point = go->AddComponent<Changeable>();
      point->Correct = marker("correct", found);
      point->HintAni = marker("hint", hint);
      point->SucessNo = p - 1;
    }
  }
  // Linking needs a second pass because a twin in the other picture may not exist until the first
  // has finished. Link is called here since it resolves the twin from TagrgetObj, which is set
  // just above it.
  for (bool twin : {false, true})
    for (int p = 1; p <= MaxPoint; ++p)
      if (Changeable* c = Point(twin, p)) {
        Changeable* other = Point(!twin, p);
        c->TagrgetObj = other ? other->gameObject() : nullptr;
        c->Link();
      }
  // Where the upper picture's points are, in the script driver's reference pixels.
  if (eng::Camera* cam = eng::Camera::main()) {
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    for (int p = 1; p <= MaxPoint; ++p)
      if (Changeable* c = Point(false, p)) {
        // Screen y grows upwards while the logged y grows downwards, hence the flip. On a 540 by
        // 960 screen a point at (270, 720) is logged as 540 480.
        const eng::Vec2 sp = cam->WorldToScreenPoint(c->gameObject()->position());
        eng::log::info("stage", "stage ", nowStage, " point ", p, " at ", static_cast<int>(sp.x / w * 1080), " ",
                       static_cast<int>((h - sp.y) / h * 1920));
      }
  }
}

// Looks the point up by name on each call and gives null for a number out of range, a missing
// picture or a point not built yet, so callers test the result.
Changeable* GameController::Point(bool twin, int p) const {
  StagePicture* pic = twin ? ImageB.get() : ImageA.get();
  if (!pic || p < 1 || p > MaxPoint) return nullptr;
  eng::GameObject* go = pic->gameObject()->FindChild("Point (" + std::to_string(p) + ")");
  return go ? go->GetComponent<Changeable>() : nullptr;
}

// Both pictures, one above the other, as large as the room between the bars allows.
void GameController::layoutPictures() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || !ImageA || !ImageB) return;
  const eng::Vec2 screen{static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
  // Called every frame, so the work is done only when the screen size has changed or SetStage has
  // cleared the remembered one.
  if (screen.x == laidOutFor_.x && screen.y == laidOutFor_.y) return;
  laidOutFor_ = screen;
  // The bars' computed rectangles are read below, so the UI layout has to be brought up to date
  // first.
  eng::ui::LayoutNow(world());
  // Turns one edge of a bar into a world height: canvas units times the canvas scale give pixels,
  // which the camera converts. The top bar is asked for its lower edge and the bottom bar for its
  // upper one; a bar that is missing or has no rectangle leaves the screen's own edge as the
  // limit.
  auto worldY = [&](const eng::Ref<eng::GameObject>& bar, bool top, float fallback) {
    if (!bar || !bar->hasRect) return fallback;
    const float s = eng::ui::CanvasScaleOf(bar.get());
    const eng::Rect& r = bar->rect.computed;
    const float y = (top ? r.y + r.h : r.y) * s;
    return cam->ScreenToWorldPoint({screen.x / 2, y}).y;
  };
  const eng::Vec3 topLeft = cam->ScreenToWorldPoint({0, screen.y});
  const eng::Vec3 bottomRight = cam->ScreenToWorldPoint({screen.x, 0});
  const float top = worldY(TopBar, false, topLeft.y) - 0.25f;
  const float bottom = worldY(BottomBar, true, bottomRight.y) + 0.25f;
  const float width = (bottomRight.x - topLeft.x) - 0.6f;
  // A 1000 by 800 picture becomes 10.7 by 8.7 units with its margin. With a width of 5.35 and
  // 14.22 between the limits, the candidates are 0.5 and 0.8, so 0.5 is used. The centres then lie
  // (4.35 + 0.3) / 2 = 2.325 above and below the middle, which leaves the 0.3 gap. The floor of
  // 0.2 holds even when the room is too small.
  const eng::Vec2 pic = book_.pictureSize * (1.0f / 100.0f) + eng::Vec2{0.7f, 0.7f};
  const float gap = 0.3f;
  const float scale = std::max(0.2f, std::min(width / pic.x, (top - bottom - gap) / (2 * pic.y)));
  const float mid = (top + bottom) / 2;
  const float cx = (topLeft.x + bottomRight.x) / 2;
  const float dy = (pic.y * scale + gap) / 2;
  for (auto* p : {ImageA.get(), ImageB.get()}) {
    eng::GameObject* go = p->gameObject();
    go->transform.localScale = {scale, scale, 1};
    go->transform.localPosition = {cx, p == ImageA.get() ? mid + dy : mid - dy, 0};
  }
}

bool GameController::OnPicture(eng::Vec2 w) const {
  for (auto* p : {ImageA.get(), ImageB.get()}) {
    if (!p) continue;
    // Only position and scale are applied to the local bounds, so the test relies on pictures that
    // are not rotated. Local x from -5 to 5 at scale 0.5 and position 0 covers -2.5 to 2.5, edges
    // included.
    const eng::Vec3 o = p->gameObject()->position();
    const eng::Vec3 s = p->gameObject()->lossyScale();
    const eng::Rect b = p->Bounds();
    if (w.x >= o.x + b.x * s.x && w.x <= o.x + (b.x + b.w) * s.x && w.y >= o.y + b.y * s.y && w.y <= o.y + (b.y + b.h) * s.y)
      return true;
  }
  return false;
}

bool GameController::OnFoundPoint(eng::Vec2 w) const {
  for (bool twin : {false, true})
    for (int p = 1; p <= MaxPoint; ++p) {
      Changeable* c = Point(twin, p);
      if (!c || !c->isComplete) continue;
      // A moved prop has two areas, and a touch on either one counts as being on the found point.
      for (eng::BoxCollider2D* box : c->areas())
        if (box->OverlapPoint(w)) return true;
    }
  return false;
}

// ---------------------------------------------------------------- the round and its timer

eng::Routine GameController::timerRoutine(int generation) {
  // Each call waits one second, ticks once and starts the next call with the same generation. If a
  // pause and a resume both fall within one wait, timerStop is false again when the old call
  // wakes, so only the generation tells it apart: it holds 5 while the current one is 7. The
  // resumed chain begins with a full second of its own.
  co_await eng::Seconds{1};
  // A chain from before a pause or a replay ends here.
  if (timerStop || generation != timerGeneration_) co_return;
  round_.Tick();
  timeCnt = round_.timeLeft();
  if (txtTimer) txtTimer->text = std::to_string(timeCnt);
  if (timeCnt <= 0) {
    playable = false;
    // Released here so that StartGame can start a new chain on a replay.
    timerHeld_ = false;
    StageFailed();
    co_return;
  }
  if (playable) StartCoroutine(timerRoutine(generation));
}

void GameController::PauseGame() {
  timerHeld_ = false;
  // Raising the generation retires a call that is still waiting, and releasing the hold lets
  // ResumeGame or StartGame start another. Pausing twice does no harm, as nothing is counted.
  ++timerGeneration_;
  timerStop = true;
}

void GameController::ResumeGame() {
  timerStop = false;
  if (!timerHeld_) {
    timerHeld_ = true;
    StartCoroutine(timerRoutine(++timerGeneration_));
  }
}

void GameController::Wrong() {
  // Also keeps a further wrong touch, during the second before the failure panel, from scheduling
  // that panel again.
  if (round_.heartsLeft() <= 0) return;  // no heart left: nothing changes
  round_.Wrong();
  heartCnt = round_.heartsLeft();
  showHearts();
  if (heartCnt > 0) return;
  // The countdown is stopped before the delayed failure, or running out of time within that second
  // would report the failure a second time.
  PauseGame();
  playable = false;
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->soundTimeUp);
  Invoke([this] { StageFailed(); }, 1.0f);
}

// Changeable numbers its points from 0 and the round from 1, so SucessNo 0 is point 1.
void GameController::RemoveHintList(int sucessNo) { round_.Find(sucessNo + 1); }

// ---------------------------------------------------------------- clear, reward and failure

void GameController::RoundCleared() {
  // The clear is stored at once, before its panel is shown, so leaving the screen in between does
  // not lose it.
  PauseGame();
  playable = false;
  recordClear();
}

// The clear, and the post's reward on its first clear, in one commit; once a round.
void GameController::recordClear() {
  // Opened before the first write, so that the clear and the reward written by getReward fall
  // under the same action.
  eng::Prefs::Action action("a stage clear and its reward");
  if (cleared_ || !info_) return;
  cleared_ = true;
  playable = false;
  const stage::ClearOutcome out = stage::RecordClear(nowStage, category, num);
  // getReward runs only when a reward is due, and it can still decline; rewarded_ then stays false
  // and StageClear shows the plain panel.
  rewarded_ = out.rewardDue && getReward(category, num);
}

void GameController::StageClear() {
  recordClear();  // stored already when the last find ended the round
  if (!cleared_ || clearShown_) return;
  clearShown_ = true;
  if (!rewarded_) {
    showResult(ClearUI.get());
    SoundClear2();  // a clear without a reward still gets its jingle
    return;
  }
  showResult(RewardClearUI.get());
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->clearAC);
}

bool GameController::getReward(int cat, int n) {
  // The post is marked first, and a refusal ends the call before an item is unlocked or a card is
  // made.
  if (!stage::MarkRewardGiven(cat, n)) return false;
  if (itemsParent) {
    // The children are gathered before they are destroyed, so the list is not changed while it is
    // being walked. The prefab may itself be among them and has to survive, because the new cards
    // are copied from it.
    std::vector<eng::GameObject*> old;
    for (const auto& child : itemsParent->children())
      if (child.get() != itemPrefab.get()) old.push_back(child.get());
    for (eng::GameObject* o : old) eng::Destroy(o);
  }
  ClothesDB* db = ClothesDB::instance();
  if (info_) {
    const std::vector<StageItem>& list = info_->rewards;
    for (size_t i = 0; i < list.size(); ++i) {
      const StageItem& info = list[i];
      eng::Sprite thumb = db ? ThumbSprite(*db, info.category, info.index) : eng::Sprite();
      if (itemPrefab && itemsParent) {
        eng::GameObject* w = eng::Instantiate(itemPrefab.get(), itemsParent.get());
        w->name = "itemButton" + std::to_string(i);
        w->SetActive(true);
        if (eng::GameObject* img = w->Find("BackImage/itemImg"))
          if (auto* image = img->GetComponent<eng::ui::Image>()) image->sprite = thumb;
      }
      // Stands outside the check for the card's objects, so the item is unlocked even when there
      // is no panel to show it in.
      if (db) db->UnlockItem(info.category, info.index);
      // For category 3 and index "07" the key is "unlockedItemInfo_3-07".
      eng::Prefs::SetInt("unlockedItemInfo_" + std::to_string(info.category) + "-" + info.index, 0);
    }
    eng::Prefs::Save();
  }
  return true;
}

void GameController::StageFailed() {
  playable = false;
  showResult(FailedUI.get());
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->failAC);
}

// ---------------------------------------------------------------- hints

void GameController::showHint() {
  if (!playable) return;
  // The offer popup opens when the player has no hints, and also when the round's hint list is
  // empty.
  if (round_.hintList().empty() || MyHintCnt < 1) {
    OpenPopup(PopupHint.get());
    return;
  }
  // The lowest point neither found nor already hinted; none left costs nothing.
  const int p = round_.TakeHint();
  if (p == 0) return;
  for (bool twin : {false, true})
    if (Changeable* c = Point(twin, p)) c->ShowHint(true);
  Util* util = Util::instance();
  // The hint is paid for only after a point has been picked. The count is then read back from
  // Util, so the label shows what is stored and not a local guess.
  if (util) util->SubHint(1);
  MyHintCnt = util ? util->GetHintInfo() : 0;
  showHintLabel(stage::HintLabelFor(MyHintCnt));
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->HintAC);
}

void GameController::ShowADforHint() {
  // The offer closes first, so a second tap cannot ask for a second video.
  ClosePopup();
  if (AdManager* ads = AdManager::instance()) ads->LoadRewardedAd(static_cast<int>(RewardType::HINT));
}

void GameController::BonusHint() {
  ClosePopup();
  Util* util = Util::instance();
  if (util) util->AddHint(BonusHintCount);
  MyHintCnt = util ? util->GetHintInfo() : 0;
  showHintLabel(stage::PlainHintLabel(MyHintCnt));
}

// ---------------------------------------------------------------- pause, replay and leaving

void GameController::Replay() {
  hideResultPanels();
  SetStage();
  // SetStage reads the stage number from the store again and may refuse it, in which case it has
  // already asked for the feed and no round may start.
  if (info_) {
    InitGame();
    StartGame();
  }
  eng::Time::setTimeScale(1);
  Navigation::PlayClick();
}

void GameController::Pause() {
  if (!playable) return;
  eng::Time::setTimeScale(0);
  if (PausePanel) {
    // The pause panel is registered as the current popup by hand; Resume and CloseByBackKey
    // recognise it by comparing against CurrentPopup.
    CurrentPopup = PausePanel;
    isOpenPopup = true;
    PausePanel->SetActive(true);
  }
  showPictures(false);  // no searching while the clock stands still
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->PopupOpenAC);
}

void GameController::Resume() {
  eng::Time::setTimeScale(1);
  // The popup state is cleared only if the pause panel holds it, so another popup that is open
  // keeps its place.
  if (PausePanel && CurrentPopup.get() == PausePanel.get()) {
    PausePanel->SetActive(false);
    CurrentPopup = nullptr;
    isOpenPopup = false;
  }
  showPictures(true);
  Navigation::PlayClick();
}

// On a result panel the back key is the panel's exit; closing the pause panel is resuming.
bool GameController::CloseByBackKey() {
  // Tested first and separately, because showResult only activates a panel and does not register
  // it as the current popup.
  if (resultShowing()) {
    StageComplete();
    return true;
  }
  if (isOpenPopup && PausePanel && CurrentPopup.get() == PausePanel.get()) {
    Resume();
    return true;
  }
  return Screen::CloseByBackKey();
}

// A round that has ended has nothing left to quit: its panel is on the way.
void GameController::BackAction() {
  // Before setup playable is false as well, but then no round has ended, and the back key must
  // still work while the catalogue loads.
  if (setUp_ && !playable) return;
  Screen::BackAction();
}

void GameController::goBack() { leave(); }

void GameController::StageComplete() { leave(); }

void GameController::leave() {
  eng::Time::setTimeScale(1);
  playable = false;
  // Retires the waiting countdown, so it cannot bring up the failure panel while the scene is
  // changing.
  PauseGame();
  if (auto* sound = SoundManager::instance()) sound->PlayMainBGM(0);
  Navigation::Go(kSceneStory);
}

void GameController::SoundClear2() {
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->clearAC2);
}

// A result panel is the round's last word: a popup still open under it goes.
void GameController::showResult(eng::GameObject* panel) {
  if (isOpenPopup) ClosePopup();
  if (panel) panel->SetActive(true);
}

bool GameController::resultShowing() const {
  for (auto* panel : {RewardClearUI.get(), ClearUI.get(), FailedUI.get()})
    if (panel && panel->activeSelf()) return true;
  return false;
}

void GameController::hideResultPanels() {
  for (auto* panel : {RewardClearUI.get(), ClearUI.get(), FailedUI.get()})
    if (panel) panel->SetActive(false);
}

// The pictures with their markers and the wrong-touch crosses over them.
void GameController::showPictures(bool on) {
  for (auto* p : {ImageA.get(), ImageB.get()})
    if (p) p->gameObject()->SetActive(on);
  if (auto* ray = gameObject()->GetComponent<RayCast>(); ray && ray->WrongTransf) ray->WrongTransf->SetActive(on);
}

// ---------------------------------------------------------------- helpers

void GameController::showHintLabel(const HintLabel& label) {
  if (!HintCount) return;
  HintCount->text = label.video ? Tr(playLang, "stage.hintVideo") : label.text;
  HintCount->fontSize = label.fontSize * 2;  // the layout is drawn at twice the phone's points
  // The cap for automatic sizing follows the new font size, so a cap left by a smaller label does
  // not hold this one down.
  HintCount->resizeTextMaxSize = HintCount->fontSize;
}

void GameController::showHearts() {
  for (size_t i = 0; i < Heart.size(); ++i) {
    if (!Heart[i] || sptHeart.size() < 2) continue;
    // Sprite 1 stands for a heart still held and sprite 0 for a lost one: with three images and
    // heartCnt 2 they are 1, 1, 0.
    Heart[i]->sprite = sptHeart[static_cast<int>(i) < heartCnt ? 1 : 0];
  }
}

// ---------------------------------------------------------------- language

void GameController::setLanguage() {
  const std::string code = ApplyLanguage(playLang);
  auto set = [&](const eng::Ref<eng::ui::Text>& label, const char* key) { SetText(label, Tr(code, key)); };
  set(txtHintTitle, "stage.hintTitle");
  set(txtHintContent, "stage.hintContent");
  set(txtHintCancel, "stage.hintCancel");
  for (auto* r : {&txtRewardClearReplay, &txtClearReplay, &txtFailReplay}) set(*r, "stage.replay");
  for (auto* e : {&txtRewardClearExit, &txtClearExit, &txtFailExit, &txtPauseExit, &txtQuitTitle}) set(*e, "stage.exit");
  set(txtBackContent, "stage.backContent");
  set(txtBackOK, "stage.backOK");
  set(txtBackCancel, "stage.backCancel");
  set(txtRewardClearTitle, "stage.rewardTitle");
  set(txtClearTitle, "stage.clearTitle");
  set(txtFailTitle, "stage.failTitle");
  set(txtPauseTitle, "stage.pauseTitle");
  set(txtResume, "stage.resume");
  // The line depends on both language and stage. Start sets the language before the stage has been
  // read, so SetStage shows the number again once it is known.
  showStageNumber();
}

void GameController::showStageNumber() {
  if (StageNumber) StageNumber->text = FormatText(Tr(playLang, "stage.number"), {std::to_string(nowStage)});
}

}  // namespace game

ENG_COMPONENT_NAMED(game::GameController, GameController)
