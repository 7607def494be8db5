// The gallery's pictures, one function per kind of page; each shows its
// pages in the variant's language (whose resources are the thread's) on
// the headless screen, in every state worth seeing, and closes them again.
#pragma once

#include "gallery/Gallery.h"
#include "gallery/HeadlessScreen.h"
#include "logonui/ResourceTables.h"
#include "stage/GalleryFaces.h"

namespace uigallery {

inline constexpr Variant kVariants[] = {
    {logonui::EnglishResources, "en", "English"},
    {logonui::GermanResources, "de", "German"},
};

// The tile at rest, under the mouse, in unlock mode, and its dark background.
void ShootTile(Gallery& gallery, const Variant& variant, const HeadlessScreen& screen);
// Both capture pages without a frame, with a green and a red face, with
// liveness off and on.
void ShootCapturePages(Gallery& gallery, const Variant& variant, const GalleryFaces& faces);
// The profile manager's pages.
void ShootManagerPages(Gallery& gallery, const Variant& variant, const GalleryFaces& faces);
// The account choice with a face and without one, the new password and the
// welcome.
void ShootLogonPages(Gallery& gallery, const Variant& variant, const GalleryFaces& faces);
// The message pages, the error page, the help over a page and the
// not-recognised page with each topic.
void ShootMessagePages(Gallery& gallery, const Variant& variant);
// The XP wrap window with its list open over a stand-in logon dialog.
void ShootXPWrap(Gallery& gallery, const Variant& variant, const HeadlessScreen& screen);

}  // namespace uigallery
