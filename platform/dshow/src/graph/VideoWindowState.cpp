// The graph's video window: settings only, as nothing is drawn.
#include "src/graph/FilterGraph.h"

namespace platform::dshow {

namespace {

// Shared by the getters for the null check. Value is deduced from both arguments, so a field must
// have exactly the type its getter's pointer points to, or the call does not compile.
template <typename Value>
HRESULT Give(Value* out, Value value) {
  if (out == nullptr) return E_POINTER;
  *out = value;
  return S_OK;
}

}  // namespace

HRESULT FilterGraph::put_WindowStyle(LONG style) {
  windowStyle_ = style;
  return S_OK;
}
HRESULT FilterGraph::get_WindowStyle(LONG* style) { return Give(style, windowStyle_); }
HRESULT FilterGraph::put_Visible(LONG visible) {
  visible_ = visible;
  return S_OK;
}
HRESULT FilterGraph::get_Visible(LONG* visible) { return Give(visible, visible_); }
HRESULT FilterGraph::put_Owner(OAHWND owner) {
  owner_ = owner;
  return S_OK;
}
HRESULT FilterGraph::get_Owner(OAHWND* owner) { return Give(owner, owner_); }
HRESULT FilterGraph::put_MessageDrain(OAHWND drain) {
  messageDrain_ = drain;
  return S_OK;
}
HRESULT FilterGraph::get_MessageDrain(OAHWND* drain) { return Give(drain, messageDrain_); }

HRESULT FilterGraph::SetWindowPosition(LONG left, LONG top, LONG width, LONG height) {
  // Zero sizes pass; a negative one is refused before the stored position is touched.
  if (width < 0 || height < 0) return E_INVALIDARG;
  // Kept as edges, not sizes: left 10, top 20, width 300, height 200 become {10, 20, 310, 220},
  // and GetWindowPosition subtracts to return 300 and 200.
  position_ = {left, top, left + width, top + height};
  return S_OK;
}

HRESULT FilterGraph::GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  *left = position_.left;
  *top = position_.top;
  *width = position_.right - position_.left;
  *height = position_.bottom - position_.top;
  return S_OK;
}

}  // namespace platform::dshow
