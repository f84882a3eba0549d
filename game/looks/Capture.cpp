/*
 * Takes pictures of the dressing room (the framed photo, the doll without its background, the look
 * thumbnails) and hands them to the host's gallery to save. Each shot works out a rectangle from
 * the screen size and canvas scaler, renders, cuts and saves. The outcome comes back through the
 * listener held while the component is enabled, which sets the result flag, the texts and the
 * room's notice. Photo and doll shots lock the buttons until the flash ends. The flag is cleared
 * before each save, because the listener may set it during the save call, and the thumbnail code
 * reads it straight afterwards.
 */
#include "game/looks/Capture.hpp"

#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Button.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/foundation/DayStamp.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

namespace {
// May be null, so callers test the host, and its gallery too, before saving through it.
eng::Host* hostOf(const eng::Component& c) { return c.world().findModule<eng::Host>(); }
}  // namespace

// ---------------------------------------------------------------- fields

void Capture::Describe(eng::TypeBuilder<Capture>& t) {
  t.field("folderName", &Capture::folderName);
  t.field("DisableObjests", &Capture::DisableObjests).field("EnableObjests", &Capture::EnableObjests);
  t.field("camera", &Capture::camera).field("blink", &Capture::blink);
  t.field("ButtonSave", &Capture::ButtonSave).field("ButtonCancel", &Capture::ButtonCancel);
  t.field("PopupPathInfo", &Capture::PopupPathInfo).field("cs", &Capture::cs);
  t.field("left", &Capture::left).field("top", &Capture::top).field("bottom", &Capture::bottom);
  t.field("blinkSeconds", &Capture::blinkSeconds).field("dollScale", &Capture::dollScale);
  t.op("StoragePermissionRequest", &Capture::StoragePermissionRequest);
  t.op("ReadyCapture", &Capture::ReadyCapture).op("CancelCapture", &Capture::CancelCapture);
  t.op("ImageCapture", &Capture::ImageCapture).op("DollCapture", &Capture::DollCapture);
  t.op("ThumbnailCapture", &Capture::ThumbnailCapture).op("ThumbnailCapture2", &Capture::ThumbnailCapture2);
}

// ---------------------------------------------------------------- lifecycle and the gallery's events

void Capture::Start() { playLang = eng::Prefs::GetString("Language", ""); }

void Capture::OnEnable() {
  Register(*this);
  eng::Host* host = hostOf(*this);
  if (!host || !host->gallery) return;
  // The callbacks hold a Ref and ask it at each event, so an event that comes after the component
  // is gone does nothing.
  eng::Ref<Capture> self = this;
  listener_ = host->gallery->addListener({[self](const std::string& m) {
                                            if (Capture* c = self.get()) c->onSaved(m);
                                          },
                                          [self](const std::string& e) {
                                            if (Capture* c = self.get()) c->onFailed(e);
                                          }});
}

void Capture::OnDisable() {
  eng::Host* host = hostOf(*this);
  if (host && host->gallery && listener_) host->gallery->removeListener(listener_);
  // Zero means no listener, so a second disable does not remove the same one twice.
  listener_ = 0;
}

// Thumbnail saves are reported here as well as photos, so this must suit both.
void Capture::onSaved(const std::string&) {
  lastSaved_ = true;
  const std::string text = CaptureSavedText(playLang, PhotoIntoGallery(), folderName);
  // The success text kept is the gallery one, except for Japanese.
  SUCCESS_MSG = playLang == "jp" ? text : CaptureSavedText(playLang, true, folderName);
  if (PopupPathInfo) PopupPathInfo->text = text;
  if (CoordiManager* room = CoordiManager::instance()) room->ShowPhotoSaved(true);
  eng::Host* host = hostOf(*this);
  // Where the picture really went (a gallery name, or a free name beside a taken one).
  if (host && host->gallery && !host->gallery->lastSaved().empty()) path = host->gallery->lastSaved().string();
  // Comes after path has taken the real place of the picture, so that the file rescanned is the
  // one written.
  if (OnAndroid(host) && host->gallery) host->gallery->rescan(path);
}

// Also called directly when there was no picture to save, so both kinds of failure give the same
// texts and notice.
void Capture::onFailed(const std::string& error) {
  lastSaved_ = false;
  eng::log::warn("capture", "the picture was not saved: ", error);
  FAILED_MSG = CaptureFailedText(playLang);
  if (PopupPathInfo) PopupPathInfo->text = FAILED_MSG;
  if (CoordiManager* room = CoordiManager::instance()) room->ShowPhotoSaved(false);
}

// ---------------------------------------------------------------- the permission

int Capture::GetSDKLevel() const { return game::GetSDKLevel(hostOf(*this)); }

// With the permission already there the frame opens at once. Otherwise it opens when the request
// is granted, and a refusal brings up the room's notice instead.
void Capture::StoragePermissionRequest() {
  if (CheckPermissions()) {
    ReadyCapture();
    return;
  }
  eng::Ref<Capture> self = this;
  RequestStoragePermissions(
      [self] {
        if (Capture* c = self.get()) c->ReadyCapture();
      },
      [] {
        // The notice of the screen the player is on, with its settings button.
        if (CoordiManager* room = CoordiManager::instance()) room->OpenPopup(room->PopupPermission1.get());
      });
}

