// What a grabber tells about any device of the list: its friendly name and
// the stream formats its capture pin offers.
#include <cmath>
#include <memory>

#include "grabber/FrameRate.h"
#include "grabber/MultipletCapabilities.h"
#include "grabber/VideoGrabber2.h"
#include "model/NoThrow.h"
#include "platform/MediaTypeHolder.h"
#include "platform/OleAuto.h"
#include "platform/PinWalk.h"
#include "platform/WinText.h"

namespace capture::grabber {
namespace {

using platform::ComRef;
using platform::dshow::FindPin;
using platform::dshow::MediaTypeHolder;

// The device's "FriendlyName"; false when it cannot be read.
bool ReadFriendlyName(IMoniker* moniker, CapabilityRow& row) {
  ComRef<IPropertyBag> bag;
  if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.PutVoid()))) {
    return false;
  }
  VARIANT name;
  VariantInit(&name);
  // Any other variant type is refused, because bstrVal would then read a different member of the
  // union.
  const bool read = SUCCEEDED(bag->Read(L"FriendlyName", &name, nullptr)) && name.vt == VT_BSTR;
  if (read) {
    // A length of -1 makes the count include the terminator: "Cam" needs 4 bytes, and the resize
    // below cuts the string back to 3. A failed conversion gives 0, which becomes a buffer of 1
    // and so an empty name.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, name.bstrVal, -1, nullptr, 0, nullptr, nullptr);
    row.nameUtf8.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.bstrVal, -1, row.nameUtf8.data(), bytes, nullptr, nullptr);
    row.nameUtf8.resize(row.nameUtf8.size() - 1);
    // The UTF-16 name is converted back from the UTF-8 one, so both hold the same text even if the
    // first conversion replaced invalid characters.
    const int units = MultiByteToWideChar(CP_UTF8, 0, row.nameUtf8.c_str(), -1,
                                          static_cast<char16_t*>(nullptr), 0);
    row.name.assign(static_cast<std::size_t>(units > 0 ? units : 1), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, row.nameUtf8.c_str(), -1, row.name.data(), units);
    row.name.resize(row.name.size() - 1);
  }
  // Frees the string that Read handed over, and is reached for a value of the wrong type as well.
  VariantClear(&name);
  return read;
}

// The stream configuration of the filter's first pin that offers one.
ComRef<IAMStreamConfig> FirstStreamConfig(IBaseFilter& filter) {
  ComRef<IAMStreamConfig> config;
  FindPin(filter, [&](IPin& pin) {
    return SUCCEEDED(pin.QueryInterface(IID_IAMStreamConfig, config.PutVoid()));
  });
  return config;
}

// Rates are compared with a tolerance because they are computed floats: 29.97 and 30 differ by
// 0.03 and do not match. The entry's height may be negative for a top-down picture, while the
// capability's is already absolute.
bool MatchesEntry(const CapabilityRow::Capability& capability, const CaptureDeviceEntry& entry) {
  return std::fabs(capability.rate - entry.rate) < 0.01f && capability.width == entry.width &&
         capability.bitsPerPixel == entry.bitsPerPixel &&
         capability.compression == entry.compression && capability.height == std::abs(entry.height);
}

// Lists the stream capabilities of the configuration into the row.
void ListCapabilities(IAMStreamConfig& config, const CaptureDeviceEntry& entry,
                      CapabilityRow& row) {
  int count = 0;
  int size = 0;
  if (FAILED(config.GetNumberOfCapabilities(&count, &size)) || count <= 0) return;
  for (int index = 0; index < count; ++index) {
    MediaTypeHolder type;
    // Only the buffer that GetStreamCaps requires; its contents are not read.
    VIDEO_STREAM_CONFIG_CAPS caps{};
    if (FAILED(config.GetStreamCaps(index, type.Put(), reinterpret_cast<BYTE*>(&caps))) || !type) {
      continue;
    }
    CapabilityRow::Capability capability;
    bool counted = false;
    if (const VIDEOINFOHEADER* info =
            IsEqualGUID(type->formattype, FORMAT_VideoInfo) ? VideoInfoOf(*type) : nullptr) {
      capability.width = info->bmiHeader.biWidth;
      capability.height = std::abs(info->bmiHeader.biHeight);
      capability.rate = RateOf(info->AvgTimePerFrame);
      capability.bitsPerPixel = info->bmiHeader.biBitCount;
      capability.planes = info->bmiHeader.biPlanes;
      capability.compression = static_cast<std::int32_t>(info->bmiHeader.biCompression);
      counted = true;
      if (entry.inUse != 0 && MatchesEntry(capability, entry)) {
        // The size before the push is the index this capability receives below. If several match,
        // the last one stays current.
        row.current = static_cast<std::int32_t>(row.listed.size());
        row.inUse = true;
      }
    } else if (IsEqualGUID(type->majortype, MEDIATYPE_Stream) &&
               IsEqualGUID(type->subtype, MEDIASUBTYPE_MPEG2_TRANSPORT)) {
      // A transport stream type has no video header to read a size from, so fixed values are
      // listed, and they are not compared with the entry.
      capability = {24.9f, 1440, 1080, 24, 0, 1};
      counted = true;
    }
    if (!counted) continue;
    // Formats of width 0 are counted but not listed, so count can exceed the list: five formats,
    // one of them without a width, give 5 and 4.
    ++row.count;
    if (capability.width != 0) row.listed.push_back(capability);
  }
}

}  // namespace

// Works for any listed device, open or not; the in-use state comes from the shared entry, so it
// may reflect another grabber. Null means an index outside the list, an unreadable name or a
// failure while building the row.
IMultipletCapabilities* VideoGrabber2::GetDeviceCapabilities(std::int32_t device) {
  CaptureDeviceList& list = CaptureDeviceList::Instance();
  if (!list.Holds(device)) return nullptr;
  IMultipletCapabilities* made = nullptr;
  RunWithoutThrowing([&] {
    CapabilityRow row;
    if (!ReadFriendlyName(list.Moniker(device), row)) return;
    const CaptureDeviceEntry& entry = list.Entry(device);
    row.inUse = entry.inUse != 0;
    if (const ComRef<IAMStreamConfig> config = FirstStreamConfig(*list.Filter(device))) {
      ListCapabilities(*config, entry, row);
    }
    // A device without a single counted format is reported as not in use, whatever its entry says.
    if (row.count <= 0) row.inUse = false;
    made = new MultipletCapabilities(std::move(row));
  });
  return made;
}

}  // namespace capture::grabber
