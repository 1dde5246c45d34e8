#pragma once
// Fills the state list from the interface texts "IDSTATESLIST_1",
// "IDSTATESLIST_2", … (each "key=display text") up to the first missing one.
#include "customers/StateListLoader.h"
#include "foundation/text/LangStringHook.h"

class TAddressStateListLoaderLMR : public TAddressStateListLoader {
 public:
  // True at the end of the series; false on an error (entries so far stay).
  bool LoadList(int pUsage, const TLangStringHookFunc& pOnGetLString);
};
