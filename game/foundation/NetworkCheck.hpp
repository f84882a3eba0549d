#pragma once
// The network check a screen may carry (the splash, the title and the home screen do): when
// the screen starts on a device without network reachability it logs the problem and shows
// its NetworkPopup, whose confirm button (NetworkCheckOK) ends the app. With a network,
// nothing happens.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace game {

class NetworkCheck : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> NetworkPopup;

  static void Describe(eng::TypeBuilder<NetworkCheck>& t);

  void NetworkCheckOK();

 protected:
  void Start() override;
};

}  // namespace game
