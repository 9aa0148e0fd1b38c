#include "TundravikApp.h"

wxIMPLEMENT_APP(TundravikApp);
