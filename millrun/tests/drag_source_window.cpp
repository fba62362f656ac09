// A window to drag from: a press of the left button in it starts a drag of the files named on its
// command line (as text/uri-list, as a file manager's), or with --url of one web address as a wx
// program drags it (wxURLDataObject); the program ends once the drag ends. The program check drags
// from it onto millrun's window with the real pointer.
#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

class DragSourceApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Drag source", wxPoint(0, 0), wxSize(200, 150));
    auto* panel = new wxPanel(frame);
    panel->Bind(wxEVT_LEFT_DOWN, [this, frame](wxMouseEvent&) {
      wxFileDataObject files;
      wxURLDataObject address;
      const bool url = argc == 3 && argv[1] == "--url";
      if (url)
        address.SetURL(argv[2]);
      else
        for (int i = 1; i < argc; ++i) files.AddFile(argv[i]);
      wxDropSource source(url ? static_cast<wxDataObject&>(address) : files, frame);
      const wxDragResult result = source.DoDragDrop(wxDrag_CopyOnly);
      exitCode_ = result == wxDragCopy ? 0 : 2;
      frame->Close();
    });
    frame->Show();
    return true;
  }
  int OnExit() override { return exitCode_; }

 private:
  int exitCode_ = 3;  // the window was closed without a drag
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(DragSourceApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
