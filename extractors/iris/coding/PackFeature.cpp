// Code bytes packed eight to a byte into one feature of the record.
#include "nbase/NList.h"
#include "common/ScratchBlock.h"
#include "iris/coding/IrisCode.h"

namespace nee {

NResult NeePackFeature(NInt bitsPerRow, NByte* codeBytes, NInt rows, NERecord* record) {
  const NInt bytesPerRow = bitsPerRow / 8;
  const NULong total = NULong{static_cast<NUInt>(bitsPerRow)} * static_cast<NUInt>(rows);
  for (NULong k = 0; k < total; ++k) codeBytes[k] = codeBytes[k] != 0 ? 1 : 0;
  nfeatures::Scratch<NByte> packed;
  N_CHECK(nfeatures::AllocateScratch(NULong{static_cast<NUInt>(bytesPerRow)} * static_cast<NUInt>(rows),
                               packed, true));
  for (NInt row = 0; row < rows; ++row) {
    const NByte* bits = codeBytes + static_cast<std::size_t>(row) * bitsPerRow;
    NByte* out = packed.get() + static_cast<std::size_t>(row) * bytesPerRow;
    // Bits past the last whole byte of a row are dropped.
    for (NInt b = 0; b < bytesPerRow * 8; ++b) {
      out[b / 8] = static_cast<NByte>(out[b / 8] | (bits[b] << (7 - b % 8)));
    }
  }
  const NEFeature feature{static_cast<uint16_t>(bytesPerRow), static_cast<uint16_t>(rows),
                          packed.get()};
  NERecord* pRecord = record;
  N_CHECK(N_LIST_ADD(pRecord->Features, feature));
  // The record owns the bytes from here on.
  static_cast<void>(packed.release());
  return N_OK;
}

}  // namespace nee
