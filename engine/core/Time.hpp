#pragma once
// The game clock. deltaTime is scaled by timeScale (0 stops game time: routines waiting
// Seconds stand still, unscaled fades go on); the unscaled values follow real frames.
namespace eng {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;          // game seconds since start
  double unscaledTime = 0;  // real seconds since start (fixed steps when headless)
  int frameCount = 0;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is not one giant step
};

// Static-style access to the current world's clock, as game code reads it.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float timeScale();
void setTimeScale(float scale);
double time();
double unscaledTime();
double realtimeSinceStartup();
int frameCount();
}  // namespace Time

}  // namespace eng
