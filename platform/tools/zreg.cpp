// zreg: the registry tool's commands (query, add, delete, export, import) for the command line.
#include "platform/tools/zreg.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/kernel/code_pages.h"
#include "platform/registry/registrar.h"
#include "platform/registry/registration_script.h"
#include "platform/registry/registry.h"

namespace zr {

namespace {

// Every command parses its arguments with ParseOptions before it touches a key or a file. Errors
// leave by one route: Check turns a registry error code into a Failure, Usage throws one with
// status 2, and RunRegTool catches it, prints it and returns its status. Command-line text is
// taken as UTF-8 while the registry calls take UTF-16, so names and text data are converted on the
// way in and out. Query, delete and export read keys through the Values helper; export builds a
// ScriptKey tree from it, and import hands a parsed script to Registrar.
struct TypeName {
  DWORD type;
  const char* name;
};
// Searched both ways: TypeText goes from number to name, ParseType from name to number. A type
// added here can at once be printed and given to /t, but DataText and ParseData treat it as raw
// hex until they get a case for it.
const TypeName kTypes[] = {
    {REG_SZ, "REG_SZ"},         {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_DWORD, "REG_DWORD"},
    {REG_BINARY, "REG_BINARY"}, {REG_MULTI_SZ, "REG_MULTI_SZ"},   {REG_NONE, "REG_NONE"},
};

// A failure that ends the command: its message and exit status.
struct Failure {
  std::string message;
  // 2 makes RunRegTool print the usage after the message; 1 prints the message alone.
  int status = 1;
  bool located = false;  // the message starts with a file and place: no "error: " before it
};

std::string ErrorText(LONG error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return "the registry key or value does not exist";
    case ERROR_ACCESS_DENIED: return "access is denied";
    case ERROR_BAD_PATHNAME: return "the key path is not valid";
    case ERROR_INVALID_PARAMETER: return "a name or an argument is not valid";
    case ERROR_BADDB: return "the registry database is damaged";
    case ERROR_CANTOPEN: return "the registry database cannot be opened";
    case ERROR_CANTWRITE: return "the registry database cannot be written";
    case ERROR_REGISTRY_IO_FAILED: return "reading or writing the registry database failed";
    case ERROR_KEY_DELETED: return "the key was deleted";
    case ERROR_BUSY: return "the registry database stayed busy";
    case ERROR_INVALID_DATA: return "the script cannot be read";
    default: return "registry error " + std::to_string(error);
  }
}

// Callers pass the key, value or file concerned as what, so the message reads
// "HKEY_CURRENT_USER\Software: access is denied".
void Check(LONG result, const std::string& what) {
  if (result != ERROR_SUCCESS) throw Failure{what + ": " + ErrorText(result)};
}

[[noreturn]] void Usage(const std::string& message) { throw Failure{message, 2}; }

// A key named on the command line: its root and the path below it.
struct KeyName {
  HKEY root = nullptr;
  std::u16string path;  // "" for the root itself
  std::string display;  // long root name, "\" and the path as given
};

// Splits at the first backslash: "HKCU\Software\App\" gives the root for HKCU and the path
// "Software\App". Without a backslash the whole text must name a root, and the path stays empty.
KeyName ParseKeyName(const std::string& text) {
  size_t slash = text.find('\\');
  KeyName key;
  key.root = RootKeyFromName(text.substr(0, slash));
  if (key.root == nullptr) Usage("'" + text + "' does not start with HKCR, HKCU or HKLM");
  // Trailing backslashes go before path and display are built, so Export never sees an empty last
  // component and "HKCU\" counts as the root itself.
  std::string path = slash == std::string::npos ? "" : text.substr(slash + 1);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  key.path = Utf8ToUtf16(path);
  key.display = std::string(RootKeyName(key.root)) + (path.empty() ? "" : "\\" + path);
  return key;
}

// An open key handle, closed when the scope ends.
class Key {
 public:
  Key(const KeyName& name, REGSAM access) {
    // When Check throws here the constructor has not finished, so the destructor does not run and
    // no unopened handle is closed.
    Check(RegOpenKeyExW(name.root, name.path.c_str(), 0, access, &key_), name.display);
  }
  Key(HKEY parent, const std::u16string& name, REGSAM access, const std::string& display) {
    Check(RegOpenKeyExW(parent, name.c_str(), 0, access, &key_), display);
  }
  // Takes over a handle that is already open, as Add gets from RegCreateKeyExW; the caller must
  // not close it as well.
  explicit Key(HKEY opened) : key_(opened) {}
  ~Key() { RegCloseKey(key_); }
  // A copy would close the same handle a second time.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Collects all names before returning, so callers can open the subkeys without an enumeration
// still in progress.
std::vector<std::u16string> Subkeys(HKEY key, const std::string& display) {
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[kMaxKeyName + 1];
    // Set anew on each pass, because the call replaces the buffer's capacity (terminator included)
    // with the length of the name it wrote.
    DWORD length = kMaxKeyName + 1;
    LONG result = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    Check(result, display);
    names.emplace_back(name, length);
  }
  return names;
}

// Returns a full copy of the key's values. Delete depends on that: it removes values while it
// walks the result.
std::vector<ScriptValue> Values(HKEY key, const std::string& display) {
  std::vector<ScriptValue> values;
  std::u16string name(kMaxValueName + 1, u'\0');
  std::vector<BYTE> data(256);
  for (DWORD i = 0;;) {
    // The call overwrites both lengths, so each pass starts again from the real buffer sizes.
    DWORD length = static_cast<DWORD>(name.size()), type = 0, size = static_cast<DWORD>(data.size());
    LONG result = RegEnumValueW(key, i, name.data(), &length, nullptr, &type, data.data(), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result == ERROR_MORE_DATA) {
      // On ERROR_MORE_DATA size holds the bytes needed: a value of 1000 bytes grows the buffer
      // from 256 to 1000. The buffer stays that large for later values.
      data.resize(size);
      continue;  // the same index again with room for the data
    }
    Check(result, display);
    // Only the first size bytes belong to this value; the rest of the buffer may hold data of an
    // earlier, longer one.
    values.push_back({name.substr(0, length), type, std::vector<BYTE>(data.begin(), data.begin() + size)});
    ++i;
  }
  return values;
}

// Copies bytes instead of casting the pointer, which keeps alignment out of the question. An odd
// last byte is dropped: 5 bytes give 2 units.
std::u16string Units(const std::vector<BYTE>& data) {
  std::u16string units(data.size() / 2, u'\0');
  std::memcpy(units.data(), data.data(), units.size() * 2);
  return units;
}

std::string Hex(const std::vector<BYTE>& data) {
  std::string text;
  char digits[3];
  for (BYTE b : data) {
    std::snprintf(digits, sizeof digits, "%02X", b);
    text += digits;
  }
  return text;
}

std::string TypeText(DWORD type) {
  for (const auto& entry : kTypes) {
    if (entry.type == type) return entry.name;
  }
  // Keeps an unlisted type visible by its number, such as REG_TYPE_11. ParseType does not accept
  // this form.
  return "REG_TYPE_" + std::to_string(type);
}

std::string DataText(DWORD type, const std::vector<BYTE>& data) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      std::u16string text = Units(data);
      // Stored strings normally end in a zero unit. The text is cut at the first one; without one,
      // find returns npos and the whole data is taken.
      return Utf16ToUtf8(text.substr(0, text.find(u'\0')));
    }
    case REG_MULTI_SZ: {
      std::u16string units = Units(data);
      std::string text;
      // An empty string ends the list, so the units a, 0, b, 0, 0 print as a\0b. If the last
      // string has no terminator, min stops end at the end of the data.
      for (size_t start = 0; start < units.size() && units[start] != 0;) {
        size_t end = std::min(units.find(u'\0', start), units.size());
        // Writes a backslash and the digit 0, not a zero byte. This is also the default separator
        // ParseData splits at.
        if (!text.empty()) text += "\\0";
        text += Utf16ToUtf8(units.substr(start, end - start));
        start = end + 1;
      }
      return text;
    }
    case REG_DWORD:
      // Data of another length cannot be read as one number, so it is shown as its bytes in hex.
      if (data.size() == 4) {
        DWORD value;
        std::memcpy(&value, data.data(), 4);
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", value);
        return text;
      }
      return Hex(data);
    default: return Hex(data);
  }
}

