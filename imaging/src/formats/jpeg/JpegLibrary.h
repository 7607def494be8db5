// The IJG interface of the libjpeg that this translation unit is compiled
// against. The JPEG glue is compiled twice: over libjpeg-turbo for DCT
// frames and over gdcmjpeg8 (IJG 6b with the lossless extension, symbols
// renamed) for lossless frames. The build puts one of the two jpeglib.h
// first on the include path and names the namespace the glue lives in
// (GLIMRA_JPEG_GLUE), so the two copies never meet in one translation unit
// and their definitions never share a name.
#pragma once

#ifndef GLIMRA_JPEG_GLUE
#error "GLIMRA_JPEG_GLUE names the namespace of this build of the JPEG glue"
#endif

#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
// jpeglib.h before jerror.h, as the library requires.
#include <jerror.h>
}
