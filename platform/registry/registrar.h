// The registrar: writes a program's registration script into the registry, or removes it again.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/kernel/paths.h"
#include "platform/registry/registration_script.h"

namespace zr {

// Applies registration scripts (see registration_script.h) for a program's RegServer and
// UnregServer switches.
//
// Register: every key of the script is created when missing and the values of the script are
// written; a ForceRemove key is replaced whole: it ends holding only what the script gives it, its
// other values and subkeys removed after the script's are written (the key itself is never deleted,
// so readers and other registrars of the same script meanwhile find it). Keys and values that the
// script does not name are left alone outside ForceRemove keys.
// Unregister: a NoRemove key stays with its values and only its subkeys are visited; a
// ForceRemove key is deleted with its subtree; any other key loses the values the script names
// and its visited subkeys, and is deleted when nothing else is left in it. So only the
// program's own keys go, and keys it shares with other programs stay.
//
// Both stop at the first registry call that fails and return its code; a script that cannot be
// read gives ERROR_INVALID_DATA with the reason in *error. Missing keys on unregistration are
// not failures.
class Registrar {
 public:
  // modulePath (by default the running program's own path) replaces %MODULE%.
  explicit Registrar(std::string modulePath = ModulePath());

  // Adds or replaces the text of a %NAME% marker.
  void SetReplacement(const std::string& name, std::string value);

  LONG Register(std::string_view scriptText, std::string* error);
  LONG Unregister(std::string_view scriptText, std::string* error);

  // The same for a script already read.
  static LONG Register(const RegistrationScript& script);
  static LONG Unregister(const RegistrationScript& script);

 private:
  std::map<std::string, std::string> replacements_;
};

}  // namespace zr
