// millrun: the batch document translator.
#include "millrun/wx_millrun_app.h"

wxIMPLEMENT_APP(MillrunApp);
