// The dictionary workbench program lexiscope.
#include "dictworkbench/wx_lexiscope_app.h"

wxIMPLEMENT_APP(LexiscopeApp);
