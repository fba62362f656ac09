// The translation pad glanceword.
#include "translationpad/wx_glanceword_app.h"

wxIMPLEMENT_APP(GlancewordApp);
