// The window side of the user-dictionary upgrade.
#include "appframework/wx_user_dictionary_upgrade.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "appframework/ui_texts.h"
#include "appframework/wx_worker_wait.h"
#include "platform/kernel/code_pages.h"

namespace {

// Supplies the upgrade with importers, a file name for the converted dictionary and a way to wait
// for its worker. Importer lookup, waiting and posting are handed straight to shared functions.
// Only the name question has logic of its own: it proposes the caller's path, runs the dialog and
// writes the choice back.
constexpr UIText kUserDictionary{"User Dictionary", "ユーザ辞書", "Diccionario de usuario"};
constexpr UIText kSaveAs{"Save As", "名前を付けて保存", "Guardar como"};

}  // namespace

std::vector<std::string> WxUserDictionaryUpgradeHost::ImporterProgIDs(const std::string& oldSuffix,
                                                                      const std::string& newSuffix) {
  return RegisteredImporterProgIDs(oldSuffix, newSuffix);
}

zr::ComPtr<IDispatch> WxUserDictionaryUpgradeHost::CreateImporter(const std::string& progId) {
  return CreateImporterOfProgID(progId);
}

bool WxUserDictionaryUpgradeHost::AskForUpgradedDictionaryName(const std::u16string& newSuffix, std::u16string& path) {
  const std::string suffix = zr::Utf16ToUtf8(newSuffix);
  const wxFileName proposed(wxString::FromUTF8(zr::Utf16ToUtf8(path)));
  // A suffix of ".abc" gives "User Dictionary (*.abc)|*.abc" in English: the label, then the
  // pattern.
  const std::string filter = std::string(kUserDictionary.Pick()) + " (*" + suffix + ")|*" + suffix;
  wxFileDialog dialog(parent_, wxString::FromUTF8(kSaveAs.Pick()), proposed.GetPath(), proposed.GetFullName(),
                      wxString::FromUTF8(filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  // On cancel the caller's path keeps the proposed name.
  if ((runDialog ? runDialog(dialog) : dialog.ShowModal()) != wxID_OK) return false;
  std::string chosen = dialog.GetPath().utf8_string();
  // With ".abc", "words" becomes "words.abc", while "words.txt" keeps its own extension.
  if (wxFileName(dialog.GetPath()).GetExt().empty()) chosen += suffix;
  path = zr::Utf8ToUtf16(chosen);
  return true;
}

void WxUserDictionaryUpgradeHost::WaitForWorker(SimpleOLECallThread& worker) { WaitForWorkerInEventLoop(worker); }

UiThreadPoster WxUserDictionaryUpgradeHost::Poster() { return WxInterfaceThreadPoster(); }
