// The rich edit's OLE callback: its interfaces, its numbered storages, and
// the calls it refuses with defined outputs.
#include <gtest/gtest.h>

#include "pages/information/COleRichEditCtrl.h"

namespace logonuitest {
namespace {

using Callback = zandrel::COleRichEditCtrl::IExRichEditOleCallback;

// Drives the callback directly through its COM methods, without a rich edit control. Each test
// takes its own reference right after Create and gives it back with the final Release, so the
// object stays alive between them. One test follows storages into the root storage, the other
// checks results and output pointers.
TEST(RichEditOleCallbackTest, StoragesAreNumberedFromOneInTheCallbacksCompoundFile) {
  HRESULT made = E_FAIL;
  Callback* callback = Callback::Create(&made);
  ASSERT_EQ(made, S_OK);
  ASSERT_NE(callback, nullptr);
  callback->AddRef();

  IStorage* first = nullptr;
  IStorage* second = nullptr;
  ASSERT_EQ(callback->GetNewStorage(&first), S_OK);
  ASSERT_EQ(callback->GetNewStorage(&second), S_OK);
  // Both are released before being opened by name, since a storage inside a compound file cannot
  // be opened again while it is still held exclusively.
  first->Release();
  second->Release();
  IStorage* opened = nullptr;
  constexpr DWORD kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  EXPECT_EQ(callback->RootStorage()->OpenStorage(L"REOLEStorage2", nullptr, kMode, nullptr, 0,
                                                 &opened),
            S_OK);
  if (opened != nullptr) opened->Release();
  // Two requests must have used up only the names 1 and 2.
  EXPECT_EQ(callback->RootStorage()->OpenStorage(L"REOLEStorage3", nullptr, kMode, nullptr, 0,
                                                 &opened),
            STG_E_FILENOTFOUND);
  callback->Release();
}

TEST(RichEditOleCallbackTest, InterfacesAndRefusedCallsGiveDefinedOutputs) {
  HRESULT made = E_FAIL;
  Callback* callback = Callback::Create(&made);
  ASSERT_NE(callback, nullptr);
  callback->AddRef();

  void* object = nullptr;
  EXPECT_EQ(callback->QueryInterface(IID_IRichEditOleCallback, &object), S_OK);
  EXPECT_EQ(object, static_cast<IRichEditOleCallback*>(callback));
  // A successful QueryInterface adds a reference, which has to be given back.
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(callback->QueryInterface(IID_IUnknown, &object), S_OK);
  static_cast<IUnknown*>(object)->Release();
  // Preset to a non-null value, so that the null found afterwards proves the refusing call wrote
  // it. The outputs below are preset the same way and never dereferenced.
  object = callback;
  EXPECT_EQ(callback->QueryInterface(IID_IStorage, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);

  auto* frame = reinterpret_cast<LPOLEINPLACEFRAME>(callback);
  auto* document = reinterpret_cast<LPOLEINPLACEUIWINDOW>(callback);
  EXPECT_EQ(callback->GetInPlaceContext(&frame, &document, nullptr), E_NOTIMPL);
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(document, nullptr);
  auto* data = reinterpret_cast<LPDATAOBJECT>(callback);
  EXPECT_EQ(callback->GetClipboardData(nullptr, 0, &data), E_NOTIMPL);
  EXPECT_EQ(data, nullptr);
  auto* menu = reinterpret_cast<HMENU>(callback);
  EXPECT_EQ(callback->GetContextMenu(0, nullptr, nullptr, &menu), E_NOTIMPL);
  EXPECT_EQ(menu, nullptr);
  EXPECT_EQ(callback->GetNewStorage(nullptr), E_POINTER);
  callback->Release();
}

}  // namespace
}  // namespace logonuitest
