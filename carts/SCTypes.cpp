/*
 * Linear search through the list; an empty list allows no type.
 */
#include "carts/SCTypes.h"

#include <algorithm>

bool TSCOrderTypes::OrderTypeAllowed(qint32 pOrderType) const {
  return std::find(vAllowedCartType.begin(), vAllowedCartType.end(), pOrderType) != vAllowedCartType.end();
}