void PrintValue(std::ostream& out, const ScriptValue& value) {
  std::string name = value.name.empty() ? "(Default)" : Utf16ToUtf8(value.name);
  out << "    " << name << "    " << TypeText(value.type) << "    " << DataText(value.type, value.data) << "\n";
}

// What a command line gives after its command.
struct Options {
  std::optional<std::u16string> value;  // named by /v NAME (or as an argument) or /ve ("")
  bool allValues = false;
  // Being unset differs from being empty: Add writes a value as soon as type or data is given,
  // even with an empty text.
  std::optional<std::string> type;
  std::optional<std::string> data;
  std::string separator = "\\0";  // between the strings of REG_MULTI_SZ data
  std::vector<std::string> positional;
};

// Reads args from index first; allowed lists the options the command takes ("/v /ve "). A path
// that starts with '/' is an argument: only the known option names count as options.
Options ParseOptions(const std::vector<std::string>& args, size_t first, const std::string& allowed) {
  Options options;
  // The space added to the name keeps "/v" from matching inside "/ve ". An empty allowed list
  // refuses every option, which is how Export and Import use it.
  auto takes = [&](const char* option) {
    if (allowed.find(std::string(option) + " ") == std::string::npos) Usage(std::string("unexpected option ") + option);
  };
  // /v and /ve share this one slot, so giving both, or either one twice, is a usage error.
  auto setValue = [&](std::u16string name) {
    if (options.value) Usage("more than one value named");
    options.value = std::move(name);
  };
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i past the argument, so the loop does not read it as an option: in "/d /v" the text
    // "/v" becomes the data.
    auto next = [&]() -> const std::string& {
      if (i + 1 >= args.size()) Usage("option " + arg + " needs an argument");
      return args[++i];
    };
    // Options are the known names after '/' or '-'; anything else (a path too) is an argument.
    static const char* const kOptions[] = {"v", "ve", "va", "t", "d", "s", "f"};
    // The whole word must match, ignoring case, so "/tmp/a.rgs" stays an argument. A lone "-" is
    // too short to be an option, which lets Export and Import take it as a file name.
    bool isOption = arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') &&
                    std::any_of(std::begin(kOptions), std::end(kOptions),
                                [&](const char* o) { return strcasecmp(arg.c_str() + 1, o) == 0; });
    if (!isOption) {
      options.positional.push_back(arg);
      continue;
    }
    const char* o = arg.c_str() + 1;
    if (strcasecmp(o, "v") == 0) {
      takes("/v");
      setValue(Utf8ToUtf16(next()));
    } else if (strcasecmp(o, "ve") == 0) {
      takes("/ve");
      setValue(u"");
    } else if (strcasecmp(o, "va") == 0) {
      takes("/va");
      options.allValues = true;
    } else if (strcasecmp(o, "t") == 0) {
      takes("/t");
      options.type = next();
    } else if (strcasecmp(o, "d") == 0) {
      takes("/d");
      options.data = next();
    } else if (strcasecmp(o, "s") == 0) {
      takes("/s");
      options.separator = next();
      // With an empty separator the REG_MULTI_SZ loop in ParseData would find a match at start
      // itself and never advance.
      if (options.separator.empty()) Usage("the separator of /s is empty");
    } else {
      // /f is only checked against the allowed list. Nothing is stored for it, as no command asks
      // for confirmation.
      takes("/f");
    }
  }
  return options;
}

