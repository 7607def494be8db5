/*
 * Turns a catalogue row and a message into a modal page and returns that page's result.
 * RunDisplayRoutine picks the routine from the row; the message and exception pages have their
 * caption and text built first, while the two help pages take nothing from the message. Each page
 * is a local object, so it is destroyed as soon as its run ends.
 */
#include "messages/DisplayRoutines.h"

#include "messages/MessageText.h"
#include "messages/ResourceStrings.h"
#include "pages/information/CLogonUIMFC_Exception.h"
#include "pages/information/CLogonUIMFC_FaceIdentificationTimeOut.h"
#include "pages/information/CLogonUIMFC_MessageBox.h"
#include "pages/information/CLogonUIMFC_RtfHelp.h"

namespace zandrel {

namespace {

std::int32_t ShowMessagePage(const CatalogueEntry& entry, const Message& message,
                             LogonAppController* controller) {
  // The text is complete before the page is constructed, so a malformed format throws before any
  // page exists.
  const MessageBlock block{LoadResourceString(static_cast<unsigned>(entry.captionId)),
                           MessagePageText(entry, message), entry.dialogId,
                           std::string(entry.helpKey), entry.closeAfterHelp};
  CLogonUIMFC_MessageBox page(controller, block);
  return page.RunModal();
}

std::int32_t ShowExceptionPage(const CatalogueEntry& entry, const Message& message,
                               LogonAppController* controller) {
  const ErrorBlock block{LoadResourceString(static_cast<unsigned>(entry.captionId)),
                         FillText(entry.textId, message), entry.dialogId};
  CLogonUIMFC_Exception page(controller, block);
  return page.RunModal();
}

std::int32_t ShowHelpPage(const CatalogueEntry& entry, LogonAppController* controller) {
  // Here textId names an RTF resource, not a string, so it goes to the page unformatted.
  CLogonUIMFC_RtfHelp page(controller, static_cast<UINT>(entry.dialogId), entry.captionId,
                           entry.textId);
  return page.RunModal();
}

std::int32_t ShowRecognitionHelpPage(LogonAppController* controller) {
  CLogonUIMFC_FaceIdentificationTimeOut page(controller);
  return page.RunModal();
}

}  // namespace

std::int32_t RunDisplayRoutine(const CatalogueEntry& entry, const Message& message,
                               LogonAppController* controller) {
  switch (entry.routine) {
    case DisplayRoutine::kMessagePage:
      return ShowMessagePage(entry, message, controller);
    case DisplayRoutine::kExceptionPage:
      return ShowExceptionPage(entry, message, controller);
    case DisplayRoutine::kHelpPage:
      return ShowHelpPage(entry, controller);
    case DisplayRoutine::kRecognitionHelpPage:
      return ShowRecognitionHelpPage(controller);
  }
  // Reached only by a routine value outside the four enumerators.
  return ShowRecognitionHelpPage(controller);
}

}  // namespace zandrel
