// The template object shared by the one-modality templates: an ordered list
// of records that the template owns, read from and written to the template
// container. Each template kind instantiates TemplateObject with a Kind that
// names its types, its record operations and its containers:
//
//   using Info;                         the template info
//   using Record;                       the record kind (see RecordExports.h)
//   using Object;                       the object's layout, with Records
//   static HNType Type();
//   static const ContainerKind& ContainerOf(const Object&);
//                                       the container the template saves to
//   static const ContainerKind& ContainerFor(const void* pBuffer,
//                                            NSizeType bufferSize);
//                                       the container a stored form is read with
//   static void Adopt(Object&, const ContainerKind&);
//                                       takes on the kind of the container read
//   static void CopyKind(const Object& from, Object& to);
//   static NResult CheckNewRecord(const Object&, HNObject hRecord);
//                                       refuses a record of another kind
//
// SingleContainerKind gives these for templates of a single record kind.
//
// None of these operations clears the thread's error record; the exports do.
#pragma once

#include <array>

#include "nbase/NCheck.h"
#include "nbase/NList.h"
#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "NRecordFlags.h"
#include "biorecords/NRecordLayouts.h"
#include "templates/TemplateContainer.h"

namespace nrec {

// Frees the record infos that a read allocated.
template <typename Info>
void DisposeTemplateInfo(Info* pInfo) {
  // Does nothing for a null info or one without record infos, and clears the pointer after
  // freeing, so a second call on the same info is harmless.
  if (pInfo == nullptr || pInfo->RecordInfos == nullptr) return;
  NFree(pInfo->RecordInfos);
  pInfo->RecordInfos = nullptr;
  pInfo->RecordCount = 0;
}

// The hooks of a template whose records are all of one kind, read and
// written in one container.
template <const ContainerKind& kContainer>
struct SingleContainerKind {
  using Object = NRecordTemplate;
  static constexpr const ContainerKind& Container = kContainer;
  static const ContainerKind& ContainerOf(const Object&) { return kContainer; }
  // The buffer is not looked at: Unpack reads whatever it is given as this one container.
  static const ContainerKind& ContainerFor(const void*, NSizeType) { return kContainer; }
  // With a single container there is no kind to take on or to copy, and so no new record to
  // refuse.
  static void Adopt(Object&, const ContainerKind&) {}
  static void CopyKind(const Object&, Object&) {}
  static NResult CheckNewRecord(const Object&, HNObject) { return N_OK; }
};

// Records enter the list through Append, whether they are new, read from memory or copied. That
// keeps two rules in one place: a listed record is owned by the template, and the list holds at
// most kMaxTemplateRecordCount records, which Save relies on for its fixed arrays.
// CreateFromMemory and Clone both start from an empty template made by Create, fill it, and drop
// it whole if a step fails.
template <typename Kind>
class TemplateObject {
 public:
  using Info = typename Kind::Info;
  using Record = typename Kind::Record;
  using RecordInfo = typename Record::Info;
  using Object = typename Kind::Object;

  // A plain cast that checks nothing; the operations taking a handle from a caller run
  // N_CHECK_HANDLE before they use it.
  static Object* As(HNObject hTemplate) { return reinterpret_cast<Object*>(hTemplate); }

  // The order matters: the records are reached through the list, and the list lies in the
  // instance, so each is freed before what holds it.
  static void Dispose(HNObject hTemplate) {
    Object* pTemplate = As(hTemplate);
    FreeRecords(pTemplate);
    nbase::ListFree(pTemplate->Records);
    NObjectFreeInstance(hTemplate);
  }

