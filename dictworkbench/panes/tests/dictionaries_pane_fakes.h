// A main window for the Dictionaries pane shown without the workbench: three dictionaries of
// each kind, a private preference file, and every call the pane makes written down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictworkbench/panes/wx_dictionary_summary.h"
#include "platform/kernel/code_pages.h"

namespace dictionaries_testing {

inline OpenDictionaryInfo Info(const std::u16string& name, DictionaryKind kind, bool modifiable, int32_t entries,
                               int32_t size, bool browsed) {
  OpenDictionaryInfo info;
  info.mangledName = u"file:///home/ana/dicts/" + name;
  // Cuts at the first dot, so "Mis palabras.zruej" shows as "Mis palabras"; a name without a dot
  // stays whole.
  info.displayName = name.substr(0, name.find(u'.'));
  info.path = u"/home/ana/dicts";
  info.kind = kind;
  info.modifiable = modifiable;
  info.browsed = browsed;
  info.entryCount = entries;
  info.fileSize = size;
  return info;
}

// The main window as the pane sees it: a fixed list of dictionaries, and every call written down.
class RecordingDictionariesHost : public DictionariesPaneHost {
 public:
  // Only the user dictionary is modifiable, and only the technical one is not browsed, so both
  // answers occur in the list.
  std::vector<OpenDictionaryInfo> records = {
      Info(u"System.sd", DictionaryKind::System, false, 152344, 7340032, true),
      Info(u"Mis palabras.zruej", DictionaryKind::User, true, 1234, 20480, true),
      Info(u"Medicine.td", DictionaryKind::Technical, false, 9, 0, false),
  };
  LexiscopePrefFile prefs;
  bool clipboardHasEntries = true;
  bool canOpenAndClose = true;
  std::vector<std::string> calls;
  std::vector<std::u16string> searched;
  std::vector<uint8_t> dropped;

  std::vector<OpenDictionaryInfo> GetDictionaries() override { return records; }
  LexiscopePrefFile& Preferences() override { return prefs; }
  bool ContextMenusShown() override { return true; }
  bool CanOpenAndCloseDictionaries() override { return canOpenAndClose; }
  bool CustomSearchEnabled() override { return true; }
  bool ClipboardHasEntries() override { return clipboardHasEntries; }
  void OpenDictionary() override { calls.push_back("open"); }
  void CloseDictionary(const std::u16string& name) override { Note("close", name); }
  void BrowseDictionary(const std::u16string& name) override { Note("browse", name); }
  void ImportEntriesFromFile(const std::u16string& name) override { Note("import", name); }
  void PasteEntriesInto(const std::u16string& name) override { Note("paste", name); }
  void ImportDroppedEntries(const std::u16string& name, const unsigned char* data, size_t size) override {
    Note("drop " + std::to_string(size), name);
    // Copies the bytes, so a test can still compare them once the pane's buffer is gone.
    dropped.assign(data, data + size);
  }
  void ResetAllWeights(const OpenDictionaryInfo& record) override { Note("reset", record.mangledName); }
  void ShowOptions(int page) override { calls.push_back("options " + std::to_string(page)); }
  void CustomizeSearchList() override { calls.push_back("custom"); }
  // Keeps the latest list only and adds nothing to the calls.
  void SetSearchDictionaries(const std::vector<std::u16string>& names) override { searched = names; }
  void PaneHeightChanged() override { calls.push_back("height"); }

 private:
  void Note(const std::string& what, const std::u16string& name) {
    // Keeps what follows the last slash, giving for example "close System.sd". Without a slash
    // rfind returns npos, and adding 1 wraps it to 0, so the whole name is used.
    calls.push_back(what + " " + zr::Utf16ToUtf8(name.substr(name.rfind(u'/') + 1)));
  }
};

}  // namespace dictionaries_testing
