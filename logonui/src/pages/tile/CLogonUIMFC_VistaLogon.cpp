#include "pages/tile/CLogonUIMFC_VistaLogon.h"

#include "controller/LogonAppController.h"
#include "messages/ResourceStrings.h"
#include "pages/tile/CLogonUIMFC_VistaBackground.h"
#include "pages/tile/TileFailures.h"
#include "pages/tile/TileMessages.h"
#include "platform/WinUserLayered.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {

namespace {

constexpr BYTE kRestAlpha = 200;
constexpr BYTE kHoverAlpha = 255;
constexpr unsigned kFaceLogonText = 161;
constexpr unsigned kUnlockWithFaceText = 162;
constexpr int kTileLeft = 20;
constexpr int kTileTop = 20;
// A tick this late means the tile was starved (a desktop switch, a slow
// service call); after kLateTicksBeforeRepaint such ticks the tile repaints
// itself in case the screen lost it meanwhile.
constexpr DWORD kLateTickMs = 1100;
constexpr unsigned kLateTicksBeforeRepaint = 6;

constexpr char kInitSite[] = "CLogonUIMFC_VistaLogon::OnInitDialog";
constexpr char kTimerSite[] = "CLogonUIMFC_VistaLogon::OnTimer";
constexpr char kRunWizardSite[] = "CLogonUIMFC_VistaLogon::RunWizard";

// Clears the flag however the wizard ends.
class WizardRun {
 public:
  explicit WizardRun(bool& running) : running_(running) { running_ = true; }
  ~WizardRun() { running_ = false; }
  WizardRun(const WizardRun&) = delete;
  WizardRun& operator=(const WizardRun&) = delete;

 private:
  bool& running_;
};

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_VistaLogon, CLogonUIMFC_Dialog)
ON_WM_CREATE()
ON_COMMAND(kFaceLogonButton, OnFaceLogon)
ON_COMMAND(kManagerButton, OnManager)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_WM_TIMER()
END_MESSAGE_MAP()

CLogonUIMFC_VistaLogon::CLogonUIMFC_VistaLogon(std::int32_t* result,
                                               LogonAppController* controller)
    : LogonUIPage(controller, kTileTemplate), result_(result), lastTick_(GetTickCount()) {}

int CLogonUIMFC_VistaLogon::OnCreate(CREATESTRUCTW* creation) {
  if (!restStyle_) restStyle_ = GlobalStyleProvider().GetTileStyle(m_hWnd);
  if (!hoverStyle_) hoverStyle_ = GlobalStyleProvider().GetTileHoverStyle(m_hWnd);
  if (!Style()) SetStyle(restStyle_);
  return CLogonUIMFC_Dialog::OnCreate(creation);
}

BOOL CLogonUIMFC_VistaLogon::OnInitDialog() {
  CLogonUIMFC_Dialog::OnInitDialog();
  const CmdButtonStyle buttons = GlobalStyleProvider().GetTileButtonStyle();
  faceLogonButton_.SetStyle(buttons);
  faceLogonButton_.SubclassDlgItem(kFaceLogonButton, this);
  managerButton_.SetStyle(buttons);
  managerButton_.SubclassDlgItem(kManagerButton, this);
  enrolmentCheckFailed_ = false;
  if (InUnlockMode()) CheckEnrolment(kInitSite);
  faceLogonButton_.SetWindowText(
      LoadResourceString(InUnlockMode() ? kUnlockWithFaceText : kFaceLogonText).c_str());
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, kTileLeft, kTileTop, 0, 0, SWP_NOSIZE);
  UpdateButtons();
  lastTick_ = GetTickCount();
  tileTimer_ = SetTimer(kTileTimer, kTilePeriodMs);
  return TRUE;
}

void CLogonUIMFC_VistaLogon::OnFaceLogon() { RunWizard(kWizardFaceLogon); }

void CLogonUIMFC_VistaLogon::OnManager() { RunWizard(kWizardManager); }

void CLogonUIMFC_VistaLogon::OnMouseMove(UINT, CPoint) {
  Default();
  // A hover time of 1 ms: the buttons appear as soon as the mouse rests.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, m_hWnd, 1};
  TrackMouseEvent(&track);
}

LRESULT CLogonUIMFC_VistaLogon::OnMouseHover(WPARAM, LPARAM) {
  if (!hovered_) EnterHover();
  return 0;
}

// Moving onto one of the buttons leaves the tile's client area but not the
// tile: the hover stays.
LRESULT CLogonUIMFC_VistaLogon::OnMouseLeave(WPARAM, LPARAM) {
  if (hovered_ && CursorOutside()) LeaveHover();
  return 1;
}

