// The base classes that filters are written on: locks, the non-delegating
// object, media types with their format blocks, pins, filters, the memory
// allocator with its samples, and the transform filters up to the in-place
// one. Derived filters override the virtual hooks named below, as the
// calling code expects of these classes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ComRef.h"
#include "platform/DShowApi.h"
#include "platform/MediaTypeHolder.h"
#include "platform/StrmIf.h"

class WINDSHOWAPI CCritSec {
 public:
  CCritSec() = default;
  CCritSec(const CCritSec&) = delete;
  CCritSec& operator=(const CCritSec&) = delete;
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

class CAutoLock {
 public:
  explicit CAutoLock(CCritSec* section) : section_(section) { section_->Lock(); }
  ~CAutoLock() { section_->Unlock(); }
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;

 private:
  CCritSec* section_;
};

// The object's own IUnknown, which an aggregating outer object reaches
// while the object's interfaces forward to the outer one.
struct INonDelegatingUnknown {
  virtual HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) = 0;
  virtual ULONG NonDelegatingAddRef() = 0;
  virtual ULONG NonDelegatingRelease() = 0;
};

// Reference counting and interface look-up for every object of the layer;
// the object is deleted with its last non-delegating release. Objects are
// counted by the COM layer's live-object seams.
class WINDSHOWAPI CUnknown : public INonDelegatingUnknown {
 public:
  // `outer` NULL: the object is its own owner.
  CUnknown(LPCWSTR name, IUnknown* outer);
  virtual ~CUnknown();
  CUnknown(const CUnknown&) = delete;
  CUnknown& operator=(const CUnknown&) = delete;

  // IUnknown itself; every other interface is the derived class's.
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;
  ULONG NonDelegatingAddRef() override;
  ULONG NonDelegatingRelease() override;

  // Where the interfaces' IUnknown methods go.
  IUnknown* GetOwner() const { return owner_; }

 private:
  // The IUnknown of an object that is its own owner.
  class Inner final : public IUnknown {
   public:
    explicit Inner(CUnknown* object) : object_(object) {}
    HRESULT QueryInterface(REFIID interfaceId, void** object) override {
      return object_->NonDelegatingQueryInterface(interfaceId, object);
    }
    ULONG AddRef() override { return object_->NonDelegatingAddRef(); }
    ULONG Release() override { return object_->NonDelegatingRelease(); }

   private:
    CUnknown* object_;
  };

  Inner inner_{this};
  IUnknown* owner_;
  std::atomic<ULONG> references_{0};
};

// Hands out `object` with a reference; E_POINTER for a NULL out-pointer.
WINDSHOWAPI HRESULT GetInterface(IUnknown* object, void** out);

// The IUnknown methods of a class on CUnknown, forwarded to its owner.
#define DECLARE_IUNKNOWN                                                    \
  HRESULT QueryInterface(REFIID interfaceId, void** object) override {      \
    return GetOwner()->QueryInterface(interfaceId, object);                 \
  }                                                                         \
  ULONG AddRef() override { return GetOwner()->AddRef(); }                  \
  ULONG Release() override { return GetOwner()->Release(); }

// An AM_MEDIA_TYPE that owns its format block and copies it with itself.
class WINDSHOWAPI CMediaType : public AM_MEDIA_TYPE {
 public:
  CMediaType();
  explicit CMediaType(const GUID* majorType);
  CMediaType(const AM_MEDIA_TYPE& type);  // NOLINT: copies convert as in the calling code
  CMediaType(const CMediaType& type);
  CMediaType& operator=(const AM_MEDIA_TYPE& type);
  CMediaType& operator=(const CMediaType& type);
  ~CMediaType();

  bool operator==(const CMediaType& other) const;
  bool operator!=(const CMediaType& other) const { return !(*this == other); }

  // False when a copy could not have its format block.
  bool IsValid() const { return !IsEqualGUID(majortype, GUID_NULL); }
  const GUID* Type() const { return &majortype; }
  void SetType(const GUID* type) { majortype = *type; }
  const GUID* Subtype() const { return &subtype; }
  void SetSubtype(const GUID* type) { subtype = *type; }
  const GUID* FormatType() const { return &formattype; }
  void SetFormatType(const GUID* type) { formattype = *type; }
  void SetTemporalCompression(BOOL compressed) { bTemporalCompression = compressed; }
  void SetSampleSize(ULONG size);
  void SetVariableSize() { bFixedSizeSamples = FALSE; }
  BYTE* Format() const { return pbFormat; }
  ULONG FormatLength() const { return cbFormat; }
  // A zeroed block of `length` bytes in place of the old one; NULL when it
  // cannot be had.
  BYTE* AllocFormatBuffer(ULONG length);
  bool SetFormat(const BYTE* format, ULONG length);
  void ResetFormatBuffer();
  // A partial type matches where its GUIDs are not GUID_NULL.
  bool MatchesPartial(const CMediaType* partial) const;
  bool IsPartiallySpecified() const;
  void InitMediaType();
};

