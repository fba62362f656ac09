// A dictionary look-up of the browsing service: runs on a thread of its own over every
// dictionary of a preferences object and hands each result (one translation of one fine part of
// speech) to the caller's IDictionaryBrowsingLookupResultCallback, then null at the end of each
// pass. A failure returned by the callback ends the pass (the end marker still follows). A
// dictionary that cannot be opened or read (missing, truncated, damaged) ends the whole search: the
// callback is handed an IDictionaryLookupFailure naming it and the error, then the end marker.
#pragma once

#include <memory>
#include <string>

#include "engine/browsing/browsed_dictionaries.h"
#include "platform/com/com_ptr.h"

struct LookupRequest {
  std::u16string text;
  std::u16string lookupOn;    // "SourceText", "TranslationText", "AnyText"
  std::u16string lookupMode;  // "AllEntries", "StartsWith", "EndsWith", "ExactMatch", "RoughMatch"
  std::u16string lookupPOS;   // "AnyPOS" or a part-of-speech name
};

// Starts the search and returns at once: S_OK, or E_INVALIDARG when no thread can be made. A null
// callback makes a search that ends at once. The search holds its own references (the source,
// the preferences, the callback and `serverHold`), not the browsing object's.
HRESULT StartLookup(std::shared_ptr<const BrowsingDictionarySource> source, zr::ComPtr<IDispatch> preferences,
                    zr::ComPtr<IDispatch> callback, LookupRequest request, std::shared_ptr<void> serverHold);

// Runs the whole search on the calling thread (StartLookup's thread body).
void RunLookup(SharedDictionaries dictionaries, IDispatch* callback, const LookupRequest& request);
