// The dictionary workbench program lexiscope.
#include "appframework/wx_app_base.h"
#include "dictworkbench/wx_lexiscope_app.h"

namespace {

// Passes the application class and its usage text to the macro that sets up the program. The text
// is plain description, so a change to the options the program accepts has to be repeated here by
// hand.
constexpr char kUsage[] =
    "usage: lexiscope [DICTIONARY]\n"
    "       lexiscope -RegServer | -UnregServer\n"
    "The Zorvander dictionary workbench: looks words up in every dictionary of an engine, and edits,\n"
    "imports and exports user dictionaries.\n"
    "  DICTIONARY     show this dictionary alone: a path, a file:/// locator or a builtin:// name\n"
    "  -RegServer     register its automation object (\"ZRLexiscope.Application\") and the dictionary\n"
    "                 document types, and end\n"
    "  -UnregServer   remove that registration and end\n"
    "Help: F1 in the window, or its Help menu.\n";

}  // namespace

ZR_IMPLEMENT_APP_WITH_USAGE(LexiscopeApp, kUsage)