class CBaseFilter;

// A pin of a CBaseFilter. Its references are its filter's, so that a pin
// handed out keeps the filter alive.
class WINDSHOWAPI CBasePin : public CUnknown, public IPin {
 public:
  CBasePin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
           LPCWSTR pinName, PIN_DIRECTION direction);

  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    return NonDelegatingQueryInterface(interfaceId, object);
  }
  ULONG AddRef() override { return NonDelegatingAddRef(); }
  ULONG Release() override { return NonDelegatingRelease(); }
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;
  ULONG NonDelegatingAddRef() override;
  ULONG NonDelegatingRelease() override;

  HRESULT Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
  HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
  HRESULT Disconnect() override;
  HRESULT ConnectedTo(IPin** pin) override;
  HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT QueryPinInfo(PIN_INFO* info) override;
  HRESULT QueryDirection(PIN_DIRECTION* direction) override;
  HRESULT QueryId(LPWSTR* id) override;
  HRESULT QueryAccept(const AM_MEDIA_TYPE* type) override;
  HRESULT EnumMediaTypes(IEnumMediaTypes** types) override;
  HRESULT EndOfStream() override { return S_OK; }
  HRESULT BeginFlush() override { return S_OK; }
  HRESULT EndFlush() override { return S_OK; }

  // The hooks of derived pins.
  virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
  // VFW_S_NO_MORE_ITEMS past the last type the pin offers.
  virtual HRESULT GetMediaType(int position, CMediaType* type);
  virtual HRESULT SetMediaType(const CMediaType* type);
  virtual HRESULT CheckConnect(IPin* pin);
  virtual HRESULT BreakConnect() { return S_OK; }
  virtual HRESULT CompleteConnect(IPin*) { return S_OK; }
  virtual HRESULT Active() { return S_OK; }
  virtual HRESULT Inactive() { return S_OK; }

  bool IsConnected() const { return connected_ != nullptr; }
  IPin* GetConnected() const { return connected_.Get(); }
  const CMediaType& CurrentMediaType() const { return m_mt; }
  const std::wstring& Name() const { return name_; }
  bool IsStopped() const;

 protected:
  // Drops the connection without telling the other pin.
  HRESULT DisconnectInternal();

  CBaseFilter* m_pFilter;
  CCritSec* m_pLock;
  CMediaType m_mt;

 private:
  HRESULT AttemptConnection(IPin* receivePin, const CMediaType& type);
  HRESULT TryMediaTypes(IPin* receivePin, const CMediaType* partial, IEnumMediaTypes* types);
  HRESULT AgreeMediaType(IPin* receivePin, const CMediaType* partial);

  std::wstring name_;
  PIN_DIRECTION direction_;
  platform::ComRef<IPin> connected_;
};

// The filter side of the pins: state, graph membership and events.
class WINDSHOWAPI CBaseFilter : public CUnknown, public IBaseFilter {
 public:
  CBaseFilter(LPCWSTR name, IUnknown* outer, CCritSec* lock, REFCLSID classId);
  ~CBaseFilter() override;

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;

  HRESULT GetClassID(CLSID* classId) override;
  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT Run(REFERENCE_TIME start) override;
  HRESULT GetState(DWORD milliseconds, FILTER_STATE* state) override;
  HRESULT SetSyncSource(IReferenceClock* clock) override;
  HRESULT GetSyncSource(IReferenceClock** clock) override;
  HRESULT EnumPins(IEnumPins** pins) override;
  HRESULT FindPin(LPCWSTR id, IPin** pin) override;
  HRESULT QueryFilterInfo(FILTER_INFO* info) override;
  HRESULT JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  HRESULT QueryVendorInfo(LPWSTR* info) override;

  virtual int GetPinCount() = 0;
  // NULL for a position past the last pin; the pin is not referenced.
  virtual CBasePin* GetPin(int position) = 0;

