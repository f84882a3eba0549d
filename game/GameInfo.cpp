// Build facts the program reports about itself.
namespace game {
const char* VersionText() { return "0.1.0"; }
}  // namespace game
