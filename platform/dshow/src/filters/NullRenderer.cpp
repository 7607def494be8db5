/*
 * Ends a stream with a filter whose one input pin agrees to any media type. The end of the stream
 * goes from the pin to its filter, which raises EC_COMPLETE for the graph.
 */
#include "src/filters/NullRenderer.h"

#include "platform/Uuids.h"
#include "src/base/MakeObject.h"

namespace platform::dshow {

namespace {

class NullRenderer;

class RendererInput final : public CBaseInputPin {
 public:
  RendererInput(CBaseFilter* filter, CCritSec* lock)
      : CBaseInputPin(L"null renderer input", filter, lock, nullptr, L"In") {}

  HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
  HRESULT EndOfStream() override;
};

class NullRenderer final : public CBaseFilter {
 public:
  NullRenderer() : CBaseFilter(L"null renderer", nullptr, &lock_, CLSID_NullRenderer) {}

  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int position) override { return position == 0 ? &input_ : nullptr; }
  HRESULT EndOfStream() { return NotifyEvent(EC_COMPLETE, S_OK, 0); }

 private:
  CCritSec lock_;
  RendererInput input_{this, &lock_};
};

// Defined only here, as the cast needs the complete NullRenderer; it holds because NullRenderer
// alone creates this pin, passing itself as the filter.
HRESULT RendererInput::EndOfStream() { return static_cast<NullRenderer*>(m_pFilter)->EndOfStream(); }

}  // namespace

HRESULT CreateNullRenderer(REFIID interfaceId, void** object) {
  return MakeObject<NullRenderer>(interfaceId, object);
}

}  // namespace platform::dshow
