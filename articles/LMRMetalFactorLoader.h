#pragma once
// The catalogue's loader of the metal surcharge tables: the percent table
// as TMetalFactorLoaderPMDPC reads it and then the exclusion list
// "Init_MetalExcludeList", one rule per row (values as trimmed texts, NULL
// or a missing column the empty text). The controller it fills is a
// TLMRMetalFactorController.
#include "articles/MetalFactorLoader.h"

class TLMRMetalFactorLoader : public TMetalFactorLoaderPMDPC {
 public:
  static inline const QString kExcludeListTable = QStringLiteral("Init_MetalExcludeList");

  // The result of the percent table; the exclusion list follows only when
  // that succeeded, and only when the release has the table. A read that
  // breaks off is logged; the rules read so far stay.
  bool LoadData(tDBBackend* pSource) override;
};
