// The multi-modal template object (NTemplate): four slots, each holding at
// most one part that the object owns, in the order finger, face, iris, palm.
#include "templates/MultiTemplate.h"

#include "common/ObjectType.h"

namespace nrec {

namespace {

// The parts go first, because releasing them needs the header of the instance that is freed next.
void Dispose(HNObject hTemplate) {
  ClearParts(*AsMultiTemplate(hTemplate));
  NObjectFreeInstance(hTemplate);
}

}  // namespace

void ClearParts(NTemplate& multiTemplate) {
  ForEachSlot([&](const auto& slot) {
    RemovePart(multiTemplate, slot);
    return N_OK;
  });
}

// On failure the parts attached so far stay in the template, and the caller frees it with them.
// The four info pointers in pInfo must be set to NULL beforehand.
NResult ReadParts(NTemplate& multiTemplate, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                  NTemplateInfo* pInfo) {
  StoredParts stored;
  N_CHECK(UnpackParts(pBuffer, bufferSize, true, stored));
  if (pInfo != nullptr) {
    pInfo->Major = stored.major;
    pInfo->Minor = stored.minor;
    pInfo->Size = stored.size;
    pInfo->HeaderSize = stored.headerSize;
  }
  return ForEachSlot([&](const auto& slot) {
    const StoredPart& part = stored.parts[slot.index];
    // The stored form has no part for this slot, so the slot stays empty.
    if (part.data == nullptr) return N_OK;
    using Info = std::remove_pointer_t<std::remove_cvref_t<decltype(pInfo->*slot.info)>>;
    Info* pPartInfo = nullptr;
    if (pInfo != nullptr) {
      void* block = nullptr;
      N_CHECK(NCAlloc(sizeof(Info), &block));
      pPartInfo = static_cast<Info*>(block);
      // Stored before the part is read, so that NTemplateInfoDispose can reach the block if the
      // read fails.
      pInfo->*slot.info = pPartInfo;
    }
    HNObject hPart = nullptr;
    N_CHECK(slot.createFromMemory(part.data, part.size, flags, pPartInfo, &hPart));
    // AttachPart takes the part over and frees it itself on failure, so there is nothing to clean
    // up here.
    return AttachPart(multiTemplate, slot, hPart);
  });
}

NResult CopyParts(const NTemplate& source, NTemplate& copy) {
  return ForEachSlot([&](const auto& slot) {
    const HNObject hPart = source.*slot.member;
    if (hPart == nullptr) return N_OK;
    HNObject hCopy = nullptr;
    N_CHECK(slot.clone(hPart, &hCopy));
    return AttachPart(copy, slot, hCopy);
  });
}

// With a buffer, parts are saved one behind the other after the header: if the first takes 100
// bytes, the next starts at kTemplateHeaderSize + 100. bufferSize must be at least the header
// size.
NResult SaveParts(const NTemplate& multiTemplate, void* pBuffer, NSizeType bufferSize, NUInt flags,
                  NSizeType* pSize) {
  auto* bytes = static_cast<NByte*>(pBuffer);
  PartPointers parts{};
  PartSizes sizes{};
  std::uint64_t offset = kTemplateHeaderSize;
  N_CHECK(ForEachSlot([&](const auto& slot) {
    const HNObject hPart = multiTemplate.*slot.member;
    if (hPart == nullptr) return N_OK;
    NSizeType& size = sizes[slot.index];
    // Measuring fills in sizes alone; offset stays where it is.
    if (pBuffer == nullptr) return slot.save(hPart, nullptr, 0, flags, &size);
    N_CHECK(slot.save(hPart, bytes + offset, static_cast<NSizeType>(bufferSize - offset), flags,
                      &size));
    parts[slot.index] = bytes + offset;
    offset += size;
    // Keeps offset within bufferSize, so that the subtraction for the next part cannot wrap round.
    if (offset > bufferSize) return nbase::Fail(N_E_ARGUMENT, texts::kBufferSizeTooSmall);
    return N_OK;
  }));
  // Empty slots have kept size 0 and, for packing, a NULL pointer.
  if (pBuffer == nullptr) return CalculatePartsSize(sizes, pSize);
  return PackParts(parts, sizes, pBuffer, bufferSize, pSize);
}

NResult Create(HNObject* pHTemplate) {
  *pHTemplate = nullptr;
  return NObjectCreate(NTemplateTypeOf(), pHTemplate);
}

}  // namespace nrec

HNType NTemplateTypeOf(void) {
  static constexpr NType kType = nrec::ObjectType(u"NTemplate", sizeof(NTemplate), nrec::Dispose);
  return &kType;
}
