/*
 * Defines the run-time class records of both edit controls, without factories.
 */
#include "platform/mfc/Edit.h"
#include "platform/mfc/RichEditCtrl.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
