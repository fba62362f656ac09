// The engine locator stand-in: reads the engine entries from the registry on every call.
#include "engine/server/engine_locator.h"

#include <algorithm>
#include <new>

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "engine/server/engine_specification.h"
#include "engine/server/server_module.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "comdata/variant_arrays.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_key.h"

namespace {

// A REG_SZ value, empty when it is missing or of another type.
std::u16string StringValue(HKEY key, const char16_t* name) {
  DWORD type = 0, bytes = 0;
  // This call passes no buffer and so fetches only the type and the size in bytes.
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ) return {};
  std::u16string text(bytes / sizeof(char16_t), u'\0');
  // A value that grew since the size was read no longer fits the buffer; the call then fails and
  // the text counts as empty.
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) != ERROR_SUCCESS)
    return {};
  // The second call sets bytes to what it really stored, which can be less than the first call
  // announced.
  text.resize(std::min<size_t>(text.size(), bytes / sizeof(char16_t)));
  // The stored size usually includes the terminating null. Left in, it would become part of the
  // text and break the exact comparisons made with names and languages.
  if (size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  return text;
}

// Splits "Name 4.2" into "Name" and "4.2" when the last word starts with a digit.
void SplitVersion(RegisteredEngine& engine) {
  const std::u16string& full = engine.fullName;
  // In "Verbatrix 4.2" the last blank is at 9 and the character after it is '4', so the text
  // splits there. A name whose last word starts with anything but a digit, or that ends in a
  // blank, stays whole with an empty version.
  size_t blank = full.rfind(u' ');
  if (blank != std::u16string::npos && blank + 1 < full.size() && full[blank + 1] >= u'0' && full[blank + 1] <= u'9') {
    engine.name = full.substr(0, blank);
    engine.version = full.substr(blank + 1);
  } else {
    engine.name = full;
  }
}

// Orders dotted versions by their numbers: "4.10" is newer than "4.9".
bool NewerVersion(const std::u16string& a, const std::u16string& b) {
  size_t i = 0, j = 0;
  // Each pass compares one dotted part. "4.10" against "4.9" ties on 4, then 10 > 9 answers true.
  // A version that has run out of parts counts as 0, so "4.2" and "4.2.0" tie and neither is
  // newer.
  while (i < a.size() || j < b.size()) {
    unsigned long x = 0, y = 0;
    for (; i < a.size() && a[i] != u'.'; ++i) x = x * 10 + (a[i] >= u'0' && a[i] <= u'9' ? a[i] - u'0' : 0);
    for (; j < b.size() && b[j] != u'.'; ++j) y = y * 10 + (b[j] >= u'0' && b[j] <= u'9' ? b[j] - u'0' : 0);
    if (x != y) return x > y;
    // Steps over the dots. An index may pass the end of the shorter text, which is harmless
    // because each loop tests it against the size before reading.
    ++i, ++j;
  }
  return false;
}

// A bare name matches every version of an engine, a full name just its own entry. The comparison
// is exact, including letter case.
bool Matches(const RegisteredEngine& engine, const std::u16string& name) {
  return engine.name == name || engine.fullName == name;
}

// The entries an engine name stands for, newest version first.
std::vector<RegisteredEngine> EnginesNamed(BSTR engineName) {
  std::vector<RegisteredEngine> found;
  const std::u16string name = zr::BstrText(engineName);
  for (RegisteredEngine& engine : ReadRegisteredEngines())
    if (Matches(engine, name)) found.push_back(std::move(engine));
  // The stable sort keeps entries of equal version in key order, so callers that take the front
  // entry get a predictable one.
  std::stable_sort(found.begin(), found.end(), [](const RegisteredEngine& a, const RegisteredEngine& b) {
    return NewerVersion(a.version, b.version);
  });
  return found;
}

