// The streaming interfaces: filters, pins and their enumerators, samples
// and allocators, the filter graph with its control, events and video
// window, the capture graph builder, the device enumerator, the capture
// device's property interfaces and the MPEG-2 demultiplexer's.
//
// Every interface derives from IUnknown alone; the automation interfaces
// of the graph (IMediaControl, IMediaEvent, IVideoWindow) keep their
// methods without the dispatch part that nothing here calls.
#pragma once

#include "platform/MediaTypes.h"
#include "platform/ObjIdl.h"

// Declares the contracts through which a media graph is assembled and run, with the identifiers
// and result codes those contracts exchange. A caller puts filters into a graph, joins an output
// pin to an input pin on an agreed media type, then starts and stops the whole through the graph's
// control interface. While it runs, samples taken from a shared allocator pass downstream through
// the input pin's Receive, and events travel back through the sink to the caller. Methods are pure
// virtual, so their order and signatures fix the vtable: implementers and callers must be built
// from the same declarations.
struct IBaseFilter;
struct IFilterGraph;
struct IMediaSample;
struct IPin;

// Supplies the eight trailing bytes shared by one family of identifiers, so only the first three
// fields vary. For IID_IPin the result is 56A86891-0AD4-11CE-B03A-0020AF0BA770. An identifier with
// another tail must be written out in full.
constexpr GUID MakeDirectShowIid(DWORD first, WORD second, WORD third) {
  return {first, second, third, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
}

// Written out because its tail is the one used by the core COM interfaces, not the one
// MakeDirectShowIid appends.
inline constexpr IID IID_IPersist = {
    0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPin = MakeDirectShowIid(0x56A86891, 0x0AD4, 0x11CE);
inline constexpr IID IID_IEnumPins = MakeDirectShowIid(0x56A86892, 0x0AD4, 0x11CE);
inline constexpr IID IID_IEnumMediaTypes = {
    0x89C31040, 0x846B, 0x11CE, {0x97, 0xD3, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr IID IID_IFilterGraph = MakeDirectShowIid(0x56A8689F, 0x0AD4, 0x11CE);
inline constexpr IID IID_IEnumFilters = MakeDirectShowIid(0x56A86893, 0x0AD4, 0x11CE);
inline constexpr IID IID_IMediaFilter = MakeDirectShowIid(0x56A86899, 0x0AD4, 0x11CE);
inline constexpr IID IID_IBaseFilter = MakeDirectShowIid(0x56A86895, 0x0AD4, 0x11CE);
inline constexpr IID IID_IMediaSample = MakeDirectShowIid(0x56A8689A, 0x0AD4, 0x11CE);
inline constexpr IID IID_IMemAllocator = MakeDirectShowIid(0x56A8689C, 0x0AD4, 0x11CE);
inline constexpr IID IID_IMemInputPin = MakeDirectShowIid(0x56A8689D, 0x0AD4, 0x11CE);
inline constexpr IID IID_IGraphBuilder = MakeDirectShowIid(0x56A868A9, 0x0AD4, 0x11CE);
inline constexpr IID IID_IMediaEventSink = MakeDirectShowIid(0x56A868A2, 0x0AD4, 0x11CE);
inline constexpr IID IID_IMediaControl = MakeDirectShowIid(0x56A868B1, 0x0AD4, 0x11CE);
inline constexpr IID IID_IMediaEvent = MakeDirectShowIid(0x56A868B6, 0x0AD4, 0x11CE);
inline constexpr IID IID_IMediaEventEx = MakeDirectShowIid(0x56A868C0, 0x0AD4, 0x11CE);
inline constexpr IID IID_IVideoWindow = MakeDirectShowIid(0x56A868B4, 0x0AD4, 0x11CE);
// This identifier and the next two differ only in the first field (C6E13340, C6E13360, C6E13370),
// so a slip in one digit silently names another interface.
inline constexpr IID IID_IAMStreamConfig = {
    0xC6E13340, 0x30AC, 0x11D0, {0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56}};
inline constexpr IID IID_IAMVideoProcAmp = {
    0xC6E13360, 0x30AC, 0x11D0, {0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56}};
inline constexpr IID IID_IAMCameraControl = {
    0xC6E13370, 0x30AC, 0x11D0, {0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56}};
inline constexpr IID IID_IKsPropertySet = {
    0x31EFAC30, 0x515C, 0x11D0, {0xA9, 0xAA, 0x00, 0xAA, 0x00, 0x61, 0xBE, 0x93}};
inline constexpr IID IID_ICaptureGraphBuilder2 = {
    0x93E5A4E0, 0x2D50, 0x11D2, {0xAB, 0xFA, 0x00, 0xA0, 0xC9, 0xC6, 0xE3, 0x8D}};
inline constexpr IID IID_ICreateDevEnum = {
    0x29840822, 0x5B84, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
inline constexpr IID IID_ISpecifyPropertyPages = {
    0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IMpeg2Demultiplexer = {
    0x436EEE9C, 0x264F, 0x4242, {0x90, 0xE1, 0x4E, 0x33, 0x0C, 0x10, 0x75, 0x12}};
// The enumerator ends its first field in A2 and the map interface below in A1; the remaining
// fields are identical.
inline constexpr IID IID_IEnumPIDMap = {
    0xAFB6C2A2, 0x2C41, 0x11D3, {0x8A, 0x60, 0x00, 0x00, 0xF8, 0x1E, 0x0E, 0x4A}};
inline constexpr IID IID_IMPEG2PIDMap = {
    0xAFB6C2A1, 0x2C41, 0x11D3, {0x8A, 0x60, 0x00, 0x00, 0xF8, 0x1E, 0x0E, 0x4A}};

// Results of the streaming layer.
inline constexpr HRESULT VFW_S_NO_MORE_ITEMS = 0x00040103;
// The top bit is clear, so SUCCEEDED accepts it, unlike VFW_E_DUPLICATE_NAME below. A test against
// S_OK would wrongly treat it as a failure.
inline constexpr HRESULT VFW_S_DUPLICATE_NAME = 0x0004022D;
// The literal has its top bit set and exceeds a signed 32-bit value, hence the cast. As an HRESULT
// it is -2147220992, and being negative is what makes FAILED recognise it.
inline constexpr HRESULT VFW_E_INVALIDMEDIATYPE = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT VFW_E_NOT_CONNECTED = static_cast<HRESULT>(0x80040209);
inline constexpr HRESULT VFW_E_NO_ALLOCATOR = static_cast<HRESULT>(0x8004020A);
inline constexpr HRESULT VFW_E_NOT_COMMITTED = static_cast<HRESULT>(0x80040211);
inline constexpr HRESULT VFW_E_ALREADY_COMMITTED = static_cast<HRESULT>(0x8004020E);
inline constexpr HRESULT VFW_E_BUFFERS_OUTSTANDING = static_cast<HRESULT>(0x8004020F);
inline constexpr HRESULT VFW_E_SIZENOTSET = static_cast<HRESULT>(0x80040212);
inline constexpr HRESULT VFW_E_ALREADY_CONNECTED = static_cast<HRESULT>(0x80040204);
inline constexpr HRESULT VFW_E_NO_ACCEPTABLE_TYPES = static_cast<HRESULT>(0x80040207);
inline constexpr HRESULT VFW_E_INVALID_DIRECTION = static_cast<HRESULT>(0x80040208);
inline constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = static_cast<HRESULT>(0x8004022A);
inline constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227);
inline constexpr HRESULT VFW_E_NOT_IN_GRAPH = static_cast<HRESULT>(0x8004025F);
inline constexpr HRESULT VFW_E_CANNOT_CONNECT = static_cast<HRESULT>(0x80040217);
inline constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218);
inline constexpr HRESULT VFW_E_DUPLICATE_NAME = static_cast<HRESULT>(0x8004023E);
inline constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216);
inline constexpr HRESULT VFW_E_BUFFER_UNDERFLOW = static_cast<HRESULT>(0x8004024F);
inline constexpr HRESULT VFW_E_BUFFER_OVERFLOW = static_cast<HRESULT>(0x80040224);
inline constexpr HRESULT VFW_E_SAMPLE_TIME_NOT_SET = static_cast<HRESULT>(0x80040249);
inline constexpr HRESULT VFW_E_MEDIA_TIME_NOT_SET = static_cast<HRESULT>(0x80040251);
// A success code: the sample has a start time but no stop time. Code that relies on the end value
// must compare for this result, since SUCCEEDED lets it through.
inline constexpr HRESULT VFW_S_NO_STOP_TIME = 0x00040270;
inline constexpr HRESULT VFW_E_NO_CAPTURE_HARDWARE = static_cast<HRESULT>(0x80040258);

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };
// The numeric values also cross IMediaControl::GetState as a plain LONG, so they must stay as they
// are. Paused lies between the others because a DirectShow graph goes through it on the way from
// stopped to running.
enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

// Counts WCHARs, not bytes, and includes the terminator, so a name holds at most 127 characters.
inline constexpr std::size_t kMaxFilterName = 128;

// A plain structure without a destructor: copying it copies pFilter without adding a reference, so
// release the pointer once however many copies exist.
struct PIN_INFO {
  IBaseFilter* pFilter;  // referenced; the receiver releases it
  PIN_DIRECTION dir;
  WCHAR achName[kMaxFilterName];
};

// A caller that wants only the name still receives the graph reference and has to release pGraph
// when it is not NULL, or the graph stays alive.
struct FILTER_INFO {
  WCHAR achName[kMaxFilterName];
  IFilterGraph* pGraph;  // referenced when not NULL
};

// Sizes are in bytes, cBuffers is a count. cbPrefix comes in addition to cbBuffer and lies before
// the address a sample reports, so it does not reduce the room for data.
struct ALLOCATOR_PROPERTIES {
  LONG cBuffers;
  LONG cbBuffer;
  LONG cbAlign;
  LONG cbPrefix;
};

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* classId) = 0;
};

