/*
 * Maps property numbers to V4L2 control ids through two constant tables, one for each property
 * group. Every get, set or range call first looks up its pair, then asks the node, and keeps
 * nothing between calls. A property without a pair gives E_PROP_ID_UNSUPPORTED before the node is
 * touched. Errors of a vanished device are kept apart from other failures, so that callers can
 * tell the two.
 */
#include "sources/v4l2/V4l2Controls.h"

#include <linux/videodev2.h>

#include <cerrno>

namespace platform::dshow::sources::v4l2 {

namespace {

struct ControlPair {
  std::uint32_t value;  // 0: V4L2 has no such control
  std::uint32_t automatic;  // 0: no automatic mode
  std::int32_t autoOn;      // the auto control's value for "automatic"
  std::int32_t autoOff;
};

// The row position is the property number, so rows must keep their order, and a property without a
// control still needs its zero row.
constexpr ControlPair kProcAmp[kProcAmpProperties] = {
    {V4L2_CID_BRIGHTNESS, 0, 0, 0},
    {V4L2_CID_CONTRAST, 0, 0, 0},
    {V4L2_CID_HUE, V4L2_CID_HUE_AUTO, 1, 0},
    {V4L2_CID_SATURATION, 0, 0, 0},
    {V4L2_CID_SHARPNESS, 0, 0, 0},
    {V4L2_CID_GAMMA, 0, 0, 0},
    {0, 0, 0, 0},  // colour enable
    {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, 1, 0},
    {V4L2_CID_BACKLIGHT_COMPENSATION, 0, 0, 0},
    {V4L2_CID_GAIN, V4L2_CID_AUTOGAIN, 1, 0},
};

// The exposure mode is a menu and not a switch, which is why its on and off values are named
// constants instead of 1 and 0.
constexpr ControlPair kCameraControl[kCameraControlProperties] = {
    {V4L2_CID_PAN_ABSOLUTE, 0, 0, 0},
    {V4L2_CID_TILT_ABSOLUTE, 0, 0, 0},
    {0, 0, 0, 0},  // roll
    {V4L2_CID_ZOOM_ABSOLUTE, 0, 0, 0},
    {V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY,
     V4L2_EXPOSURE_MANUAL},
    {V4L2_CID_IRIS_ABSOLUTE, 0, 0, 0},
    {V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, 1, 0},
};

// Null for a negative number, one past the table's end, or a zero row such as proc-amp 6.
const ControlPair* PairOf(PropertyGroup group, LONG property) {
  if (property < 0) return nullptr;
  if (group == PropertyGroup::kProcAmp) {
    return property < kProcAmpProperties && kProcAmp[property].value != 0 ? &kProcAmp[property] : nullptr;
  }
  return property < kCameraControlProperties && kCameraControl[property].value != 0
             ? &kCameraControl[property]
             : nullptr;
}

// Id 0 stands for a missing auto control and is answered without asking the node.
bool Exists(const V4l2Node& node, std::uint32_t id) {
  if (id == 0) return false;
  v4l2_queryctrl query{};
  query.id = id;
  return node.Ioctl(VIDIOC_QUERYCTRL, &query) == 0 && (query.flags & V4L2_CTRL_FLAG_DISABLED) == 0;
}

HRESULT Failure(int error) { return IsDeviceLost(error) ? VFW_E_NO_CAPTURE_HARDWARE : E_FAIL; }

}  // namespace

HRESULT GetControlRange(const V4l2Node& node, PropertyGroup group, LONG property, PropertyRange& range) {
  const ControlPair* pair = PairOf(group, property);
  if (pair == nullptr) return E_PROP_ID_UNSUPPORTED;
  v4l2_queryctrl query{};
  query.id = pair->value;
  if (const int error = node.Ioctl(VIDIOC_QUERYCTRL, &query); error != 0) {
    // EINVAL is how V4L2 says that the node has no such control.
    return error == EINVAL ? E_PROP_ID_UNSUPPORTED : Failure(error);
  }
  if ((query.flags & V4L2_CTRL_FLAG_DISABLED) != 0) return E_PROP_ID_UNSUPPORTED;
  // A step of zero or less is reported as 1. Automatic is offered only if this node really has the
  // auto control, not merely because the table names one.
  range = {query.minimum, query.maximum, query.step > 0 ? query.step : 1, query.default_value,
           kPropertyFlagsManual | (Exists(node, pair->automatic) ? kPropertyFlagsAuto : 0)};
  return S_OK;
}

HRESULT GetControl(const V4l2Node& node, PropertyGroup group, LONG property, LONG& value, LONG& flags) {
  const ControlPair* pair = PairOf(group, property);
  if (pair == nullptr) return E_PROP_ID_UNSUPPORTED;
  v4l2_control control{pair->value, 0};
  if (const int error = node.Ioctl(VIDIOC_G_CTRL, &control); error != 0) {
    return error == EINVAL ? E_PROP_ID_UNSUPPORTED : Failure(error);
  }
  value = control.value;
  flags = kPropertyFlagsManual;
  v4l2_control automatic{pair->automatic, 0};
  // Compared with the off value, so exposure modes other than manual all read as automatic,
  // including ones SetControl does not choose. If the mode cannot be read, the property counts as
  // manual.
  if (pair->automatic != 0 && node.Ioctl(VIDIOC_G_CTRL, &automatic) == 0 &&
      automatic.value != pair->autoOff) {
    flags = kPropertyFlagsAuto;
  }
  return S_OK;
}

HRESULT SetControl(const V4l2Node& node, PropertyGroup group, LONG property, LONG value, LONG flags) {
  const ControlPair* pair = PairOf(group, property);
  if (pair == nullptr) return E_PROP_ID_UNSUPPORTED;
  const bool automatic = (flags & kPropertyFlagsAuto) != 0;
  if (automatic && !Exists(node, pair->automatic)) return E_INVALIDARG;
  // The mode goes first: a device still in automatic mode may refuse a manual value or overwrite
  // it.
  if (pair->automatic != 0 && Exists(node, pair->automatic)) {
    v4l2_control mode{pair->automatic, automatic ? pair->autoOn : pair->autoOff};
    if (const int error = node.Ioctl(VIDIOC_S_CTRL, &mode); error != 0) return Failure(error);
  }
  // In automatic mode the device picks the value, so the caller's value is ignored.
  if (automatic) return S_OK;
  v4l2_control control{pair->value, value};
  if (const int error = node.Ioctl(VIDIOC_S_CTRL, &control); error != 0) {
    return error == EINVAL || error == ERANGE ? E_INVALIDARG : Failure(error);
  }
  return S_OK;
}

}  // namespace platform::dshow::sources::v4l2