DWORD ParseType(const std::string& text) {
  for (const auto& entry : kTypes) {
    if (strcasecmp(entry.name, text.c_str()) == 0) return entry.type;
  }
  Usage("unknown type " + text + " (REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_BINARY, REG_MULTI_SZ or REG_NONE)");
}

std::vector<BYTE> ParseData(DWORD type, const std::string& text, const std::string& separator) {
  // Always throws; the declared return type only lets the branches below write "return bad()".
  auto bad = [&]() -> std::vector<BYTE> { throw Failure{"'" + text + "' is not valid data for " + TypeText(type)}; };
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: return StringData(Utf8ToUtf16(text));
    case REG_DWORD: {
      if (text.empty()) return bad();
      // "0x" alone is too short to count as hex. It is then checked as decimal, where the x makes
      // it invalid.
      bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
      std::string digits = hex ? text.substr(2) : text;
      if (digits.empty() ||
          digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
        return bad();
      }
      // The digits were checked first because strtoull would itself accept blanks, a sign or
      // trailing text. Too large a number saturates, so the range test below still refuses it:
      // 4294967295 passes and 4294967296 does not.
      unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
      if (digits.size() > 20 || value > 0xFFFFFFFFull) return bad();
      return DwordData(static_cast<DWORD>(value));
    }
    case REG_MULTI_SZ: {
      std::vector<std::u16string> strings;
      // With the default separator "a\0b" is cut at 1, start moves to 3, and the strings are a and
      // b. A separator at the very end adds no empty string, and empty text gives an empty list.
      for (size_t start = 0; start < text.size();) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        strings.push_back(Utf8ToUtf16(text.substr(start, end - start)));
        start = end + separator.size();
      }
      return MultiStringData(strings);
    }
    default: {
      // Two digits make one byte, so "0AFF" gives 0A and FF and an odd count is refused. Empty
      // text is valid and gives no bytes.
      if (text.size() % 2 != 0 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return bad();
      std::vector<BYTE> bytes;
      for (size_t i = 0; i < text.size(); i += 2) {
        bytes.push_back(static_cast<BYTE>(std::stoul(text.substr(i, 2), nullptr, 16)));
      }
      return bytes;
    }
  }
}

