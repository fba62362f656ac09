// The dictionaries a browsing object works with, and the seam through which the engine opens
// them for a preferences object. The browsing service sits below the engine server, which
// supplies the implementation (opening compiled dictionaries through its loader and user
// dictionaries through the table of open user-dictionary files).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/dictionary/dictionary_rep.h"
#include "engine/userdict/userdict.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/kernel/types.h"

// One dictionary of a preference set: its mangled name (the value of the "Dictionary_" preference
// that lists it), its ID, and either the compiled dictionary or the user dictionary's file object.
struct BrowsedDictionary {
  std::u16string name;
  WORD id = 0;
  Dictionary_EX dictionary;      // system and technical dictionaries
  zr::ComPtr<IUDFile> userFile;  // user dictionaries

  bool IsUserDictionary() const { return static_cast<bool>(userFile); }
};

// A dictionary of the list that cannot be opened or read (missing, truncated, damaged): a COM
// error that names the dictionary (as the preferences list it) and says in its message what
// was found.
class BrowsedDictionaryError : public zr::ComError {
 public:
  BrowsedDictionaryError(std::u16string name, HRESULT hr, const std::string& description)
      : zr::ComError(hr, description), name_(std::move(name)) {}
  const std::u16string& DictionaryName() const { return name_; }

 private:
  std::u16string name_;
};

// Call only inside a catch block: the exception being handled as an error of the dictionary
// `name` (one that names its dictionary already is kept). A missing file gives
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), a damaged one HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT),
// a COM error its own result, exhausted memory E_OUTOFMEMORY, anything else E_FAIL.
BrowsedDictionaryError DictionaryErrorOfCurrentException(const std::u16string& name);

// The list a look-up works over, released by its thread when the search ends.
using SharedDictionaries = std::shared_ptr<const std::vector<BrowsedDictionary>>;

class BrowsingDictionarySource {
 public:
  virtual ~BrowsingDictionarySource() = default;
  // The dictionaries the preferences object lists, in list order. A dictionary that cannot be
  // opened throws its BrowsedDictionaryError; other failures throw zr::ComError.
  virtual std::vector<BrowsedDictionary> Open(IDispatch* preferences) const = 0;
  // The mangled names the preferences object lists (no dictionary is opened); throws.
  virtual std::vector<std::u16string> Names(IDispatch* preferences) const = 0;
  // The engine's default system dictionary; a null handle when there is none. One that is there
  // but cannot be opened or read throws.
  virtual Dictionary_EX DefaultSystemDictionary() const = 0;
  // Keeps the engine program running while the token lives (browsing objects and running
  // look-ups each hold one).
  virtual std::shared_ptr<void> HoldServer() const = 0;
};