  static NResult CreateEx(HNObject* pHTemplate) {
    if (pHTemplate == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHTemplate");
    return Create(pHTemplate);
  }

  // Either gives a filled template or leaves a null handle and no record infos behind; a failure
  // while reading discards the records already attached as well.
  static NResult CreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                  Info* pInfo, HNObject* pHTemplate) {
    if (pHTemplate == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHTemplate");
    if (pBuffer == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pBuffer");
    // Cleared before the first step that can fail after it, because DisposeTemplateInfo on the
    // failure path would otherwise free whatever pointer the caller's struct happened to hold.
    if (pInfo != nullptr) pInfo->RecordInfos = nullptr;
    N_CHECK(Create(pHTemplate));
    const NResult result = ReadRecords(As(*pHTemplate), pBuffer, bufferSize, flags, pInfo);
    if (NFailed(result)) {
      NObjectFree(*pHTemplate);
      *pHTemplate = nullptr;
      // ReadRecords may have stored the info array before a later record failed, so it has to be
      // released here.
      DisposeTemplateInfo(pInfo);
      return nbase::PassUp(result);
    }
    return N_OK;
  }

  // Goes through the container first and then through each stored record, stopping at the first
  // failure. No template is made, and with no flags to limit it, the check covers all the records
  // the header counts.
  static NResult Check(const void* pBuffer, NSizeType bufferSize) {
    StoredRecords stored;
    N_CHECK(Unpack(pBuffer, bufferSize, stored));
    for (NInt i = 0; i < stored.header.recordCount; ++i) {
      N_CHECK(Record::Check(stored.records[i], stored.sizes[i]));
    }
    return N_OK;
  }

  static NResult GetRecordCount(HNObject hTemplate, NInt* pValue) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    if (pValue == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pValue");
    *pValue = As(hTemplate)->Records.Count;
    return N_OK;
  }

  // Hands out the handle held in the list, neither a copy nor a new reference; the record still
  // belongs to the template, and RemoveRecord or ClearRecords gives it up.
  static NResult GetRecord(HNObject hTemplate, NInt index, HNObject* pHRecord) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    if (pHRecord == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHRecord");
    const Object* pTemplate = As(hTemplate);
    N_CHECK(CheckIndex(pTemplate, index));
    *pHRecord = pTemplate->Records.Items[index];
    return N_OK;
  }

  static NResult GetRecordCapacity(HNObject hTemplate, NInt* pValue) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    if (pValue == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pValue");
    *pValue = As(hTemplate)->Records.Capacity;
    return N_OK;
  }

  // Changes only the room reserved in the list; the limit on the number of records is applied in
  // Append.
  static NResult SetRecordCapacity(HNObject hTemplate, NInt value) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    return nbase::ListSetCapacity(As(hTemplate)->Records, value);
  }

  // Adds the new empty record that create(&hRecord) makes.
  template <typename CreateRecord>
  static NResult AddRecord(HNObject hTemplate, HNObject* pHRecord, CreateRecord create) {
    // Both arguments are checked before create runs, so a refused call has no record to clean up.
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    if (pHRecord == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHRecord");
    HNObject hRecord = nullptr;
    N_CHECK(create(&hRecord));
    return AddNewRecord(hTemplate, hRecord, pHRecord);
  }

  static NResult AddRecordFromMemory(HNObject hTemplate, const void* pBuffer, NSizeType bufferSize,
                                     NUInt flags, HNObject* pHRecord) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    if (pHRecord == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHRecord");
    HNObject hRecord = nullptr;
    // The null argument is the record info, which this call has no way to return.
    N_CHECK(Record::CreateFromMemory(pBuffer, bufferSize, flags, nullptr, &hRecord));
    return AddNewRecord(hTemplate, hRecord, pHRecord);
  }

  // The template takes a clone, so the caller's hRecord keeps its owner and may belong to another
  // template. CopyRecords uses this for each record of a template being cloned.
  static NResult AddRecordCopy(HNObject hTemplate, HNObject hRecord, HNObject* pHRecord) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    if (hRecord == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"hRecord");
    if (pHRecord == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHRecord");
    HNObject hCopy = nullptr;
    N_CHECK(Record::Clone(hRecord, &hCopy));
    return AddNewRecord(hTemplate, hCopy, pHRecord);
  }

  static NResult RemoveRecord(HNObject hTemplate, NInt index) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    Object* pTemplate = As(hTemplate);
    N_CHECK(CheckIndex(pTemplate, index));
    // Read before the removal, after which this index no longer refers to the record.
    const HNObject hRecord = pTemplate->Records.Items[index];
    // Removed first and freed second: if the removal fails, the record is still alive and the list
    // never refers to a freed one.
    N_CHECK(N_LIST_REMOVE_AT(pTemplate->Records, index));
    nbase::FreeOwned(hTemplate, hRecord);
    return N_OK;
  }

  // Empties the list but leaves its storage and capacity for records added later.
  static NResult ClearRecords(HNObject hTemplate) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    FreeRecords(As(hTemplate));
    return N_OK;
  }

  static NResult Clone(HNObject hTemplate, HNObject* pHClonedTemplate) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    if (pHClonedTemplate == nullptr) {
      return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHClonedTemplate");
    }
    N_CHECK(Create(pHClonedTemplate));
    // Must come before the records are copied, since Append checks each one against the kind of
    // the clone.
    Kind::CopyKind(*As(hTemplate), *As(*pHClonedTemplate));
    const NResult result = CopyRecords(As(hTemplate), *pHClonedTemplate);
    if (NFailed(result)) {
      NObjectFree(*pHClonedTemplate);
      *pHClonedTemplate = nullptr;
      return nbase::PassUp(result);
    }
    return N_OK;
  }