  // Sends an event to the graph the filter is in; E_NOTIMPL outside one.
  HRESULT NotifyEvent(LONG code, LONG_PTR first, LONG_PTR second);
  bool IsStopped() const { return m_State == State_Stopped; }
  bool IsActive() const { return m_State != State_Stopped; }
  IFilterGraph* GetFilterGraph() const { return m_pGraph; }

 protected:
  CCritSec* m_pLock;
  // Changed under the filter's lock; read without it by the streaming
  // thread, which asks whether to take a sample.
  std::atomic<FILTER_STATE> m_State = State_Stopped;
  REFERENCE_TIME m_tStart = 0;
  CLSID m_clsid;
  IFilterGraph* m_pGraph = nullptr;  // not referenced: the graph holds the filter
  IMediaEventSink* m_pSink = nullptr;  // not referenced either
  std::wstring m_name;
};

// A sample of a CMemAllocator: a buffer that goes back to its allocator
// with its last release.
class WINDSHOWAPI CMediaSample : public IMediaSample {
 public:
  CMediaSample(IMemAllocator* allocator, BYTE* buffer, LONG length);
  virtual ~CMediaSample();
  CMediaSample(const CMediaSample&) = delete;
  CMediaSample& operator=(const CMediaSample&) = delete;

  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetPointer(BYTE** buffer) override;
  LONG GetSize() override { return length_; }
  HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
  HRESULT SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
  HRESULT IsSyncPoint() override { return syncPoint_ ? S_OK : S_FALSE; }
  HRESULT SetSyncPoint(BOOL syncPoint) override;
  HRESULT IsPreroll() override { return preroll_ ? S_OK : S_FALSE; }
  HRESULT SetPreroll(BOOL preroll) override;
  LONG GetActualDataLength() override { return actualLength_; }
  HRESULT SetActualDataLength(LONG length) override;
  HRESULT GetMediaType(AM_MEDIA_TYPE** type) override;
  HRESULT SetMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT IsDiscontinuity() override { return discontinuity_ ? S_OK : S_FALSE; }
  HRESULT SetDiscontinuity(BOOL discontinuity) override;
  HRESULT GetMediaTime(LONGLONG* start, LONGLONG* end) override;
  HRESULT SetMediaTime(LONGLONG* start, LONGLONG* end) override;

  // Clears the per-delivery properties before the sample is handed out.
  void Reset();

 private:
  IMemAllocator* allocator_;
  BYTE* buffer_;
  LONG length_;
  LONG actualLength_;
  std::atomic<ULONG> references_{0};
  bool timeValid_ = false;
  bool stopValid_ = false;
  REFERENCE_TIME start_ = 0;
  REFERENCE_TIME end_ = 0;
  bool syncPoint_ = false;
  bool preroll_ = false;
  bool discontinuity_ = false;
  platform::dshow::MediaTypeHolder type_;
};

// Fixed buffers in one block, handed out as samples while committed.
class WINDSHOWAPI CMemAllocator : public CUnknown, public IMemAllocator {
 public:
  CMemAllocator(LPCWSTR name, IUnknown* outer, HRESULT* result);
  ~CMemAllocator() override;

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;

  // E_INVALIDARG for counts and sizes that are not positive or whose
  // product passes the cap of one allocator (512 MiB).
  HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
  HRESULT GetProperties(ALLOCATOR_PROPERTIES* properties) override;
  HRESULT Commit() override;
  HRESULT Decommit() override;
  HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end,
                    DWORD flags) override;
  HRESULT ReleaseBuffer(IMediaSample* sample) override;

 private:
  std::mutex lock_;
  std::condition_variable sampleFreed_;
  ALLOCATOR_PROPERTIES properties_{};
  bool committed_ = false;
  std::vector<BYTE> memory_;
  std::vector<CMediaSample*> samples_;
  std::vector<CMediaSample*> free_;
  std::size_t outstanding_ = 0;
};

class WINDSHOWAPI CBaseOutputPin : public CBasePin {
 public:
  CBaseOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                 LPCWSTR pinName);
  ~CBaseOutputPin() override;

  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  HRESULT Active() override;
  HRESULT Inactive() override;

  // Sizes the allocator's buffers for the connection's type.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
  virtual HRESULT DecideAllocator(IMemInputPin* inputPin, IMemAllocator** allocator);
  HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end,
                            DWORD flags);
  // VFW_E_NOT_CONNECTED when the pin has no downstream pin.
  HRESULT Deliver(IMediaSample* sample);
  HRESULT DeliverEndOfStream();

 protected:
  platform::ComRef<IMemAllocator> m_pAllocator;
  platform::ComRef<IMemInputPin> m_pInputPin;
};

