// The library's frame record. A grabber describes a sample buffer in one on
// its stack (not owning the data); the capturer's copies, made on the heap by
// CreateEmpty or Clone, own their buffer and the image over it.
#pragma once

#include <array>
#include <cstdint>

#include "capture/IFrameImageData.h"
#include "model/CoreHeap.h"

namespace capture {

class FrameImageData final : public IFrameImageData, public CoreAllocated {
 public:
  // A record on the caller's stack; it never goes through ReleaseIfOwned.
  FrameImageData() = default;
  FrameImageData(const FrameImageData&) = delete;
  FrameImageData& operator=(const FrameImageData&) = delete;
  ~FrameImageData() override;

  std::int64_t GetTimestamp() override { return timestamp_; }
  std::int64_t GetFrequency() override { return frequency_; }
  FrameSourceId GetSourceId() override { return sourceId_; }
  std::int32_t GetReserved() override { return reserved_; }
  void* GetData() override { return data_; }
  HNImage GetImage() override { return image_; }
  std::int32_t GetDataSize() override { return dataSize_; }
  FrameFormat* GetFormat(std::int32_t index) override;
  std::int32_t GetFormatCount() override { return formatCount_; }
  bool OwnsData() override { return ownsData_; }
  void SetTimestamp(std::int64_t value) override { timestamp_ = value; }
  void SetFrequency(std::int64_t value) override { frequency_ = value; }
  void SetSourceId(FrameSourceId value) override { sourceId_ = value; }
  void SetReserved(std::int32_t value) override { reserved_ = value; }
  void SetData(void* value) override { data_ = value; }
  void SetImage(HNImage value) override { image_ = value; }
  void SetDataSize(std::int32_t value) override { dataSize_ = value; }
  void SetOwnsData(bool value) override { ownsData_ = value; }
  void SetFormat(const FrameFormat& format, std::int32_t index) override;
  void SetFormatCount(std::int32_t value) override;
  void ReleaseIfOwned() override;
  IFrameImageData* Clone() override;
  void CopyFrom(IFrameImageData& other) override;
  IFrameImageData* CreateEmpty() override;

 private:
  // Frees the owned data and image, once.
  void TearDown();

  std::int64_t timestamp_ = 0;
  std::int64_t frequency_ = 0;
  FrameSourceId sourceId_{};
  void* data_ = nullptr;
  std::int32_t reserved_ = 0;
  std::int32_t dataSize_ = 0;
  std::array<FrameFormat, kMaxFrameFormats> formats_{};
  bool ownsData_ = false;
  bool destroyed_ = false;
  HNImage image_ = nullptr;
  std::int32_t formatCount_ = 0;
  // Made by CreateEmpty or Clone, so ReleaseIfOwned may delete it.
  bool onHeap_ = false;
};

}  // namespace capture