// Appends a text once, keeping the first position.
void AddOnce(std::vector<std::u16string>& texts, const std::u16string& text) {
  if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

// Shared body of the list methods: select sees each entry that passes the installed filter and
// adds what it wants to texts. Exceptions are turned into a result code here, since they must not
// cross a COM call.
template <class Select>
HRESULT ListOf(VARIANT_BOOL installedOnly, VARIANT* out, Select select) {
  if (!out) return E_POINTER;
  // Makes the result a valid empty variant before anything can fail. Whatever the caller had in it
  // is overwritten, not released.
  VariantInit(out);
  try {
    std::vector<std::u16string> texts;
    for (const RegisteredEngine& engine : ReadRegisteredEngines())
      if (!installedOnly || engine.installed) select(engine, texts);
    return MakeBstrArray(texts, out);
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT CopyText(const std::u16string& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // An empty text still gives a non-null string, so null means that the allocation failed. The
  // caller frees the string.
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The description of one entry: the engine of this program answers with its own object; any
// other engine class is started and asked for its description.
HRESULT SpecificationOf(const RegisteredEngine& engine, IDispatch** out) {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(engine.progID.c_str(), &clsid))) return CO_E_CLASSSTRING;
  // Answering for its own class directly spares the program a COM activation of itself.
  if (IsEqualGUID(clsid, CLSID_TranslationEngine)) {
    *out = zr::MakeObject<TranslationEngineSpecification>().Detach();
    return S_OK;
  }
  zr::ComPtr<ITranslationEngine3> other;
  HRESULT hr =
      CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3, other.ReleaseAndGetVoidAddress());
  if (FAILED(hr)) return hr;
  zr::ComPtr<ITranslationEngineSpecification> spec;
  hr = other->get_TranslationEngineSpecification(spec.GetAddressOf());
  if (FAILED(hr)) return hr;
  *out = spec.Detach();
  return S_OK;
}

}  // namespace