// Follows the COM enumerator pattern: Next gives S_OK only when the full count was delivered and
// S_FALSE when it ran short. A loop asking for one item should continue on S_OK, because SUCCEEDED
// would also accept the end.
struct IEnumMediaTypes : IUnknown {
  // Each type is made with CreateMediaType; the receiver deletes it.
  virtual HRESULT Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMediaTypes** copy) = 0;
};

struct IPin : IUnknown {
  // Output pins: connect to `receivePin`, with `type` (which may be
  // partial or NULL) constraining the type.
  virtual HRESULT Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) = 0;
  // Input pins: accept a connection from `connector`.
  virtual HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) = 0;
  // Ends this pin's side of the connection only; the peer needs its own call, or it still believes
  // it is connected.
  virtual HRESULT Disconnect() = 0;
  // The returned pin carries a reference that the caller releases.
  virtual HRESULT ConnectedTo(IPin** pin) = 0;
  // Fills a structure the caller owns, unlike the enumerator, which hands out an allocated one.
  // Afterwards free the format block inside it, not the structure itself.
  virtual HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT QueryPinInfo(PIN_INFO* info) = 0;
  virtual HRESULT QueryDirection(PIN_DIRECTION* direction) = 0;
  // The identifier is the string IBaseFilter::FindPin takes, which need not equal the achName in
  // PIN_INFO. It is allocated for the caller, who frees it with CoTaskMemFree.
  virtual HRESULT QueryId(LPWSTR* id) = 0;
  // A refusal is S_FALSE, which is a success code, so compare with S_OK.
  virtual HRESULT QueryAccept(const AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT EnumMediaTypes(IEnumMediaTypes** types) = 0;
  virtual HRESULT EndOfStream() = 0;
  // Opens a flush: queued data is dropped and new samples are refused until EndFlush. The two
  // calls must be paired, or the stream stays blocked.
  virtual HRESULT BeginFlush() = 0;
  virtual HRESULT EndFlush() = 0;
};

