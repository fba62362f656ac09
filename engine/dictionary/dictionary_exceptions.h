// Exceptions of the dictionary model, thrown by value and never caught inside it.
#pragma once

#include "engine/dictionary/dictionary_handles.h"

// The dictionary cannot perform the operation (composites, rewriting dictionaries, user
// dictionaries for their own reasons). Carries a handle on the dictionary that refused.
template <class DictionaryT>
class NotSupportedOnDictionary {
 public:
  explicit NotSupportedOnDictionary(DictionaryT dictionary) : dictionary_(std::move(dictionary)) {}
  const DictionaryT& GetDictionary() const { return dictionary_; }

 private:
  DictionaryT dictionary_;
};

// A write to a read-only dictionary or to an entry of one. Carries a handle on that dictionary.
template <class DictionaryT>
class NotSupportedOnReadOnlyDictionary {
 public:
  explicit NotSupportedOnReadOnlyDictionary(DictionaryT dictionary) : dictionary_(std::move(dictionary)) {}
  const DictionaryT& GetDictionary() const { return dictionary_; }

 private:
  DictionaryT dictionary_;
};

// Token features and paraphrases belong to a CF's base and cannot be changed through the CF.
class CannotSetThatOnCF {};
