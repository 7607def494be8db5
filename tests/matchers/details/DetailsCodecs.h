// The five stored-form exports of each details type behind one interface,
// so that tables of cases can run over all six types.
#pragma once

#include <functional>
#include <string>

#include "matchers/MatcherTestSupport.h"
#include "NMemoryStream.h"

namespace matchertest {

// Hides the details type behind void pointers so that codecs of different types can share one
// table. Nothing checks at run time that a pointer belongs to the codec it is given to; the caller
// has to keep them paired.
struct DetailsCodec {
  std::string name;
  std::function<NResult(const void*, NSizeType, void**)> deserialize;
  std::function<NResult(HNStream, void**)> deserializeFromStream;
  std::function<NResult(const void*, void**, NSizeType*)> serialize;
  std::function<NResult(const void*, HNStream)> serializeToStream;
  std::function<void(void*)> free;
};

// Details is deduced from all five functions at once, so mixing exports of two types does not
// compile. Each lambda captures its function pointer by value and casts the void pointers back to
// the type the export expects.
template <typename Details>
DetailsCodec MakeCodec(std::string name, NResult (*deserialize)(const void*, NSizeType, Details**),
                       NResult (*deserializeFromStream)(HNStream, Details**),
                       NResult (*serialize)(const Details*, void**, NSizeType*),
                       NResult (*serializeToStream)(const Details*, HNStream),
                       void (*free)(Details*)) {
  return {std::move(name),
          [deserialize](const void* pBuffer, NSizeType size, void** ppDetails) {
            // The export writes its result straight into the caller's void* slot, seen here as a
            // Details*.
            return deserialize(pBuffer, size, reinterpret_cast<Details**>(ppDetails));
          },
          [deserializeFromStream](HNStream hStream, void** ppDetails) {
            return deserializeFromStream(hStream, reinterpret_cast<Details**>(ppDetails));
          },
          [serialize](const void* pDetails, void** ppBuffer, NSizeType* pSize) {
            return serialize(static_cast<const Details*>(pDetails), ppBuffer, pSize);
          },
          [serializeToStream](const void* pDetails, HNStream hStream) {
            return serializeToStream(static_cast<const Details*>(pDetails), hStream);
          },
          [free](void* pDetails) { free(static_cast<Details*>(pDetails)); }};
}

// Being inline, each codec is one object shared by all the files that include this header.
inline const DetailsCodec kNem =
    MakeCodec("Nem", NemMatchDetailsDeserialize, NemMatchDetailsDeserializeFromStream,
              NemMatchDetailsSerialize, NemMatchDetailsSerializeToStream, NemMatchDetailsFree);
inline const DetailsCodec kNesm =
    MakeCodec("Nesm", NesmMatchDetailsDeserialize, NesmMatchDetailsDeserializeFromStream,
              NesmMatchDetailsSerialize, NesmMatchDetailsSerializeToStream, NesmMatchDetailsFree);
inline const DetailsCodec kNfm =
    MakeCodec("Nfm", NfmMatchDetailsDeserialize, NfmMatchDetailsDeserializeFromStream,
              NfmMatchDetailsSerialize, NfmMatchDetailsSerializeToStream, NfmMatchDetailsFree);
inline const DetailsCodec kNfsm =
    MakeCodec("Nfsm", NfsmMatchDetailsDeserialize, NfsmMatchDetailsDeserializeFromStream,
              NfsmMatchDetailsSerialize, NfsmMatchDetailsSerializeToStream, NfsmMatchDetailsFree);
inline const DetailsCodec kNlsm =
    MakeCodec("Nlsm", NlsmMatchDetailsDeserialize, NlsmMatchDetailsDeserializeFromStream,
              NlsmMatchDetailsSerialize, NlsmMatchDetailsSerializeToStream, NlsmMatchDetailsFree);
inline const DetailsCodec kNM =
    MakeCodec("NM", NMMatchDetailsDeserialize, NMMatchDetailsDeserializeFromStream,
              NMMatchDetailsSerialize, NMMatchDetailsSerializeToStream, NMMatchDetailsFree);

// A record read from bytes held in a block of exactly their size, so that
// a read one byte too far is a sanitizer report; freed at scope end.
class ReadDetails {
 public:
  // Only a reference to the codec is kept, so the codec must outlive this object; the
  // namespace-scope codecs above do.
  ReadDetails(const DetailsCodec& codec, const Bytes& bytes) : codec_(codec) {
    // The block is released when the constructor ends, so a details record must not keep pointers
    // into it.
    const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size() + 1]);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    result_ = codec.deserialize(exact.get(), static_cast<NSizeType>(bytes.size()), &details_);
  }
  // A copy would hold the same record and free it a second time.
  ReadDetails(const ReadDetails&) = delete;
  ReadDetails& operator=(const ReadDetails&) = delete;
  ~ReadDetails() { codec_.free(details_); }

  NResult Result() const { return result_; }
  void* Get() const { return details_; }
  // The cast is unchecked: Details must be the type of the codec used. Look at Result first, since
  // after a failed read there may be no record to refer to.
  template <typename Details>
  Details& As() const {
    return *static_cast<Details*>(details_);
  }

 private:
  const DetailsCodec& codec_;
  // Starts as null, so Get returns null when a failing deserialize leaves the slot untouched.
  void* details_ = nullptr;
  NResult result_;
};

// The record's stored form through Serialize; empty when refused.
inline Bytes Serialized(const DetailsCodec& codec, const void* pDetails) {
  void* buffer = nullptr;
  NSizeType size = 0;
  // A refusal is returned as empty bytes rather than reported as a test failure, so callers can
  // test for it.
  if (codec.serialize(pDetails, &buffer, &size) != N_OK) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // The bytes are copied before NFree because the buffer comes from the library's allocator, which
  // a vector cannot take over.
  Bytes copy(bytes, bytes + size);
  NFree(buffer);
  return copy;
}

// The returned owner frees the stream at scope end, so a raw handle taken from it must not be used
// after that.
inline Object NewMemoryStream() {
  HNStream hStream = nullptr;
  EXPECT_EQ(NMemoryStreamCreate(&hStream), N_OK);
  return Object(hStream);
}

inline NLong StreamLength(HNStream hStream) {
  // EXPECT_EQ does not stop the test, so if the call fails without writing a length, the caller
  // gets -1, which no real length equals.
  NLong length = -1;
  EXPECT_EQ(NStreamGetLength(hStream, &length), N_OK);
  return length;
}

}  // namespace matchertest
