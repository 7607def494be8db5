// A capture graph as the capture module builds it: the camera's source
// filter, the frame collector, a null renderer, connected through the
// filter graph (which puts in a converter where one is needed).
#pragma once

#include "platform/dshow/DShowTest.h"
#include "platform/dshow/FrameCollector.h"

class GraphTest : public DShowTest {
 protected:
  // Builds the graph of the only camera; false (with a failure) when it
  // cannot be built.
  bool Build(const std::string& cameraText) {
    source_ = OnlyCamera(cameraText);
    return source_ != nullptr && Connect();
  }

  // Builds the graph around source_.
  bool Connect() {
    void* graph = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, &graph),
              S_OK);
    graph_.reset(static_cast<IGraphBuilder*>(graph));
    control_ = Query<IMediaControl>(graph_.get(), IID_IMediaControl);
    events_ = Query<IMediaEventEx>(graph_.get(), IID_IMediaEventEx);
    collector_ = new FrameCollector;
    collector_->AddRef();
    void* renderer = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, &renderer),
              S_OK);
    renderer_.reset(static_cast<IBaseFilter*>(renderer));
    EXPECT_EQ(graph_->AddFilter(source_.get(), L"Video Source 0"), S_OK);
    EXPECT_EQ(graph_->AddFilter(collector_, L"Script processing"), S_OK);
    EXPECT_EQ(graph_->AddFilter(renderer_.get(), L"NULL renderer"), S_OK);
    Owned<IPin> capture = PinOf(source_.get(), PINDIR_OUTPUT);
    Owned<IPin> input = PinOf(collector_, PINDIR_INPUT);
    Owned<IPin> output = PinOf(collector_, PINDIR_OUTPUT);
    const HRESULT connected = graph_->Connect(capture.get(), input.get());
    EXPECT_EQ(connected, S_OK);
    const HRESULT rendered = graph_->Render(output.get());
    EXPECT_EQ(rendered, S_OK);
    return connected == S_OK && rendered == S_OK;
  }

  // Whether the graph holds a filter of the name.
  bool HasFilter(LPCWSTR name) {
    IBaseFilter* found = nullptr;
    if (FAILED(graph_->FindFilterByName(name, &found))) return false;
    found->Release();
    return true;
  }

  // The next event's code within `milliseconds` of platform time; 0 when none.
  LONG NextEvent(LONG milliseconds) {
    LONG code = 0;
    LONG_PTR first = 0;
    LONG_PTR second = 0;
    if (events_->GetEvent(&code, &first, &second, milliseconds) != S_OK) return 0;
    events_->FreeEventParams(code, first, second);
    return code;
  }

  void TearDown() override {
    if (control_) control_->Stop();
    control_.reset();
    events_.reset();
    graph_.reset();
    renderer_.reset();
    source_.reset();
    if (collector_ != nullptr) collector_->Release();
  }

  Owned<IBaseFilter> source_;
  Owned<IGraphBuilder> graph_;
  Owned<IMediaControl> control_;
  Owned<IMediaEventEx> events_;
  Owned<IBaseFilter> renderer_;
  FrameCollector* collector_ = nullptr;
};
