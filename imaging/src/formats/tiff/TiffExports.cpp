// The TIFF file, memory and stream loads: the image of the first directory.
#include "Tiff.h"
#include "formats/CodecEntryPoints.h"
#include "formats/ImageFileObject.h"
#include "formats/ScopedObject.h"
#include "formats/tiff/TiffCodec.h"

namespace nraster {

NResult TiffReadFirstImage(HNStream hStream, HNImage* pHImage) {
  HNImageFormat format = nullptr;
  N_CHECK(NImageFormatGetTiff(&format));
  ScopedObject file;
  N_CHECK(NImageFileCreateForStream(format, hStream, NFalse, file.Out()));
  HNImage image = nullptr;
  N_CHECK(NImageFileReadImage(file.get(), &image));
  // Opening found a first directory, so a read without an image cannot
  // happen; it would be a file without images.
  if (image == nullptr) return nbase::Fail(N_E_FORMAT);
  *pHImage = image;
  return N_OK;
}

}  // namespace nraster

using nraster::TiffReadFirstImage;
namespace codec = nraster::codec;

NResult TiffLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileA(TiffReadFirstImage, szFileName, pHImage);
}

NResult TiffLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileW(TiffReadFirstImage, szFileName, pHImage);
}

NResult TiffLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize, HNImage* pHImage) {
  return codec::LoadImageFromMemory(TiffReadFirstImage, pBuffer, bufferSize, pHImage);
}

NResult TiffLoadImageFromStream(HNStream hStream, HNImage* pHImage) {
  return codec::LoadImageFromStream(TiffReadFirstImage, hStream, pHImage);
}
