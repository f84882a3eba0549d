/*
 * Turns consent states into fixed English words.
 */
#include "engine/platform/RewardedAds.hpp"

namespace eng {

const char* consentStatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::NotRequired: return "not required";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
  }
  // Reached only by a value outside the enum, such as a bad cast.
  return "?";
}

}  // namespace eng