void CLogonUIMFC_VistaLogon::OnTimer(UINT_PTR id) {
  if (id != kTileTimer || tileTimer_ == 0) {
    CLogonUIMFC_Dialog::OnTimer(id);
    return;
  }
  if (PollServiceMode()) return;
  if (hovered_ && CursorOutside()) LeaveHover();
  WatchRepaint();
}

void CLogonUIMFC_VistaLogon::RunWizard(std::int32_t type) try {
  const WizardRun running(wizardRunning_);
  ShowWindow(SW_HIDE);
  if (Controller()->InTest()) {
    Controller()->VistaLogonMain_OnWizard(type);
  } else {
    CLogonUIMFC_VistaBackground background(type, Controller());
    background.DoModal();
  }
  if ((type == kAppModeManager || type == kAppModeStartUp) && InUnlockMode()) {
    CheckEnrolment(kRunWizardSite);
  }
  ShowWindow(SW_SHOW);
} LOGONUI_PAGE_TRACE("VistaLogon")

void CLogonUIMFC_VistaLogon::CheckEnrolment(const char* function) {
  try {
    faceLogonUnavailable_ = !Controller()->IsCurrentAccountEnrolled();
  } catch (...) {
    ReportTileFailure(SourceSite{__FILE__, __LINE__, function}, kOtherFailureText);
    // At start a failed check also stops the mode poll for this tile.
    if (function == kInitSite) enrolmentCheckFailed_ = true;
  }
}

bool CLogonUIMFC_VistaLogon::PollServiceMode() {
  if (enrolmentCheckFailed_ || wizardRunning_ || !InUnlockMode()) return false;
  try {
    WinLogonEngine& engine = *Controller()->GetEngine();
    const std::int32_t mode = engine.GetAppMode();
    if (mode != kAppModeManager && mode != kAppModeStartUp) return false;
    engine.SetAppMode(kAppModeNone);
    RunWizard(mode);
    return true;
  } catch (...) {
    ReportTileFailure(SourceSite{__FILE__, __LINE__, kTimerSite}, kOtherTimerFailureText);
    return false;
  }
}

// The last tick is kept while late ticks count up, so one long gap is
// followed by five more late ticks and the repaint comes about 2.5 s after
// it. The unsigned difference stays right across the tick count's wrap.
void CLogonUIMFC_VistaLogon::WatchRepaint() {
  if (GetTickCount() - lastTick_ >= kLateTickMs) {
    if (++lateTicks_ < kLateTicksBeforeRepaint) return;
    ForceRepaint();
  }
  lateTicks_ = 0;
  lastTick_ = GetTickCount();
}

// Restyles, repaints and nudges the tile one pixel and back, which makes
// the screen take its picture anew.
void CLogonUIMFC_VistaLogon::ForceRepaint() {
  ApplyStyle(Style());
  UpdateButtons();
  InvalidateRect(nullptr, TRUE);
  RECT placed{};
  GetWindowRect(&placed);
  const int width = placed.right - placed.left;
  const int height = placed.bottom - placed.top;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, placed.left + 1, placed.top + 1, width, height, 0);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, placed.left, placed.top, width, height, 0);
}

void CLogonUIMFC_VistaLogon::EnterHover() {
  hovered_ = true;
  ApplyStyle(hoverStyle_);
  UpdateButtons();
  InvalidateRect(nullptr, TRUE);
}

void CLogonUIMFC_VistaLogon::LeaveHover() {
  hovered_ = false;
  ApplyStyle(restStyle_);
  UpdateButtons();
  InvalidateRect(nullptr, TRUE);
}

void CLogonUIMFC_VistaLogon::UpdateButtons() {
  SetLayeredWindowAttributes(m_hWnd, 0, hovered_ ? kHoverAlpha : kRestAlpha, LWA_ALPHA);
  faceLogonButton_.EnableWindow(hovered_ && !faceLogonUnavailable_);
  managerButton_.EnableWindow(hovered_);
  const int show = hovered_ ? SW_SHOW : SW_HIDE;
  faceLogonButton_.ShowWindow(show);
  managerButton_.ShowWindow(show);
}

bool CLogonUIMFC_VistaLogon::CursorOutside() const {
  POINT cursor{};
  RECT placed{};
  ::GetCursorPos(&cursor);
  ::GetWindowRect(m_hWnd, &placed);
  return !PtInRect(&placed, cursor);
}

bool CLogonUIMFC_VistaLogon::InUnlockMode() const {
  return Controller()->GetUnlockMode() == LogonAppController::kUnlockScenario;
}

}  // namespace zandrel
