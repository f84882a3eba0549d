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
#include "game/foundation/TextTable.hpp"
#include "game/looks/CaptureRules.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

namespace {
// Null stands for both an index out of range and an empty Ref, so callers need one test, and a
// scene list may be shorter than slotCount.
template <class T>
T* at(const std::vector<eng::Ref<T>>& v, int n) {
  return n >= 0 && n < static_cast<int>(v.size()) ? v[static_cast<size_t>(n)].get() : nullptr;
}
// Accepts null so that the result of at() can be passed straight in.
void show(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

// ---------------------------------------------------------------- fields and texts

void ListManager::Describe(eng::TypeBuilder<ListManager>& t) {
  DescribeScreen(t);
  t.field("folderName", &ListManager::folderName);
  // These lists run in parallel: entry n of CloseImg, OpenImg, CharImg, SelectImg, MainMark and
  // CharBg belongs to slot n, counted from 0.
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
  // Nothing is cached, so each action works with the slot count, folder and catalogue as they are
  // at that moment.
  return SlotBook(slotCount(), GetFolderPath(), SlotBook::CatalogueCounts());
}

// ---------------------------------------------------------------- the slots

std::string ListManager::GetFolderPath() const {
  return ThumbnailFolder(world().findModule<eng::Host>(), folderName).string();
}

int ListManager::GetSDKLevel() const { return game::GetSDKLevel(world().findModule<eng::Host>()); }

// Leaves the slot in one of three states: open and empty without a thumbnail, blank when the file
// cannot be read or decoded, or the picture over a matching backing colour. Numbers outside the
// slots are ignored.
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
  // Picture and backing are hidden before the file is read, so the early returns below leave no
  // earlier look standing in the slot.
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
    // The backing takes its colour from the leftmost pixel of the middle row, at four bytes a
    // pixel: in a 600 x 1000 image that is byte 500 * 600 * 4 = 1200000. It must be read before
    // the image is moved into the sprite below.
    const uint8_t* edge = &image->rgba[(static_cast<size_t>(image->height / 2) * image->width) * 4];
    backing->color = {edge[0] / 255.0f, edge[1] / 255.0f, edge[2] / 255.0f, 1};
    backing->gameObject()->SetActive(true);
  }
  if (picture) {
    picture->sprite = g.sprites.fromImage("slots/" + thumb_name, std::move(*image));
    picture->gameObject()->SetActive(true);
  }
}

// A tap on a closed slot only offers to unlock it; the earlier selection and its mark stay.
void ListManager::SelectSlot(int num) {
  if (num < 0 || num >= slotCount()) return;
  if (!book().IsOpen(num)) {
    OpenPopup(PopupUnlock.get());
    return;
  }
  selectedSlotNum = num;
  // The other marks go off first, so no more than one slot looks selected.
  for (auto& s : SelectImg) show(s.get(), false);
  show(at(SelectImg, num), true);
}

// The confirm button of the unlock popup: the lowest locked slot opens at once. (A watched
// video of the slot kind still opens one through UnlockSlot, the handler of its reward.)
void ListManager::RequestUnlockSlot() {
  UnlockSlot();
  ClosePopup();
}

// The book chooses which slot opens; the one tapped is not passed on, and the selection does not
// move. A negative number means there is nothing to redraw.
void ListManager::UnlockSlot() {
  SlotBook slots = book();
  const int n = slots.UnlockLowest();
  if (n < 0) return;
  SetCharSlot(n);
}

// Clears the stored look only. The thumbnail file and the images on screen are left to
// DeleteSlotChar.
void ListManager::ResetChar(int slotNum) {
  if (slotNum < 0 || slotNum >= slotCount()) return;
  book().ResetLook(std::to_string(slotNum));
}

void ListManager::DeleteThumbnails() {
  // With an error code the iterator does not throw on a missing folder but equals the end, so the
  // loop is skipped. Subfolders are left alone.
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
  // A slot counts as empty when either part is missing, so a look without a picture cannot become
  // the main one, nor a picture without a look.
  if (!slots.HasThumbnail(std::to_string(selectedSlotNum)) || !slots.HasData(selectedSlotNum)) {
    ShowAlert(emptyMsg);
    return;
  }
  slots.MakeMain(selectedSlotNum);
  // Kept in step with the new main slot, so a Save that follows copies from it.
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
  // With no screen to return to, the button still gives its click.
  if (auto back = BeforeScene::SlotBack()) Navigation::Go(*back);  // the click comes with it
  else Navigation::PlayClick();
}
void ListManager::goHome() { Navigation::Go(kSceneHome); }
void ListManager::goCoordi() { Navigation::Go(kSceneCoordi); }

void ListManager::ChangeSoundOption() {
  if (SoundManager* sound = SoundManager::instance()) sound->ChangeSoundOptions();
  // Comes after the switch, because the icon is chosen from the sound manager's new state.
  refreshSoundButton();
}

void ListManager::refreshSoundButton() {
  SoundManager* sound = SoundManager::instance();
  if (!soundButtonImage || !sound) return;
  // soundIsOn is a number, and any value but 0 counts as on. A sprite that was not set leaves the
  // present icon in place instead of blanking it.
  const eng::Sprite& s = sound->soundIsOn != 0 ? imgSoundOn : imgSoundOff;
  if (s) soundButtonImage->sprite = s;
}

// ---------------------------------------------------------------- language

void ListManager::setLanguage() {
  const std::string code = ApplyLanguage(playLang);
  auto tr = [&code](const char* name) { return Tr(code, std::string("slots.") + name); };
  auto set = [&tr](eng::Ref<eng::ui::Text>& field, const char* name) {
    if (field) field->text = tr(name);
  };
  set(txtSaveBtn, "saveBtn");
  set(txtPermissionTitle, "permissionTitle");
  set(txtPermissionContent, "permissionContent");
  set(txtPermissionOK, "permissionOK");
  set(txtUnlockContent, "unlockContent");
  set(txtUnlockOK, "unlockOK");
  set(txtUnlockCancel, "unlockCancel");
  set(txtSaveContent, "saveContent");
  set(txtSaveOK, "ok");
  set(txtChangeOK, "ok");
  set(txtDeleteOK, "ok");
  set(txtAlertOK, "ok");
  set(txtChangeContent, "changeContent");
  set(txtDeleteContent, "deleteContent");
  set(txtDeleteCancel, "deleteCancel");
  set(txtTitle, "title");
  set(txtMainBtn, "mainBtn");
  set(txtDeleteBtn, "deleteBtn");
  selectMsg = tr("selectMsg");
  emptyMsg = tr("emptyMsg");
  // Each alert brings its own message; until one does, the popup holds the commonest.
  if (txtAlertContent) txtAlertContent->text = selectMsg;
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
  // The comparison is made on text: a stored "2" lights the mark at index 2 and turns the others
  // off, while a value that is no slot number lights none.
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
