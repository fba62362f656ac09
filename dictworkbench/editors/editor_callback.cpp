// The entry editors' callback into the panel and the main window.
#include "dictworkbench/editors/editor_callback.h"

#include <optional>
#include <string>
#include <vector>

#include "client/text_utils.h"
#include "platform/kernel/code_pages.h"
#include "client/ui_language.h"
#include "dictworkbench/editors/dict_entry_editor.h"
#include "dictworkbench/editors/editor_texts.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

// The items of menu 4105 that their update handlers leave enabled, with their texts then.
std::vector<MenuItem> EnabledAdditions(EditorPanelOwner& owner) {
  std::vector<MenuItem> enabled;
  // The menu is built anew on each call in the language of the moment, so an item's text can be
  // replaced here without altering anything shared.
  for (MenuItem item : EditorContextMenu(CurrentUILanguage()).popup) {
    std::optional<std::string> text;
    if (!owner.UpdateCommand(item.command, text)) continue;
    // A handler that gives no text leaves the menu's own. The maximize item is listed with an
    // empty text and so relies on this step.
    if (text) item.text = *text;
    enabled.push_back(std::move(item));
  }
  return enabled;
}

}  // namespace

HRESULT EditorCallback::DirtyStatusChanged(LONG dirty) {
  if (!panel_) return E_FAIL;
  panel_->NoteDirtyStatus(dirty != 0);
  return S_OK;
}

HRESULT EditorCallback::get_Maximized(LONG* maximized) {
  if (!panel_) return E_FAIL;
  return zr::PutFlag(maximized, panel_->Owner().IsEditorMaximized());
}

HRESULT EditorCallback::put_Maximized(LONG maximized) {
  if (!panel_) return E_FAIL;
  return zr::CallGuarded([&] { panel_->Owner().SetEditorMaximized(maximized != 0); });
}

HRESULT EditorCallback::get_ContextMenuAdditions(VARIANT* texts) {
  if (!panel_) return E_FAIL;
  if (!texts) return E_POINTER;
  return zr::CallGuarded([&] {
    std::vector<MenuItem> items = EnabledAdditions(panel_->Owner());
    // With no enabled item this makes an array of zero elements, so the editor gets an empty list
    // and not a failure.
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
    if (!array) throw zr::ComError(E_OUTOFMEMORY);
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
      // SafeArrayPutElement stores its own copy of the string, so this one is needed for a single
      // turn of the loop.
      zr::Bstr text(WideFromMultiByte(items[i].text, CP_UTF8));
      if (FAILED(SafeArrayPutElement(array, &i, text.Get()))) {
        // Until it is handed over, the array is held by a bare pointer that nothing else frees, so
        // it must be destroyed before the throw.
        SafeArrayDestroy(array);
        throw zr::ComError(E_OUTOFMEMORY);
      }
    }
    // The caller's VARIANT is written only once the array is complete, so a failure above leaves
    // it as it came. VariantInit frees nothing, so whatever it held before is not released. From
    // here on the array belongs to the caller.
    VariantInit(texts);
    texts->vt = VT_ARRAY | VT_BSTR;
    texts->parray = array;
  });
}

HRESULT EditorCallback::ContextMenuAdditionChosen(BSTR text) {
  if (!panel_) return E_FAIL;
  return zr::CallGuarded([&] {
    const std::string chosen = MultiByteFromWide(zr::BstrText(text), CP_UTF8);
    EditorPanelOwner& owner = panel_->Owner();
    // The enabled items are worked out again and compared whole, including "&" and the shortcut
    // after the tab. A text whose item was disabled or reworded since the list was handed out
    // matches nothing and still counts as success.
    for (const MenuItem& item : EnabledAdditions(owner))
      if (item.text == chosen) owner.SendCommand(item.command);
  });
}

HRESULT EditorCallback::CommandInvoked(BSTR command) {
  if (!panel_) return E_FAIL;
  if (zr::BstrText(command) == u"Save Entry") panel_->Owner().SendCommand(kCmdSaveEntry);
  return S_OK;
}

HRESULT EditorCallback::InterfaceSupportsErrorInfo(REFIID riid) {
  // S_FALSE is a success code too, so a caller has to compare with S_OK to learn the answer.
  return IsEqualGUID(riid, IDictionaryBrowsingEntryEditorOwner::iid) ? S_OK : S_FALSE;
}
