#pragma once
// The archive controller the programs instantiate (cart files, data files).
#include "foundation/files/ZIPControllerZF.h"

class TZipControllerLMR : public TZIPControllerZF {
 public:
  using TZIPControllerZF::TZIPControllerZF;
};
