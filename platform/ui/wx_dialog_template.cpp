// Dialog templates loaded from the program's resource table.
#include "platform/ui/wx_dialog_template.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>
#include <wx/window.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/ui/menu_template.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_hot_key_ctrl.h"
#include "platform/ui/wx_own_label_button.h"

namespace zr::ui {
namespace {

constexpr const char* kTemplateClass = "DialogTemplate";

// The template's root: fills the window it is given instead of making one.
class DialogTemplateHandler : public wxXmlResourceHandler {
 public:
  wxObject* DoCreateResource() override {
    auto* window = wxDynamicCast(m_instance, wxWindow);
    if (!window) {
      ReportError("a dialog template fills an existing window");
      return nullptr;
    }
    if (HasParam("title") && window->IsTopLevel()) window->SetLabel(GetText("title"));
    CreateChildren(window);
    if (HasParam("size")) {
      // The template's size is the least the window gets; its sizer may ask for more.
      wxSize size = GetSize("size", window);
      window->SetMinClientSize(size);
      if (wxSizer* sizer = window->GetSizer()) {
        sizer->SetMinSize(size);
        if (window->IsTopLevel()) sizer->SetSizeHints(window);
      } else if (window->IsTopLevel()) {
        window->SetClientSize(size);
      }
    }
    return window;
  }
  bool CanHandle(wxXmlNode* node) override { return IsOfClass(node, kTemplateClass); }
};

// The hot-key control under its window class's name: the template's size, with the height a text
// box has where the template gives none.
class HotKeyCtrlHandler : public wxXmlResourceHandler {
 public:
  wxObject* DoCreateResource() override {
    XRC_MAKE_INSTANCE(control, HotKeyCtrl)
    const wxSize size = GetSize();
    control->Create(m_parentAsWindow, GetID(), GetPosition(), size);
    if (size.y <= 0) control->SetMinSize(wxSize(size.x, control->GetBestSize().y));
    SetupWindow(control);
    return control;
  }
  bool CanHandle(wxXmlNode* node) override { return IsOfClass(node, "msctls_hotkey32"); }
};

// The templates' own resource set: not the global one, no translation by locale, and mistakes
// in a template make the load fail instead of showing the toolkit's error box.
class TemplateResources : public wxXmlResource {
 public:
  TemplateResources() : wxXmlResource(0) {
    InitAllHandlers();
    AddHandler(new DialogTemplateHandler);
    AddHandler(new HotKeyCtrlHandler);
  }

  // The template's root node, its document loaded on first use; null when there is none.
  const wxXmlNode* Root(const std::string& name) {
    wxString key = wxString::FromUTF8(name);
    if (!loaded_.count(name)) {
      const std::string* data = ResourceTable::Program().Find(kDialogResourceType, name);
      if (!data) return nullptr;
      wxLogNull quiet;
      wxMemoryInputStream in(data->data(), data->size());
      auto* document = new wxXmlDocument;
      if (!document->Load(in, "UTF-8") || !document->GetRoot() || document->GetRoot()->GetName() != "resource") {
        delete document;
        return nullptr;
      }
      if (!LoadDocument(document, key)) return nullptr;  // the resource set owns the document now
      loaded_.insert(name);
    }
    return GetResourceNode(key);
  }

 protected:
  void DoReportError(const wxString&, const wxXmlNode*, const wxString&) override { failed_ = true; }

 public:
  // Whether a mistake was found since the last call.
  bool TakeFailure() { return std::exchange(failed_, false); }

 private:
  std::set<std::string> loaded_;
  bool failed_ = false;
};

TemplateResources& Templates() {
  static auto* templates = new TemplateResources;  // lives as long as the toolkit
  return *templates;
}

// Gives each control named by a number that number as its id.
void NumberControls(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    long id = 0;
    if (child->GetName().ToLong(&id) && id > 0 && id <= 0xFFFF) child->SetId(static_cast<int>(id));
    NumberControls(child);
  }
}

// Buttons with a stock id (OK, Cancel) show the template's text, not the toolkit's stock text.
void KeepOwnButtonLabels(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* button = dynamic_cast<wxButton*>(child); button && wxIsStockID(button->GetId())) KeepOwnLabel(button);
    KeepOwnButtonLabels(child);
  }
}

}  // namespace

bool LoadDialogTemplate(wxWindow* window, const std::string& name) {
  TemplateResources& templates = Templates();
  const wxXmlNode* root = templates.Root(name);
  if (!root || root->GetAttribute("class") != kTemplateClass) return false;
  templates.TakeFailure();
  std::vector<wxWindow*> before(window->GetChildren().begin(), window->GetChildren().end());
  wxString label = window->GetLabel();
  wxSize minClient = window->GetMinClientSize();
  bool loaded = templates.LoadObject(window, window->GetParent(), wxString::FromUTF8(name), kTemplateClass);
  if (templates.TakeFailure() || !loaded) {
    // What was made before the mistake goes again.
    window->SetLabel(label);
    window->SetMinClientSize(minClient);
    window->SetSizer(nullptr);
    std::vector<wxWindow*> after(window->GetChildren().begin(), window->GetChildren().end());
    for (wxWindow* child : after)
      if (std::find(before.begin(), before.end(), child) == before.end()) child->Destroy();
    return false;
  }
  NumberControls(window);
  KeepOwnButtonLabels(window);
  window->Layout();
  return true;
}

bool AttachTemplateControl(wxWindow* window, wxWindow* control) {
  wxLogNull quiet;  // a missing place is the caller's answer, not a message box
  if (!window->FindWindow(wxString::Format("%d_container", control->GetId()))) return false;
  return Templates().AttachUnknownControl(wxString::Format("%d", control->GetId()), control, window);
}

std::string DialogTemplateTitle(const std::string& name) {
  const wxXmlNode* root = Templates().Root(name);
  if (!root) return {};
  for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "title")
      return DecodeXrcText(child->GetNodeContent().utf8_string());
  return {};
}

}  // namespace zr::ui
