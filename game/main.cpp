// The program: play in a window, play a script headless, or read and write the store (prefs).
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.hpp"
#include "engine/content/SceneFile.hpp"
#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "game/foundation/GameServices.hpp"
#include "game/foundation/PrefsCommandLine.hpp"

int main(int argc, char** argv) {
  game::PrefsCommandLine prefs(eng::OpenProgressStoreForCommand);
  eng::AppHooks hooks;
  hooks.commands.push_back(prefs.AsCommand());
  hooks.firstScene = "Splash";  // it holds the process-wide services
  hooks.openStore = [](const std::filesystem::path& dataDir, std::string&) { return eng::OpenProgressStore(dataDir); };
  hooks.registerServices = [](eng::AppContext& ctx) {
    // The splash scene holds the process-wide services; a start in another scene gets them here.
    if (!ctx.options.scene.empty() && ctx.options.scene != "Splash") game::GameServices::Start(ctx.world);
    // The rewarded video and the consent form are drawn above every screen.
    if (eng::GameObject* overlay = eng::LoadPrefab(ctx.world, "AdOverlay")) ctx.world.Instantiate(overlay, nullptr);
    // A scene change is a quiet moment for the store to fold its log back into the file.
    eng::World* world = &ctx.world;
    ctx.world.scenes().sceneLoaded.connect([world](const std::string&) {
      if (auto* sqlite = dynamic_cast<eng::SqliteStore*>(world->store)) sqlite->Checkpoint();
    });
  };
  return eng::RunApp(argc, argv, hooks);
}
