// A dictionary workbench for the pad's tests: recording objects served under their ProgIDs from
// this process, one with both automation interfaces and one with the older only, and an engine
// specification that names a workbench.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "idl/browsing.idl.h"
#include "idl/engine.idl.h"
#include "idl/lexiscope.idl.h"
#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"
#include "translationpad/pad_client.h"

namespace glanceword {

namespace fake_workbench {

// Plays the dictionary workbench inside the test process and keeps a written record of what it was
// asked. A test registers a class factory under a ProgID, the code under test creates the object
// through COM, and the workbench's setters and look-ups add lines to the shared `calls` for the
// test to compare. An engine specification carries the ProgID from the engine's side. The record,
// the object counter and the hide result are shared by the whole process and are not reset here,
// so a test that depends on them sets them first.
inline const CLSID kWorkbenchClass = {0x3f0c9a51, 0x6d2e, 0x4b7a, {0x91, 0x0e, 0x5c, 0x2b, 0x8d, 0x47, 0x16, 0xa3}};
// RegisterWorkbench does not cover this class: a test that wants the older workbench passes this
// id, its text form and kOlderProgID to Register with a factory of its own.
inline const CLSID kOlderWorkbenchClass = {
    0x3f0c9a52, 0x6d2e, 0x4b7a, {0x91, 0x0e, 0x5c, 0x2b, 0x8d, 0x47, 0x16, 0xa3}};
inline constexpr char16_t kWorkbenchProgID[] = u"ZRLexiscope.Application";
inline constexpr char16_t kOlderProgID[] = u"ZRLexiscopeOld.Application";

inline std::u16string Text(BSTR text) { return zr::BstrText(text); }
inline std::string Narrow(const std::u16string& text) { return zr::Utf16ToUtf8(text); }

// Every call any workbench object took, as text, in order; each object numbers itself.
inline std::vector<std::string> calls;
// Raised by each RecordingWorkbench constructor, so the first object is "#1". The count runs on
// from test to test until one sets it back to 0.
inline int madeWorkbenches = 0;
// A failure code here makes the recording workbench refuse to hide, and its window then still
// counts as visible.
inline HRESULT hideResult = S_OK;

// The entry's one form on a side, whichever entry interface it has; "?" when it has not one.
inline std::string FirstInflection(IDispatch* object, bool source) {
  // An entry with no form or with several makes GetSingleInflectedForm throw. Catching it here
  // keeps the exception from leaving the COM method that is recording the call, and the line is
  // still written.
  try {
    return Narrow(GetSingleInflectedForm(object, source ? EntrySide::kSource : EntrySide::kTranslation));
  } catch (const zr::ComError&) {
    return "?";
  }
}

// Has both automation interfaces. The two put_TranslationPreferences differ only in their
// parameter type, IDispatch against IUnknown, so the recorded word "Preferences" or
// "OlderPreferences" tells which interface the caller went through.
class RecordingWorkbench
    : public zr::ComObject<zr::DualImpl<ILexiscopeApplication2>, zr::DualImpl<ILexiscopeApplication>> {
 public:
  RecordingWorkbench() : number_(std::to_string(++madeWorkbenches)) {}
  // The three parts are joined with backslashes into one path, so a base "A", product "B" and
  // section "C" are recorded as "RegistryPath A\B\C".
  HRESULT put_PreferencesRegistryPath(BSTR base, BSTR product, BSTR section) override {
    return Note("RegistryPath " + Narrow(Text(base) + u"\\" + Text(product) + u"\\" + Text(section)));
  }
  HRESULT put_ParentWindow(LONG parent) override { return Note("ParentWindow " + std::to_string(parent)); }
  HRESULT put_ApplicationTitleSuffix(BSTR title) override { return Note("TitleSuffix " + Narrow(Text(title))); }
  HRESULT put_TranslationPreferences(IDispatch* preferences) override {
    return Note(std::string("Preferences") + (preferences ? "" : " none"));
  }
  HRESULT put_TranslationPreferences(IUnknown*) override { return Note("OlderPreferences"); }
  HRESULT get_WindowVisible(LONG* visible) override {
    *visible = visible_;
    return S_OK;
  }
  // The request is recorded before `hideResult` is looked at, so a refused hide shows in `calls`
  // too. Only hiding can be refused; showing succeeds whatever `hideResult` holds.
  HRESULT put_WindowVisible(LONG visible) override {
    Note("Visible " + std::to_string(visible));
    if (!visible && FAILED(hideResult)) return hideResult;
    visible_ = visible;
    return S_OK;
  }
  HRESULT LookupMatchingObject(IDispatch* entry) override {
    auto looked = zr::QueryAs<IDictionaryLookupResultEntry>(entry);
    zr::Bstr dictionary, partOfSpeech;
    looked->get_dictionaryName(dictionary.ReleaseAndGetAddressOf());
    looked->get_SourcePartOfSpeech(partOfSpeech.ReleaseAndGetAddressOf());
    // The first object, asked for "saw" with the translation "見た", the dictionary "General" and
    // the part of speech "Verb", records "#1 Lookup saw|見た|General|Verb".
    return Note("Lookup " + FirstInflection(entry, true) + "|" + FirstInflection(entry, false) + "|" +
                Narrow(Text(dictionary.Get())) + "|" + Narrow(Text(partOfSpeech.Get())));
  }
  HRESULT EditOrAddEntry(IDispatch* entry, BSTR source, BSTR target) override {
    // Editing takes the user-dictionary kind of entry, a different interface from the one
    // LookupMatchingObject reads. `source` and `target` are recorded after "into", apart from the
    // entry's own forms.
    auto edited = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry);
    zr::Bstr partOfSpeech;
    edited->get_SourcePartOfSpeech(partOfSpeech.ReleaseAndGetAddressOf());
    return Note("EditOrAddEntry " + FirstInflection(entry, true) + "|" + FirstInflection(entry, false) + "|" +
                Narrow(Text(partOfSpeech.Get())) + " into " + Narrow(Text(source)) + " and " + Narrow(Text(target)));
  }

