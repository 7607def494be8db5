// The controller the gallery's pages run under: the module's own controller
// class over the real page factory, with an engine of fixed answers, the
// scripted camera and settings from a map instead of the logon service and
// the registry, and the profile manager's wizard replaced by what the
// gallery does at its start.
#pragma once

#include <cstdint>
#include <functional>

#include "credentialprovider/GlimraClientAppController.h"
#include "fakepages/CannedEngine.h"
#include "fakepages/MapSettingsProfiler.h"
#include "fakepages/ScriptedCapture.h"
#include "logonui/LogonUIMFC_Provider.h"

namespace uigallery {

class GalleryController
    : public zandrel::GlimraClientAppController<zandrel::LogonUIMFC_Provider> {
 public:
  zandrel::WinLogonEngine* GetEngine() override { return &engine; }
  zandrel::FaceCaptureControl* GetFaceCaptureControl() override { return &camera; }
  zandrel::SettingsProfiler* GetSettingsProfiler() override { return &settings; }

  fakepages::CannedEngine engine;
  fakepages::ScriptedCapture camera;
  fakepages::MapSettingsProfiler settings;
  std::function<void(std::int32_t)> wizard;

 protected:
  void ManagerWizardLoop(std::int32_t startType) override {
    if (wizard) wizard(startType);
  }
};

}  // namespace uigallery
