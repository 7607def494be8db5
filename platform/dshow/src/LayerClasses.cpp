// The layer's classes go into the process's COM class table while the
// library is loaded: registered when it loads, revoked when it unloads.
#include <iterator>

#include "platform/ObjIdl.h"
#include "platform/Uuids.h"
#include "src/capture/CaptureGraphBuilder.h"
#include "src/devices/DeviceEnumerator.h"
#include "src/filters/Mpeg2Demultiplexer.h"
#include "src/filters/NullRenderer.h"
#include "src/graph/FilterGraph.h"
#include "src/base/MakeObject.h"

namespace platform::dshow {

namespace {

using Maker = HRESULT (*)(REFIID interfaceId, void** object);

// A class object that lives as long as the library; its count is not kept,
// as nothing can unload the library while it is called.
class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(Maker maker) : maker_(maker) {}

  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (interfaceId != IID_IUnknown && interfaceId != IID_IClassFactory) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return maker_(interfaceId, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  Maker maker_;
};

struct LayerClass {
  const CLSID& classId;
  ClassFactory factory;
  DWORD cookie = 0;
};

LayerClass layerClasses[] = {
    {CLSID_FilterGraph, ClassFactory(&MakeObject<FilterGraph>)},
    {CLSID_CaptureGraphBuilder2, ClassFactory(&CreateCaptureGraphBuilder)},
    {CLSID_SystemDeviceEnum, ClassFactory(&CreateDeviceEnumerator)},
    {CLSID_NullRenderer, ClassFactory(&CreateNullRenderer)},
    {CLSID_MPEG2Demultiplexer, ClassFactory(&CreateMpeg2Demultiplexer)},
};

struct Registration {
  Registration() {
    for (LayerClass& layerClass : layerClasses) {
      CoRegisterClassObject(layerClass.classId, &layerClass.factory, CLSCTX_INPROC_SERVER,
                            REGCLS_MULTIPLEUSE, &layerClass.cookie);
    }
  }
  ~Registration() {
    for (LayerClass& layerClass : layerClasses) CoRevokeClassObject(layerClass.cookie);
  }
} registration;

}  // namespace

}  // namespace platform::dshow