struct IEnumPins : IUnknown {
  virtual HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumPins** copy) = 0;
};

// REFERENCE_TIME counts units of 100 nanoseconds: 10,000,000 is one second, and a frame at 30 per
// second lasts about 333,333.
struct IReferenceClock : IUnknown {
  virtual HRESULT GetTime(REFERENCE_TIME* time) = 0;
};

struct IMediaFilter : IPersist {
  virtual HRESULT Stop() = 0;
  virtual HRESULT Pause() = 0;
  // `start` is the clock time at which stream time is zero. A sample stamped 10,000,000 is
  // therefore due when the clock reads start + 10,000,000, one second into the run.
  virtual HRESULT Run(REFERENCE_TIME start) = 0;
  virtual HRESULT GetState(DWORD milliseconds, FILTER_STATE* state) = 0;
  // A NULL clock is valid and makes the filter run without pacing samples against time.
  virtual HRESULT SetSyncSource(IReferenceClock* clock) = 0;
  virtual HRESULT GetSyncSource(IReferenceClock** clock) = 0;
};

struct IBaseFilter : IMediaFilter {
  virtual HRESULT EnumPins(IEnumPins** pins) = 0;
  virtual HRESULT FindPin(LPCWSTR id, IPin** pin) = 0;
  virtual HRESULT QueryFilterInfo(FILTER_INFO* info) = 0;
  // The graph does not hold a reference on its filters' behalf: a filter
  // keeps the pointer without one.
  virtual HRESULT JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) = 0;
  virtual HRESULT QueryVendorInfo(LPWSTR* info) = 0;
};

