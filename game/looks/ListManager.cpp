#include "game/looks/ListManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/ImageCodec.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Graphics.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/foundation/BeforeScene.hpp"
#include "game/foundation/CameraFit.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/looks/CaptureRules.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

namespace {
struct SlotTexts {
  const char *saveBtn, *permissionTitle, *permissionContent, *permissionOK, *unlockContent, *unlockOK, *unlockCancel;
  const char *saveContent, *ok, *changeContent, *deleteContent, *deleteCancel, *selectMsg, *emptyMsg;
  const char *title, *mainBtn, *deleteBtn;
};
const SlotTexts kKorean{"저장하기", "필요 권한 안내", "원활한 게임 진행을 위해\n저장소 권한이 필요합니다.", "확인",
                        "광고를 보고 슬롯을 추가 하시겠습니까?", "광고 보기", "아니오", "선택한 슬롯에 저장되었습니다.", "확인",
                        "메인 이미지가 변경되었습니다.", "저장된 데이터를 삭제하시겠습니까?", "취소", "대상을 선택하세요.",
                        "선택한 슬롯은 비어 있습니다.", "코디 보관함", "메인으로", "삭제"};
const SlotTexts kJapanese{"保存する", "必要な権限のご案内", "ゲームをスムーズに進めるため\nストレージの権限が必要です。", "OK",
                          "広告を見てスロットを\n追加しますか?", "広告を見る", "いいえ", "選択したスロットに保存されました。", "OK",
                          "メイン画像が変更されました。", "保存したデータを削除しますか?", "キャンセル", "対象を選択してください。",
                          "選択したスロットは空です。", "コーデ保存", "メインにする", "削除"};
const SlotTexts kEnglish{"Save", "Required permission information", "To save screenshots Requires storage permission.", "OK",
                         "Do you want to see the ad\nand add a slot?", "Watch", "No", "Saved to the selected slot.", "OK",
                         "The main image has been changed.", "Are you sure you want to delete the stored data?", "Cancel",
                         "Select a target first", "Slot is empty", "My Looks", "Make main", "Delete"};

template <class T>
T* at(const std::vector<eng::Ref<T>>& v, int n) {
  return n >= 0 && n < static_cast<int>(v.size()) ? v[static_cast<size_t>(n)].get() : nullptr;
}
void show(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

// ---------------------------------------------------------------- fields and texts

void ListManager::Describe(eng::TypeBuilder<ListManager>& t) {
  DescribeScreen(t);
  t.field("folderName", &ListManager::folderName);
  t.field("CloseImg", &ListManager::CloseImg).field("OpenImg", &ListManager::OpenImg);
  t.field("CharImg", &ListManager::CharImg).field("SelectImg", &ListManager::SelectImg);
  t.field("DelBtn", &ListManager::DelBtn).field("EditBtn", &ListManager::EditBtn).field("MainMark", &ListManager::MainMark);
  t.field("CharBg", &ListManager::CharBg);
  t.field("PopupUnlock", &ListManager::PopupUnlock).field("PopupSave", &ListManager::PopupSave);
  t.field("PopupChangeMain", &ListManager::PopupChangeMain).field("PopupDelete", &ListManager::PopupDelete);
  t.field("PopupPermission1", &ListManager::PopupPermission1);
  t.field("txtSaveBtn", &ListManager::txtSaveBtn).field("txtPermissionTitle", &ListManager::txtPermissionTitle);
  t.field("txtPermissionContent", &ListManager::txtPermissionContent).field("txtPermissionOK", &ListManager::txtPermissionOK);
  t.field("txtUnlockContent", &ListManager::txtUnlockContent).field("txtUnlockOK", &ListManager::txtUnlockOK);
  t.field("txtUnlockCancel", &ListManager::txtUnlockCancel).field("txtSaveContent", &ListManager::txtSaveContent);
  t.field("txtSaveOK", &ListManager::txtSaveOK).field("txtChangeOK", &ListManager::txtChangeOK);
  t.field("txtDeleteOK", &ListManager::txtDeleteOK).field("txtAlertOK", &ListManager::txtAlertOK);
  t.field("txtChangeContent", &ListManager::txtChangeContent).field("txtDeleteContent", &ListManager::txtDeleteContent);
  t.field("txtDeleteCancel", &ListManager::txtDeleteCancel).field("txtTitle", &ListManager::txtTitle);
  t.field("txtMainBtn", &ListManager::txtMainBtn).field("txtDeleteBtn", &ListManager::txtDeleteBtn);
  t.field("lookRig", &ListManager::lookRig).field("lookCamera", &ListManager::lookCamera);
  t.field("thumbLeft", &ListManager::thumbLeft).field("thumbTop", &ListManager::thumbTop);
  t.field("thumbBottom", &ListManager::thumbBottom);
  t.field("soundButtonImage", &ListManager::soundButtonImage);
  t.field("imgSoundOn", &ListManager::imgSoundOn).field("imgSoundOff", &ListManager::imgSoundOff);
  t.op("SelectSlot", &ListManager::SelectSlot).op("RequestUnlockSlot", &ListManager::RequestUnlockSlot);
  t.op("UnlockSlot", &ListManager::UnlockSlot).op("Save", &ListManager::Save).op("ChangeMain", &ListManager::ChangeMain);
  t.op("DeleteSlotChar", &ListManager::DeleteSlotChar).op("ResetChar", &ListManager::ResetChar);
  t.op("goBack", &ListManager::goBack).op("goHome", &ListManager::goHome).op("goCoordi", &ListManager::goCoordi);
  t.op("ChangeSoundOption", &ListManager::ChangeSoundOption);
}

// ---------------------------------------------------------------- lifecycle

void ListManager::Start() {
  AdManager::RegisterRewardHandler(RewardType::OPENSLOT, this, [] {
    if (ListManager* slots = ListManager::instance()) slots->UnlockSlot();
  });
  const SlotBook slots = book();
  for (int n = 0; n < slotCount(); ++n) {
    if (!slots.IsOpen(n)) continue;
    show(at(CloseImg, n), false);
    show(at(OpenImg, n), true);
    if (slots.HasData(n)) SetCharSlot(n);
  }
  // Opened by the dressing room's save button, the look to save is the one just dressed there
  // (the working look, whose picture the room has just taken); from anywhere else it is the
  // main look.
  latestSlotNum = BeforeScene::SlotBack() == std::optional<std::string>(kSceneCoordi) ? std::string("Temp")
                                                                                 : SafeSlotPrefix(CurrentSlotPrefix(), slotCount());
  repairThumbnails();
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();
  selectedSlotNum = -1;
  showMainMark();
  refreshSoundButton();
}

SlotBook ListManager::book() const {
  return SlotBook(slotCount(), GetFolderPath(), SlotBook::CatalogueCounts());
}

// ---------------------------------------------------------------- the slots

std::string ListManager::GetFolderPath() const {
  return ThumbnailFolder(world().findModule<eng::Host>(), folderName).string();
}

int ListManager::GetSDKLevel() const { return game::GetSDKLevel(world().findModule<eng::Host>()); }

void ListManager::SetCharSlot(int n) {
  if (n < 0 || n >= slotCount()) return;
  const SlotBook slots = book();
  const std::filesystem::path file = slots.ThumbnailPath(std::to_string(n));
  folderPath = file.parent_path().string();
  thumb_name = file.filename().string();
  if (!slots.HasThumbnail(std::to_string(n))) {
    show(at(CloseImg, n), false);
    show(at(OpenImg, n), true);
    return;
  }
  show(at(CloseImg, n), false);
  show(at(OpenImg, n), false);
  eng::ui::Image* picture = at(CharImg, n);
  if (picture) picture->gameObject()->SetActive(false);
  eng::ui::Image* backing = at(CharBg, n);
  if (backing) backing->gameObject()->SetActive(false);
  std::vector<uint8_t> bytes;
  std::string error;
  if (!eng::readWholeFile(file, bytes, &error) || bytes.empty()) return;  // no picture: the slot shows none
  eng::Graphics& g = eng::Graphics::of(world());
  auto image = g.codec ? g.codec->decode(bytes, &error) : std::nullopt;
  if (!image) {
    eng::log::warn("slots", "the thumbnail ", file.string(), " cannot be read: ", error);
    return;
  }
  if (backing) {
    const uint8_t* edge = &image->rgba[(static_cast<size_t>(image->height / 2) * image->width) * 4];
    backing->color = {edge[0] / 255.0f, edge[1] / 255.0f, edge[2] / 255.0f, 1};
    backing->gameObject()->SetActive(true);
  }
  if (picture) {
    picture->sprite = g.sprites.fromImage("slots/" + thumb_name, std::move(*image));
    picture->gameObject()->SetActive(true);
  }
}

void ListManager::SelectSlot(int num) {
  if (num < 0 || num >= slotCount()) return;
  if (!book().IsOpen(num)) {
    OpenPopup(PopupUnlock.get());
    return;
  }
  selectedSlotNum = num;
  for (auto& s : SelectImg) show(s.get(), false);
  show(at(SelectImg, num), true);
}

// The confirm button of the unlock popup: the lowest locked slot opens at once. (A watched
// video of the slot kind still opens one through UnlockSlot, the handler of its reward.)
void ListManager::RequestUnlockSlot() {
  UnlockSlot();
  ClosePopup();
}

void ListManager::UnlockSlot() {
  SlotBook slots = book();
  const int n = slots.UnlockLowest();
  if (n < 0) return;
  SetCharSlot(n);
}

void ListManager::ResetChar(int slotNum) {
  if (slotNum < 0 || slotNum >= slotCount()) return;
  book().ResetLook(std::to_string(slotNum));
}

void ListManager::DeleteThumbnails() {
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(GetFolderPath(), ec))
    if (entry.is_regular_file(ec)) std::filesystem::remove(entry.path(), ec);
}

// ---------------------------------------------------------------- save, make main, delete

void ListManager::Save() {
  if (selectedSlotNum < 0) {
    ShowAlert(selectMsg);
    return;
  }
  const SlotBook slots = book();
  if (!slots.IsOpen(selectedSlotNum)) return;
  const std::string target = std::to_string(selectedSlotNum);
  // The picture first, under a name of its own: when it cannot be written the slot keeps its
  // earlier look and file. Then the keys, in one commit; then the picture takes its place. A
  // save stopped between the two leaves that file behind, and the slot is drawn again from its
  // keys at the next visit (see repairThumbnails).
  const std::filesystem::path final = slots.ThumbnailPath(target);
  const std::filesystem::path to = SlotBook::IncomingPath(final);
  bool written = false;
  if (slots.HasThumbnail(latestSlotNum)) {
    eng::Graphics& g = eng::Graphics::of(world());
    auto* host = world().findModule<eng::Host>();
    std::string error;
    auto picture = g.codec ? g.codec->load(slots.ThumbnailPath(latestSlotNum), &error) : std::nullopt;
    if (picture && host && host->gallery) written = SaveThumbnail(*host->gallery, *picture, to, &error);
    if (!written) eng::log::warn("slots", "the thumbnail was not copied: ", error);
    // An unreadable picture of the look (an empty file) is drawn again rather than lost.
    if (!written && !picture) written = renderThumbnail(latestSlotNum, to);
  } else {
    written = renderThumbnail(latestSlotNum, to);
  }
  std::error_code ec;
  if (!written) {
    std::filesystem::remove(to, ec);
    ShowAlert(failMsg);
    return;
  }
  {
    eng::Prefs::Action action("a slot save");
    slots.CopyLook(latestSlotNum, target);
    slots.MarkSaved(selectedSlotNum);
    if (!action.commit()) {
      // Not on disk yet (the store tries again): the new picture stays beside the old one, and
      // the slot is drawn from whatever keys it has at the next visit.
      ShowAlert(failMsg);
      return;
    }
  }
  std::filesystem::rename(to, final, ec);
  if (ec) {
    eng::log::warn("slots", "the new picture of slot ", target, " could not take its place: ", ec.message());
    std::filesystem::remove(final, ec);  // no picture of another look: it is drawn again
  }
  SetCharSlot(selectedSlotNum);
  showMainMark();
  OpenPopup(PopupSave.get());
}

void ListManager::ChangeMain() {
  if (selectedSlotNum < 0) {
    ShowAlert(selectMsg);
    return;
  }
  const SlotBook slots = book();
  if (!slots.HasThumbnail(std::to_string(selectedSlotNum)) || !slots.HasData(selectedSlotNum)) {
    ShowAlert(emptyMsg);
    return;
  }
  slots.MakeMain(selectedSlotNum);
  latestSlotNum = std::to_string(selectedSlotNum);
  showMainMark();
  OpenPopup(PopupChangeMain.get());
}

void ListManager::DeleteSlotChar() {
  ClosePopup();
  if (selectedSlotNum < 0) {
    ShowAlert(selectMsg);
    return;
  }
  const SlotBook slots = book();
  const int n = selectedSlotNum;
  ResetChar(n);
  show(at(OpenImg, n), true);
  if (eng::ui::Image* picture = at(CharImg, n)) {
    picture->sprite = eng::Sprite();
    picture->gameObject()->SetActive(false);
  }
  if (eng::ui::Image* backing = at(CharBg, n)) backing->gameObject()->SetActive(false);
  slots.DeleteThumbnail(std::to_string(n));
  slots.DeleteThumbnail("Temp");
  // A slot that was the look to save and is now empty leaves the main look (the working look
  // when it was the main slot); the working look stays the look to save, its picture drawn again.
  if (latestSlotNum != "Temp") latestSlotNum = SafeSlotPrefix(CurrentSlotPrefix(), slotCount());
  showMainMark();
}

// ---------------------------------------------------------------- navigation and sound

void ListManager::goBack() {
  if (auto back = BeforeScene::SlotBack()) Navigation::Go(*back);  // the click comes with it
  else Navigation::PlayClick();
}
void ListManager::goHome() { Navigation::Go(kSceneHome); }
void ListManager::goCoordi() { Navigation::Go(kSceneCoordi); }

void ListManager::ChangeSoundOption() {
  if (SoundManager* sound = SoundManager::instance()) sound->ChangeSoundOptions();
  refreshSoundButton();
}

void ListManager::refreshSoundButton() {
  SoundManager* sound = SoundManager::instance();
  if (!soundButtonImage || !sound) return;
  const eng::Sprite& s = sound->soundIsOn != 0 ? imgSoundOn : imgSoundOff;
  if (s) soundButtonImage->sprite = s;
}

// ---------------------------------------------------------------- language

void ListManager::setLanguage() {
  const std::string code = ApplyLanguage(playLang, {"kr", "jp", "en"});
  const SlotTexts& t = code == "kr" ? kKorean : code == "jp" ? kJapanese : kEnglish;
  auto set = [](eng::Ref<eng::ui::Text>& field, const char* text) {
    if (field) field->text = text;
  };
  set(txtSaveBtn, t.saveBtn);
  set(txtPermissionTitle, t.permissionTitle);
  set(txtPermissionContent, t.permissionContent);
  set(txtPermissionOK, t.permissionOK);
  set(txtUnlockContent, t.unlockContent);
  set(txtUnlockOK, t.unlockOK);
  set(txtUnlockCancel, t.unlockCancel);
  set(txtSaveContent, t.saveContent);
  set(txtSaveOK, t.ok);
  set(txtChangeOK, t.ok);
  set(txtDeleteOK, t.ok);
  set(txtAlertOK, t.ok);
  set(txtChangeContent, t.changeContent);
  set(txtDeleteContent, t.deleteContent);
  set(txtDeleteCancel, t.deleteCancel);
  set(txtTitle, t.title);
  set(txtMainBtn, t.mainBtn);
  set(txtDeleteBtn, t.deleteBtn);
  selectMsg = t.selectMsg;
  emptyMsg = t.emptyMsg;
  failMsg = CaptureFailedText(code);
}

// ---------------------------------------------------------------- helpers

// A slot save stopped between its picture and its keys (a crash, a full disk) left the new
// picture under its own name: whichever keys were committed, the slot's picture is drawn again
// from them, so it never shows another look.
void ListManager::repairThumbnails() {
  // The look is drawn with the catalogue's records, which it completes in its first frame.
  if (ClothesDB* db = ClothesDB::instance(); db && !db->isLoaded) {
    Invoke([this] { repairThumbnails(); }, 0.0f);
    return;
  }
  const SlotBook slots = book();
  for (int n = 0; n < slotCount(); ++n) {
    const std::string prefix = std::to_string(n);
    const std::filesystem::path final = slots.ThumbnailPath(prefix);
    const std::filesystem::path incoming = SlotBook::IncomingPath(final);
    std::error_code ec;
    if (!std::filesystem::exists(incoming, ec)) continue;
    std::filesystem::remove(incoming, ec);
    if (!slots.HasData(n)) continue;
    eng::log::info("slots", "slot ", prefix, " was being saved: its picture is drawn again from its look");
    if (renderThumbnail(prefix, incoming) && (std::filesystem::rename(incoming, final, ec), !ec)) {
      SetCharSlot(n);
    } else {
      std::filesystem::remove(incoming, ec);
      std::filesystem::remove(final, ec);  // better no picture than another look's
      eng::log::warn("slots", "slot ", prefix, "'s picture could not be drawn again");
    }
  }
}

void ListManager::showMainMark() {
  const std::string main = SafeSlotPrefix(eng::Prefs::GetString("currentSlot", "Temp"), slotCount());
  for (int n = 0; n < static_cast<int>(MainMark.size()); ++n) show(at(MainMark, n), main == std::to_string(n));
}

// The look drawn on the screen's own character, then cut and written as the capture would.
bool ListManager::renderThumbnail(const std::string& prefix, const std::filesystem::path& file) {
  ClothesDB* db = ClothesDB::instance();
  auto* host = world().findModule<eng::Host>();
  if (!db || !lookRig || !lookCamera || !host || !host->gallery) return false;
  if (!world().store) return false;
  lookRig->Draw(*db, StoredLook(*world().store, prefix));

  const int W = eng::Screen::width(), H = eng::Screen::height();
  ScalerInfo cs;
  cs.expand = true;  // the dressing room's canvas scales so, and its thumbnails must match these
  const eng::IntRect rect = ThumbnailRect(W, H, UiScale(W, H, cs), {thumbLeft, thumbTop, thumbBottom});
  if (auto* fit = lookCamera->gameObject()->GetComponent<CameraFit>()) fit->Apply();
  auto picture = RenderAndCut(*lookCamera, W, H, rect);
  std::string error;
  if (picture && SaveThumbnail(*host->gallery, *picture, file, &error)) return true;
  eng::log::warn("slots", "the look's thumbnail could not be drawn: ", picture ? error : "nothing to draw");
  return false;
}

}  // namespace game

ENG_COMPONENT_NAMED(game::ListManager, ListManager)