  // Saves every record at its final place in the buffer and then packs the
  // container around them; without a buffer, only measures.
  static NResult Save(HNObject hTemplate, void* pBuffer, NSizeType bufferSize, NUInt flags,
                      NSizeType* pSize) {
    N_CHECK_HANDLE(hTemplate, Kind::Type());
    N_CHECK_NOT_NULL(pSize);
    // A null buffer asks for the size only and has to come with size 0; a null buffer with any
    // other size is refused.
    if (pBuffer == nullptr && bufferSize != 0) {
      return nbase::Fail(N_E_ARGUMENT_NULL, u"pBuffer is NULL", u"pBuffer");
    }
    const Object* pTemplate = As(hTemplate);
    const ContainerKind& container = Kind::ContainerOf(*pTemplate);
    // The same count serves measuring and writing, so both calls must get the same flags for the
    // measured size to fit.
    const NInt count = RecordsToUse(flags, pTemplate->Records.Count);
    std::array<NSizeType, kMaxTemplateRecordCount> sizes{};
    if (pBuffer == nullptr) {
      for (NInt i = 0; i < count; ++i) {
        N_CHECK(Record::Save(pTemplate->Records.Items[i], nullptr, 0, flags, &sizes[i]));
      }
      return CalculateContainerSize(container, count, sizes.data(), pSize);
    }
    // Ensures that bufferSize - offset does not go below zero for the first record, which starts
    // right after the header.
    if (bufferSize < kTemplateHeaderSize) {
      return nbase::Fail(N_E_ARGUMENT, nullptr, u"bufferSize");
    }
    std::array<const void*, kMaxTemplateRecordCount> records{};
    auto* bytes = static_cast<NByte*>(pBuffer);
    NSizeType offset = kTemplateHeaderSize;
    // Each record is offered just the room that is left and the next one starts where it ended.
    // With sizes 100 and 60 the records start at kTemplateHeaderSize and kTemplateHeaderSize +
    // 100, and offset ends at kTemplateHeaderSize + 160. A failure midway leaves the earlier
    // records' bytes in the buffer.
    for (NInt i = 0; i < count; ++i) {
      N_CHECK(Record::Save(pTemplate->Records.Items[i], bytes + offset, bufferSize - offset, flags,
                           &sizes[i]));
      records[i] = bytes + offset;
      offset += sizes[i];
    }
    // The record pointers handed over point into pBuffer itself, so source and destination are the
    // same memory here.
    return PackContainer(container, count, records.data(), sizes.data(), pBuffer, bufferSize,
                         pSize);
  }

 private:
  // Sets *pHRecord only once the template has the record; after a failure Attach has freed it, and
  // the caller's variable is left as it was.
  static NResult AddNewRecord(HNObject hTemplate, HNObject hRecord, HNObject* pHRecord) {
    N_CHECK(Attach(As(hTemplate), hRecord));
    *pHRecord = hRecord;
    return N_OK;
  }

  // The records of a stored template, pointing into its buffer.
  struct StoredRecords {
    const ContainerKind* container = nullptr;
    ContainerHeader header{};
    std::array<const void*, kMaxTemplateRecordCount> records{};
    std::array<NSizeType, kMaxTemplateRecordCount> sizes{};
  };

  // With the flag a count of 5 becomes 1, while 0 stays 0, so an empty template does not lead to
  // reading a record that is not there.
  static NInt RecordsToUse(NUInt flags, NInt count) {
    return (flags & N_FLAG_FIRST_RECORD_ONLY) != 0 && count > 1 ? 1 : count;
  }

  // The caller's handle is null until the list is initialised, so a half-made template is never
  // handed out.
  static NResult Create(HNObject* pHTemplate) {
    *pHTemplate = nullptr;
    HNObject hTemplate = nullptr;
    N_CHECK(NObjectCreate(Kind::Type(), &hTemplate));
    const NResult result = nbase::ListInit(As(hTemplate)->Records);
    if (NFailed(result)) {
      NObjectFree(hTemplate);
      return nbase::PassUp(result);
    }
    *pHTemplate = hTemplate;
    return N_OK;
  }