struct IEnumFilters : IUnknown {
  virtual HRESULT Next(ULONG count, IBaseFilter** filters, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFilters** copy) = 0;
};

// A sample is a reusable buffer owned by its allocator. Dropping the last reference returns it to
// the pool, so one reference kept too long can leave GetBuffer waiting.
struct IMediaSample : IUnknown {
  virtual HRESULT GetPointer(BYTE** buffer) = 0;
  // The capacity of the buffer, not the amount of valid data, which GetActualDataLength reports. A
  // 1000-byte buffer holding 300 bytes gives 1000 here and 300 there.
  virtual LONG GetSize() = 0;
  // Times are stream times, relative to the start passed to IMediaFilter::Run, not absolute clock
  // readings.
  virtual HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
  virtual HRESULT SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
  // Answers through the result, S_OK for yes and S_FALSE for no, as do IsPreroll and
  // IsDiscontinuity. SUCCEEDED is true for both answers.
  virtual HRESULT IsSyncPoint() = 0;
  virtual HRESULT SetSyncPoint(BOOL syncPoint) = 0;
  virtual HRESULT IsPreroll() = 0;
  virtual HRESULT SetPreroll(BOOL preroll) = 0;
  virtual LONG GetActualDataLength() = 0;
  virtual HRESULT SetActualDataLength(LONG length) = 0;
  // S_FALSE and NULL when the type did not change with this sample.
  virtual HRESULT GetMediaType(AM_MEDIA_TYPE** type) = 0;
  virtual HRESULT SetMediaType(AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT IsDiscontinuity() = 0;
  virtual HRESULT SetDiscontinuity(BOOL discontinuity) = 0;
  virtual HRESULT GetMediaTime(LONGLONG* start, LONGLONG* end) = 0;
  virtual HRESULT SetMediaTime(LONGLONG* start, LONGLONG* end) = 0;
};

struct IMemAllocator : IUnknown {
  // The allocator may settle on other values than those requested; size later work by `actual`.
  // Call it before Commit, while no buffers are in use.
  virtual HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) = 0;
  virtual HRESULT GetProperties(ALLOCATOR_PROPERTIES* properties) = 0;
  virtual HRESULT Commit() = 0;
  // Wakes every GetBuffer that waits, which then fails.
  virtual HRESULT Decommit() = 0;
  // Waits for a free sample while committed.
  virtual HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end,
                            DWORD flags) = 0;
  // Called by a sample when its last reference goes. Users of a sample call Release on it instead.
  virtual HRESULT ReleaseBuffer(IMediaSample* sample) = 0;
};

