// Camera properties, forwarded to a slot's grabber, and the device queries,
// answered by a grabber the capturer keeps for them.
#include "capturer/Capturer2.h"
#include "model/NoThrow.h"

namespace capture {

// The kept grabber, made on first need; failed is set (and null given) when
// what the factory made is no grabber. An exception of the factory gives
// null with failed clear.
IBCommonObj* Capturer2::CachedGrabber(bool& failed) {
  failed = false;
  if (cachedGrabber_.object == nullptr) {
    if (!RunWithoutThrowing([&] { cachedGrabber_ = MakeGrabber(); })) return nullptr;
    if (cachedGrabber_.object == nullptr) {
      failed = true;
      return nullptr;
    }
  }
  return cachedGrabber_.object;
}

template <typename Interface>
Interface* Capturer2::CachedInterface(const char* name, bool& failed) {
  IBCommonObj* grabber = CachedGrabber(failed);
  if (grabber == nullptr) return nullptr;
  auto* found = static_cast<Interface*>(grabber->GetInterface(name));
  failed = found == nullptr;
  return found;
}

template <typename Interface, typename Ask>
std::int32_t Capturer2::AskCachedGrabber(const char* name, Ask&& ask) {
  bool failed = false;
  Interface* found = CachedInterface<Interface>(name, failed);
  if (found == nullptr) return failed ? -1 : 0;
  return ask(*found);
}

std::int32_t Capturer2::GetDeviceCount() {
  return AskCachedGrabber<IVideoGrabber2Capabilities>(
      "IVideoGrabber2Capabilities",
      [](IVideoGrabber2Capabilities& capabilities) { return capabilities.GetDeviceCount(); });
}

IMultipletCapabilities* Capturer2::GetDeviceCapabilities(std::int32_t device) {
  bool failed = false;
  auto* capabilities =
      CachedInterface<IVideoGrabber2Capabilities>("IVideoGrabber2Capabilities", failed);
  return capabilities != nullptr ? capabilities->GetDeviceCapabilities(device) : nullptr;
}

std::int32_t Capturer2::ComInitialize() {
  return AskCachedGrabber<IVideoGrabber2Utilities>(
      "IVideoGrabber2Utilities",
      [](IVideoGrabber2Utilities& utilities) { return utilities.ComInitialize(0); });
}

std::int32_t Capturer2::ComUninitialize() {
  return AskCachedGrabber<IVideoGrabber2Utilities>(
      "IVideoGrabber2Utilities",
      [](IVideoGrabber2Utilities& utilities) { return utilities.ComUninitialize(0); });
}

// Null with the refusal's status in `refusal` when capture does not run or
// the slot is not one; a grabber without properties answers as one whose
// property interfaces are missing.
IVideoGrabber2Properties* Capturer2::SlotProperties(std::int32_t slot, std::int32_t& refusal) {
  if (!running_ || slotCount_ == 0) {
    refusal = lastStatus_ = kStatusWrongState;
    return nullptr;
  }
  if (slot < 0 || slot >= slotCount_) {
    refusal = lastStatus_ = kStatusBadParameter;
    return nullptr;
  }
  refusal = -1;
  return static_cast<IVideoGrabber2Properties*>(
      grabbers_[static_cast<std::size_t>(slot)].object->GetInterface("IVideoGrabber2Properties"));
}

std::int32_t Capturer2::SetProperty(std::int32_t slot, std::int32_t reserved, std::int32_t property,
                                    std::int32_t value, std::int32_t flags) {
  std::int32_t refusal = 0;
  IVideoGrabber2Properties* properties = SlotProperties(slot, refusal);
  if (properties == nullptr) return refusal;
  return properties->SetProperty(reserved, property, value, flags);
}

std::int32_t Capturer2::GetProperty(std::int32_t slot, std::int32_t reserved, std::int32_t property,
                                    std::int32_t* pValue, std::int32_t* pFlags) {
  std::int32_t refusal = 0;
  IVideoGrabber2Properties* properties = SlotProperties(slot, refusal);
  if (properties == nullptr) return refusal;
  return properties->GetProperty(reserved, property, pValue, pFlags);
}

std::int32_t Capturer2::GetPropertyRange(std::int32_t slot, std::int32_t reserved,
                                         std::int32_t property, std::int32_t* pMin,
                                         std::int32_t* pMax, std::int32_t* pStep,
                                         std::int32_t* pDefault, std::int32_t* pCapsFlags) {
  std::int32_t refusal = 0;
  IVideoGrabber2Properties* properties = SlotProperties(slot, refusal);
  if (properties == nullptr) return refusal;
  lastStatus_ =
      properties->GetPropertyRange(reserved, property, pMin, pMax, pStep, pDefault, pCapsFlags);
  return lastStatus_;
}

}  // namespace capture
