// Regions as GDI objects.
#pragma once

#include <mutex>

#include "objects/ObjectTable.h"
#include "regions/Region.h"

namespace platform::gdi {

class RegionObject : public GdiObject {
 public:
  explicit RegionObject(Region region) : region_(std::move(region)) {}

  // Guarded by RegionMutex(): a region can be changed while another thread
  // reads it.
  Region& Get() { return region_; }

 private:
  Region region_;
};

std::mutex& RegionMutex();

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int ShapeOf(const Region& region);

class DeviceContext;
// The context's clip becomes a copy of the region (none: no clip); returns
// the clip's shape. Also what SelectObject does with a region.
int SelectClip(DeviceContext& context, RegionObject* region);

}  // namespace platform::gdi
