// Registration scripts: the keys and values a program writes when it registers itself, as text.
//
// A script names root keys and, inside braces, the keys below them, their values and subkeys:
//
//   HKCR
//   {
//     NoRemove AppID
//     {
//       '{21D3AF69-CA99-11D2-8CAB-00104B88629E}' = s 'Verbatrix'
//     }
//     NoRemove CLSID
//     {
//       ForceRemove '{04A87F3E-7C95-4D60-9E56-27EC673175FF}' = s 'Verbatrix Class'
//       {
//         val AppID = s '{21D3AF69-CA99-11d2-8CAB-00104B88629E}'
//         LocalServer32 = s '%MODULE%'
//       }
//     }
//   }
//
// - Roots: HKCR, HKCU, HKLM or their long names (HKEY_CLASSES_ROOT …).
// - A key: an optional flag, its name, optionally "= value" (its default value), optionally a
//   block in braces with "val NAME = value" lines and subkeys. Flags: "NoRemove" (never removed
//   on unregistration), "ForceRemove" (replaced whole on registration: what the script does not
//   give it is removed; removed whole on unregistration).
// - Values: s 'text' (REG_SZ), e 'text' (REG_EXPAND_SZ), d 42 or d 0x2A or d '42' (REG_DWORD),
//   b '0A1B' (REG_BINARY, hex), m 'one' 'two' (REG_MULTI_SZ, zero or more strings),
//   r 0 'hex' (any type by number, data in hex: for data a typed form cannot hold).
// - Names are bare words (anything but blanks, braces, '=' and quotes; a class id in braces
//   such as {04A87F3E-7C95-4D60-9E56-27EC673175FF} is one word too) or quoted; a keyword used
//   as a name is quoted. Quoted text is in single quotes, a quote inside doubled ('').
// - %NAME% is replaced, before the script is read, by the replacement of that name with its
//   single quotes doubled (so a replacement never ends a quoted string); %% is one %. An unknown
//   name is an error.
// The text is UTF-8.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"

namespace zr {

struct ScriptValue {
  std::u16string name;  // empty: the default value
  DWORD type = REG_SZ;
  std::vector<BYTE> data;
  bool operator==(const ScriptValue&) const = default;
};

struct ScriptKey {
  enum class Flag { kPlain, kNoRemove, kForceRemove };
  Flag flag = Flag::kPlain;
  std::u16string name;
  std::vector<ScriptValue> values;  // the default value has an empty name
  std::vector<ScriptKey> subkeys;
  bool operator==(const ScriptKey&) const = default;
};

struct ScriptRoot {
  HKEY root = nullptr;
  std::vector<ScriptKey> keys;
  bool operator==(const ScriptRoot&) const = default;
};

struct RegistrationScript {
  std::vector<ScriptRoot> roots;
  bool operator==(const RegistrationScript&) const = default;
};

// Reads a script after replacing its %NAME% markers from replacements. On failure returns
// nothing and sets *error to "line:column: error: what".
std::optional<RegistrationScript> ParseRegistrationScript(std::string_view text,
                                                          const std::map<std::string, std::string>& replacements,
                                                          std::string* error);

// The text of a script, which ParseRegistrationScript reads back to the same script. Each value
// is written in its typed form when that holds its data exactly, else raw.
std::string WriteRegistrationScript(const RegistrationScript& script);

// The predefined key of a root name ("HKCU", "HKEY_CURRENT_USER", any letter case), or null.
HKEY RootKeyFromName(std::string_view name);
// The long name of a predefined key ("HKEY_CURRENT_USER").
const char* RootKeyName(HKEY root);

// Typed data of the script's value forms (UTF-16 with terminators for strings).
std::vector<BYTE> StringData(std::u16string_view text);
std::vector<BYTE> MultiStringData(const std::vector<std::u16string>& strings);
std::vector<BYTE> DwordData(DWORD value);

}  // namespace zr
