// The translation pad glanceword.
#include "appframework/wx_app_base.h"
#include "translationpad/wx_glanceword_app.h"

namespace glanceword {

namespace {

// Hands the application framework the pad's application class and the usage text that describes
// its command line.
constexpr char kUsage[] =
    "usage: glanceword [/Startup]\n"
    "       glanceword -RegServer | -UnregServer\n"
    "The Zorvander translation pad: English typed, pasted or copied into its upper pane comes out in\n"
    "Japanese in the lower one; a hot key translates the selection of another program.\n"
    "  /Startup       start as at log-in: hidden while its hot key or tray icon can reach it\n"
    "  -RegServer     register its automation object (\"ZRGlanceword.Application\") and end\n"
    "  -UnregServer   remove that registration and end\n"
    "Help: F1 in the window, or its Help menu.\n";

}  // namespace

}  // namespace glanceword

// Stands outside the namespaces, so both names are qualified; kUsage is still reachable as a
// member of glanceword, though its unnamed namespace confines it to this source file.
ZR_IMPLEMENT_APP_WITH_USAGE(glanceword::GlancewordApp, glanceword::kUsage)
