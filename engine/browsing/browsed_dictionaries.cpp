// The errors of the dictionaries a browsing object lists.
#include "engine/browsing/browsed_dictionaries.h"

#include <cstring>
#include <new>

#include "engine/dictionary/corrupt_dictionary.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/file_errors.h"

namespace {

// Turns the exception being handled into one BrowsedDictionaryError that carries the dictionary's
// name, a result code and a readable message. DictionaryErrorOfCurrentException rethrows the
// exception and sorts it by type through its catch clauses; the helpers supply the code for an
// errno value and the file name to show. No state is kept between calls.
constexpr HRESULT kFileNotFound = HRESULT_FROM_WIN32(2);    // ERROR_FILE_NOT_FOUND
constexpr HRESULT kFileCorrupt = HRESULT_FROM_WIN32(1392);  // ERROR_FILE_CORRUPT

HRESULT ResultOfErrno(int code) {
  switch (code) {
    case ENOENT: return kFileNotFound;
    case EACCES: return E_ACCESSDENIED;
    default: return E_FAIL;
  }
}

// The file an exception names, or `fallback` when it names none.
std::string FileNameOr(const FileException& e, const std::string& fallback) {
  return e.fileName[0] != '\0' ? std::string(e.fileName) : fallback;
}

}  // namespace

BrowsedDictionaryError DictionaryErrorOfCurrentException(const std::u16string& name) {
  const std::string file = zr::Utf16ToUtf8(name);
  const std::string prefix = file.empty() ? std::string() : file + ": ";
  try {
    // A bare throw while no exception is being handled ends the program through std::terminate.
    // The clauses run from derived to base, BrowsedDictionaryError before ComError and the
    // specific file exceptions before FileException; placed after their base they would lose their
    // own code and message.
    throw;
  } catch (const BrowsedDictionaryError& e) {
    return e;
  } catch (const zr::ComError& e) {
    return BrowsedDictionaryError(name, e.Result(), prefix + e.what());
  } catch (const DictionaryFileError& e) {
    return BrowsedDictionaryError(name, kFileCorrupt, prefix + e.what());
  } catch (const CorruptFile& e) {
    return BrowsedDictionaryError(name, kFileCorrupt, FileNameOr(e, file) + ": damaged file");
  } catch (const UDEntryBadFormatException& e) {
    return BrowsedDictionaryError(name, kFileCorrupt, FileNameOr(e, file) + ": a damaged entry");
  } catch (const FileNotFoundException& e) {
    return BrowsedDictionaryError(name, kFileNotFound, FileNameOr(e, file) + ": no such file");
  } catch (const FileException& e) {
    // An errnoCode of 0 gives "cannot be read" and, through the default case of ResultOfErrno,
    // E_FAIL.
    const std::string why = e.errnoCode != 0 ? std::strerror(e.errnoCode) : "cannot be read";
    return BrowsedDictionaryError(name, ResultOfErrno(e.errnoCode), FileNameOr(e, file) + ": " + why);
  } catch (const std::bad_alloc&) {
    return BrowsedDictionaryError(name, E_OUTOFMEMORY, prefix + "out of memory");
  } catch (const std::exception& e) {
    return BrowsedDictionaryError(name, E_FAIL, prefix + e.what());
  } catch (...) {
    return BrowsedDictionaryError(name, E_FAIL, prefix + "unknown failure");
  }
}
