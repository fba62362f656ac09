// The engine's options editor.
#include "appframework/options_editor.h"

#include <utility>

#include "client/engine_refs.h"
#include "comdata/variant_arrays.h"
#include "client/pref_files.h"
#include "client/text_utils.h"
#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/com/guid.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"

namespace {

// Offers the translation options of a preferences object in a dialog and writes back the ones that
// changed. SetPreferences must come first; ShowPrefsDialogEx then loads the values into the model
// and hands it to the presenter, and Closed applies the choices and tells the notifier. While
// showing_ is set, a second dialog and a change of preferences are refused. The presenter is
// shared by the whole process, so without one installed no editor can show its dialog.
OptionsDialogPresenter* g_presenter = nullptr;

constexpr char16_t kPageName[] = u"Translation";

std::u16string Wide(const char* utf8) { return WideFromMultiByte(utf8, CP_UTF8); }

}  // namespace

void OptionsEditorModel::Load(IDispatch* preferences, const std::map<std::string, bool>& features) {
  options_.clear();
  loaded_.clear();
  TranslationPreferencesRef prefs(preferences);
  for (const EditorOption& option : OptionsEditor::AllOptions()) {
    // Both features start switched off, so until SetFeatureSupported turns one on, only the six
    // options without a feature are offered.
    if (*option.feature) {
      auto found = features.find(option.feature);
      if (found == features.end() || !found->second) continue;
    }
    const std::u16string value = prefs.GetPreferenceW(Wide(option.preference));
    // Stays -1 when no choice has the stored value. For TranslationSpeed, "Better" gives 3, while
    // a value outside the list gives -1, which Apply leaves alone unless the user picks something.
    int index = -1;
    for (size_t c = 0; c < option.choices.size(); ++c)
      if (Wide(option.choices[c].value) == value) index = static_cast<int>(c);
    // Points into the static list of AllOptions, which is never changed, so the pointer stays
    // valid. The three vectors grow together and share one index.
    options_.push_back(&option);
    loaded_.push_back(index);
  }
  chosen_ = loaded_;
}

void OptionsEditorModel::Choose(size_t i, int choice) {
  // Out-of-range input is ignored. As -1 is refused too, an option once given a choice cannot
  // return to the unlisted value it was loaded with.
  if (i < chosen_.size() && choice >= 0 && choice < static_cast<int>(options_[i]->choices.size())) chosen_[i] = choice;
}

void OptionsEditorModel::Apply(IDispatch* preferences) const {
  TranslationPreferencesRef prefs(preferences);
  // TranslationSpeed loaded as 2 and chosen as 4 writes "Best"; an option set back to its loaded
  // choice writes nothing. The loaded values are not updated here, only by the next Load.
  for (size_t i = 0; i < options_.size(); ++i)
    if (chosen_[i] != loaded_[i] && chosen_[i] >= 0)
      prefs.SetPreferenceW(Wide(options_[i]->preference), Wide(options_[i]->choices[chosen_[i]].value));
}

OptionsDialogPresenter* SetOptionsDialogPresenter(OptionsDialogPresenter* presenter) {
  return std::exchange(g_presenter, presenter);
}

// {7C2E5A61-3B9D-4F0A-8E47-52D1C0B6A9F3}
const CLSID OptionsEditor::kClassID = {0x7c2e5a61, 0x3b9d, 0x4f0a, {0x8e, 0x47, 0x52, 0xd1, 0xc0, 0xb6, 0xa9, 0xf3}};

