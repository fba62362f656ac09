// The pop-up input translator keyglint.
#include "popuptranslator/wx_keyglint_app.h"

wxIMPLEMENT_APP(KeyglintApp);
