// The controller's own state: stop flags, the locked account, the process
// kind, and the pending error record with the convention by which every flow
// fills it.
#include "controller/LogonAppController.h"

#include <exception>

#include "platform/WinAccounts.h"
#include "unmanaged/exceptions/ExceptionLog.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

bool LogonAppController::IsStopRequested() { return uiStop_ != 0; }

bool LogonAppController::IsStopOrWrapStopRequested() { return wrapStop_ != 0 || uiStop_ != 0; }

void LogonAppController::SetXPUserName(const std::wstring&) {}

void LogonAppController::SetUnlockMode(std::int32_t mode) {
  unlockMode_ = mode;
  accountName_.clear();
  accountToVerify_ = WinAccount();
}

void LogonAppController::SetAccountToVerify(const WinAccount& account) {
  accountName_ = account.GetUserName();
  accountToVerify_ = account;
}

void LogonAppController::SetAccountToVerifyByName(const std::wstring& userName) {
  accountName_ = userName;
  accountToVerify_ = WinAccount(L"", userName, L"", SidTypeUnknown);
}

bool LogonAppController::InTest() {
  if (inTestState_ == 0) {
    try {
      // Service and system accounts have short SIDs ("S-1-5-18"); user
      // accounts carry a domain or machine part.
      inTestState_ = WinAccount::GetLoggedOnAccount().GetStrSid().size() > 15 ? 2 : 1;
    } catch (...) {
      LogSiteText(SourceSite{__FILE__, __LINE__, "zandrel::LogonAppController::InTest"},
                  "Error getting current logged on user account");
      // The failure is answered here; its trace must not reach the next
      // exception record.
      ClearThrowSiteTrace();
      inTestState_ = 1;
    }
  }
  return inTestState_ == 2;
}

bool LogonAppController::IsCurrentAccountEnrolled() try {
  try {
    WinLogonEngine* engine = GetEngine();
    if (accountToVerify_.GetStrSid().empty()) {
      if (accountToVerify_.GetUserName().empty()) {
        accountToVerify_ = WinAccount(accountToVerify_.GetDomain(), accountName_,
                                      accountToVerify_.GetStrSid(), accountToVerify_.GetType());
      }
      engine->GetLastLockedWinAccount(accountToVerify_);
    }
    return engine->IsEnrolled(accountToVerify_.GetStrSid());
  } catch (const ObjectNotFoundException&) {
    ClearThrowSiteTrace();
    return false;
  }
}
ZANDREL_CATCH_ALL_TRACE

void LogonAppController::ShowPendingException() try {
  if (pending_ && !pending_->Name().empty()) GetLogonUIProvider()->ShowMessage(*pending_, this);
  pending_.reset();
}
ZANDREL_CATCH_ALL_TRACE

void LogonAppController::KeepCaughtException(const SourceSite& site) {
  ReportCaughtException(site);
  try {
    throw;
  } catch (const Exception& exception) {
    pending_ = MakeExceptionLog(exception);
  } catch (const std::exception& exception) {
    pending_ = MakeExceptionLog(exception);
  }
}

}  // namespace zandrel