// ---------------------------------------------------------------- the frame

void Capture::ReadyCapture() {
  for (auto& o : DisableObjests)
    if (o) o->SetActive(false);
  for (auto& o : EnableObjests)
    if (o) o->SetActive(true);
}

// Whether the frame is open is read from its pieces, not kept in a flag, so it stays right however
// they were switched. With no pieces listed the answer is false.
bool Capture::FrameShown() const {
  for (auto& o : EnableObjests)
    if (o && o->activeSelf()) return true;
  return false;
}

// Switches on every listed control, whatever its state was before the frame opened.
void Capture::CancelCapture() {
  for (auto& o : EnableObjests)
    if (o) o->SetActive(false);
  for (auto& o : DisableObjests)
    if (o) o->SetActive(true);
}

// ---------------------------------------------------------------- the photo

bool Capture::PhotoIntoGallery() const {
  // On Android, level 30 and up goes to the gallery and level 29 and below to a file in the app's
  // photo folder. Other platforms use the gallery.
  eng::Host* host = hostOf(*this);
  return !OnAndroid(host) || GetSDKLevel() >= 30;
}

void Capture::ImageCapture() {
  // Keeps a second tap from starting another shot; Flash gives the buttons back.
  setButtons(false);
  eng::Host* host = hostOf(*this);
  const bool gallery = PhotoIntoGallery();
  // On Android the path is set even when the gallery takes the picture; onSaved replaces it if the
  // gallery tells where the picture went.
  if (OnAndroid(host)) path = photoPath(PhotoFileName(LocalNow()));
  const int W = eng::Screen::width(), H = eng::Screen::height();
  auto picture = shoot(PhotoRect(W, H, UiScale(W, H, scaler()), panels()));
  lastSaved_ = false;
  if (!picture) {
    onFailed("nothing to capture");
  } else if (host && host->gallery) {
    if (gallery) {
      host->gallery->saveToGallery(*picture, folderName);
    } else {
      host->gallery->saveJpeg(*picture, path, eng::ExistingFile::KeepBoth);
    }
  }
  // Runs after a failure too, since it is what makes the buttons usable again.
  StartCoroutine(Flash());
}

// Same course as ImageCapture, but saved as PNG, which can hold transparency where JPEG cannot.
void Capture::DollCapture() {
  setButtons(false);
  eng::Host* host = hostOf(*this);
  const bool gallery = PhotoIntoGallery();
  if (OnAndroid(host)) path = photoPath(DollFileName(LocalNow()));
  const int W = eng::Screen::width(), H = eng::Screen::height();
  const eng::IntRect rect = PhotoRect(W, H, UiScale(W, H, scaler()), panels());
  std::optional<eng::Image> picture;
  if (eng::Camera* cam = camera ? camera.get() : eng::Camera::main()) {
    // The room's background (and its overlay) stays out of the picture.
    CharacterRig* rig = nullptr;
    if (CoordiManager* room = CoordiManager::instance()) rig = room->live.get();
    eng::GameObject* bg = rig && rig->Bg ? rig->Bg->gameObject() : nullptr;
    eng::GameObject* overlay = rig ? rig->Bg11.get() : nullptr;
    // The states are remembered so that a background that was already hidden is not switched on
    // after the shot.
    const bool bgOn = bg && bg->activeSelf(), overlayOn = overlay && overlay->activeSelf();
    if (bg) bg->SetActive(false);
    if (overlay) overlay->SetActive(false);
    // The picture must be rendered between hiding the background and restoring it.
    picture = RenderDollAndCut(*cam, W, H, rect, dollScale);
    if (bg) bg->SetActive(bgOn);
    if (overlay) overlay->SetActive(overlayOn);
  }
  lastSaved_ = false;
  if (!picture) {
    onFailed("nothing to capture");
  } else if (host && host->gallery) {
    if (gallery) host->gallery->savePngToGallery(*picture, folderName);
    else host->gallery->savePng(*picture, path, eng::ExistingFile::KeepBoth);
  }
  StartCoroutine(Flash());
}

eng::Routine Capture::Flash() {
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(sound->soundShutter);
  if (blink) blink->SetActive(true);
  // Waits without blocking the game; the blink stays up meanwhile and the buttons stay locked.
  co_await eng::Seconds{blinkSeconds};
  if (blink) blink->SetActive(false);
  setButtons(true);
  if (CoordiManager* room = CoordiManager::instance()) room->OpenPopup(room->PopupSave.get());
}

// ---------------------------------------------------------------- the thumbnails

// The room dresses the working look, whatever slot it was opened with: its picture is the working
// look's, and a saved slot's picture changes only when the slot screen saves into it.
std::filesystem::path Capture::thumbnailPath() {
  SlotNum = "Temp";
  const auto folder = ThumbnailFolder(hostOf(*this), folderName);
  // The folder must exist before the picture is written into it.
  eng::EnsureDirectory(folder);
  return folder / ThumbnailName(SlotNum);
}

