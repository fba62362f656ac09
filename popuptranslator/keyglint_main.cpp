// The pop-up input translator keyglint.
#include "appframework/wx_app_base.h"
#include "popuptranslator/wx_keyglint_app.h"

namespace keyglint {

namespace {

// Hands the application class and the command-line help to the macro that makes the program's
// entry point.
constexpr char kUsage[] =
    "usage: keyglint [/Startup]\n"
    "       keyglint -RegServer | -UnregServer\n"
    "The Zorvander pop-up translator: press its hot key (Ctrl+Alt+T) over any program and type\n"
    "English; Enter shows the Japanese, Enter again types it into that program.\n"
    "  /Startup       start hidden, waiting for the hot key (as at log-in)\n"
    "  -RegServer     register its automation object (\"ZRKeyglint.Application\") and end\n"
    "  -UnregServer   remove that registration and end\n"
    "Help: F1 in the window, or Help on its menu.\n";

}  // namespace

}  // namespace keyglint

// Used outside the namespace, so both names are qualified; kUsage is local to this source file and
// can be named here alone.
ZR_IMPLEMENT_APP_WITH_USAGE(keyglint::KeyglintApp, keyglint::kUsage)
