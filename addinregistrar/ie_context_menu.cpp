// The browser's context-menu entries of the registrar in the current user's registry.
#include "addinregistrar/ie_context_menu.h"

#include <cstdio>

#include "addinregistrar/addin_library.h"
#include "addinregistrar/plugwarden_doc.h"
#include "addinregistrar/registry_values.h"

namespace zr::addinregistrar {

namespace {

// Ties three fixed captions to subkeys of the current user's MenuExt key and keeps those subkeys
// in step with the entries' enabled flags. Load has to come first, since it fills the captions
// from which the key paths are built. DetermineState then replaces the flags with what the
// registry holds, and Apply carries the flags back into it. RemoveAll ignores the flags and so
// needs only Load.
constexpr const char* kCaptions[] = {
    "Zorvander (&1) ページ翻訳（訳文のみ）",
    "Zorvander (&2) ページ翻訳（上下対訳）",
    "Zorvander (&3) ページ翻訳（ヘッダ・リンクタグのみ）",
};

std::string EntryKey(const IEContextMenuEntry& entry) { return std::string(kMenuExtKey) + "\\" + entry.caption; }

}  // namespace

void IEContextMenuSet::Load() {
  const std::string key = std::string(kMachineKey) + "\\IEContextMenu";
  for (size_t i = 0; i < entries.size(); ++i) {
    char name[16];
    // The names count from zero with two digits: Value00, Value01 and Value02 for the three
    // entries.
    std::snprintf(name, sizeof name, "Value%02d", static_cast<int>(i));
    entries[i] = IEContextMenuEntry{kCaptions[i], ReadString(HKEY_LOCAL_MACHINE, key, name, 256), true};
  }
}

bool IEContextMenuSet::ExistsInLanguage(const IEContextMenuEntry& entry) const {
  return !entry.caption.empty() && KeyExists(HKEY_CURRENT_USER, EntryKey(entry));
}

bool IEContextMenuSet::Exists(const IEContextMenuEntry& entry) {
  // A hit fixes the language at 1; a miss puts it back to 0, so the next entry is tested as this
  // one was.
  if (captionLanguage == 0) {
    captionLanguage = 1;
    if (ExistsInLanguage(entry)) return true;
    captionLanguage = 0;
    return false;
  }
  return ExistsInLanguage(entry);
}

void IEContextMenuSet::DetermineState() {
  captionLanguage = 0;
  for (IEContextMenuEntry& entry : entries) entry.enabled = Exists(entry);
  if (captionLanguage == 0) captionLanguage = 1;
}

void IEContextMenuSet::Delete(const IEContextMenuEntry& entry) {
  // An empty caption, as before Load, names no subkey and is skipped.
  if (!entry.caption.empty()) DeleteSubkey(HKEY_CURRENT_USER, kMenuExtKey, entry.caption);
}

void IEContextMenuSet::Write(const IEContextMenuEntry& entry) {
  // Deleting first keeps other values of an old subkey from surviving beside the new default
  // value.
  Delete(entry);
  WriteString(HKEY_CURRENT_USER, EntryKey(entry), "", entry.value);
}

void IEContextMenuSet::Apply() {
  for (const IEContextMenuEntry& entry : entries) {
    if (entry.enabled)
      Write(entry);
    else
      Delete(entry);
  }
}

void IEContextMenuSet::RemoveAll() {
  for (const IEContextMenuEntry& entry : entries) Delete(entry);
}

int GetBrowserMenuState(bool screenShot) {
  if (screenShot) return 1;
  if (!IsProgIDRegistered("ZRPagewright.Application")) return 0;
  std::string version = ReadString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", "Version", 256);
  return !version.empty() && version[0] >= '4' && version[0] <= '9' ? 1 : 0;
}

void RemoveAllBrowserMenuEntries() {
  IEContextMenuSet set;
  set.Load();
  set.RemoveAll();
}

}  // namespace zr::addinregistrar
