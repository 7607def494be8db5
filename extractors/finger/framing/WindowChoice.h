// The crop window: a print larger than MaxCroppedWidth x MaxCroppedHeight is
// cut to about that area, placed where the grid of edge energy is largest.
#pragma once

#include "finger/framing/FrameBox.h"

namespace nfe {

// The window's size for a width x height region and the largest window
// maxWidth x maxHeight, centred in the region. A region narrower (shorter)
// than the window trades its missing side for the other one, at about the
// same area.
FrameBox NfeCenteredWindow(NInt width, NInt height, NInt maxWidth, NInt maxHeight);

// The window inside the region (origin at the region's first pixel): the
// centred window, moved and reshaped to the best edge-energy window when the
// region is more than 20 pixels larger than it. A region whose grid has
// fewer than 3 columns or rows keeps the centred window: the grid could not
// hold a sample. On a failed allocation the centred window is already in
// *pWindow and the allocation's code is returned.
NResult NfeChooseWindow(NInt width, NInt height, SourcePixels region, NInt maxWidth, NInt maxHeight,
                        FrameBox* pWindow);

}  // namespace nfe
