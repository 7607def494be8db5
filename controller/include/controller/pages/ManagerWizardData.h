// The parameter blocks of the profile manager wizard's own pages: the
// operation selection, the account for a new face profile and the list of an
// account's faces.
#pragma once

#include <cstdint>
#include <vector>

#include "controller/LogonRecords.h"
#include "controller/ServicePictures.h"
#include "unmanaged/text/StringSecured.h"

namespace zandrel {

// The state of one option of the selection page.
enum OptionState : std::int32_t {
  kOptionHidden = 0,
  kOptionDisabled = 1,
  kOptionEnabled = 2,
  kOptionSelected = 3,
};

// The four options in the page's order. The page marks the chosen one
// selected and turns a selected option the user did not choose into
// enabled.
struct OperationChoice {
  std::int32_t logon = kOptionHidden;
  std::int32_t newProfile = kOptionHidden;
  std::int32_t manageFaces = kOptionHidden;
  std::int32_t faceSettings = kOptionHidden;

  friend bool operator==(const OperationChoice&, const OperationChoice&) = default;
};

// The account page of a new face profile.
struct ProfileMgrSelectAccountData {
  // Chooses the page's texts; the wizard passes 0.
  std::int32_t kind = 0;
  std::vector<LogonAccount> accounts;
  // Written by the page: the index of the chosen account and its password.
  std::int32_t selected = 0;
  StringSecured password;
};

// What the manage page's buttons ask the wizard to do.
enum ManageOperation : std::int32_t {
  kManageCaptureFace = 0,
  kManageDeleteFace = 1,
};

// The manage page: the faces of one account.
struct ProfileMgrManageData {
  LogonAccount account;
  // One per face profile of the account, in the order of its profile ids.
  std::vector<SharedBitmap> pictures;
  // Written by the page: the index of the selected picture, -1 for none.
  std::int32_t selected = -1;
  // Written by the button handlers.
  std::int32_t operation = kManageCaptureFace;
};

}  // namespace zandrel
