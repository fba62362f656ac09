// The three entries the registrar puts into the browser's context menu, one subkey each under the
// current user's MenuExt key.
#pragma once

#include <array>
#include <string>

namespace zr::addinregistrar {

constexpr const char* kMenuExtKey = "Software\\Microsoft\\Internet Explorer\\MenuExt";

struct IEContextMenuEntry {
  std::string caption;  // the subkey's name, which the browser shows
  std::string value;    // the subkey's default value: what the browser runs
  bool enabled = true;
};

class IEContextMenuSet {
 public:
  // The entries with their captions and the values of the machine configuration, all enabled.
  void Load();
  // Each entry's enabled flag := whether its subkey exists.
  void DetermineState();
  // Writes the subkey of every enabled entry and deletes that of every other.
  void Apply();
  // Deletes the subkeys of all entries.
  void RemoveAll();

  std::array<IEContextMenuEntry, 3> entries;
  int captionLanguage = 0;  // 0 not yet known, 1 Japanese

 private:
  bool Exists(const IEContextMenuEntry& entry);
  bool ExistsInLanguage(const IEContextMenuEntry& entry) const;
  void Write(const IEContextMenuEntry& entry);
  void Delete(const IEContextMenuEntry& entry);
};

// 1 when the entries can be offered: the translating proxy's class is registered and the browser's
// version starts with a digit from 4 to 9 (or always with the screen-shot flag); else 0.
int GetBrowserMenuState(bool screenShot);

// Loads a set and deletes the subkey of every entry.
void RemoveAllBrowserMenuEntries();

}  // namespace zr::addinregistrar
