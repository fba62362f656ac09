// The sentence translator's settings, derived from a translation's options, and the priorities of
// its dictionaries.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/server/core_prefs.h"
#include "platform/kernel/types.h"

struct TranslatorSettings {
  // Dictionary ID to priority, normalised so the smallest is 0.
  std::map<uint16_t, double> priorities;
  double priorityRange = 0;
  bool prioritiesValid = false;

  uint16_t speed = 0;    // 0, 24, 49, 74, 99 (see DeriveTranslatorSettings)
  int reserved = 20;     // 8, 20, 50
  int properNouns = 12;  // 11-13
  int politeness = 22;   // 21-23
  int they = 41;         // 41-44
  int digitMode = 0;     // 0 unchanged, 1 half width, 2 full width
  int you = 0;           // 0 include, 1 remove
  bool translationDialog = false;
  bool showArts = false;
  bool showGLOMs = true;
  std::array<LONG, CorePrefs::kAuxVerbCount> auxVerbs{};

  // An ID from 30001 to 32767 (the per-translation dictionaries) ranks above all: range + 1.
  // Any other ID has its normalised priority; an ID not in the map ranks lowest (0).
  double PriorityOf(uint16_t id) const;
};

// Priorities by dictionary kind (system 2.0; the n-th user dictionary 1.0 + 0.01n; the n-th
// technical 3.0 + 0.01n; IDs 30002/30003 32767.0), a repeated ID keeping its first, normalised.
void ComputeDictionaryPriorities(const std::vector<Dictionary_EX>& dictionaries, TranslatorSettings& settings);

// Fills the option fields of `settings` from a decoded option record.
void DeriveTranslatorSettings(const CorePrefs& prefs, TranslatorSettings& settings);
