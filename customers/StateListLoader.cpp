/*
 * Keeps address states in the order of adding and picks the text an address stores; callers reach
 * the entries by index, from 0 to Count() - 1.
 */
#include "customers/StateListLoader.h"

TAdddressStateEntry::TAdddressStateEntry(const QString& pKey, const QString& pText, int pUsage)
    : vKey(pKey), vText(pText), vUsage(pUsage) {}

QString TAdddressStateEntry::UsedEntryText() const {
  switch (vUsage) {
    case aseUseKey:
      return Key();
    case aseUseText:
      return Text();
    default:
      return QString();
  }
}

bool TAddressStateListLoader::Add(const QString& pKey, const QString& pText, int pUsage) {
  try {
    vStatesList.push_back(std::make_unique<TAdddressStateEntry>(pKey, pText, pUsage));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

const TAdddressStateEntry* TAddressStateListLoader::Entry(int pIndex) const {
  if (pIndex < 0 || pIndex >= Count()) return nullptr;
  // The list keeps ownership. The pointer outlives further Add calls, since growth moves only the
  // unique_ptr and not the entry.
  return vStatesList[size_t(pIndex)].get();
}
