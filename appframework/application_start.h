// What a windowed program settles at start-up before any window exists: its interface
// language, its window tag, its help file, and its document type in the registry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"

class RegistryInterface;

// A 32-bit sum of the bytes (each taken as a signed char, shifted left by its index modulo 32),
// wrapping on overflow, as the signed remainder by `modulus`; "abc" gives 689. Modulus 0 gives
// the sum itself.
int HashString(std::string_view text, int modulus);

// The tag a program's main window carries so that a second copy finds it: HashString of the
// application name modulo the largest positive 32-bit integer.
int GetInstanceTag(const std::string& applicationName);

// The interface language from the common preferences: the user's locale when
// "UseOSUserDefaultUILanguage" is missing or true (nothing is written); else the language named
// by "CurrentUILanguage", or, when that is missing, the current language, whose name is then
// written there.
int ChooseUILanguage(RegistryInterface& commonPrefs, LCID userLocale);
// ChooseUILanguage on the common preferences and the locale of the environment, made current
// (listeners are told). Throws RegistryEntryNotFound when the common preferences cannot be opened.
void SetUpUILanguage();

// The folder of a program path, ending in '/'.
std::string GetAppFolder(const std::string& programPath);
// The folder of a program's help pages, ending in '/': "help/<name>/" in the share folder beside
// the program's folder, <name> being the program's file name without extension
// ("/opt/zr/bin/prefdeck.cpl" gives "/opt/zr/share/help/prefdeck/"). Every program shares one
// bin folder, so each keeps its help in a folder of its own next to the engine's data.
std::string ProgramHelpFolder(const std::string& programPath);
// The help file's path without extension: the folder followed by "Help_E", "Help_J" or "Help_S"
// for interface language 0, 1 or 2 (nothing for another index).
std::string GetHelpFilePath(const std::string& folder, int language);
// The page opened for help: "index.htm" in the folder named like the help file.
std::string GetHelpPagePath(const std::string& helpFilePath);

// The open command of a document type under HKEY_CLASSES_ROOT: "<typeKey>\shell\open\command"
// gets "\"program\" \"%1\"" (the program path quoted, so a path with blanks stays one word).
// True when written.
bool RegisterShellOpenCommand(const std::string& programPath, const std::string& typeKey);
// "<typeKey>\DefaultIcon" gets "\"program\",-icon". True when written.
bool RegisterDefaultIcon(const std::string& typeKey, const std::string& programPath, int icon);

// How RegisterDocumentType treats an extension that belongs to another type.
enum class DocumentTypeMode {
  kTakeOver = 0,    // take it over
  kLeaveAlone = 1,  // leave it
  kAsk = 2,         // ask with alert 310
  kBySwitch = 3,    // take over when started with RegServer, else ask
};

struct DocumentType {
  std::string typeName;
  std::string description;
  std::string extension;
  int icon = 0;
};

// Writes the document type under HKEY_CLASSES_ROOT: the type's key with its description, its
// DefaultIcon ("\"program\",-icon") and its shell\open\command ("\"program\" \"%1\""), kept as
// data for whoever opens the file, never run through a shell here; then the extension's key
// names the type as the mode says. `programPath` is the program's canonical path. Registry
// failures are ignored.
void RegisterDocumentType(const DocumentType& type, DocumentTypeMode mode, const std::string& programPath,
                          const std::string& applicationName, bool startedWithRegServer);
