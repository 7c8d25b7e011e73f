#pragma once
// FrmMMRec is the twin of FrmMMPay and is declared with it.
#include "accounts/FrmMMPay.h"