 protected:
  // Succeeds whatever the call, so a setter can record and return in one statement. The number in
  // front keeps the calls of several workbenches apart.
  HRESULT Note(const std::string& call) {
    calls.push_back("#" + number_ + " " + call);
    return S_OK;
  }

 private:
  std::string number_;
  LONG visible_ = 0;
};

// A workbench that has only the older interface.
class OlderWorkbench : public zr::ComObject<zr::DualImpl<ILexiscopeApplication>> {
 public:
  HRESULT put_ApplicationTitleSuffix(BSTR title) override {
    // These lines carry no object number, so the calls of two older workbenches cannot be told
    // apart.
    calls.push_back("older TitleSuffix " + Narrow(Text(title)));
    return S_OK;
  }
  HRESULT put_TranslationPreferences(IUnknown*) override {
    calls.push_back("older Preferences");
    return S_OK;
  }
};

// The description of an engine that names `progId` for its workbench and its user-dictionary
// editor.
class Specification : public zr::ComObject<zr::DualImpl<ITranslationEngineSpecification>> {
 public:
  explicit Specification(std::u16string progId) : progId_(std::move(progId)) {}
  HRESULT get_FullName(BSTR* value) override { return zr::PutBstr(value, u"Fake Engine 1.0"); }
  HRESULT get_VersionIndependentFullName(BSTR* value) override { return zr::PutBstr(value, u"Fake Engine"); }
  HRESULT get_LanguagePair(BSTR* value) override { return zr::PutBstr(value, u"English to Japanese"); }
  HRESULT get_SourceLanguage(BSTR* value) override { return zr::PutBstr(value, u"English"); }
  HRESULT get_TargetLanguage(BSTR* value) override { return zr::PutBstr(value, u"Japanese"); }
  HRESULT get_LexiscopeProgID(BSTR* value) override { return zr::PutBstr(value, progId_); }
  HRESULT get_UserDictionaryEditorProgID(BSTR* value) override { return zr::PutBstr(value, progId_); }

 private:
  std::u16string progId_;
};

// Serves objects of `factory` under the ProgID from this process; answers the registration's
// cookie for CoRevokeClassObject (0 on failure).
inline DWORD Register(const std::u16string& progId, const std::string& clsidText, const CLSID& clsid,
                      IUnknown* factory) {
  // The ProgID's CLSID key lets a caller get from the name to the class; the class object
  // registered below then lets it create one. Both halves are needed, and `clsidText` must spell
  // the same id as `clsid`.
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, (zr::Utf16ToUtf8(progId) + "\\CLSID").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 0;
  // The size of a REG_SZ value includes its terminating null, hence the + 1.
  RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(clsidText.c_str()),
                 static_cast<DWORD>(clsidText.size() + 1));
  RegCloseKey(key);
  DWORD cookie = 0;
  // The cookie undoes only the class object. The registry key stays after CoRevokeClassObject, and
  // the name then leads to a class this process no longer serves.
  return CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie) == S_OK ? cookie : 0;
}

// The recording workbench under "ZRLexiscope.Application".
inline DWORD RegisterWorkbench() {
  // The temporary factory lives to the end of this statement; after that the reference COM took at
  // registration keeps it alive.
  return Register(kWorkbenchProgID, "{3F0C9A51-6D2E-4B7A-910E-5C2B8D4716A3}", kWorkbenchClass,
                  zr::MakeObject<zr::ClassFactory<RecordingWorkbench>>().Get());
}

}  // namespace fake_workbench

}  // namespace glanceword
