// The main window's record of each open dictionary, rebuilt lazily from the browsing objects,
// and the running-object registration by which a second start finds a shown dictionary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictworkbench/base/dictionary_names.h"
#include "idl/lexiscope.idl.h"
#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/kernel/types.h"

struct IMoniker;

// What the engine tells of one dictionary.
struct DictionaryFacts {
  bool modifiable = false;
  bool canResetWeights = false;
  int32_t entryCount = 0;
  int32_t fileSize = 0;
};

// What the workbench asks of an engine browsing object: its preferences (which name its
// dictionaries) and the facts of one dictionary. Engine failures are thrown.
class DictionaryBrowsingSource {
 public:
  virtual ~DictionaryBrowsingSource() = default;
  virtual DictionaryPreferences& Preferences() = 0;
  virtual DictionaryFacts Facts(const std::u16string& name) = 0;
};

struct OpenDictionaryInfo {
  std::u16string mangledName;
  std::u16string displayName;  // file name without folder and extension
  std::u16string path;         // empty when the name has no folder
  DictionaryKind kind = DictionaryKind::Unknown;
  bool modifiable = false;
  bool browsed = false;  // among the dictionaries the current browsing object searches
  bool canResetWeights = false;
  int32_t entryCount = 0;
  int32_t fileSize = 0;
};

// The dictionary names of a preferences object without translation-memory archives.
std::vector<std::u16string> DictionaryNamesOf(DictionaryPreferences& prefs);

class OpenDictionaryList {
 public:
  // The records go stale; the next reader rebuilds them.
  void Invalidate() {
    valid_ = false;
    ++generation_;
  }
  bool Valid() const { return valid_; }
  // Rebuilds the records when stale: one per dictionary of the finder's preferences, browsed
  // when the current object's preferences name it. A failure is thrown and leaves the records
  // stale, so that the next reader rebuilds them rather than trusting a partial list. A reader
  // that comes in while the records are built (through a call to the engine) builds its own
  // whole list; the records are never a mix of two builds.
  void Ensure(DictionaryBrowsingSource* finder, DictionaryBrowsingSource* current);
  const std::vector<OpenDictionaryInfo>& Records() const { return records_; }
  // The record named exactly `mangledName`; false (and `out` untouched) when none.
  bool Find(const std::u16string& mangledName, OpenDictionaryInfo& out) const;
  // Mangled names, or display names when asked, in record order; `usersOnly` keeps user ones.
  std::vector<std::u16string> Names(bool displayNames, bool usersOnly = false) const;

 private:
  static OpenDictionaryInfo FillDictionaryInfo(DictionaryBrowsingSource& finder, const std::u16string& name);

  std::vector<OpenDictionaryInfo> records_;
  bool valid_ = false;
  uint64_t generation_ = 0;  // moved on by every build and invalidation
};

// The class moniker of `clsid` composed with the file moniker of `path`; failures thrown.
zr::ComPtr<IMoniker> MakeFileClassMoniker(REFCLSID clsid, const std::u16string& path);
// The object of the first registration whose moniker equals `moniker`, or null.
zr::ComPtr<IUnknown> FindRunningObject(IMoniker* moniker);
zr::ComPtr<IUnknown> FindRunningDocument(REFCLSID clsid, const std::u16string& path);
// Brings forward a running workbench that shows `path` (a path or a locator; a window registers
// the engine's locator of its file): its object's automation method "Select",
// else "show" (with true). False when none shows it; E_NOINTERFACE thrown for an object with
// neither method.
bool ActivateRunningDocument(const std::u16string& path);

// One window's registration in the running object table.
class RunningDictionaryRegistration {
 public:
  ~RunningDictionaryRegistration();
  // Revokes; then, when asked and the preferences name exactly one dictionary, registers
  // `object` under it. A failure of the name list counts as no names; table failures are thrown.
  void Update(bool registerNow, DictionaryPreferences* prefs, IUnknown* object);
  void Register(const std::u16string& name, IUnknown* object);
  void Revoke();
  DWORD Cookie() const { return cookie_; }

 private:
  DWORD cookie_ = 0;
};
