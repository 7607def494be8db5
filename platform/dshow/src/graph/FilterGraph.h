// The filter graph: the filters and their connections, the state they run
// in, the events they send, and the video window's settings.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/StreamBase.h"

namespace platform::dshow {

class FilterGraph final : public CUnknown,
                          public IGraphBuilder,
                          public IMediaControl,
                          public IMediaEventEx,
                          public IMediaEventSink,
                          public IVideoWindow {
 public:
  FilterGraph();
  ~FilterGraph() override;

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;

  // IFilterGraph
  HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) override;
  HRESULT RemoveFilter(IBaseFilter* filter) override;
  HRESULT EnumFilters(IEnumFilters** filters) override;
  HRESULT FindFilterByName(LPCWSTR name, IBaseFilter** filter) override;
  HRESULT ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) override;
  HRESULT Reconnect(IPin* pin) override;
  HRESULT Disconnect(IPin* pin) override;
  HRESULT SetDefaultSyncSource() override { return S_OK; }
  // IGraphBuilder
  HRESULT Connect(IPin* output, IPin* input) override;
  HRESULT Render(IPin* output) override;
  HRESULT Abort() override { return S_OK; }
  // IMediaControl
  HRESULT Run() override;
  HRESULT Pause() override;
  HRESULT Stop() override;
  HRESULT GetState(LONG milliseconds, OAFilterState* state) override;
  HRESULT StopWhenReady() override { return Stop(); }
  // IMediaEvent, IMediaEventEx
  HRESULT GetEventHandle(OAEVENT* event) override;
  HRESULT GetEvent(LONG* code, LONG_PTR* first, LONG_PTR* second, LONG milliseconds) override;
  HRESULT WaitForCompletion(LONG milliseconds, LONG* code) override;
  HRESULT CancelDefaultHandling(LONG code) override;
  HRESULT RestoreDefaultHandling(LONG code) override;
  HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
  HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) override;
  HRESULT SetNotifyFlags(LONG flags) override;
  HRESULT GetNotifyFlags(LONG* flags) override;
  // IMediaEventSink
  HRESULT Notify(LONG code, LONG_PTR first, LONG_PTR second) override;
  // IVideoWindow
  HRESULT put_WindowStyle(LONG style) override;
  HRESULT get_WindowStyle(LONG* style) override;
  HRESULT put_Visible(LONG visible) override;
  HRESULT get_Visible(LONG* visible) override;
  HRESULT put_Owner(OAHWND owner) override;
  HRESULT get_Owner(OAHWND* owner) override;
  HRESULT put_MessageDrain(OAHWND drain) override;
  HRESULT get_MessageDrain(OAHWND* drain) override;
  HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override;
  HRESULT GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) override;

 private:
  struct Member {
    ComRef<IBaseFilter> filter;
    std::wstring name;
  };
  struct Event {
    LONG code;
    LONG_PTR first;
    LONG_PTR second;
  };

  bool Contains(IPin* pin) const;
  HRESULT ConnectThroughConverters(IPin* output, IPin* input);
  // The filters with every filter downstream of one before it, the order
  // in which state changes go through a graph.
  std::vector<IBaseFilter*> DownstreamFirst() const;
  HRESULT ChangeState(FILTER_STATE target);
  // Disconnects the member's pins and takes it out of the graph; its
  // reference goes with `member`.
  void Detach(Member member);

  CCritSec lock_;
  std::vector<Member> members_;
  FILTER_STATE state_ = State_Stopped;

  std::mutex eventLock_;
  std::condition_variable eventArrived_;
  std::deque<Event> events_;
  std::set<LONG> cancelled_;
  OAHWND notifyWindow_ = 0;
  LONG notifyMessage_ = 0;
  LONG_PTR notifyInstance_ = 0;
  LONG notifyFlags_ = 0;

  // The video window draws nothing; its settings are kept for the caller.
  LONG windowStyle_ = 0;
  LONG visible_ = 0;
  OAHWND owner_ = 0;
  OAHWND messageDrain_ = 0;
  RECT position_{};
};

}  // namespace platform::dshow
