// The description of one device's stream formats that a grabber hands its
// caller: one row named for the device, one entry per listed format.
#pragma once

#include <string>
#include <vector>

#include "capture/IVideoGrabber2.h"

namespace capture::grabber {

struct CapabilityRow {
  struct Capability {
    float rate = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t compression = 0;
    std::int32_t planes = 0;
  };
  // The formats counted, which a format of width 0 counts without listing.
  std::int32_t count = 0;
  std::int32_t current = -1;
  std::vector<Capability> listed;
  bool inUse = false;
  std::string nameUtf8;
  std::u16string name;
};

class MultipletCapabilities final : public IMultipletCapabilities {
 public:
  explicit MultipletCapabilities(CapabilityRow row) : row_(std::move(row)) {}

  std::int32_t GetRowCount() override { return 1; }
  std::int32_t GetMultipletNameA(char* buffer) override;
  std::int32_t GetMultipletNameW(char16_t* buffer) override;
  std::int32_t GetRowNameA(std::int32_t row, char* buffer) override;
  std::int32_t GetRowNameW(std::int32_t row, char16_t* buffer) override;
  std::int32_t GetCapabilityCount(std::int32_t row) override;
  bool IsRowInUse(std::int32_t row) override;
  bool IsCurrentCapability(std::int32_t row, std::int32_t capability) override;
  std::int32_t GetCapabilitySize(std::int32_t row, std::int32_t capability, std::int32_t* pWidth,
                                 std::int32_t* pHeight) override;
  std::int32_t GetCapabilityRate(std::int32_t row, std::int32_t capability, float* pRate) override;
  std::int32_t GetCapabilityLayout(std::int32_t row, std::int32_t capability, std::int32_t* pBits,
                                   std::int32_t* pPlanes, std::int32_t* pCompression) override;
  void Delete() override { delete this; }

 private:
  // The listed capability, or null for a bad row or index; a format that
  // was counted but not listed has nothing to read.
  const CapabilityRow::Capability* Listed(std::int32_t row, std::int32_t capability) const;

  CapabilityRow row_;
};

}  // namespace capture::grabber
