/*
 * Runs a filter with one input and one output pin that turns each incoming sample into a new one.
 * The input pin calls Receive with m_csReceive held; Receive takes a buffer from the output pin,
 * copies the sample's properties, calls Transform and delivers. State changes hold m_csFilter, and
 * Stop takes m_csReceive after it, in that order. StartStreaming and StopStreaming bracket the
 * work for derived filters.
 */
#include "src/base/FrameSize.h"
#include "platform/FaultSeams.h"
#include "platform/StreamBase.h"

CTransformFilter::CTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID classId)
    : CBaseFilter(name, outer, &m_csFilter, classId),
      m_pInput(new CTransformInputPin(L"transform input", this, nullptr, L"XForm In")),
      m_pOutput(new CTransformOutputPin(L"transform output", this, nullptr, L"XForm Out")) {}

CTransformFilter::~CTransformFilter() {
  // The filter owns both pins outright. The output may be the one that CTransInPlaceFilter put in
  // place of the first.
  delete m_pOutput;
  delete m_pInput;
}

CBasePin* CTransformFilter::GetPin(int position) {
  switch (position) {
    case 0: return m_pInput;
    case 1: return m_pOutput;
    default: return nullptr;
  }
}

HRESULT CTransformFilter::Stop() {
  CAutoLock lock(&m_csFilter);
  if (m_State == State_Stopped) return S_OK;
  // Decommitting first wakes a delivery that waits for a buffer; the
  // receive lock then waits for the sample in flight.
  m_pInput->Inactive();
  if (m_pOutput->IsConnected()) m_pOutput->Inactive();
  CAutoLock receiving(&m_csReceive);
  const HRESULT result = StopStreaming();
  m_State = State_Stopped;
  return result;
}

HRESULT CTransformFilter::Pause() {
  CAutoLock lock(&m_csFilter);
  if (m_State == State_Stopped) {
    if (!m_pInput->IsConnected() || !m_pOutput->IsConnected()) {
      // A filter that cannot stream pauses without starting.
      m_State = State_Paused;
      return S_OK;
    }
    // Only a start from the stopped state gets here; pausing a running filter goes straight to the
    // base class.
    const HRESULT result = StartStreaming();
    if (FAILED(result)) return result;
  }
  return CBaseFilter::Pause();
}

// CTransInPlaceFilter never gets here: its own Receive calls the Transform that takes one sample.
HRESULT CTransformFilter::Transform(IMediaSample*, IMediaSample*) { return E_UNEXPECTED; }

bool CTransformFilter::HoldsWholeFrame(IMediaSample* sample) {
  const std::int64_t needed = platform::dshow::UncompressedFrameBytes(m_pInput->CurrentMediaType());
  // A longer sample passes. One byte short of the frame size is enough to drop it.
  if (sample->GetActualDataLength() >= needed) return true;
  platform::FaultSeamPass(platform::FaultSeam::kCaptureFrameDropped);
  return false;
}

HRESULT CTransformFilter::Receive(IMediaSample* sample) {
  if (!HoldsWholeFrame(sample)) return S_OK;
  platform::ComRef<IMediaSample> out;
  HRESULT result = m_pOutput->GetDeliveryBuffer(out.Put(), nullptr, nullptr, 0);
  if (FAILED(result)) return result;
  REFERENCE_TIME start = 0;
  REFERENCE_TIME end = 0;
  if (SUCCEEDED(sample->GetTime(&start, &end))) out->SetTime(&start, &end);
  // These calls answer no with S_FALSE, which is a success code, so only S_OK may count as yes.
  out->SetSyncPoint(sample->IsSyncPoint() == S_OK);
  out->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
  result = Transform(sample, out.Get());
  // S_FALSE: the filter dropped this sample, and the stream goes on.
  if (result == S_OK) result = m_pOutput->Deliver(out.Get());
  return result == S_FALSE ? S_OK : result;
}

HRESULT CTransformFilter::EndOfStream() {
  if (!m_pOutput->IsConnected()) return S_OK;
  return m_pOutput->DeliverEndOfStream();
}
