#pragma once
// FrmMMRecAdd is the twin of FrmMMPayAdd and is declared with it.
#include "accounts/FrmMMPayAdd.h"