// True only if the gallery reported the save before ThumbnailCapture returned, as the flag is read
// at once.
bool Capture::WriteLookThumbnail() {
  ThumbnailCapture();
  return lastSaved_;
}

// Tells the caller whether there was a frame to close.
bool Capture::CloseFrame() {
  if (!FrameShown()) return false;
  CancelCapture();
  return true;
}

void Capture::ThumbnailCapture() {
  path = thumbnailPath().string();
  const int W = eng::Screen::width(), H = eng::Screen::height();
  const eng::IntRect rect = ThumbnailRect(W, H, UiScale(W, H, scaler()), panels());
  // The frame's pieces take the place of the controls (the preview among them) for the shot.
  ReadyCapture();
  auto picture = shoot(rect);
  // Clears the result of an earlier photo, which would otherwise pass for this thumbnail's and
  // keep an outdated file from being removed below.
  lastSaved_ = false;
  eng::Host* host = hostOf(*this);
  if (!picture) onFailed("nothing to capture");
  else if (host && host->gallery) host->gallery->saveJpeg(*picture, path, eng::ExistingFile::Replace);
  // A picture of the look that could not be written (a full disk) leaves no older one behind
  // to be taken for it: the slot screen draws the look again instead.
  if (!lastSaved_ && host && host->gallery) {
    // With the error code, a file that is not there or cannot be removed raises no exception, so
    // the controls are still restored below.
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  // Reached on success and failure alike, so the room gets its controls back either way.
  CancelCapture();
}

void Capture::ThumbnailCapture2() {
  // The current slot is taken only when no slot name has been set; an earlier value is kept.
  if (SlotNum.empty()) SlotNum = SafeSlotPrefix(CurrentSlotPrefix());
  const auto folder = ThumbnailFolder(hostOf(*this), folderName);
  eng::EnsureDirectory(folder);
  path = (folder / ThumbnailName(SafeSlotPrefix(SlotNum))).string();
  const int W = eng::Screen::width(), H = eng::Screen::height();
  // Shoots the screen as it stands: unlike ThumbnailCapture it neither opens the frame nor uses
  // the panels' sizes.
  auto picture = shoot(Thumbnail2Rect(W, H, scaler()));
  lastSaved_ = false;
  eng::Host* host = hostOf(*this);
  if (!picture) return onFailed("nothing to capture");
  if (!host || !host->gallery) return;
  // Not the same choice as PhotoIntoGallery: off Android this writes a file at path, replacing the
  // one there.
  if (OnAndroid(host) && GetSDKLevel() >= 30) host->gallery->saveToGallery(*picture, folderName);
  else host->gallery->saveJpeg(*picture, path, eng::ExistingFile::Replace);
}

// ---------------------------------------------------------------- helpers

// Where a picture of an older phone goes: a file of that name in the app's photo folder.
std::string Capture::photoPath(const std::string& fileName) {
  const auto folder = PhotoFolder(hostOf(*this), folderName);
  eng::EnsureDirectory(folder);
  return (folder / fileName).string();
}

// Without a camera there is no picture, and the callers report that as a failed save. The whole
// screen size goes into the render, and rect is the part cut out.
std::optional<eng::Image> Capture::shoot(const eng::IntRect& rect) {
  eng::Camera* cam = camera ? camera.get() : eng::Camera::main();
  if (!cam) return std::nullopt;
  return RenderAndCut(*cam, eng::Screen::width(), eng::Screen::height(), rect);
}

// Without a canvas scaler the default values of ScalerInfo are used.
ScalerInfo Capture::scaler() const {
  ScalerInfo info;
  if (cs)
    info = {cs->referenceResolution.x, cs->referenceResolution.y, cs->matchWidthOrHeight,
            cs->screenMatchMode == eng::ui::CanvasScaler::ScreenMatchMode::Expand};
  return info;
}

FramePanels Capture::panels() const {
  // The laid-out size; a panel never laid out yet (the frame not shown so far) by its own size.
  auto width = [](const eng::Ref<eng::GameObject>& o) {
    if (!o) return 0.0f;
    // A panel with a computed width of 0 and a set width of 120 counts as 120, so the first shot
    // is framed before any layout has run.
    return o->rect.computed.w > 0 ? o->rect.computed.w : o->rect.sizeDelta.x;
  };
  auto height = [](const eng::Ref<eng::GameObject>& o) {
    if (!o) return 0.0f;
    return o->rect.computed.h > 0 ? o->rect.computed.h : o->rect.sizeDelta.y;
  };
  // A missing panel counts as 0 and takes no room from the picture.
  return {width(left), height(top), height(bottom)};
}

// The buttons stay visible and only stop reacting; an object without a Button is skipped.
void Capture::setButtons(bool on) {
  for (auto* o : {ButtonSave.get(), ButtonCancel.get()})
    if (o)
      if (auto* b = o->GetComponent<eng::ui::Button>()) b->interactable = on;
}

}  // namespace game

ENG_COMPONENT_NAMED(game::Capture, Capture)
