/*
 * Forwards each call to the TimeState of World::current(), so a world must exist first.
 */
#include "engine/core/Time.hpp"

#include "engine/core/World.hpp"

namespace eng::Time {
float deltaTime() { return World::current().time.deltaTime; }
float unscaledDeltaTime() { return World::current().time.unscaledDeltaTime; }
float timeScale() { return World::current().time.timeScale; }
// A negative scale is stored as 0: game time can stop but not run backwards.
void setTimeScale(float scale) { World::current().time.timeScale = scale < 0 ? 0 : scale; }
double time() { return World::current().time.time; }
double unscaledTime() { return World::current().time.unscaledTime; }
double realtimeSinceStartup() { return World::current().time.unscaledTime; }
int frameCount() { return World::current().time.frameCount; }
}  // namespace eng::Time
