/*
 * Keeps the registered send factory in one process-wide pointer, null until set.
 */
#include "carts/CartSendInterfaces.h"

namespace {
ISCSendFactory* gSendFactory = nullptr;
}

void SetSCSendFactory(ISCSendFactory* pFactory) { gSendFactory = pFactory; }

ISCSendFactory* SCSendFactory() { return gSendFactory; }