const std::vector<EditorOption>& OptionsEditor::AllOptions() {
  static const std::vector<EditorOption> options = {
      {"Politeness",
       {"Style:", "文体：", "Estilo:"},
       {{"Da", {"Plain (da)", "だ調", "Llano (da)"}},
        {"Desu", {"Polite (desu/masu)", "です・ます調", "Cortés (desu/masu)"}},
        {"Dearu", {"Written (dearu)", "である調", "Escrito (dearu)"}}}},
      {"TranslationSpeed",
       {"Speed:", "速度：", "Velocidad:"},
       {{"Fastest", {"Fastest", "最速", "La más rápida"}},
        {"Faster", {"Faster", "高速", "Más rápida"}},
        {"Balanced", {"Balanced", "標準", "Equilibrada"}},
        {"Better", {"Better", "高品質", "Mejor"}},
        {"Best", {"Best", "最高品質", "La mejor"}}}},
      {"InputTextDomainType",
       {"Text:", "文書の種類：", "Texto:"},
       {{"General", {"General", "一般", "General"}}, {"Technical", {"Technical", "技術", "Técnico"}}}},
      {"TranslationOfYou",
       {"\"You\":", "「you」の訳：", "\"You\":"},
       {{"Include", {"Translate", "訳す", "Traducir"}}, {"Remove", {"Leave out", "省略する", "Omitir"}}}},
      {"DigitTranslation",
       {"Digits:", "数字：", "Dígitos:"},
       {{"DBCS", {"Full width", "全角", "Ancho completo"}},
        {"ASCII", {"Half width", "半角", "Medio ancho"}},
        {"Unchanged", {"Unchanged", "変更しない", "Sin cambios"}}}},
      {"ProperNouns",
       {"Proper nouns:", "固有名詞：", "Nombres propios:"},
       {{"English", {"English", "英語のまま", "Inglés"}},
        {"Japanese", {"Japanese", "日本語", "Japonés"}},
        {"JapEng", {"Japanese (English)", "日本語（英語）", "Japonés (inglés)"}}}},
      {"HTML",
       {"HTML:", "HTML：", "HTML:"},
       {{"0", {"Plain text", "テキスト", "Texto sin formato"}},
        {"1", {"Keep markup", "タグを保持", "Conservar marcas"}}},
       "SupportHTML"},
      {"SGML",
       {"SGML:", "SGML：", "SGML:"},
       {{"0", {"Plain text", "テキスト", "Texto sin formato"}},
        {"1", {"Keep markup", "タグを保持", "Conservar marcas"}}},
       "SupportSGML"},
  };
  return options;
}

// An editor whose dialog shows holds a reference on itself, so it never goes while it shows.
OptionsEditor::~OptionsEditor() = default;

HRESULT OptionsEditor::GetPreferences(IDispatch** preferences) {
  if (!preferences) return E_POINTER;
  // Having no preferences is not an error: the caller gets null with S_OK.
  return preferences_ ? preferences_.CopyTo(preferences) : (*preferences = nullptr, S_OK);
}