// Used by the connected output pin while connecting: it asks for an allocator and the
// requirements, settles the properties, then announces the choice with NotifyAllocator before
// samples flow.
struct IMemInputPin : IUnknown {
  virtual HRESULT GetAllocator(IMemAllocator** allocator) = 0;
  virtual HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) = 0;
  virtual HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) = 0;
  // S_FALSE tells the sender to stop delivering, although it is a success code. A receiver that
  // keeps the sample after returning must add its own reference.
  virtual HRESULT Receive(IMediaSample* sample) = 0;
  virtual HRESULT ReceiveCanBlock() = 0;
};

struct IFilterGraph : IUnknown {
  virtual HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) = 0;
  virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
  virtual HRESULT EnumFilters(IEnumFilters** filters) = 0;
  virtual HRESULT FindFilterByName(LPCWSTR name, IBaseFilter** filter) = 0;
  virtual HRESULT ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT Reconnect(IPin* pin) = 0;
  // Breaks one side only, so a connection is undone by calling this for both of its pins.
  virtual HRESULT Disconnect(IPin* pin) = 0;
  virtual HRESULT SetDefaultSyncSource() = 0;
};

struct IGraphBuilder : IFilterGraph {
  // Connects directly or through a converter of the layer.
  virtual HRESULT Connect(IPin* output, IPin* input) = 0;
  // Connects the output pin to a free input pin of a filter in the graph.
  virtual HRESULT Render(IPin* output) = 0;
  virtual HRESULT Abort() = 0;
};

using OAFilterState = LONG;
using OAHWND = LONG_PTR;
using OAEVENT = LONG_PTR;

struct IMediaControl : IUnknown {
  virtual HRESULT Run() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Stop() = 0;
  // `state` receives a FILTER_STATE value as a LONG; `milliseconds` limits the wait for a state
  // change still in progress.
  virtual HRESULT GetState(LONG milliseconds, OAFilterState* state) = 0;
  virtual HRESULT StopWhenReady() = 0;
};

// Event codes.
inline constexpr LONG EC_COMPLETE = 0x01;
inline constexpr LONG EC_ERRORABORT = 0x03;
inline constexpr LONG EC_DEVICE_LOST = 0x1F;

struct IMediaEvent : IUnknown {
  // The handle, carried as an integer, remains the graph's property: wait on it but do not close
  // it.
  virtual HRESULT GetEventHandle(OAEVENT* event) = 0;
  // E_ABORT when no event came within the time-out.
  virtual HRESULT GetEvent(LONG* code, LONG_PTR* first, LONG_PTR* second, LONG milliseconds) = 0;
  virtual HRESULT WaitForCompletion(LONG milliseconds, LONG* code) = 0;
  virtual HRESULT CancelDefaultHandling(LONG code) = 0;
  virtual HRESULT RestoreDefaultHandling(LONG code) = 0;
  // Call it after each successful GetEvent with the same three values, since some events carry
  // strings or references in their parameters that would otherwise leak.
  virtual HRESULT FreeEventParams(LONG code, LONG_PTR first, LONG_PTR second) = 0;
};

struct IMediaEventEx : IMediaEvent {
  // The message only signals that events are queued, and one message may stand for several. The
  // receiver should call GetEvent with a zero time-out until it fails.
  virtual HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) = 0;
  virtual HRESULT SetNotifyFlags(LONG flags) = 0;
  virtual HRESULT GetNotifyFlags(LONG* flags) = 0;
};

// The entry side of the event queue: filters report here, and the application reads the result
// through IMediaEvent.
struct IMediaEventSink : IUnknown {
  virtual HRESULT Notify(LONG code, LONG_PTR first, LONG_PTR second) = 0;
};



// The graph's video window keeps its settings; nothing draws.
struct IVideoWindow : IUnknown {
  virtual HRESULT put_WindowStyle(LONG style) = 0;
  virtual HRESULT get_WindowStyle(LONG* style) = 0;
  virtual HRESULT put_Visible(LONG visible) = 0;
  virtual HRESULT get_Visible(LONG* visible) = 0;
  virtual HRESULT put_Owner(OAHWND owner) = 0;
  virtual HRESULT get_Owner(OAHWND* owner) = 0;
  virtual HRESULT put_MessageDrain(OAHWND drain) = 0;
  virtual HRESULT get_MessageDrain(OAHWND* drain) = 0;
  // The last two arguments are a size, not a right and bottom edge: 10, 20, 640, 480 covers x from
  // 10 to 650 and y from 20 to 500.
  virtual HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) = 0;
  virtual HRESULT GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) = 0;
};

