// The image type and its three subtypes: the same object under a type record
// of its own, so that one type test tells an 8-bit grayscale image.
#include "image/ImageTypes.h"

#include "rasterlib/ImageLayout.h"
#include "NGrayscaleImage.h"
#include "NMemory.h"
#include "NMonochromeImage.h"
#include "NRgbImage.h"

namespace {

// The value ranges and palette belong to the image in every case, the planes only when ownsPixels
// is set, so a view leaves the shared pixels alone. The instance goes last because the fields are
// read from it.
void NImageDispose(HNObject hObject) {
  NImage& image = nraster::ImageOf(hObject);
  NFree(image.minValue);
  NFree(image.maxValue);
  NFree(image.palette);
  if (image.ownsPixels) {
    for (void* plane : image.planes) NFree(plane);
  }
  NObjectFreeInstance(hObject);
}

// All image types share the instance size and dispose procedure; only the name and parent differ.
constexpr NType MakeImageType(const NWChar* name, NTypeOfProc parentTypeOf) {
  NType type{};
  type.name = name;
  type.parentTypeOf = parentTypeOf;
  type.instanceSize = sizeof(NImage);
  type.dispose = NImageDispose;
  return type;
}

constexpr NType kImageType = MakeImageType(u"NImage", NObjectTypeOf);
// With NImageTypeOf as parent, the subtypes count as images wherever a handle is tested for that
// type.
constexpr NType kGrayscaleImageType = MakeImageType(u"NGrayscaleImage", NImageTypeOf);
constexpr NType kMonochromeImageType = MakeImageType(u"NMonochromeImage", NImageTypeOf);
constexpr NType kRgbImageType = MakeImageType(u"NRgbImage", NImageTypeOf);

}  // namespace

HNType NImageTypeOf(void) { return &kImageType; }
HNType NGrayscaleImageTypeOf(void) { return &kGrayscaleImageType; }
HNType NMonochromeImageTypeOf(void) { return &kMonochromeImageType; }
HNType NRgbImageTypeOf(void) { return &kRgbImageType; }

namespace nraster {

// Goes by the exact format: any format other than these three, including other gray or RGB ones,
// gets the plain image type.
HNType ImageTypeFor(NPixelFormat pixelFormat) {
  switch (pixelFormat) {
    case NPF_GRAY1: return &kMonochromeImageType;
    case NPF_GRAY8: return &kGrayscaleImageType;
    case NPF_RGB24: return &kRgbImageType;
    default: return &kImageType;
  }
}

}  // namespace nraster
