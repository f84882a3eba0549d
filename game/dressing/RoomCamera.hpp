#pragma once
// What the dressing room asks of the camera in its scene (the photo and thumbnail capture,
// which belongs with the looks and slots): the look's thumbnail before the slot screen opens,
// and the capture frame that the back key closes first. The capture registers itself in its
// world; the room finds it there.
#include <string>

#include "engine/core/World.hpp"

namespace game {

class RoomCamera {
 public:
  virtual ~RoomCamera() = default;

  // The current look's thumbnail for the slot screen; false when it could not be written.
  virtual bool WriteLookThumbnail() = 0;
  // Closes the capture frame when it is up; false when it was not.
  virtual bool CloseFrame() = 0;
  // What the room tells the player when the thumbnail could not be written.
  virtual std::string ThumbnailFailedText(const std::string& lang) const = 0;

  // The camera of the world's open scene, if it has one.
  static RoomCamera* Of(eng::World& world) { return dynamic_cast<RoomCamera*>(world.registeredService(typeid(RoomCamera))); }

 protected:
  static void Register(eng::Component& self) { self.world().registerService(typeid(RoomCamera), &self); }
};

}  // namespace game