struct IAMStreamConfig : IUnknown {
  virtual HRESULT SetFormat(AM_MEDIA_TYPE* type) = 0;
  // A type made with CreateMediaType; the receiver deletes it.
  virtual HRESULT GetFormat(AM_MEDIA_TYPE** type) = 0;
  // `size` is the byte size of the buffer GetStreamCaps fills. That method receives no length, so
  // compare `size` with the structure before passing it. Valid indexes run from 0 to count - 1.
  virtual HRESULT GetNumberOfCapabilities(int* count, int* size) = 0;
  // `caps` is a VIDEO_STREAM_CONFIG_CAPS for video.
  virtual HRESULT GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) = 0;
};

// Property flags of the two device-property interfaces.
inline constexpr LONG kPropertyFlagsAuto = 0x1;
// The flags are separate bits: a capsFlags of 3 from GetRange means both modes are available,
// while Set selects one of them.
inline constexpr LONG kPropertyFlagsManual = 0x2;

// The values are the `property` arguments of IAMVideoProcAmp and follow from position, ending with
// Gain at 9. Inserting an entry in the middle would renumber those after it.
enum VideoProcAmpProperty {
  VideoProcAmp_Brightness = 0,
  VideoProcAmp_Contrast,
  VideoProcAmp_Hue,
  VideoProcAmp_Saturation,
  VideoProcAmp_Sharpness,
  VideoProcAmp_Gamma,
  VideoProcAmp_ColorEnable,
  VideoProcAmp_WhiteBalance,
  VideoProcAmp_BacklightCompensation,
  VideoProcAmp_Gain,
};

// These numbers overlap VideoProcAmpProperty: 4 is Exposure here and Sharpness there. Both
// interfaces take a LONG, so the compiler does not catch a mix-up.
enum CameraControlProperty {
  CameraControl_Pan = 0,
  CameraControl_Tilt,
  CameraControl_Roll,
  CameraControl_Zoom,
  CameraControl_Exposure,
  CameraControl_Iris,
  CameraControl_Focus,
};

struct IAMVideoProcAmp : IUnknown {
  virtual HRESULT GetRange(LONG property, LONG* minimum, LONG* maximum, LONG* step,
                           LONG* defaultValue, LONG* capsFlags) = 0;
  virtual HRESULT Set(LONG property, LONG value, LONG flags) = 0;
  virtual HRESULT Get(LONG property, LONG* value, LONG* flags) = 0;
};

// DirectShow expresses exposure as a base-2 logarithm of seconds, so a value of -3 means 1/8
// second.
struct IAMCameraControl : IUnknown {
  virtual HRESULT GetRange(LONG property, LONG* minimum, LONG* maximum, LONG* step,
                           LONG* defaultValue, LONG* capsFlags) = 0;
  virtual HRESULT Set(LONG property, LONG value, LONG flags) = 0;
  virtual HRESULT Get(LONG property, LONG* value, LONG* flags) = 0;
};

// A pin tells its category through the pin property set.
inline constexpr GUID AMPROPSETID_Pin = {
    0x9B00F101, 0x1567, 0x11D1, {0xB3, 0xF1, 0x00, 0xAA, 0x00, 0x37, 0x61, 0xC5}};
// Passed as `id` to IKsPropertySet::Get together with AMPROPSETID_Pin; the data returned is a
// category GUID, so the buffer needs 16 bytes.
inline constexpr DWORD AMPROPERTY_PIN_CATEGORY = 0;
inline constexpr GUID PIN_CATEGORY_CAPTURE = {
    0xFB6C4281, 0x0353, 0x11D1, {0x90, 0x5F, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA}};

