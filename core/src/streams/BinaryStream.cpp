/*
 * Builds and tears down the object behind readers and writers: creation tests the stream and the
 * byte order before it makes the object, and hands the object out last, so a refused argument
 * leaves nothing to free.
 */
#include "streams/BinaryStream.h"

#include "nbase/NObjectHelpers.h"

namespace nbase {

NResult CreateBinaryStream(HNType type, HNStream hStream, NBool ownsStream, NInt byteOrder,
                           NResult (*canUse)(HNStream, NBool*), const NWChar* unusableMessage,
                           HNObject* phObject) {
  NBool usable = NFalse;
  N_CHECK(canUse(hStream, &usable));
  if (!usable) return Fail(N_E_ARGUMENT, unusableMessage);
  if (byteOrder != N_BYTE_ORDER_LITTLE_ENDIAN && byteOrder != N_BYTE_ORDER_BIG_ENDIAN) {
    return Fail(N_E_ARGUMENT, u"byteOrder is invalid", u"byteOrder");
  }
  HNObject object = nullptr;
  N_CHECK(NObjectCreate(type, &object));
  // Taking ownership can fail, so the new object is freed again and phObject stays unwritten.
  if (ownsStream) {
    const NResult result = TakeOwnership(object, hStream);
    if (NFailed(result)) {
      NObjectFree(object);
      return PassUp(result);
    }
  }
  NBinaryStreamFields* fields = BinaryStreamOf(object);
  fields->stream = hStream;
  fields->ownsStream = ownsStream ? NTrue : NFalse;
  fields->byteOrder = byteOrder;
  *phObject = object;
  return N_OK;
}

void DisposeBinaryStream(HNObject hObject) {
  const NBinaryStreamFields* fields = BinaryStreamOf(hObject);
  // The stream goes first, because fields points into the instance that the next call frees.
  if (fields->ownsStream) FreeOwned(hObject, fields->stream);
  NObjectFreeInstance(hObject);
}

}  // namespace nbase
