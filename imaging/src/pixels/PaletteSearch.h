// The nearest palette entry of a normalised colour: the entry with the
// smallest squared distance in red, green, blue and alpha, the lowest index
// on a tie. PaletteSearch finds the same entry as the plain search over every
// entry, faster: the colour cube is cut into cells, and each cell keeps the
// few entries that can be nearest to some colour in it.
#pragma once

#include "pixels/PixelConversion.h"

namespace nraster {

// The plain search: every entry, distances summed as
// ((red + green) + blue) + alpha of the squared differences, an entry taken
// only when strictly nearer, starting from the largest finite double and
// entry 0.
NInt NearestPaletteEntry(double* const* paletteRows, NUInt paletteLength, double red, double green,
                         double blue, double alpha);

// The cells of one palette, built when a colour first falls into them; the
// palette rows are borrowed and must outlive it.
struct PaletteSearch;

// NULL (and no failure) for palettes that the plain search serves as well:
// short ones, and those whose entries differ in alpha.
NResult PaletteSearchCreate(double* const* paletteRows, NUInt paletteLength,
                            PaletteSearch** ppSearch);
void PaletteSearchFree(PaletteSearch* search);

// NearestPaletteEntry's answer for the colour.
NInt PaletteSearchFind(PaletteSearch& search, double red, double green, double blue, double alpha);

}  // namespace nraster
