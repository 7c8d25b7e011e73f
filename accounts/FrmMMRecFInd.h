#pragma once
// FrmMMRecFInd is the twin of FrmMMPayFInd and is declared with it.
#include "accounts/FrmMMPayFInd.h"
