// A grabbed video frame: its time, its source, its pixel data with up to 16
// layout descriptors, and the image over the data once a frame processor has
// converted it.
#pragma once

#include <cstdint>

#include "NImage.h"

namespace capture {

// The layout of one plane of a frame. The fields keep their 16-bit widths,
// so a frame whose row does not fit them cannot be described.
struct FrameFormat {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  // Bytes from one row to the next: 3 x width + 3 with the two low bits
  // cleared for the 24-bit frames of a grabber.
  std::uint16_t stride = 0;
  std::uint16_t rowPadding = 0;
  std::uint8_t bitsPerPixel = 0;
  std::uint8_t constantOne = 0;
  std::uint8_t planes = 0;
  // 1 when the bottom row is stored first.
  std::uint8_t bottomUp = 0;
  std::uint32_t imageSize = 0;
  std::uint32_t horzPixelsPerMetre = 0;
  std::uint32_t vertPixelsPerMetre = 0;
};

inline constexpr std::int32_t kMaxFrameFormats = 16;

// The grabber that delivered a frame (device index) and a second word, 0.
struct FrameSourceId {
  std::int32_t device;
  std::int32_t reserved;
};

// A frame whose counter and frequency both have every bit set is a marker,
// which the capturer chooses at once.
inline constexpr std::int64_t kMarkerTimestamp = -1;

class IFrameImageData {
 public:
  virtual std::int64_t GetTimestamp() = 0;
  virtual std::int64_t GetFrequency() = 0;
  virtual FrameSourceId GetSourceId() = 0;
  virtual std::int32_t GetReserved() = 0;
  virtual void* GetData() = 0;
  virtual HNImage GetImage() = 0;
  virtual std::int32_t GetDataSize() = 0;
  // The descriptor's address; null for an index outside 0 to 15.
  virtual FrameFormat* GetFormat(std::int32_t index) = 0;
  virtual std::int32_t GetFormatCount() = 0;
  virtual bool OwnsData() = 0;
  virtual void SetTimestamp(std::int64_t value) = 0;
  virtual void SetFrequency(std::int64_t value) = 0;
  virtual void SetSourceId(FrameSourceId value) = 0;
  virtual void SetReserved(std::int32_t value) = 0;
  virtual void SetData(void* value) = 0;
  virtual void SetImage(HNImage value) = 0;
  virtual void SetDataSize(std::int32_t value) = 0;
  virtual void SetOwnsData(bool value) = 0;
  // Copies the descriptor in; an index outside 0 to 15 changes nothing.
  virtual void SetFormat(const FrameFormat& format, std::int32_t index) = 0;
  // A count outside 0 to 16 changes nothing.
  virtual void SetFormatCount(std::int32_t value) = 0;
  // Ends a record made by CreateEmpty or Clone; a record on a grabber's
  // stack is never passed here.
  virtual void ReleaseIfOwned() = 0;
  // A new record with this one's fields, borrowing its data, without its image.
  virtual IFrameImageData* Clone() = 0;
  // Takes the other record's fields, borrowing its data, without its image.
  virtual void CopyFrom(IFrameImageData& other) = 0;
  // A new record with every field zero.
  virtual IFrameImageData* CreateEmpty() = 0;
  virtual ~IFrameImageData() = default;
};

}  // namespace capture
