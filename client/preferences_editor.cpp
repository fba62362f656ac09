// Running an engine's options editor over a program window.
#include "client/preferences_editor.h"

#include "client/alerts.h"
#include "client/engine_refs.h"
#include "client/text_utils.h"
#include "client/ui_language.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/com/com_error.h"
#include "platform/com/marshal.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/message_queue.h"

namespace {

// Runs an engine's options editor as a dialog over a program window and reports whether the
// preferences changed. The main function wraps the editor in a reference object that sends each
// call to the newest interface found, disables the owner window, hands over the preferences and
// opens the dialog. It then serves messages until the notifier, called by the editor, sets a flag
// shared by pointer, or until the program quits. Change counts read before and after the dialog
// give the result.
constexpr int kNoEditorAlert = 303;

}  // namespace

PreferencesEditorRef::PreferencesEditorRef(IUnknown* editor) : unknown_(editor) {
  // A null editor leaves all the pointers empty, so Empty() is true and NewestVersion() gives 0.
  if (!editor) return;
  // The results are dropped on purpose: an interface the object does not answer just leaves its
  // pointer empty. The calls below test the pointers from 4 down to 1, so an object answering 3
  // and 1 is driven through 3.
  editor->QueryInterface(IID_IPreferencesEditor4, editor4_.ReleaseAndGetVoidAddress());
  editor->QueryInterface(IID_IPreferencesEditor3, editor3_.ReleaseAndGetVoidAddress());
  editor->QueryInterface(IID_IPreferencesEditor2, editor2_.ReleaseAndGetVoidAddress());
  editor->QueryInterface(IID_IPreferencesEditor, editor1_.ReleaseAndGetVoidAddress());
}

int PreferencesEditorRef::NewestVersion() const {
  return editor4_ ? 4 : editor3_ ? 3 : editor2_ ? 2 : editor1_ ? 1 : 0;
}

void PreferencesEditorRef::SetStartPage(const std::u16string& page) const {
  const zr::Bstr name(page);
  zr::ThrowIfFailed(editor4_   ? editor4_->SetStartPage(name.Get())
                    : editor3_ ? editor3_->SetStartPage(name.Get())
                    : editor2_ ? editor2_->SetStartPage(name.Get())
                    : editor1_ ? editor1_->SetStartPage(name.Get())
                               : E_NOINTERFACE);
}

void PreferencesEditorRef::SetPreferences(IDispatch* preferences) const {
  // The newest interface the editor has answers; without one there is nothing to ask.
  zr::ThrowIfFailed(editor4_   ? editor4_->SetPreferences(preferences)
                    : editor3_ ? editor3_->SetPreferences(preferences)
                    : editor2_ ? editor2_->SetPreferences(preferences)
                    : editor1_ ? editor1_->SetPreferences(preferences)
                               : E_NOINTERFACE);
}

void PreferencesEditorRef::ShowPreferencesDialog(LONG ownerWindow, const std::string& title, IDispatch* notifier,
                                                 LONG extra) const {
  zr::Bstr text(zr::Utf8ToUtf16(title));
  // Only version 4 takes the extra value, through a method of a different name; for versions 3 to
  // 1 it is dropped without an error.
  zr::ThrowIfFailed(editor4_   ? editor4_->ShowPrefsDialogEx(ownerWindow, text.Get(), notifier, extra)
                    : editor3_ ? editor3_->ShowPrefsDialog(ownerWindow, text.Get(), notifier)
                    : editor2_ ? editor2_->ShowPrefsDialog(ownerWindow, text.Get(), notifier)
                    : editor1_ ? editor1_->ShowPrefsDialog(ownerWindow, text.Get(), notifier)
                               : E_NOINTERFACE);
}

void PreferencesEditorRef::SetFeatureSupported(const std::string& feature, bool supported) const {
  zr::Bstr name(WideFromMultiByte(feature));
  // COM's true is -1, not 1, so the bool is mapped to the named constants and not cast.
  VARIANT_BOOL value = supported ? VARIANT_TRUE : VARIANT_FALSE;
  zr::ThrowIfFailed(editor4_   ? editor4_->SetFeatureSupported(name.Get(), value)
                    : editor3_ ? editor3_->SetFeatureSupported(name.Get(), value)
                    : editor2_ ? editor2_->SetFeatureSupported(name.Get(), value)
                    : editor1_ ? editor1_->SetFeatureSupported(name.Get(), value)
                               : E_NOINTERFACE);
}

bool ThreadQueueMessagePump::PumpOne() {
  MSG msg;
  if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
    // GetMessageW has already taken the quit message off the queue. Posting it again with the same
    // exit code lets the program's outer loop end too.
    PostQuitMessage(static_cast<INT>(msg.wParam));
    return false;
  }
  zr::DispatchApartmentMessage(msg);
  return true;
}

void PreferencesEditorNotifier::DisableOwner() {
  // The flag makes repeated calls harmless and ensures that EnableOwner only enables a window this
  // notifier has disabled.
  if (!owner_ || !ownerEnabled_) return;
  owner_->Enable(false);
  ownerEnabled_ = false;
}

void PreferencesEditorNotifier::EnableOwner() {
  if (!owner_ || ownerEnabled_) return;
  owner_->Enable(true);
  ownerEnabled_ = true;
}

// The destructor enables the owner as well, for a dialog that never reports its end; whichever
// comes second finds ownerEnabled_ true and does nothing.
HRESULT PreferencesEditorNotifier::NoteShowPreferencesDialogFinished(IDispatch*) {
  EnableOwner();
  if (finished_) *finished_ = true;
  return S_OK;
}

PreferencesEditorNotifier::~PreferencesEditorNotifier() { EnableOwner(); }

bool ShowEnginePreferencesEditor(EditorOwnerWindow* owner, IUnknown* editor, IDispatch* preferences,
                                 const std::string& title, bool markup, LONG extra, EditorMessagePump& pump) {
  PreferencesEditorRef ref(editor);
  if (ref.Empty()) {
    ShowAlert(kNoEditorAlert,
              PickUIText(CurrentUILanguage(),
                         "The selected translation engine has no associated options editor. You can only use the "
                         "default settings.",
                         "選択された翻訳エンジンには環境設定がありません。出荷時の設定になります。",
                         "La máquina de traducción seleccionada no tiene ningún options editor asociado. Sólo se "
                         "pueden utilizar las preferencias predeterminadas."),
              "");
    return false;
  }
  if (markup) {
    // Both calls share one try, so when the first fails the second is skipped.
    try {
      ref.SetFeatureSupported("SupportSGML", true);
      ref.SetFeatureSupported("SupportHTML", true);
    } catch (const zr::ComError&) {
      // An editor that knows nothing of markup still edits the rest.
    }
  }
  bool finished = false;
  auto notifier = zr::MakeObject<PreferencesEditorNotifier>(owner, &finished);
  notifier->DisableOwner();
  // On a failure the notifier's release enables the window again.
  ref.SetPreferences(preferences);
  TranslationPreferencesRef counted(preferences);
  // Read after SetPreferences and before the dialog opens, so only later edits count: 5 before and
  // 7 after gives true, 5 and 5 gives false.
  const LONG before = counted.GetChangeCount();
  ref.ShowPreferencesDialog(owner ? owner->Handle() : 0, title, notifier.Get(), extra);
  // The flag is tested first, so an editor that reports the end before its show call returns
  // causes no wait for a further message.
  while (!finished && pump.PumpOne()) {
  }
  const LONG after = counted.GetChangeCount();
  notifier = nullptr;
  return before != after;
}
