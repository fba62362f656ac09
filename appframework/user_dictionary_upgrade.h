// The upgrade of a user dictionary of an older format that a program's engine preferences list:
// the importers registered for its suffix that say they can convert it run on a worker while the
// user interface goes on, into a file the user names.
#pragma once

#include <string>
#include <vector>

#include "appframework/convert_dictionary_thread.h"
#include "platform/com/com_ptr.h"

// What the upgrade asks of the program.
class UserDictionaryUpgradeHost {
 public:
  virtual ~UserDictionaryUpgradeHost() = default;
  // The ProgIDs of the importers that convert `oldSuffix` files into `newSuffix` ones.
  virtual std::vector<std::string> ImporterProgIDs(const std::string& oldSuffix, const std::string& newSuffix) = 0;
  // The importer object of a ProgID (null when it cannot be made).
  virtual zr::ComPtr<IDispatch> CreateImporter(const std::string& progId) = 0;
  // The save dialog for the converted file's name, starting at `path`; false when cancelled.
  virtual bool AskForUpgradedDictionaryName(const std::u16string& newSuffix, std::u16string& path) = 0;
  // Keeps the user interface running until the worker has ended.
  virtual void WaitForWorker(SimpleOLECallThread& worker) = 0;
  virtual UiThreadPoster Poster() = 0;
};

// The file to use from now on for the user dictionary at `path`: `path` itself when no importer
// says it can convert the file (a file of the current format stays as it is), the converted file
// when one did, "" when the user cancelled the name or no importer converted it. `newSuffix` is
// the engine's user-dictionary suffix (".zruej"); the engine and the error sink go to the
// importers. Failures to start the worker are thrown as zr::ComError.
std::u16string UpgradeUserDictionary(const std::u16string& path, const std::u16string& newSuffix, IDispatch* engine,
                                     IDispatch* errorSink, UserDictionaryUpgradeHost& host);

// The importers registered under HKEY_CLASSES_ROOT\<oldSuffix>\Conversion\<newSuffix>, in
// registry order; none for a suffix holding a backslash.
std::vector<std::string> RegisteredImporterProgIDs(const std::string& oldSuffix, const std::string& newSuffix);
// The importer of a registered ProgID, made in any kind of server; null when it cannot be made.
zr::ComPtr<IDispatch> CreateImporterOfProgID(const std::string& progId);