std::vector<RegisteredEngine> ReadRegisteredEngines() {
  std::vector<RegisteredEngine> engines;
  zr::RegistryKey root;
  if (root.Open(HKEY_CLASSES_ROOT, u"TranslationEngines", KEY_READ) != ERROR_SUCCESS) return engines;
  char16_t name[256];
  for (DWORD index = 0;; ++index) {
    // The call overwrites length with the length of the name found, so it has to be set back to
    // the full buffer size on each pass.
    DWORD length = 256;
    // Any failure ends the list, the normal end of the keys included.
    if (RegEnumKeyExW(root.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    RegisteredEngine engine;
    engine.fullName.assign(name, length);
    zr::RegistryKey entry;
    if (entry.Open(root.get(), engine.fullName.c_str(), KEY_READ) != ERROR_SUCCESS) continue;
    engine.sourceLanguage = StringValue(entry.get(), u"SourceLanguage");
    engine.targetLanguage = StringValue(entry.get(), u"TranslationLanguage");
    engine.progID = StringValue(entry.get(), u"TranslationEngine");
    if (engine.sourceLanguage.empty() || engine.targetLanguage.empty() || engine.progID.empty()) continue;
    // GetEngineNames and GetDefaultEngineName compare this text exactly with the caller's, so it
    // must keep the form that GetLanguagePairName builds, such as "English to Japanese".
    engine.pair = engine.sourceLanguage + u" to " + engine.targetLanguage;
    CLSID clsid;
    // Tests only that the ProgID leads to a class ID; the engine itself is not started.
    engine.installed = SUCCEEDED(CLSIDFromProgID(engine.progID.c_str(), &clsid));
    SplitVersion(engine);
    engines.push_back(std::move(engine));
  }
  return engines;
}

PlatformEngineLocator::PlatformEngineLocator() { ServerModule::Instance().Lock(); }

PlatformEngineLocator::~PlatformEngineLocator() { ServerModule::Instance().Unlock(); }

// The forms without installedOnly pass VARIANT_FALSE and so also list entries whose engine class
// is not registered.
HRESULT PlatformEngineLocator::GetLanguagePairs(VARIANT* pairs) { return GetLanguagePairs(VARIANT_FALSE, pairs); }

HRESULT PlatformEngineLocator::GetLanguagePairs(VARIANT_BOOL installedOnly, VARIANT* pairs) {
  return ListOf(installedOnly, pairs, [](const RegisteredEngine& e, auto& texts) { AddOnce(texts, e.pair); });
}

HRESULT PlatformEngineLocator::GetSourceLanguages(VARIANT* languages) {
  return GetSourceLanguages(VARIANT_FALSE, languages);
}

HRESULT PlatformEngineLocator::GetSourceLanguages(VARIANT_BOOL installedOnly, VARIANT* languages) {
  return ListOf(installedOnly, languages,
                [](const RegisteredEngine& e, auto& texts) { AddOnce(texts, e.sourceLanguage); });
}

HRESULT PlatformEngineLocator::GetTargetLanguages(BSTR sourceLanguage, VARIANT* languages) {
  return GetTargetLanguages(sourceLanguage, VARIANT_FALSE, languages);
}

HRESULT PlatformEngineLocator::GetTargetLanguages(BSTR sourceLanguage, VARIANT_BOOL installedOnly, VARIANT* languages) {
  const std::u16string source = zr::BstrText(sourceLanguage);
  return ListOf(installedOnly, languages, [&](const RegisteredEngine& e, auto& texts) {
    if (e.sourceLanguage == source) AddOnce(texts, e.targetLanguage);
  });
}

HRESULT PlatformEngineLocator::GetLanguagePairName(BSTR sourceLanguage, BSTR targetLanguage, BSTR* pair) {
  // Only joins the two texts; the registry is not asked whether such a pair exists.
  return CopyText(zr::BstrText(sourceLanguage) + u" to " + zr::BstrText(targetLanguage), pair);
}

HRESULT PlatformEngineLocator::GetEngineNames(BSTR languagePair, VARIANT* names) {
  return GetEngineNames(languagePair, VARIANT_FALSE, names);
}

HRESULT PlatformEngineLocator::GetEngineNames(BSTR languagePair, VARIANT_BOOL installedOnly, VARIANT* names) {
  const std::u16string pair = zr::BstrText(languagePair);
  return ListOf(installedOnly, names, [&](const RegisteredEngine& e, auto& texts) {
    // Adds the name without its version, so several versions of one engine appear once.
    if (e.pair == pair) AddOnce(texts, e.name);
  });
}

HRESULT PlatformEngineLocator::GetEngineUIName(BSTR engineName, BSTR uiLanguage, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  try {
    std::vector<RegisteredEngine> engines = EnginesNamed(engineName);
    if (engines.empty()) return E_INVALIDARG;
    zr::RegistryKey names;
    names.Open(HKEY_CLASSES_ROOT, (u"TranslationEngines\\" + engines.front().fullName + u"\\UINames").c_str(),
               KEY_READ);
    // With the registered names, "Verbatrix" and "Spanish" give "El Verbatrix 4.2". A language
    // without a value, or an entry without a UINames key, falls back to the full name of the
    // newest match.
    std::u16string text = names.get() ? StringValue(names.get(), zr::BstrText(uiLanguage).c_str()) : std::u16string();
    return CopyText(text.empty() ? engines.front().fullName : text, name);
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT PlatformEngineLocator::GetEngineProgID(BSTR engineName, BSTR* progID) {
  if (!progID) return E_POINTER;
  *progID = nullptr;
  try {
    std::vector<RegisteredEngine> engines = EnginesNamed(engineName);
    // The front entry is the newest version, unless the caller gave a full name and so chose the
    // version.
    return engines.empty() ? E_INVALIDARG : CopyText(engines.front().progID, progID);
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT PlatformEngineLocator::GetEngineSpecifications(BSTR engineName, VARIANT* specifications) {
  if (!specifications) return E_POINTER;
  VariantInit(specifications);
  try {
    std::vector<RegisteredEngine> engines = EnginesNamed(engineName);
    if (engines.empty()) return E_INVALIDARG;
    std::vector<zr::ComPtr<IDispatch>> specs;
    for (const RegisteredEngine& engine : engines) {
      zr::ComPtr<IDispatch> spec;
      // An engine that cannot give its description is left out without an error, so the array can
      // be shorter than the list of matches, even empty, with S_OK.
      if (SUCCEEDED(SpecificationOf(engine, spec.GetAddressOf()))) specs.push_back(spec);
    }
    SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(specs.size()));
    if (!array) return E_OUTOFMEMORY;
    // SafeArrayPutElement takes a reference of its own on each object, so the array stays valid
    // after specs releases its pointers.
    for (LONG i = 0; i < static_cast<LONG>(specs.size()); ++i) SafeArrayPutElement(array, &i, specs[i].Get());
    V_VT(specifications) = VT_ARRAY | VT_DISPATCH;
    V_ARRAY(specifications) = array;
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT PlatformEngineLocator::GetEngineSpecification(BSTR engineName, IDispatch** specification) {
  if (!specification) return E_POINTER;
  *specification = nullptr;
  try {
    std::vector<RegisteredEngine> engines = EnginesNamed(engineName);
    // Unlike the list form, this one passes the failure of the newest match on to the caller and
    // does not try older versions.
    return engines.empty() ? E_INVALIDARG : SpecificationOf(engines.front(), specification);
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT PlatformEngineLocator::GetDefaultEngineName(BSTR languagePair, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  try {
    const std::u16string pair = zr::BstrText(languagePair);
    for (const RegisteredEngine& engine : ReadRegisteredEngines())
      if (engine.installed && engine.pair == pair) return CopyText(engine.name, name);
    // A pair without an installed engine is no error: the caller gets an empty string and S_OK.
    return CopyText(u"", name);
  } catch (...) {
    return zr::CaughtComResult();
  }
}
