// V4L2 capture nodes as capture devices. Each node is looked at through
// the device function table: its card name, its formats with their sizes
// and frame intervals (YUYV as YUY2, MJPEG as MJPG, RGB24 and BGR24 as
// 24-bit RGB rows top first; others left out), and its controls.
#include "sources/v4l2/V4l2Camera.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/WinText.h"
#include "sources/v4l2/V4l2Controls.h"
#include "sources/v4l2/V4l2Node.h"
#include "sources/v4l2/V4l2Stream.h"
#include "src/filters/RgbConverter.h"

namespace platform::dshow::sources::v4l2 {

namespace {

// Nodes looked for, and the most entries taken from any one listing, so
// that a node that answers without end cannot hold the enumeration.
constexpr int kMaxNodes = 64;
constexpr std::uint32_t kMaxListing = 64;

// Keeps the node's own pixel code beside the format, because RGB24 and BGR24 share one subtype and
// Open has to tell them apart.
struct NodeFormat {
  CaptureFormat format;
  std::uint32_t pixelFormat;
};

std::optional<Subtype> SubtypeOf(std::uint32_t pixelFormat) {
  switch (pixelFormat) {
    case V4L2_PIX_FMT_YUYV: return Subtype::kYuy2;
    case V4L2_PIX_FMT_MJPEG: return Subtype::kMjpg;
    case V4L2_PIX_FMT_RGB24:
    case V4L2_PIX_FMT_BGR24: return Subtype::kRgb24TopDown;
    default: return std::nullopt;
  }
}

// Adds one entry for each frame interval the node lists at this size. A node that lists no
// intervals adds nothing, so the size is not offered.
void AddRates(const V4l2Node& node, std::uint32_t pixelFormat, Subtype subtype, std::uint32_t width,
              std::uint32_t height, std::vector<NodeFormat>& formats) {
  // YUY2 stores pixels in pairs that share their colour samples, so an odd width has no whole last
  // pair.
  if (width == 0 || height == 0 || width > kMaxFrameSide || height > kMaxFrameSide ||
      (subtype == Subtype::kYuy2 && width % 2 != 0)) {
    return;
  }
  for (std::uint32_t index = 0; index < kMaxListing; ++index) {
    v4l2_frmivalenum interval{};
    interval.index = index;
    interval.pixel_format = pixelFormat;
    interval.width = width;
    interval.height = height;
    if (node.Ioctl(VIDIOC_ENUM_FRAMEINTERVALS, &interval) != 0) break;
    // A stepwise range is taken at its shortest interval.
    const v4l2_fract fraction = interval.type == V4L2_FRMIVAL_TYPE_DISCRETE ? interval.discrete
                                                                             : interval.stepwise.min;
    // A zero in either half would give a division by zero or a rate of zero. Only this entry is
    // passed over; the listing goes on.
    if (fraction.numerator == 0 || fraction.denominator == 0) continue;
    // The interval is in seconds per frame, so the rate is its inverse: 1/30 gives 30, and
    // 1001/30000 gives about 29.97.
    formats.push_back({{subtype, static_cast<LONG>(width), static_cast<LONG>(height),
                        static_cast<double>(fraction.denominator) / fraction.numerator},
                       pixelFormat});
    // A range is described whole by one entry, so there is nothing further to ask for.
    if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE) break;
  }
}

// Walks three nested listings: pixel formats, the sizes of each, and the intervals of each size.
// An ioctl failure ends only the listing it occurs in, which is also how V4L2 marks the end of a
// list.
std::vector<NodeFormat> ListFormats(const V4l2Node& node) {
  std::vector<NodeFormat> formats;
  for (std::uint32_t index = 0; index < kMaxListing; ++index) {
    v4l2_fmtdesc description{};
    description.index = index;
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (node.Ioctl(VIDIOC_ENUM_FMT, &description) != 0) break;
    const std::optional<Subtype> subtype = SubtypeOf(description.pixelformat);
    // An unsupported pixel format is skipped without ending the listing, as usable ones may follow
    // it.
    if (!subtype) continue;
    for (std::uint32_t sizeIndex = 0; sizeIndex < kMaxListing; ++sizeIndex) {
      v4l2_frmsizeenum size{};
      size.index = sizeIndex;
      size.pixel_format = description.pixelformat;
      if (node.Ioctl(VIDIOC_ENUM_FRAMESIZES, &size) != 0) break;
      if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        AddRates(node, description.pixelformat, *subtype, size.discrete.width, size.discrete.height,
                 formats);
      } else {
        // A stepwise node is offered at its largest size.
        AddRates(node, description.pixelformat, *subtype, size.stepwise.max_width,
                 size.stepwise.max_height, formats);
        break;
      }
    }
  }
  return formats;
}

// Converts UTF-8 text from a fixed-size field, reading no further than capacity if there is no
// terminator. The first conversion call measures and the second fills. The length is passed
// explicitly, so no terminator is counted in the result. Empty text, or text that cannot be
// measured, gives no name.
std::optional<std::wstring> Widen(const char* text, std::size_t capacity) {
  const std::size_t length = strnlen(text, capacity);
  if (length == 0) return std::nullopt;
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), static_cast<LPWSTR>(nullptr), 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), wide.data(), size);
  return wide;
}

