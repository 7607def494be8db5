#include "platform/mfc/WinThread.h"

#include <exception>

#include "platform/DiagnosticSink.h"
#include "platform/WinHandle.h"
#include "platform/mfc/ModuleState.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "state/ThreadState.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

// The exit code of a thread that an exception ended.
constexpr DWORD kExceptionExitCode = 0xFFFFFFFF;

}  // namespace

CWinThread::~CWinThread() {
  if (m_hThread != nullptr) ::CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES security) {
  // Made suspended either way, so that the handle and id are stored before
  // the thread can run (and, auto-deleting, end the object).
  m_hThread = ::CreateThread(security, stackSize, &ThreadEntry, this, flags | CREATE_SUSPENDED,
                             &m_nThreadID);
  if (m_hThread == nullptr) return FALSE;
  if ((flags & CREATE_SUSPENDED) == 0) ::ResumeThread(m_hThread);
  return TRUE;
}

DWORD CWinThread::ThreadEntry(LPVOID parameter) {
  auto* thread = static_cast<CWinThread*>(parameter);
  platform::mfc::ThreadState& state = platform::mfc::ThisThread();
  state.thread = thread;
  DWORD exitCode = kExceptionExitCode;
  // Nothing may leave a thread's start routine: an exception ends the
  // thread with its own exit code, after a line in the debugger output.
  try {
    exitCode = static_cast<DWORD>(thread->InitInstance() ? thread->Run() : thread->ExitInstance());
  } catch (const std::exception& error) {
    platform::WriteDebugOutput(std::string("CWinThread: exception ended the thread: ") +
                               error.what() + "\n");
  } catch (...) {
    platform::WriteDebugOutput("CWinThread: unknown exception ended the thread\n");
  }
  AfxDeleteTempMap();
  state.thread = nullptr;
  thread->Delete();
  return exitCode;
}

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    while (idle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::OnIdle(LONG count) {
  if (count == 0) AfxDeleteTempMap();
  return FALSE;
}

BOOL CWinThread::PumpMessage() {
  const BOOL got = ::GetMessageW(&m_msgCur, nullptr, 0, 0);
  if (got == 0) return FALSE;
  if (got > 0 && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageW(&m_msgCur);
  }
  return TRUE;
}

// Painting follows from other messages; it does not make the thread busy.
BOOL CWinThread::IsIdleMessage(MSG* message) { return message->message != WM_PAINT; }

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

CWinThread* AfxBeginThread(CRuntimeClass* threadClass, int, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security) {
  CObject* made = threadClass->CreateObject();
  if (made == nullptr) return nullptr;
  if (!made->IsKindOf(RUNTIME_CLASS(CWinThread))) {
    delete made;
    return nullptr;
  }
  auto* thread = static_cast<CWinThread*>(made);
  if (!thread->CreateThread(flags, stackSize, security)) {
    delete thread;
    return nullptr;
  }
  return thread;
}

CWinThread* AfxGetThread() {
  CWinThread* thread = platform::mfc::ThisThread().thread;
  return thread != nullptr ? thread : AfxGetApp();
}
