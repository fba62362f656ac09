// The names of the sub parts of speech of user-dictionary entries, in the order of the numbers the
// records store (number = position + 1). Entry objects, the editing service and the
// user-dictionary converter on the other side of the COM boundary all name subtypes from here.
#pragma once

#include <span>
#include <string_view>

inline constexpr std::u16string_view kVerbSubtypeNames[] = {
    u"Transitive",         u"Transitive/Preposition",   u"Transitive/Particle",   u"Transitive/Particle/Preposition",
    u"Intransitive",       u"Intransitive/Preposition", u"Intransitive/Particle", u"Intransitive/Particle/Preposition",
    u"TransitiveReporting"};
inline constexpr std::u16string_view kAdjectiveSubtypeNames[] = {u"Plain", u"Preposition"};
inline constexpr std::u16string_view kPrepositionSubtypeNames[] = {u"Adjectivish", u"Adverbish"};

// The name of subtype `number` of a table; empty outside it.
constexpr std::u16string_view SubtypeName(std::span<const std::u16string_view> names, long number) {
  return number >= 1 && static_cast<size_t>(number) <= names.size() ? names[static_cast<size_t>(number) - 1]
                                                                    : std::u16string_view();
}