  // With 3 records the indexes 0 to 2 pass; an empty template refuses every index.
  static NResult CheckIndex(const Object* pTemplate, NInt index) {
    if (index < 0 || index >= pTemplate->Records.Count) {
      return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, nullptr, u"index");
    }
    return N_OK;
  }

  static void FreeRecords(Object* pTemplate) {
    const HNObject hTemplate = &pTemplate->header;
    for (NInt i = 0; i < pTemplate->Records.Count; ++i) {
      const HNObject hRecord = pTemplate->Records.Items[i];
      // The slot is cleared before the record is freed, so the list holds no handle to a record
      // that is going away.
      pTemplate->Records.Items[i] = nullptr;
      nbase::FreeOwned(hTemplate, hRecord);
    }
    pTemplate->Records.Count = 0;
  }

  // Appends a record just made and takes it over; on failure the record is
  // freed and the template is unchanged.
  static NResult Attach(Object* pTemplate, HNObject hRecord) {
    const NResult result = Append(pTemplate, hRecord);
    if (NFailed(result)) {
      // Append fails at the latest while taking ownership, so the record has no owner yet and is
      // freed directly instead of through FreeOwned.
      NObjectFree(hRecord);
      return nbase::PassUp(result);
    }
    return N_OK;
  }

  // The checks come first, as they change nothing, and ownership comes last, so that the only step
  // to undo is the list entry.
  static NResult Append(Object* pTemplate, HNObject hRecord) {
    N_CHECK(Kind::CheckNewRecord(*pTemplate, hRecord));
    if (pTemplate->Records.Count >= kMaxTemplateRecordCount) {
      return nbase::Fail(N_E_INVALID_OPERATION, Kind::ContainerOf(*pTemplate).texts->templateFull);
    }
    N_CHECK(N_LIST_ADD(pTemplate->Records, hRecord));
    const NResult result = nbase::TakeOwnership(&pTemplate->header, hRecord);
    // The record was added at the end, so lowering the count is enough to take it out again.
    if (NFailed(result)) --pTemplate->Records.Count;
    return result;
  }

  // Unpacks twice: once for the count, once into arrays of that size.
  static NResult Unpack(const void* pBuffer, NSizeType bufferSize, StoredRecords& stored) {
    stored.container = &Kind::ContainerFor(pBuffer, bufferSize);
    // This pass gets no arrays, so a container it refuses ends the read before any record pointer
    // is stored.
    N_CHECK(
        UnpackContainer(*stored.container, pBuffer, bufferSize, stored.header, nullptr, nullptr));
    return UnpackContainer(*stored.container, pBuffer, bufferSize, stored.header,
                           stored.records.data(), stored.sizes.data());
  }

  // On failure the template and pInfo stay partly filled; CreateFromMemory, the caller, discards
  // both.
  static NResult ReadRecords(Object* pTemplate, const void* pBuffer, NSizeType bufferSize,
                             NUInt flags, Info* pInfo) {
    StoredRecords stored;
    N_CHECK(Unpack(pBuffer, bufferSize, stored));
    // Comes before the first Attach, because Append checks new records against the template's
    // kind.
    Kind::Adopt(*pTemplate, *stored.container);
    const NInt count = RecordsToUse(flags, stored.header.recordCount);
    N_CHECK(nbase::ListSetCapacity(pTemplate->Records, count));
    RecordInfo* recordInfos = nullptr;
    if (pInfo != nullptr) {
      void* block = nullptr;
      N_CHECK(NCAlloc(static_cast<NSizeType>(count * sizeof(RecordInfo)), &block));
      recordInfos = static_cast<RecordInfo*>(block);
      // Stored at once, so that CreateFromMemory can free the array if a record below fails.
      pInfo->RecordInfos = recordInfos;
      // The number of records read, not stored: with N_FLAG_FIRST_RECORD_ONLY and 5 stored records
      // it is 1, while Size below still comes from the header of the whole container.
      pInfo->RecordCount = count;
      pInfo->Major = stored.header.major;
      pInfo->Minor = stored.header.minor;
      pInfo->Size = stored.header.size;
      pInfo->HeaderSize = stored.header.headerSize;
    }
    for (NInt i = 0; i < count; ++i) {
      HNObject hRecord = nullptr;
      N_CHECK(Record::CreateFromMemory(stored.records[i], stored.sizes[i], flags,
                                       recordInfos != nullptr ? &recordInfos[i] : nullptr,
                                       &hRecord));
      N_CHECK(Attach(pTemplate, hRecord));
    }
    return N_OK;
  }

  static NResult CopyRecords(const Object* pTemplate, HNObject hClonedTemplate) {
    // Reserves the full count up front, so the list need not grow while the records are added.
    N_CHECK(nbase::ListSetCapacity(As(hClonedTemplate)->Records, pTemplate->Records.Count));
    for (NInt i = 0; i < pTemplate->Records.Count; ++i) {
      HNObject hRecord = nullptr;
      // AddRecordCopy requires somewhere to put the new handle; it is not needed here, as the
      // clone already owns the record.
      N_CHECK(AddRecordCopy(hClonedTemplate, pTemplate->Records.Items[i], &hRecord));
    }
    return N_OK;
  }
};

}  // namespace nrec