HRESULT OptionsEditor::IsDialogShowing(VARIANT_BOOL* showing) {
  if (!showing) return E_POINTER;
  *showing = showing_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT OptionsEditor::CloseDialog() {
  // The flag is not cleared here; that happens in Closed, when the presenter reports the dialog's
  // end.
  if (showing_ && g_presenter) g_presenter->Close();
  return S_OK;
}

HRESULT OptionsEditor::SetPreferences(IDispatch* preferences) {
  // Closed applies the model to the preferences held at that moment, so a swap now would write
  // choices loaded from one object into another.
  if (showing_) return E_UNEXPECTED;
  preferences_ = zr::ComPtr<IDispatch>(preferences);
  return S_OK;
}

HRESULT OptionsEditor::ShowPrefsDialog(LONG ownerWindow, BSTR title, IDispatch* notifier) {
  return ShowPrefsDialogEx(ownerWindow, title, notifier, 0);
}

HRESULT OptionsEditor::ShowPrefsDialogEx(LONG ownerWindow, BSTR title, IDispatch* notifier, LONG extraValue) {
  if (!preferences_ || showing_) return E_UNEXPECTED;
  if (!g_presenter) return E_FAIL;
  // Cleared first, so that a missing notifier, or one without the interface, does not leave an
  // earlier dialog's notifier in place.
  notifier_ = nullptr;
  if (notifier) notifier->QueryInterface(IID_IPreferencesEditorNotifier, notifier_.ReleaseAndGetVoidAddress());
  extra_ = extraValue;
  try {
    model_.Load(preferences_.Get(), features_);
  } catch (const zr::ComError& error) {
    // Leaves before the flag is set and the reference taken, so a failed load can simply be tried
    // again.
    return error.Result();
  }
  // The flag and the reference both come before Show: a presenter that calls back from within Show
  // would otherwise have Closed release a reference not yet taken, and the flag would be set after
  // the dialog had gone.
  showing_ = true;
  // The presenter calls back when the dialog closes; the editor stays alive until then.
  AddRef();
  // The model is passed by reference, so the dialog's choices land directly in this editor, which
  // the extra reference keeps alive.
  g_presenter->Show(ownerWindow, title ? std::u16string(title) : std::u16string(), model_,
                    [this](bool confirmed) { Closed(confirmed); });
  return S_OK;
}

void OptionsEditor::Closed(bool confirmed) {
  if (confirmed) {
    try {
      model_.Apply(preferences_.Get());
    } catch (const zr::ComError&) {
      // A preferences object that refuses a value keeps the ones it took.
    }
  }
  // Cleared before the notifier is called, so that its handler can already set other preferences
  // or open the dialog again.
  showing_ = false;
  // Moved into a local, so a dialog opened from within the notification can store its own notifier
  // in the member without disturbing this call.
  zr::ComPtr<IPreferencesEditorNotifier> notifier = std::move(notifier_);
  if (notifier) notifier->NoteShowPreferencesDialogFinished(static_cast<IPreferencesEditor4*>(this));
  // Balances the AddRef in ShowPrefsDialogEx and may destroy the editor, so no member may be
  // touched after it.
  Release();
}

HRESULT OptionsEditor::GetPageNames(VARIANT* names) {
  return MakeBstrArray(std::vector<std::u16string>{kPageName}, names);
}

HRESULT OptionsEditor::SetStartPage(BSTR pageName) {
  // The null test must come first, since a string_view cannot be built from a null pointer. The
  // comparison is exact, case included.
  return pageName && std::u16string_view(pageName) == kPageName ? S_OK : E_INVALIDARG;
}

bool* OptionsEditor::Feature(BSTR featureName) {
  // A null BSTR stands for an empty string by COM convention, so it is looked up as one and not
  // dereferenced.
  auto found = features_.find(MultiByteFromWide(featureName ? featureName : u"", CP_UTF8));
  return found == features_.end() ? nullptr : &found->second;
}

HRESULT OptionsEditor::GetFeatureSupported(BSTR featureName, VARIANT_BOOL* supported) {
  if (!supported) return E_POINTER;
  bool* feature = Feature(featureName);
  if (!feature) return E_INVALIDARG;
  *supported = *feature ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT OptionsEditor::GetFeatureNames(VARIANT* names) {
  std::vector<std::u16string> texts;
  // The map is sorted by key, so SupportHTML comes before SupportSGML whatever order they were set
  // in.
  for (const auto& [name, on] : features_) texts.push_back(Wide(name.c_str()));
  return MakeBstrArray(texts, names);
}

HRESULT OptionsEditor::GetExtraValue(LONG* extraValue) {
  if (!extraValue) return E_POINTER;
  *extraValue = extra_;
  return S_OK;
}

HRESULT OptionsEditor::SetFeatureSupported(BSTR featureName, VARIANT_BOOL supported) {
  bool* feature = Feature(featureName);
  if (!feature) return E_INVALIDARG;
  *feature = supported != VARIANT_FALSE;
  return S_OK;
}

HRESULT RegisterOptionsEditorClass(DWORD* cookie) {
  CLSID registered;
  // The lookup only tests whether the ProgID resolves; the class it yields is not used, and an
  // existing entry is left untouched.
  if (FAILED(CLSIDFromProgID(OptionsEditor::kProgID, &registered))) {
    HKEY key = nullptr;
    const std::string path = MultiByteFromWide(OptionsEditor::kProgID, CP_UTF8) + "\\CLSID";
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return E_FAIL;
    // A GUID in braces takes 38 characters and the terminating null one more, so 40 is enough.
    OLECHAR text[40];
    StringFromGUID2(OptionsEditor::kClassID, text, 40);
    RegistryInterfaceOnKey(key).SetStringValue("", MultiByteFromWide(text, CP_UTF8));
  }
  auto factory = zr::MakeObject<zr::ClassFactory<OptionsEditor>>();
  // COM holds its own reference to the factory until the cookie is revoked, so the local pointer
  // may go. REGCLS_MULTIPLEUSE lets this one registration serve repeated creations.
  return CoRegisterClassObject(OptionsEditor::kClassID, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                               cookie);
}
