// The buffers live in one block from SetProperties until the properties
// change or the allocator goes; each sample out holds a reference on the
// allocator, so that the block outlives every sample in flight.
#include <algorithm>
#include <new>

#include "platform/StreamBase.h"

namespace {

// The most one allocator may hold: a few frames of the largest formats,
// not what a bad format block asks for.
constexpr std::int64_t kMaxAllocatorBytes = std::int64_t{512} << 20;

}  // namespace

CMemAllocator::CMemAllocator(LPCWSTR name, IUnknown* outer, HRESULT*) : CUnknown(name, outer) {}

CMemAllocator::~CMemAllocator() {
  for (CMediaSample* sample : samples_) delete sample;
}

HRESULT CMemAllocator::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (interfaceId == IID_IMemAllocator) {
    return GetInterface(static_cast<IMemAllocator*>(this), object);
  }
  return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
}

HRESULT CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) {
  if (request == nullptr || actual == nullptr) return E_POINTER;
  // An alignment of 0 or less counts as 1. The test below admits powers of two: 16 & 15 is 0 and
  // passes, 12 & 11 is 8 and fails.
  const std::int64_t align = std::max<LONG>(request->cbAlign, 1);
  if (request->cBuffers <= 0 || request->cbBuffer <= 0 || request->cbPrefix < 0 ||
      (align & (align - 1)) != 0) {
    return E_INVALIDARG;
  }
  // Prefix and buffer are rounded up together: 10 + 1000 bytes at an alignment of 16 give 1024, so
  // the data of sample 1 begins at 1024 + 10 = 1034.
  const std::int64_t stride =
      (std::int64_t{request->cbBuffer} + request->cbPrefix + align - 1) / align * align;
  // The factors come from LONG fields, so the product fits in 64 bits. 16 strides of 32 MiB reach
  // the limit exactly and pass.
  if (stride * request->cBuffers > kMaxAllocatorBytes) return E_INVALIDARG;

  std::lock_guard guard(lock_);
  if (committed_) return VFW_E_ALREADY_COMMITTED;
  // Samples still out point into memory_, so the block cannot be replaced until the last one is
  // back, even after Decommit.
  if (outstanding_ != 0) return VFW_E_BUFFERS_OUTSTANDING;
  try {
    std::vector<BYTE> memory(static_cast<std::size_t>(stride * request->cBuffers));
    std::vector<CMediaSample*> samples;
    samples.reserve(static_cast<std::size_t>(request->cBuffers));
    for (LONG index = 0; index < request->cBuffers; ++index) {
      samples.push_back(new CMediaSample(this, memory.data() + index * stride + request->cbPrefix,
                                         request->cbBuffer));
    }
    // No sample is out at this point, so the old ones can go; their block is freed when `memory`
    // leaves its scope after the swap.
    for (CMediaSample* sample : samples_) delete sample;
    memory_.swap(memory);
    samples_.swap(samples);
    free_ = samples_;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  properties_ = {request->cBuffers, request->cbBuffer, static_cast<LONG>(align), request->cbPrefix};
  *actual = properties_;
  return S_OK;
}

HRESULT CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* properties) {
  if (properties == nullptr) return E_POINTER;
  std::lock_guard guard(lock_);
  *properties = properties_;
  return S_OK;
}

HRESULT CMemAllocator::Commit() {
  std::lock_guard guard(lock_);
  if (samples_.empty()) return VFW_E_SIZENOTSET;
  committed_ = true;
  return S_OK;
}

HRESULT CMemAllocator::Decommit() {
  {
    std::lock_guard guard(lock_);
    committed_ = false;
  }
  // Every waiter has to wake and find committed_ false. Samples still out are not waited for.
  sampleFreed_.notify_all();
  return S_OK;
}

HRESULT CMemAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD) {
  if (sample == nullptr) return E_POINTER;
  *sample = nullptr;
  CMediaSample* taken = nullptr;
  {
    std::unique_lock guard(lock_);
    // Waits without a time limit until a buffer is free or Decommit ends the wait; the times and
    // flags passed in are not used.
    sampleFreed_.wait(guard, [&] { return !committed_ || !free_.empty(); });
    if (!committed_) return VFW_E_NOT_COMMITTED;
    taken = free_.back();
    free_.pop_back();
    ++outstanding_;
  }
  // Matched by the Release in ReleaseBuffer, which runs when the sample's own count falls to zero.
  AddRef();
  taken->Reset();
  taken->AddRef();
  *sample = taken;
  return S_OK;
}

HRESULT CMemAllocator::ReleaseBuffer(IMediaSample* sample) {
  {
    std::lock_guard guard(lock_);
    // The cast is unchecked, so the sample must be one that this allocator handed out.
    free_.push_back(static_cast<CMediaSample*>(sample));
    --outstanding_;
  }
  sampleFreed_.notify_one();
  // Comes last and outside the lock, because it may destroy the allocator and lock_ with it.
  Release();
  return S_OK;
}
