/*
 * Opens token handles and copies a token's user or groups into a caller's buffer. Both open
 * functions register a TokenHandle, which pairs a shared, constant token with the access asked
 * for. GetTokenInformation finds that object, checks its access and has LayoutOf plan the output,
 * whose size must fit before anything is written to the buffer. Callers can thus ask for the
 * length with a null buffer first and then call again.
 */
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "processes/ProcessHandle.h"
#include "security/Token.h"
#include "platform/FailCall.h"
#include "platform/FaultSeams.h"
#include "platform/HandleTable.h"
#include "platform/WinError.h"
#include "platform/WinProcess.h"
#include "platform/WinSecurity.h"

namespace {

using platform::FailCall;
using platform::kernel::Sid;
using platform::kernel::Token;

// A token handle: the token as it was when the handle was opened.
class TokenHandle final : public platform::KernelObject {
 public:
  TokenHandle(std::shared_ptr<const Token> token, ACCESS_MASK access)
      : token_(std::move(token)), access_(access) {}
  bool Close() override { return true; }

  const Token& Get() const { return *token_; }
  ACCESS_MASK Access() const { return access_; }

 private:
  // Shared ownership keeps this token alive and unchanged when Token::Current caches a newer one.
  const std::shared_ptr<const Token> token_;
  const ACCESS_MASK access_;
};

struct Entry {
  // Points into the token, which must therefore outlive the layout.
  const Sid* sid;
  DWORD attributes;
};

// An information class as it lies in the caller's buffer: a record with a
// table of SID-and-attributes entries, then from `sidsOffset` on the SIDs
// the entries point at.
struct Layout {
  std::vector<Entry> entries;
  std::size_t sidsOffset;

  std::size_t Size() const {
    std::size_t size = sidsOffset;
    for (const Entry& entry : entries) size += entry.sid->Length();
    return size;
  }

  // The buffer must hold Size() bytes, and the table lies inside it. SIDs are packed one after
  // another, and the entries hold addresses within this very buffer, so copying the record
  // elsewhere leaves them pointing here.
  void WriteEntries(SID_AND_ATTRIBUTES* table, BYTE* buffer) const {
    BYTE* sid = buffer + sidsOffset;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::ranges::copy(entries[i].sid->Bytes(), sid);
      table[i] = {sid, entries[i].attributes};
      sid += entries[i].sid->Length();
    }
  }
};

std::optional<Layout> LayoutOf(TOKEN_INFORMATION_CLASS informationClass, const Token& token) {
  switch (informationClass) {
    case TokenUser: return Layout{{{&token.User(), 0}}, sizeof(TOKEN_USER)};
    case TokenGroups: {
      Layout layout{{}, 0};
      for (const Token::Group& group : token.Groups()) {
        layout.entries.push_back({&group.sid, group.attributes});
      }
      // TOKEN_GROUPS already contains one entry, so the maximum keeps the offset behind the whole
      // structure when there are no groups. On a 64-bit build three groups give 8 + 3 * 16 = 56.
      layout.sidsOffset =
          std::max(sizeof(TOKEN_GROUPS), offsetof(TOKEN_GROUPS, Groups) +
                                             layout.entries.size() * sizeof(SID_AND_ATTRIBUTES));
      return layout;
    }
  }
  return std::nullopt;
}

}  // namespace

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token) {
  if (token == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  const auto identity = platform::kernel::ResolveProcess(process, PROCESS_QUERY_INFORMATION);
  if (!identity) return FALSE;
  // Only the calling process has a token to open here, since Token::Current describes no other.
  if (!identity->isCurrent) return FailCall(ERROR_ACCESS_DENIED);
  std::shared_ptr<const Token> current = Token::Current();
  if (current == nullptr) return FALSE;
  *token =
      platform::RegisterHandle(std::make_shared<TokenHandle>(std::move(current), desiredAccess));
  return *token != nullptr ? TRUE : FALSE;
}

BOOL platform::OpenInteractiveToken(PSID user, DWORD desiredAccess, HANDLE* token) {
  if (token == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  // A null user ends in the same error as a malformed SID.
  const std::optional<Sid> sid = user != nullptr ? Sid::ReadAt(user) : std::nullopt;
  if (!sid) return FailCall(ERROR_INVALID_SID);
  *token = platform::RegisterHandle(
      std::make_shared<TokenHandle>(std::make_shared<const Token>(Token::Interactive(*sid)),
                                    desiredAccess));
  return *token != nullptr ? TRUE : FALSE;
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information,
                         DWORD length, DWORD* returnLength) {
  if (returnLength == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  // Has to stay in scope until the entries are written, because the layout points into the token
  // it holds.
  const auto handle = platform::FindHandleOf<TokenHandle>(token);
  if (handle == nullptr) return FALSE;
  if ((handle->Access() & TOKEN_QUERY) == 0) return FailCall(ERROR_ACCESS_DENIED);

  const std::optional<Layout> layout = LayoutOf(informationClass, handle->Get());
  if (!layout) return FailCall(ERROR_INVALID_PARAMETER);
  // The length is stored before the buffer is checked, so a caller told that the buffer is too
  // small also learns the size it needs.
  const std::size_t size = layout->Size();
  *returnLength = static_cast<DWORD>(size);
  if (information == nullptr || length < size) return FailCall(ERROR_INSUFFICIENT_BUFFER);
  // The records are constructed in place and contain pointers, so the buffer must be aligned for
  // them.
  if (reinterpret_cast<std::uintptr_t>(information) % alignof(SID_AND_ATTRIBUTES) != 0) {
    return FailCall(ERROR_INVALID_PARAMETER);
  }

  auto* buffer = static_cast<BYTE*>(information);
  // LayoutOf has already refused other classes, so the else branch is TokenGroups.
  if (informationClass == TokenUser) {
    layout->WriteEntries(&(new (buffer) TOKEN_USER{})->User, buffer);
  } else {
    auto* groups = new (buffer) TOKEN_GROUPS{static_cast<DWORD>(layout->entries.size()), {}};
    layout->WriteEntries(groups->Groups, buffer);
  }
  // When the seam is hit, the reported length is one byte short although the buffer is completely
  // written.
  if (platform::FaultSeamHit(platform::FaultSeam::kTokenInformationShort)) --*returnLength;
  return TRUE;
}
