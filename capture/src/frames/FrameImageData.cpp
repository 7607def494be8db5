#include "frames/FrameImageData.h"

#include "NMemory.h"
#include "NObject.h"

namespace capture {

FrameImageData::~FrameImageData() { TearDown(); }

void FrameImageData::TearDown() {
  if (destroyed_) return;
  destroyed_ = true;
  if (!ownsData_) return;
  ownsData_ = false;
  // The image only wraps the data, so it goes first.
  NObjectFree(image_);
  image_ = nullptr;
  NFree(data_);
  data_ = nullptr;
}

FrameFormat* FrameImageData::GetFormat(std::int32_t index) {
  if (index < 0 || index >= kMaxFrameFormats) return nullptr;
  return &formats_[static_cast<std::size_t>(index)];
}

void FrameImageData::SetFormat(const FrameFormat& format, std::int32_t index) {
  if (FrameFormat* slot = GetFormat(index)) *slot = format;
}

void FrameImageData::SetFormatCount(std::int32_t value) {
  if (value >= 0 && value <= kMaxFrameFormats) formatCount_ = value;
}

// A heap record ends here whether or not it owns data: one refused before
// its buffer existed would otherwise be lost.
void FrameImageData::ReleaseIfOwned() {
  if (destroyed_) return;
  if (onHeap_) {
    delete this;
  } else {
    TearDown();
  }
}

IFrameImageData* FrameImageData::CreateEmpty() {
  auto* record = new FrameImageData();
  record->onHeap_ = true;
  return record;
}

IFrameImageData* FrameImageData::Clone() {
  IFrameImageData* copy = CreateEmpty();
  copy->CopyFrom(*this);
  return copy;
}

// The copy borrows the other record's data: two owners of one buffer would
// free it twice.
void FrameImageData::CopyFrom(IFrameImageData& other) {
  timestamp_ = other.GetTimestamp();
  frequency_ = other.GetFrequency();
  sourceId_ = other.GetSourceId();
  data_ = other.GetData();
  reserved_ = other.GetReserved();
  dataSize_ = other.GetDataSize();
  ownsData_ = false;
  const std::int32_t count = other.GetFormatCount();
  formatCount_ = count >= 0 && count <= kMaxFrameFormats ? count : 0;
  for (std::int32_t i = 0; i < kMaxFrameFormats; ++i) {
    const FrameFormat* format = other.GetFormat(i);
    formats_[static_cast<std::size_t>(i)] = format != nullptr ? *format : FrameFormat{};
  }
}

}  // namespace capture
