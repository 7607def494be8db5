/*
 * Checks a loaded tree across its files and reports what does not match, leaving the tree as it
 * is. CheckSourceTree drives the helpers: the first language is the reference, every language is
 * checked against the dialogs, and each further one is compared with the reference in both
 * directions. An error does not end the run, so one pass can report many. The lookups use at(),
 * which throws for an absent key, so each listed language needs its entry in the tree's maps
 * first, even an empty one; LoadSourceTree creates them.
 */
#include <set>

#include "resgen/SourceTree.h"

namespace resgen {
namespace {

// The placeholders "%1%", "%2%", ... that the pages' formatting fills in.
std::set<std::string> Placeholders(const std::string& text) {
  // As a set, it ignores order and repetition: a translation may move a placeholder or use it
  // twice, and only a missing or an added one counts as a difference.
  std::set<std::string> found;
  for (std::size_t start = text.find('%'); start != std::string::npos;) {
    // The digits after '%' are skipped, so `end` is the first character that is not one, or npos
    // when the digits run to the end of the text.
    const std::size_t end = text.find_first_not_of("0123456789", start + 1);
    // At least one digit must stand between the signs, so "%%" is no placeholder.
    if (end != std::string::npos && end > start + 1 && text[end] == '%') {
      found.insert(text.substr(start, end - start + 1));
      // The search goes on behind the closing '%', which therefore cannot open another
      // placeholder: "%1%2%" gives "%1%" alone.
      start = text.find('%', end + 1);
    } else {
      // Only the opening '%' is passed over, because the sign that ended this try may itself open
      // a placeholder: "%%1%" fails at its first '%' and gives "%1%" from its second.
      start = text.find('%', start + 1);
    }
  }
  return found;
}

// The order is that of the set, by characters and not by number, so "%10%" is listed before "%2%".
std::string Listed(const std::set<std::string>& placeholders) {
  if (placeholders.empty()) return "none";
  std::string list;
  for (const std::string& placeholder : placeholders) list += (list.empty() ? "" : " ") + placeholder;
  return list;
}

// A translation whose placeholders differ from its original's would drop or
// invent values when the page formats it.
void CheckPlaceholders(const Text& original, const std::string& originalLanguage,
                       const Text& translation, const std::string& language,
                       const std::string& what, Diagnostics& diagnostics) {
  const std::set<std::string> expected = Placeholders(original.utf8);
  const std::set<std::string> found = Placeholders(translation.utf8);
  if (expected != found) {
    diagnostics.Error(translation.place, "the placeholders of " + what + " differ: " + language +
                                             " has " + Listed(found) + ", " + originalLanguage +
                                             " has " + Listed(expected));
  }
}

// Each keyed text of the reference language exists in `language`, and the
// reverse; the pairs agree in their placeholders.
template <typename Key, typename Name>
void CheckSameKeys(const std::map<Key, Text>& reference, const std::string& referenceLanguage,
                   const std::map<Key, Text>& texts, const std::string& language, Name name,
                   Diagnostics& diagnostics) {
  // A missing translation has no place of its own, so the error points at the reference text that
  // lacks it.
  for (const auto& [key, text] : reference) {
    const auto translation = texts.find(key);
    if (translation == texts.end()) {
      diagnostics.Error(text.place, name(key) + " has no text in " + language);
    } else {
      CheckPlaceholders(text, referenceLanguage, translation->second, language, name(key),
                        diagnostics);
    }
  }
  // The reverse direction looks only for extra keys; the pairs were compared above.
  for (const auto& [key, text] : texts) {
    if (!reference.contains(key)) {
      diagnostics.Error(text.place, name(key) + " has no text in " + referenceLanguage);
    }
  }
}

std::string ControlName(int dialog, int control) {
  return "control " + std::to_string(control) + " of dialog " + std::to_string(dialog);
}

void CheckControlTexts(const ResourceSource& tree, const std::string& language,
                       Diagnostics& diagnostics) {
  const LanguageTexts& texts = tree.texts.at(language);
  for (const auto& [number, dialog] : tree.dialogs) {
    for (const ControlLayout& control : dialog.controls) {
      // The key is the dialog and the control id, so controls of one dialog that share an id, as
      // unnamed ones with -1 do, are all satisfied by a single text.
      if (control.ShowsText() && !texts.controlTexts.contains({number, control.id})) {
        diagnostics.Error(control.place,
                          ControlName(number, control.id) + " has no text in " + language);
      }
    }
  }
  for (const auto& [key, text] : texts.controlTexts) {
    const auto dialog = tree.dialogs.find(key.first);
    // An unknown dialog and an unknown control both end as null here and get the same message.
    const ControlLayout* control =
        dialog == tree.dialogs.end() ? nullptr : dialog->second.FindControl(key.second);
    if (control == nullptr) {
      diagnostics.Error(text.place, ControlName(key.first, key.second) + " does not exist");
    } else if (!control->ShowsText()) {
      diagnostics.Error(text.place, ControlName(key.first, key.second) + " shows no text");
    }
  }
  // Only a caption without a dialog is an error here; a dialog without a caption is accepted.
  for (const auto& [number, text] : texts.captions) {
    if (!tree.dialogs.contains(number)) {
      diagnostics.Error(text.place, "dialog " + std::to_string(number) + " does not exist");
    }
  }
}

// Compares which numbers exist, not what the help texts contain.
void CheckRtfLanguages(const ResourceSource& tree, const std::string& language,
                       Diagnostics& diagnostics) {
  const std::string& reference = tree.languages.front();
  const std::map<int, RtfText>& originals = tree.rtf.at(reference);
  const std::map<int, RtfText>& texts = tree.rtf.at(language);
  for (const auto& [number, text] : originals) {
    if (!texts.contains(number)) {
      diagnostics.Error(text.place, "RTF text " + std::to_string(number) + " has no text in " + language);
    }
  }
  for (const auto& [number, text] : texts) {
    if (!originals.contains(number)) {
      diagnostics.Error(text.place, "RTF text " + std::to_string(number) + " has no text in " + reference);
    }
  }
}

void CheckPictures(const ResourceSource& tree, Diagnostics& diagnostics) {
  for (const auto& [number, dialog] : tree.dialogs) {
    for (const ControlLayout& control : dialog.controls) {
      if (control.image && !tree.bitmaps.contains(*control.image)) {
        diagnostics.Error(control.place, ControlName(number, control.id) + " shows bitmap " +
                                             std::to_string(*control.image) +
                                             ", which is not defined");
      }
    }
  }
}

// The reference language holds the originals, which nobody translated; a mark
// there would hide a text from the reviewers who look for translations.
void CheckOriginalsUnmarked(const LanguageTexts& originals, Diagnostics& diagnostics) {
  // Generic because the maps differ in their key: an int for strings and captions, a pair for
  // control texts.
  const auto check = [&](const auto& texts) {
    for (const auto& [key, text] : texts) {
      if (text.translated) {
        diagnostics.Error(text.place, "a text of the reference language is an original, not a translation");
      }
    }
  };
  check(originals.strings);
  check(originals.captions);
  check(originals.controlTexts);
}

}  // namespace

void CheckSourceTree(const ResourceSource& tree, Diagnostics& diagnostics) {
  // Without a language there is no reference, and front() on an empty vector is undefined.
  if (tree.languages.empty()) return;
  const std::string& reference = tree.languages.front();
  const LanguageTexts& originals = tree.texts.at(reference);
  CheckOriginalsUnmarked(originals, diagnostics);
  for (const std::string& language : tree.languages) {
    // The reference language takes part too, since its texts must fit the layouts like those of
    // the others.
    CheckControlTexts(tree, language, diagnostics);
    if (language == reference) continue;
    const LanguageTexts& texts = tree.texts.at(language);
    CheckSameKeys(originals.strings, reference, texts.strings, language,
                  [](int number) { return "string " + std::to_string(number); }, diagnostics);
    CheckSameKeys(originals.captions, reference, texts.captions, language,
                  [](int number) { return "the caption of dialog " + std::to_string(number); },
                  diagnostics);
    // Missing control texts are the layout's to report (above); here only
    // the placeholders of the pairs.
    for (const auto& [key, text] : originals.controlTexts) {
      // A text that only the translation has needs no report here either: as the reference passes
      // through CheckControlTexts too, a control that shows a text but lacks one there is already
      // reported.
      if (const auto translation = texts.controlTexts.find(key);
          translation != texts.controlTexts.end()) {
        CheckPlaceholders(text, reference, translation->second, language,
                          ControlName(key.first, key.second), diagnostics);
      }
    }
    CheckRtfLanguages(tree, language, diagnostics);
  }
  // Dialogs and bitmaps are shared by the languages, so this stands outside the loop; inside, each
  // error would be repeated per language.
  CheckPictures(tree, diagnostics);
}

}  // namespace resgen