// A second argument names the value just as /v does, so the two cannot be combined. With a value
// named only that value is printed, otherwise all values and then the direct subkeys.
int Query(const std::vector<std::string>& args, std::ostream& out) {
  Options options = ParseOptions(args, 1, "/v /ve ");
  if (options.positional.empty() || options.positional.size() > 2) Usage("query needs KEY and at most one VALUE");
  if (options.positional.size() == 2) {
    if (options.value) Usage("more than one value named");
    options.value = Utf8ToUtf16(options.positional[1]);
  }
  KeyName name = ParseKeyName(options.positional[0]);
  Key key(name, KEY_READ);
  if (options.value) {
    DWORD type = 0, size = 0;
    LPCWSTR valueName = options.value->c_str();
    std::string display = name.display + " " + (options.value->empty() ? "(Default)" : Utf16ToUtf8(*options.value));
    // Called without a buffer first, to learn the size and to report a missing value before
    // anything is printed.
    Check(RegQueryValueExW(key.get(), valueName, nullptr, &type, nullptr, &size), display);
    std::vector<BYTE> data(size);
    Check(RegQueryValueExW(key.get(), valueName, nullptr, &type, data.data(), &size), display);
    data.resize(size);
    out << name.display << "\n";
    PrintValue(out, {*options.value, type, data});
    return 0;
  }
  // Printed before the enumeration, so if that fails the heading, and perhaps some values, are
  // already in out.
  out << name.display << "\n";
  for (const auto& value : Values(key.get(), name.display)) PrintValue(out, value);
  std::vector<std::u16string> subkeys = Subkeys(key.get(), name.display);
  if (!subkeys.empty()) out << "\n";
  for (const auto& subkey : subkeys) out << name.display << "\\" << Utf16ToUtf8(subkey) << "\n";
  return 0;
}

// Creates the key or opens the existing one. The value is written only after that, so a failed
// write can leave a new key behind.
int Add(const std::vector<std::string>& args) {
  Options options = ParseOptions(args, 1, "/v /ve /t /d /s /f ");
  if (options.positional.size() != 1) Usage("add needs exactly one KEY");
  KeyName name = ParseKeyName(options.positional[0]);
  // Check the data before anything is written.
  DWORD type = options.type ? ParseType(*options.type) : REG_SZ;
  // /t or /d without a name writes the default value. /s alone writes nothing.
  bool writesValue = options.value || options.type || options.data;
  // Runs even when no value will be written; the defaults, REG_SZ and empty text, then always
  // pass. "/t REG_DWORD" without /d fails here, before the key is created.
  std::vector<BYTE> data = ParseData(type, options.data.value_or(""), options.separator);
  HKEY opened = nullptr;
  Check(RegCreateKeyExW(name.root, name.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &opened,
                        nullptr),
        name.display);
  Key key(opened);
  if (writesValue) {
    std::u16string valueName = options.value.value_or(u"");
    Check(RegSetValueExW(key.get(), valueName.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())),
          name.display);
  }
  return 0;
}

int Delete(const std::vector<std::string>& args) {
  Options options = ParseOptions(args, 1, "/v /ve /va /f ");
  if (options.positional.size() != 1) Usage("delete needs exactly one KEY");
  KeyName name = ParseKeyName(options.positional[0]);
  if (options.value || options.allValues) {
    // KEY_SET_VALUE is for the deletions, KEY_READ for the listing that /va needs.
    Key key(name, KEY_READ | KEY_SET_VALUE);
    if (options.value) {
      Check(RegDeleteValueW(key.get(), options.value->c_str()),
            name.display + " " + (options.value->empty() ? "(Default)" : Utf16ToUtf8(*options.value)));
    } else {
      // Walks the finished copy from Values. Deleting during an index-based enumeration would
      // shift the later values and skip some. A failure stops the loop with the earlier values
      // already gone.
      for (const auto& value : Values(key.get(), name.display)) {
        Check(RegDeleteValueW(key.get(), value.name.c_str()), name.display);
      }
    }
    return 0;
  }
  // Reached only without /v, /ve or /va: values of a root key can be deleted, the root as a whole
  // cannot.
  if (name.path.empty()) throw Failure{"refusing to delete the root key " + name.display};
  Check(RegDeleteTreeW(name.root, name.path.c_str()), name.display);
  return 0;
}

