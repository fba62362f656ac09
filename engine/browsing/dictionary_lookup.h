// A dictionary look-up of the browsing service: runs on a thread of its own over every
// dictionary of a preferences object and hands each result (one translation of one fine part of
// speech) to the caller's IDictionaryBrowsingLookupResultCallback, then null at the end of each
// pass. E_ABORT returned by the callback (its cancel) ends the pass (the end marker still
// follows). A dictionary that cannot be opened or read (missing, truncated, damaged), and any
// other failure of the callback (the result did not reach it), end the whole search: the callback
// is handed an IDictionaryLookupFailure naming the dictionary and the error, then the end marker.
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

// Starts the search and returns once its thread runs: S_OK, E_INVALIDARG when no thread can be
// made, or the failure of the thread's joining the multithreaded apartment (no result and no end
// marker follow then). A null callback makes a search that ends at once. The search holds its
// own references (the source, the preferences, the callback and `serverHold`), not the browsing
// object's.
HRESULT StartLookup(std::shared_ptr<const BrowsingDictionarySource> source, zr::ComPtr<IDispatch> preferences,
                    zr::ComPtr<IDispatch> callback, LookupRequest request, std::shared_ptr<void> serverHold);

// Replaces how a look-up thread joins the multithreaded apartment (null: CoInitializeEx), for
// tests of a thread that cannot join.
void SetLookupApartmentJoinForTesting(HRESULT (*join)());

// Runs the whole search on the calling thread (StartLookup's thread body).
void RunLookup(SharedDictionaries dictionaries, IDispatch* callback, const LookupRequest& request);