// Holds the node's path and the formats found at enumeration, not an open descriptor. Each
// property call opens the node for its own duration, while a stream gets a node of its own that
// stays open as long as the stream lives. The format list is not refreshed later.
class V4l2Camera final : public CaptureDevice {
 public:
  V4l2Camera(std::string path, std::optional<std::wstring> name, std::vector<NodeFormat> formats)
      : path_(std::move(path)), name_(std::move(name)), nodeFormats_(std::move(formats)) {
    // Formats returns a span, so the plain formats need contiguous storage of their own, in the
    // same order as nodeFormats_.
    for (const NodeFormat& format : nodeFormats_) formats_.push_back(format.format);
  }

  std::optional<std::wstring> FriendlyName() const override { return name_; }
  // Widening byte by byte is right here because the paths are plain ASCII, such as /dev/video0.
  std::wstring DevicePath() const override { return std::wstring(path_.begin(), path_.end()); }
  std::span<const CaptureFormat> Formats() const override { return formats_; }
  // Tries a real open each time, so a node that exists but cannot be opened counts as absent too.
  bool Present() const override { return V4l2Node(path_).IsOpen(); }

  // Both groups are offered for every node; a property that the node lacks is reported by the
  // single calls as E_PROP_ID_UNSUPPORTED.
  bool HasPropertyGroup(PropertyGroup) const override { return true; }
  HRESULT GetPropertyRange(PropertyGroup group, LONG property, PropertyRange& range) override {
    const V4l2Node node(path_);
    return node.IsOpen() ? GetControlRange(node, group, property, range) : VFW_E_NO_CAPTURE_HARDWARE;
  }
  HRESULT GetProperty(PropertyGroup group, LONG property, LONG& value, LONG& flags) override {
    const V4l2Node node(path_);
    return node.IsOpen() ? GetControl(node, group, property, value, flags) : VFW_E_NO_CAPTURE_HARDWARE;
  }
  HRESULT SetProperty(PropertyGroup group, LONG property, LONG value, LONG flags) override {
    const V4l2Node node(path_);
    return node.IsOpen() ? SetControl(node, group, property, value, flags) : VFW_E_NO_CAPTURE_HARDWARE;
  }

  // Leaves stream untouched unless streaming has started.
  HRESULT Open(const CaptureFormat& format, std::unique_ptr<CaptureStream>& stream) override {
    // If a node lists RGB24 and BGR24 at the same size and rate, the two entries hold equal
    // formats and the first one listed is used.
    const auto found = std::find_if(nodeFormats_.begin(), nodeFormats_.end(),
                                    [&](const NodeFormat& entry) { return entry.format == format; });
    if (found == nodeFormats_.end()) return VFW_E_INVALIDMEDIATYPE;
    auto node = std::make_unique<V4l2Node>(path_);
    if (!node->IsOpen()) return VFW_E_NO_CAPTURE_HARDWARE;
    // RGB24 has red first in memory, while the 24-bit rows delivered have blue first, so only that
    // code needs the swap.
    auto opened = std::make_unique<V4l2Stream>(std::move(node), format,
                                               found->pixelFormat == V4L2_PIX_FMT_RGB24);
    const HRESULT result = opened->Start(found->pixelFormat);
    // Returning here destroys the stream, which unmaps what Start had mapped and closes the node.
    if (FAILED(result)) return result;
    stream = std::move(opened);
    return S_OK;
  }

 private:
  std::string path_;
  std::optional<std::wstring> name_;
  std::vector<NodeFormat> nodeFormats_;
  std::vector<CaptureFormat> formats_;
};

}  // namespace

std::vector<std::shared_ptr<CaptureDevice>> ListV4l2Cameras() {
  std::vector<std::shared_ptr<CaptureDevice>> cameras;
  for (int number = 0; number < kMaxNodes; ++number) {
    const std::string path = "/dev/video" + std::to_string(number);
    const V4l2Node node(path);
    // Node numbers can have gaps, so a failed open moves on to the next number instead of ending
    // the search.
    if (!node.IsOpen()) continue;
    v4l2_capability capability{};
    if (node.Ioctl(VIDIOC_QUERYCAP, &capability) != 0) continue;
    // One physical device can have several nodes. Where device_caps is filled in, it describes
    // this node alone, while capabilities covers the whole device and would let its other nodes
    // through.
    const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0
                                   ? capability.device_caps
                                   : capability.capabilities;
    // Metadata and output nodes of the same camera are not capture nodes.
    if ((caps & V4L2_CAP_VIDEO_CAPTURE) == 0 || (caps & V4L2_CAP_STREAMING) == 0) continue;
    std::vector<NodeFormat> formats = ListFormats(node);
    if (formats.empty()) continue;
    // The node opened for the listing closes at the end of this pass; the camera keeps only the
    // path and opens it again when needed.
    cameras.push_back(std::make_shared<V4l2Camera>(
        path, Widen(reinterpret_cast<const char*>(capability.card), sizeof capability.card),
        std::move(formats)));
  }
  return cameras;
}

}  // namespace platform::dshow::sources::v4l2