// Reads depth first. Each level keeps its key open while its subkeys are read, and one key that
// cannot be read fails the whole export.
ScriptKey ReadTree(HKEY key, std::u16string name, const std::string& display) {
  ScriptKey tree;
  tree.name = std::move(name);
  tree.values = Values(key, display);
  for (const auto& subkey : Subkeys(key, display)) {
    std::string subDisplay = display + "\\" + Utf16ToUtf8(subkey);
    Key child(key, subkey, KEY_READ, subDisplay);
    tree.subkeys.push_back(ReadTree(child.get(), subkey, subDisplay));
  }
  return tree;
}

int Export(const std::vector<std::string>& args, std::ostream& out) {
  Options options = ParseOptions(args, 1, "");
  if (options.positional.size() != 2) Usage("export needs KEY and FILE");
  KeyName name = ParseKeyName(options.positional[0]);
  Key key(name, KEY_READ);
  ScriptRoot root{name.root, {}};
  if (name.path.empty()) {
    ScriptKey whole = ReadTree(key.get(), u"", name.display);
    // The script root takes only a list of keys, so values directly on the root have no place in
    // it; failing avoids dropping them silently.
    if (!whole.values.empty()) throw Failure{"the values of a root key cannot be exported"};
    root.keys = std::move(whole.subkeys);
  } else {
    // The keys above the exported one are written NoRemove: they are not part of the export.
    std::vector<std::u16string> names;
    // "Software\Acme\App" gives three names. For the last one find returns npos, min turns that
    // into the path's length, and start then passes it and ends the loop.
    for (size_t start = 0; start <= name.path.size();) {
      size_t end = std::min(name.path.find(u'\\', start), name.path.size());
      names.push_back(name.path.substr(start, end - start));
      start = end + 1;
    }
    ScriptKey tree = ReadTree(key.get(), names.back(), name.display);
    // Wraps from the inside out: with names a, b, c the tree starts as c, i runs 1 then 0, and the
    // result is a holding b holding c. A path of one name is not wrapped.
    for (size_t i = names.size() - 1; i-- > 0;) {
      ScriptKey parent;
      parent.flag = ScriptKey::Flag::kNoRemove;
      parent.name = names[i];
      parent.subkeys.push_back(std::move(tree));
      tree = std::move(parent);
    }
    root.keys.push_back(std::move(tree));
  }
  std::string text = WriteRegistrationScript(RegistrationScript{{root}});
  const std::string& file = options.positional[1];
  if (file == "-") {
    out << text;
    return 0;
  }
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << text;
  // Closing flushes what is still buffered, so the test below also catches a write that fails only
  // at the end, such as on a full disk.
  stream.close();
  if (!stream) throw Failure{"cannot write " + file};
  return 0;
}

int Import(const std::vector<std::string>& args) {
  Options options = ParseOptions(args, 1, "");
  if (options.positional.size() != 1) Usage("import needs FILE");
  const std::string& file = options.positional[0];
  std::string text;
  if (file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw Failure{"cannot read " + file};
    text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  std::string error;
  auto script = ParseRegistrationScript(text, {}, &error);
  // The parser's error text follows the file name directly, and located keeps "error: " out, so
  // the line begins with the file and the place.
  if (!script) throw Failure{file + ":" + error, 1, true};
  Check(Registrar::Register(*script), file);
  return 0;
}

}  // namespace

// Command names match in any case. Only Failure is caught here; other exceptions go on to the
// caller.
int RunRegTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty()) Usage("no command");
    const char* command = args[0].c_str();
    if (strcasecmp(command, "query") == 0) return Query(args, out);
    if (strcasecmp(command, "add") == 0) return Add(args);
    if (strcasecmp(command, "delete") == 0) return Delete(args);
    if (strcasecmp(command, "export") == 0) return Export(args, out);
    if (strcasecmp(command, "import") == 0) return Import(args);
    Usage("unknown command " + args[0]);
  } catch (const Failure& failure) {
    err << (failure.located ? "zreg: " : "zreg: error: ") << failure.message << "\n";
    if (failure.status == 2) err << kRegToolUsage;
    return failure.status;
  }
}

}  // namespace zr
