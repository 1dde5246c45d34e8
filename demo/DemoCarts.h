#pragma once
// Demo carts, written by the program's own cart writer into the cart
// folders of the release (Users/AllUsers/<release>/CARTS): an approved
// order with project data, a rebate, a numbered group, a manual condition,
// a price on request and earlier versions in its archive; an offer with a
// calculation factor in a sub-folder; a template; and an order with a
// problem of each kind the order check finds. Order numbers are invented.
#include "demo/DemoLayout.h"

bool DemoWriteCarts(TDemoContext& pCtx);

// The cart folders below the all-users folder of the release.
QString DemoCartsFolder(const TDemoContext& pCtx, const char* pKind);
