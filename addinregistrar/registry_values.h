// The few registry reads and writes of the registrar, with key paths, names and strings in UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/registry/registry.h"

namespace zr::addinregistrar {

// The string value `name` (the default value for an empty name) of root\key; empty when the key
// or value is missing, is no string, or needs more than `maxBytes` bytes with its terminator
// (the reader's buffer size).
std::string ReadString(HKEY root, const std::string& key, const std::string& name, size_t maxBytes);
// The 32-bit number `name` of root\key; nullopt when missing or of another type.
std::optional<DWORD> ReadNumber(HKEY root, const std::string& key, const std::string& name);
// Whether root\key opens for reading.
bool KeyExists(HKEY root, const std::string& key);
// Creates root\key when needed and sets the value; false when that fails.
bool WriteNumber(HKEY root, const std::string& key, const std::string& name, DWORD value);
bool WriteString(HKEY root, const std::string& key, const std::string& name, const std::string& value);
// Deletes the subkey `name` (with what lies below it) of root\parent; false when it could not be
// deleted, also when it did not exist.
bool DeleteSubkey(HKEY root, const std::string& parent, const std::string& name);

}  // namespace zr::addinregistrar
