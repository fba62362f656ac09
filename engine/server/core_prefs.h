// The records a preference set decodes into: CorePrefs (what a translator chain is built from) and
// DecorePrefs (what a preferences object caches around it), and the seam that opens dictionaries.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/common/alphanumeric_width.h"
#include "engine/dictionary/dictionary_handles.h"
#include "engine/dictionary/dictionary_rep.h"
#include "engine/userdict/tbe_dictionary.h"
#include "platform/kernel/types.h"

// The options of a translation. A value: copying it copies both handle lists (each handle adds a
// reference to its dictionary). Defaults are the values before decoding.
struct CorePrefs {
  static constexpr size_t kAuxVerbCount = 28;

  std::vector<Dictionary_EX> dictionaries;  // in load order
  LONG speed = 50;
  BYTE honorPriority = 0;
  BYTE honorPriority2 = 0;
  BYTE showArts = 0;
  BYTE translationDialog = 0;
  LONG politeness = 1;
  // In the order of kAuxVerbNames (preference_decoding.h): Can, Canbe, ..., Shouldnotbe.
  std::array<LONG, kAuxVerbCount> auxVerbs{};
  LONG textDomain = 1;
  LONG properNouns = 1;
  LONG reservedOption = 1;
  LONG they = 0;
  LONG digits = 2;
  LONG you = 0;
  BYTE showGLOMs = 1;
  BYTE useFuzzy = 1;
  BYTE fuzzyOfAnyFormality = 0;
  LONG fuzzyStrength = 85;
  // The translation-memory archives' dictionaries; non-empty exactly when the set names one.
  std::vector<TBE_Archive> translationMemories;
};

// The width "DigitTranslation" asks for ("DBCS", "ASCII", "Unchanged"; anything else unchanged).
inline zr::AlphanumericWidth AlphanumericWidthOf(const CorePrefs& prefs) {
  constexpr zr::AlphanumericWidth kWidths[] = {zr::AlphanumericWidth::kFullWidth, zr::AlphanumericWidth::kHalfWidth,
                                               zr::AlphanumericWidth::kUnchanged};
  return prefs.digits >= 0 && prefs.digits <= 2 ? kWidths[prefs.digits] : zr::AlphanumericWidth::kUnchanged;
}

// The decoded form of a preference set that a preferences object caches until it changes.
struct DecorePrefs {
  BYTE loaded = 0;  // the dictionaries have been opened into this record
  std::vector<Dictionary_EX> dictionaries;
  std::vector<TBE_Archive> translationMemories;
  // Locator and ID of each dictionary and archive opened, in the same order.
  std::vector<std::string> loadedLocators;
  std::vector<WORD> loadedIDs;
  BYTE allowNoSystemDictionary = 0;
  BYTE html = 0;
  BYTE sgml = 0;
  std::u16string htmlBaseURL;
  std::u16string htmlLinkPrefix;
  CorePrefs core;
  std::u16string sgmlPublicDocTypeID;
};

class PreferencesAccessor;
struct IUnknown;

// Opens the dictionaries a preference set names. The engine supplies the implementation that
// opens system, technical and user dictionaries and translation-memory archives; preferences
// objects call it when they build their DecorePrefs and when they validate one dictionary.
class DictionaryLoader {
 public:
  virtual ~DictionaryLoader() = default;

  // Fills record.dictionaries, record.translationMemories, record.loadedLocators and
  // record.loadedIDs from the set's "Dictionary_" list, honouring record.allowNoSystemDictionary.
  // Warnings go to `errorInterface` (may be null); failures are raised (preference_failures.h,
  // dictionary and file exceptions, HRESULTs) and end the opening.
  virtual void LoadDictionaries(const PreferencesAccessor& prefs, IUnknown* errorInterface,
                                DecorePrefs& record) const = 0;

  // Opens the one dictionary `name` (8-bit, ANSI code page, without a leading "file:///") the way
  // a set would, then releases it. Failures are raised as in LoadDictionaries.
  virtual void OpenAndRelease(const std::string& name, IUnknown* errorInterface) const = 0;
};
