// libFuzzer target: IPersistStream::Load of the preferences object on arbitrary bytes. Whatever
// loads must save and load back to the same set.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/server/translation_preferences.h"
#include "platform/com/memory_stream.h"

namespace {

// Preferences built here never open dictionaries.
class NoDictionaries : public DictionaryLoader {
 public:
  void LoadDictionaries(const PreferencesAccessor&, IUnknown*, DecorePrefs&) const override {}
  void OpenAndRelease(const std::string&, IUnknown*) const override {}
};

// Copies the input into a movable block. Passing TRUE makes the stream its owner, which frees it
// on the last release. Empty input skips the copy.
zr::ComPtr<IStream> StreamOver(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) abort();
  if (size) {
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
  }
  zr::ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, stream.GetAddressOf()))) abort();
  return stream;
}

std::string SavedBytes(TranslationPreferences& prefs) {
  zr::ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()))) abort();
  if (FAILED(prefs.Save(stream.Get(), TRUE))) abort();
  HGLOBAL block = nullptr;
  // The handle still belongs to the stream, so the bytes are copied before the stream goes.
  GetHGlobalFromStream(stream.Get(), &block);
  std::string bytes(GlobalSize(block), '\0');
  if (!bytes.empty()) {
    std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader is shared between runs; the preferences objects are new each time, so no settings
  // carry over.
  static const auto loader = std::make_shared<NoDictionaries>();
  auto prefs = zr::MakeObject<TranslationPreferences>(loader);
  // Refused input is a normal outcome, not a finding.
  if (FAILED(prefs->Load(StreamOver(data, size).Get()))) return 0;

  const std::string saved = SavedBytes(*prefs);
  auto again = zr::MakeObject<TranslationPreferences>(loader);
  if (FAILED(again->Load(StreamOver(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()).Get()))) abort();
  // Saved bytes are compared with saved bytes, not with the input, because input holding just the
  // narrow half loads but is saved with both halves.
  if (SavedBytes(*again) != saved) abort();
  return 0;
}
