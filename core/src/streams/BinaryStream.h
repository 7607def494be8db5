// What binary readers and writers share: their fields, their creation after
// the argument checks, and their dispose.
#pragma once

#include "NBinaryReaderWriter.h"

namespace nbase {

struct NBinaryStreamFields {
  NObject header;
  HNStream stream;
  // Non-zero when the reader or writer owns the stream and frees it.
  NBool ownsStream;
  NInt byteOrder;
};

inline NBinaryStreamFields* BinaryStreamOf(HNObject hObject) {
  return reinterpret_cast<NBinaryStreamFields*>(hObject);
}

inline bool IsBigEndian(HNObject hObject) {
  return BinaryStreamOf(hObject)->byteOrder == N_BYTE_ORDER_BIG_ENDIAN;
}

// Creates a reader or writer over a stream that canUse accepts (refused with
// -10 unusableMessage), in a byte order of 0 or 1, taking ownership of the
// stream when asked.
NResult CreateBinaryStream(HNType type, HNStream hStream, NBool ownsStream, NInt byteOrder,
                           NResult (*canUse)(HNStream, NBool*), const NWChar* unusableMessage,
                           HNObject* phObject);

// Frees the stream when the object still owns it, then the object.
void DisposeBinaryStream(HNObject hObject);

}  // namespace nbase
