/*
 * Asks the face for a character's advance and image separately, each at its first request, and
 * repeats the stored answer afterwards.
 */
#include "text/GlyphCache.h"

namespace platform::gdi {

GlyphCache::Entry& GlyphCache::EntryOf(char32_t character) {
  // U+00FF still indexes the array; U+0100 goes to the map, whose operator[] makes an entry with
  // both flags false.
  return character < latin1_.size() ? latin1_[character] : others_[character];
}

LONG GlyphCache::Advance(char32_t character) {
  Entry& entry = EntryOf(character);
  if (!entry.hasAdvance) {
    entry.advance = face_->Advance(character);
    entry.hasAdvance = true;
  }
  return entry.advance;
}

const GlyphImage& GlyphCache::Image(char32_t character) {
  Entry& entry = EntryOf(character);
  if (!entry.hasImage) {
    face_->Render(character, entry.image);
    entry.hasImage = true;
  }
  return entry.image;
}

}  // namespace platform::gdi
