/*
 * Asks for the storage permissions that fit the phone's SDK level and shows a notice on refusal.
 * On start the component checks what is granted; if something is missing, it sends one request
 * whose answers are tallied, and a refusal leads to showNotice. The notice shares the popup state
 * of the Screen on the same object, and ClosePopup gives that state back. The free functions look
 * up the Host through the current World at each call.
 */
#include "game/looks/PermissionCheck.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "game/foundation/Screen.hpp"
#include "game/looks/LookFiles.hpp"

namespace game {

namespace {
eng::Host* host() {
  eng::World* w = eng::World::currentOrNull();
  return w ? w->findModule<eng::Host>() : nullptr;
}
}  // namespace

std::vector<std::string> StoragePermissionsFor(int sdkLevel) {
  if (sdkLevel > 32) return {READ_MEDIA_PERMISSION};
  return {READ_STORAGE_PERMISSION, WRITE_STORAGE_PERMISSION};
}

bool CheckStoragePermissions() {
  eng::Host* h = host();
  if (!OnAndroid(h)) return true;
  // On Android without a permissions bridge nothing can be confirmed, so the answer is no;
  // RequestStoragePermissions reports a denial in the same case.
  if (!h->permissions) return false;
  const int level = GetSDKLevel(h);
  if (level > 32) return h->permissions->isGranted(READ_MEDIA_PERMISSION);
  return h->permissions->isGranted(READ_STORAGE_PERMISSION) && h->permissions->isGranted(WRITE_STORAGE_PERMISSION);
}

void RequestStoragePermissions(std::function<void()> onGranted, std::function<void()> onDenied) {
  eng::Host* h = host();
  if (!h || !h->permissions) {
    if (onDenied) onDenied();
    return;
  }
  const auto names = StoragePermissionsFor(GetSDKLevel(h));
  // The answers come one per name; the request as a whole is granted only when all are.
  struct Tally {
    size_t answered = 0, refused = 0;
  };
  // Both callbacks share these counters through the shared_ptr, which keeps them alive for answers
  // that come after this function has returned. With two names, one granted and one denied give
  // answered 2 and refused 1, so onDenied runs once.
  auto tally = std::make_shared<Tally>();
  const size_t total = names.size();
  auto settle = [tally, total, onGranted, onDenied] {
    if (tally->answered != total) return;
    if (tally->refused > 0) {
      if (onDenied) onDenied();
    } else if (onGranted) {
      onGranted();
    }
  };
  eng::PermissionCallbacks callbacks;
  callbacks.granted = [tally, settle](const std::string&) {
    ++tally->answered;
    settle();
  };
  callbacks.denied = [tally, settle](const std::string&) {
    ++tally->answered;
    ++tally->refused;
    settle();
  };
  h->permissions->request(names, std::move(callbacks));
}

void OpenStorageSettings() {
  eng::Host* h = host();
  if (!h || !h->android) {
    eng::log::error("permissions", "OpenAppSetting: no Android bridge");
    return;
  }
  h->android->openAppSettings();
}

// ---------------------------------------------------------------- the component

void PermissionCheck::Describe(eng::TypeBuilder<PermissionCheck>& t) {
  t.field("PopupPermission1", &PermissionCheck::PopupPermission1);
  t.op("StoragePermissionRequest", &PermissionCheck::StoragePermissionRequest);
  t.op("OpenAppSetting", &PermissionCheck::OpenAppSetting);
  t.op("ClosePopup", &PermissionCheck::ClosePopup);
}

void PermissionCheck::Start() { StoragePermissionRequest(); }

// The game:: prefix is needed because the member hides the free function of the same name.
int PermissionCheck::GetSDKLevel() const { return game::GetSDKLevel(host()); }

void PermissionCheck::StoragePermissionRequest() {
  if (CheckPermissions()) return;
  onCheck = true;
  // The answer may come when the component is gone, so the callback holds a Ref and tests it
  // before showing the notice.
  eng::Ref<PermissionCheck> self = this;
  RequestStoragePermissions([] {},
                            [self] {
                              if (PermissionCheck* me = self.get()) me->showNotice();
                            });
  onCheck = false;
}

void PermissionCheck::showNotice() {
  CurrentPopup = PopupPermission1;
  if (!PopupPermission1) return;
  PopupPermission1->SetActive(true);
  // The screen's back key closes the notice like any of its popups.
  if (Screen* screen = gameObject()->GetComponent<Screen>(); screen && !screen->isOpenPopup) {
    screen->CurrentPopup = PopupPermission1;
    screen->isOpenPopup = true;
  }
}

void PermissionCheck::ClosePopup() {
  if (CurrentPopup) CurrentPopup->SetActive(false);
  // The screen's popup state is cleared only if it holds this notice; a popup the screen had open
  // before stays registered.
  if (Screen* screen = gameObject()->GetComponent<Screen>(); screen && screen->CurrentPopup == CurrentPopup) {
    screen->CurrentPopup = nullptr;
    screen->isOpenPopup = false;
  }
  CurrentPopup = nullptr;
}

void PermissionCheck::OpenAppSetting() { OpenStorageSettings(); }

}  // namespace game

ENG_COMPONENT_NAMED(game::PermissionCheck, PermissionCheck)
