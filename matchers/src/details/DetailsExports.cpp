// The match details exports of the six details types: each is a one-line
// forward to the shared bodies.
#include "details/DetailsExports.h"

#include "BioCompare.h"

using nmatch::ExportDeserialize;
using nmatch::ExportDeserializeFromStream;
using nmatch::ExportSerialize;
using nmatch::ExportSerializeToStream;

// This kind is one block with no arrays or nested records, so the FreeDetails overload chosen by
// the pointer type needs a single NFree.
void NemMatchDetailsFree(NemMatchDetails* pDetails) { nmatch::FreeDetails(pDetails); }

// WriteForm runs twice: first into a sink that only measures, then into a block of exactly that
// size. ppBuffer and pSize are set only when both passes succeed. The block comes from NAlloc, so
// the receiver must release it with NFree.
NResult NemMatchDetailsSerialize(const NemMatchDetails* pDetails, void** ppBuffer,
                                 NSizeType* pSize) {
  return ExportSerialize(pDetails, ppBuffer, pSize);
}

// The form is built whole in a temporary block and reaches the stream in one NStreamWrite, so a
// record that WriteForm refuses puts no bytes in the stream.
NResult NemMatchDetailsSerializeToStream(const NemMatchDetails* pDetails, HNStream hStream) {
  return ExportSerializeToStream(pDetails, hStream);
}

// The buffer is wrapped in a memory stream, so buffer and stream input share LoadForm. That stream
// is freed before the result is checked, on success and on failure alike.
NResult NemMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                   NemMatchDetails** ppDetails) {
  return ExportDeserialize(pBuffer, bufferSize, ppDetails);
}

// Since the stream ends up just past the form, records stored back to back can be read by repeated
// calls.
NResult NemMatchDetailsDeserializeFromStream(HNStream hStream, NemMatchDetails** ppDetails) {
  return ExportDeserializeFromStream(hStream, ppDetails);
}

// Frees the nested details of the items first, then the item array and the record, so pointers
// taken from inside the record dangle afterwards.
void NesmMatchDetailsFree(NesmMatchDetails* pDetails) { nmatch::FreeDetails(pDetails); }

NResult NesmMatchDetailsSerialize(const NesmMatchDetails* pDetails, void** ppBuffer,
                                  NSizeType* pSize) {
  return ExportSerialize(pDetails, ppBuffer, pSize);
}

NResult NesmMatchDetailsSerializeToStream(const NesmMatchDetails* pDetails, HNStream hStream) {
  return ExportSerializeToStream(pDetails, hStream);
}

// ppDetails is written only once the container and its nested forms have been read; a partly read
// container is freed by its owner in ReadForm.
NResult NesmMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                    NesmMatchDetails** ppDetails) {
  return ExportDeserialize(pBuffer, bufferSize, ppDetails);
}

NResult NesmMatchDetailsDeserializeFromStream(HNStream hStream, NesmMatchDetails** ppDetails) {
  return ExportDeserializeFromStream(hStream, ppDetails);
}

// The pair arrays of the subrecord blocks are separate blocks and go before the record.
void NfmMatchDetailsFree(NfmMatchDetails* pDetails) { nmatch::FreeDetails(pDetails); }

// A record fresh from reset can be stored: PairCount -1 writes no pairs, which gives 6 + 6 * 19 =
// 120 bytes for fingers.
NResult NfmMatchDetailsSerialize(const NfmMatchDetails* pDetails, void** ppBuffer,
                                 NSizeType* pSize) {
  return ExportSerialize(pDetails, ppBuffer, pSize);
}

NResult NfmMatchDetailsSerializeToStream(const NfmMatchDetails* pDetails, HNStream hStream) {
  return ExportSerializeToStream(pDetails, hStream);
}

NResult NfmMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                   NfmMatchDetails** ppDetails) {
  return ExportDeserialize(pBuffer, bufferSize, ppDetails);
}

NResult NfmMatchDetailsDeserializeFromStream(HNStream hStream, NfmMatchDetails** ppDetails) {
  return ExportDeserializeFromStream(hStream, ppDetails);
}

void NfsmMatchDetailsFree(NfsmMatchDetails* pDetails) { nmatch::FreeDetails(pDetails); }

NResult NfsmMatchDetailsSerialize(const NfsmMatchDetails* pDetails, void** ppBuffer,
                                  NSizeType* pSize) {
  return ExportSerialize(pDetails, ppBuffer, pSize);
}

NResult NfsmMatchDetailsSerializeToStream(const NfsmMatchDetails* pDetails, HNStream hStream) {
  return ExportSerializeToStream(pDetails, hStream);
}

// Fails when a nested record's IsPalm differs from the container's.
NResult NfsmMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                    NfsmMatchDetails** ppDetails) {
  return ExportDeserialize(pBuffer, bufferSize, ppDetails);
}

NResult NfsmMatchDetailsDeserializeFromStream(HNStream hStream, NfsmMatchDetails** ppDetails) {
  return ExportDeserializeFromStream(hStream, ppDetails);
}

void NlsmMatchDetailsFree(NlsmMatchDetails* pDetails) { nmatch::FreeDetails(pDetails); }

// The size grows by 10 bytes an item: two items give 12 + 2 * 10 = 32 bytes.
NResult NlsmMatchDetailsSerialize(const NlsmMatchDetails* pDetails, void** ppBuffer,
                                  NSizeType* pSize) {
  return ExportSerialize(pDetails, ppBuffer, pSize);
}

NResult NlsmMatchDetailsSerializeToStream(const NlsmMatchDetails* pDetails, HNStream hStream) {
  return ExportSerializeToStream(pDetails, hStream);
}

NResult NlsmMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                    NlsmMatchDetails** ppDetails) {
  return ExportDeserialize(pBuffer, bufferSize, ppDetails);
}

NResult NlsmMatchDetailsDeserializeFromStream(HNStream hStream, NlsmMatchDetails** ppDetails) {
  return ExportDeserializeFromStream(hStream, ppDetails);
}

// The record owns its finger, face, iris and palm details, so they are freed with it and must not
// be freed separately.
void NMMatchDetailsFree(NMMatchDetails* pDetails) { nmatch::FreeDetails(pDetails); }

NResult NMMatchDetailsSerialize(const NMMatchDetails* pDetails, void** ppBuffer, NSizeType* pSize) {
  return ExportSerialize(pDetails, ppBuffer, pSize);
}

NResult NMMatchDetailsSerializeToStream(const NMMatchDetails* pDetails, HNStream hStream) {
  return ExportSerializeToStream(pDetails, hStream);
}

NResult NMMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                  NMMatchDetails** ppDetails) {
  return ExportDeserialize(pBuffer, bufferSize, ppDetails);
}

// Only the binary reader made over hStream is freed here; the stream handle itself is not.
NResult NMMatchDetailsDeserializeFromStream(HNStream hStream, NMMatchDetails** ppDetails) {
  return ExportDeserializeFromStream(hStream, ppDetails);
}
