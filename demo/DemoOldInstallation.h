#pragma once
// The customer database of an older installation of the catalogue, for the
// old-cart import and the migration program: FOLDER/OldInstallation/ with
// kdb.mdb and its archive arch_kdb.mdb (SQLite content, as every database
// here). Carts in folders, an offer and an order of one ID, names that are
// no file names, a cart of an unknown kind, grouped positions with rebates,
// raw materials and prices, and the customer data the reader copies.
#include <QString>

#include "demo/DemoLayout.h"

inline constexpr char kDemoOldInstallationDir[] = "OldInstallation";
// The ID of the offer and the order that share it.
inline constexpr char kDemoOldSharedCartID[] = "Pumpstation Nord";
inline constexpr char kDemoOldCustomerNumber[] = "20002";

bool DemoWriteOldInstallation(TDemoContext& pCtx);