// A Win32 error wrapped as an HRESULT: the low word 0x492 is 1170. It rejects the whole set, while
// the next code rejects just one property within a known set.
inline constexpr HRESULT E_PROP_SET_UNSUPPORTED = static_cast<HRESULT>(0x80070492);
inline constexpr HRESULT E_PROP_ID_UNSUPPORTED = static_cast<HRESULT>(0x80070490);

// Data is untyped, so both sides must agree on the layout for each set and id; the lengths are in
// bytes.
struct IKsPropertySet : IUnknown {
  virtual HRESULT Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                      DWORD dataLength) = 0;
  virtual HRESULT Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                      DWORD dataLength, DWORD* returned) = 0;
  virtual HRESULT QuerySupported(REFGUID set, DWORD id, DWORD* support) = 0;
};

struct ICaptureGraphBuilder2 : IUnknown {
  // Hand over the graph before using the search and render methods, which work on the filters in
  // it.
  virtual HRESULT SetFiltergraph(IGraphBuilder* graph) = 0;
  virtual HRESULT GetFiltergraph(IGraphBuilder** graph) = 0;
  // The interface on the filter, else on a pin of the filter of the
  // category and major type (either NULL for any), else upstream or
  // downstream of it.
  virtual HRESULT FindInterface(const GUID* category, const GUID* type, IBaseFilter* filter,
                                REFIID interfaceId, void** object) = 0;
  // `source` is an IUnknown because it may be a filter or a single pin. `intermediate` may be NULL
  // when no filter has to sit between source and sink.
  virtual HRESULT RenderStream(const GUID* category, const GUID* type, IUnknown* source,
                               IBaseFilter* intermediate, IBaseFilter* sink) = 0;
  // The `index`-th pin of the direction, category and type.
  virtual HRESULT FindPin(IUnknown* source, PIN_DIRECTION direction, const GUID* category,
                          const GUID* type, BOOL unconnected, int index, IPin** pin) = 0;
};

struct ICreateDevEnum : IUnknown {
  // S_FALSE and a NULL enumerator when the category has no device.
  virtual HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker** monikers,
                                        DWORD flags) = 0;
};

struct ISpecifyPropertyPages : IUnknown {
  // Fills the caller's structure with an allocated array of page identifiers, which the caller
  // frees with CoTaskMemFree.
  virtual HRESULT GetPages(CAUUID* pages) = 0;
};

enum MEDIA_SAMPLE_CONTENT {
  MEDIA_TRANSPORT_PACKET = 0,
  MEDIA_ELEMENTARY_STREAM = 1,
  MEDIA_MPEG2_PSI = 2,
  MEDIA_TRANSPORT_PAYLOAD = 3,
};

// Output pins are created on demand, and the name given at creation is the key by which the other
// two methods find the pin again.
struct IMpeg2Demultiplexer : IUnknown {
  virtual HRESULT CreateOutputPin(AM_MEDIA_TYPE* type, LPWSTR name, IPin** pin) = 0;
  virtual HRESULT SetOutputPinMediaType(LPWSTR name, AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT DeleteOutputPin(LPWSTR name) = 0;
};

struct PID_MAP {
  // A transport stream packet identifier has 13 bits, so valid values run from 0 to 0x1FFF.
  ULONG ulPID;
  MEDIA_SAMPLE_CONTENT MediaSampleContent;
};

struct IEnumPIDMap : IUnknown {
  // Copies entries by value into the caller's array, so nothing has to be released, unlike the
  // enumerators that return pointers.
  virtual HRESULT Next(ULONG count, PID_MAP* maps, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumPIDMap** copy) = 0;
};

struct IMPEG2PIDMap : IUnknown {
  // One content kind applies to the whole array of `count` identifiers; streams that need
  // different kinds take separate calls.
  virtual HRESULT MapPID(ULONG count, ULONG* pids, MEDIA_SAMPLE_CONTENT content) = 0;
  virtual HRESULT UnmapPID(ULONG count, ULONG* pids) = 0;
  virtual HRESULT EnumPIDMap(IEnumPIDMap** maps) = 0;
};