class WINDSHOWAPI CBaseInputPin : public CBasePin, public IMemInputPin {
 public:
  CBaseInputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                LPCWSTR pinName);
  ~CBaseInputPin() override;

  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    return NonDelegatingQueryInterface(interfaceId, object);
  }
  ULONG AddRef() override { return NonDelegatingAddRef(); }
  ULONG Release() override { return NonDelegatingRelease(); }
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;

  HRESULT GetAllocator(IMemAllocator** allocator) override;
  HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
  // The checks of every delivery: VFW_E_WRONG_STATE while the filter is
  // stopped. Derived pins call it before their own work.
  HRESULT Receive(IMediaSample* sample) override;
  HRESULT ReceiveCanBlock() override { return S_OK; }

  HRESULT BreakConnect() override;
  HRESULT Inactive() override;

 protected:
  platform::ComRef<IMemAllocator> m_pAllocator;
  bool m_bReadOnly = false;
};

class CTransformFilter;

class WINDSHOWAPI CTransformInputPin : public CBaseInputPin {
 public:
  CTransformInputPin(LPCWSTR objectName, CTransformFilter* filter, HRESULT* result,
                     LPCWSTR pinName);
  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT SetMediaType(const CMediaType* type) override;
  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  HRESULT Receive(IMediaSample* sample) override;
  HRESULT EndOfStream() override;

 protected:
  CTransformFilter* m_pTransformFilter;
};

class WINDSHOWAPI CTransformOutputPin : public CBaseOutputPin {
 public:
  CTransformOutputPin(LPCWSTR objectName, CTransformFilter* filter, HRESULT* result,
                      LPCWSTR pinName);
  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT GetMediaType(int position, CMediaType* type) override;
  HRESULT SetMediaType(const CMediaType* type) override;
  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

 protected:
  CTransformFilter* m_pTransformFilter;
};

// One input, one output, each sample transformed into a sample of the
// output's allocator. A raw sample shorter than its connection's format is
// dropped and counted (the stream goes on).
class WINDSHOWAPI CTransformFilter : public CBaseFilter {
 public:
  CTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID classId);
  ~CTransformFilter() override;

  int GetPinCount() override { return 2; }
  CBasePin* GetPin(int position) override;
  HRESULT Stop() override;
  HRESULT Pause() override;

  // The hooks of derived filters.
  virtual HRESULT Transform(IMediaSample* in, IMediaSample* out);
  virtual HRESULT CheckInputType(const CMediaType* type) = 0;
  virtual HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) = 0;
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
  virtual HRESULT GetMediaType(int position, CMediaType* type) = 0;
  virtual HRESULT Receive(IMediaSample* sample);
  virtual HRESULT EndOfStream();
  virtual HRESULT StartStreaming() { return S_OK; }
  virtual HRESULT StopStreaming() { return S_OK; }
  virtual HRESULT SetMediaType(PIN_DIRECTION, const CMediaType*) { return S_OK; }
  virtual HRESULT CheckConnect(PIN_DIRECTION, IPin*) { return S_OK; }
  virtual HRESULT BreakConnect(PIN_DIRECTION) { return S_OK; }
  virtual HRESULT CompleteConnect(PIN_DIRECTION, IPin*) { return S_OK; }

 protected:
  // False (and counted) for a raw sample shorter than the input's format.
  bool HoldsWholeFrame(IMediaSample* sample);

  CCritSec m_csFilter;
  CCritSec m_csReceive;
  CTransformInputPin* m_pInput = nullptr;
  CTransformOutputPin* m_pOutput = nullptr;

  friend class CTransformInputPin;
  friend class CTransformOutputPin;
};

// A transform that works on the input sample itself and passes it on.
class WINDSHOWAPI CTransInPlaceFilter : public CTransformFilter {
 public:
  CTransInPlaceFilter(LPCWSTR name, IUnknown* outer, REFCLSID classId, HRESULT* result,
                      bool modifiesData = true);

  virtual HRESULT Transform(IMediaSample* sample) = 0;
  HRESULT Receive(IMediaSample* sample) override;
  // Position 0: the input's type.
  HRESULT GetMediaType(int position, CMediaType* type) override;
  HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

 protected:
  bool m_bModifiesData;

 private:
  class OutputPin;
};
