// CWinThread: a thread with a message loop. Run takes the thread's messages
// and, whenever none is waiting, calls OnIdle with a count that starts at 0
// and rises until OnIdle answers FALSE; a message that is not an idle
// message starts the count again. WM_QUIT ends Run with ExitInstance's
// result. An object with m_bAutoDelete deletes itself when its thread ends.
#pragma once

#include "platform/WinThreads.h"
#include "platform/WinUser.h"
#include "platform/mfc/MessageMap.h"

class CWnd;

class AFX_API CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread() = default;
  // Closes the thread's handle.
  ~CWinThread() override;

  CWnd* m_pMainWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;

  // Starts the thread (CREATE_SUSPENDED: held until ResumeThread); it runs
  // InitInstance, then Run when that answers TRUE, else ExitInstance.
  BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
  DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
  }

  virtual BOOL InitInstance() { return FALSE; }
  // The thread's exit code: WM_QUIT's code once Run has seen it.
  virtual int ExitInstance();
  virtual int Run();
  // TRUE asks for another call before the thread waits for messages.
  virtual BOOL OnIdle(LONG count);
  // Takes and dispatches one message; FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
  // Whether the message restarts the idle count.
  virtual BOOL IsIdleMessage(MSG* message);
  // Deletes the object when m_bAutoDelete says so.
  virtual void Delete();

 protected:
  MSG m_msgCur{};

 private:
  static DWORD ThreadEntry(LPVOID thread);
};

// A thread object of the class (which must support dynamic creation),
// started with `flags`; null when the object or the thread cannot be made.
// `priority` is accepted and ignored: every thread here runs at one priority.
AFX_API CWinThread* AfxBeginThread(CRuntimeClass* threadClass, int priority = 0,
                                   UINT stackSize = 0, DWORD flags = 0,
                                   LPSECURITY_ATTRIBUTES security = nullptr);
// The object of the calling thread: its CWinThread, or the application's.
AFX_API CWinThread* AfxGetThread();
