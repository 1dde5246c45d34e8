#pragma once
// Connects the start-up of the composition root to the start screen and the
// system's message box.
#include "foundation/root/LMRBaseDataController.h"

// Texts and progress go to the current start screen; questions are asked in
// the message box over it.
TLMRStartUpUI StartScreenUI();
