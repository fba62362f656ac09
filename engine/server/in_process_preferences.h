// How an engine service reaches a caller's preferences object: the object itself when it lives
// in this process, a local copy otherwise; and its decoded record with the opened dictionaries.
#pragma once

#include <memory>
#include <string>

#include "engine/server/core_prefs.h"
#include "comdata/sentence_word_info.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_ptr.h"

class InProcessPreferences {
 public:
  // `preferences`: the caller's object. When it is an engine preferences object of this process
  // it is used directly; otherwise a new one is made here (opening dictionaries through `loader`)
  // and the caller's settings are merged into it, so later changes of the caller's object do not
  // reach it. `errorInterface` (may be null) receives loading failures. Throws a zr::ComError of the
  // failed merge's result, E_NOINTERFACE for an object that is no preferences object.
  InProcessPreferences(IDispatch* preferences, IDispatch* errorInterface, bool allowNoSystemDictionary,
                       std::shared_ptr<const DictionaryLoader> loader);

  // The decoded record, built first (opening the dictionaries) when the object has none. A
  // failure has been reported to the error interface and is thrown as FailureAlreadyReported, any
  // other as a zr::ComError of its result.
  std::shared_ptr<const DecorePrefs> GetDecoded() const;
  CorePrefs GetDecorePrefs() const { return GetDecoded()->core; }
  // The set's "Dictionary_" list with the IDs of the dictionaries opened for it.
  DictionaryIndexMap GetDictionaryIndex() const;
  bool IsHTML() const { return GetDecoded()->html != 0; }
  bool IsSGML() const { return GetDecoded()->sgml != 0; }
  // The cached "HTMLBaseURL" for HTML input; empty otherwise.
  std::u16string GetHTMLBaseURL() const;
  // Owed: GetSGMLDTDLocator, "file:///" + the SGML catalog's file for "SGMLPublicDocTypeID".
  // False for HTML and SGML input; otherwise "HandleInputEMailPrefixes" as a number, on when not
  // 0 and when empty or absent.
  bool HandlesEMailPrefixes() const;

  IDispatch* Object() const { return object_.Get(); }

 private:
  zr::ComPtr<IDispatch> object_;
  zr::ComPtr<IDispatch> errors_;
  bool allowNoSystemDictionary_;
};
