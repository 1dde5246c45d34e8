#pragma once
// The selection dialogs with which the cart header and the order check pick
// a customer number, a delivery address or a customer contact.
#include <QString>

#include "customers/CustomerDataController.h"

// The chosen customer number, or empty.
QString DialogSelectCustomerNumber(TLMRCustomerDataController& pController, int pX, int pY);
// pData takes a copy of the chosen address; cancelled: false, pData cleared.
bool DialogSelectCustomerAddress(TLMRCustomerDataController& pController, int pX, int pY,
                                 const QString& pCustomerNumber, tCustomerAddress& pData);
// pData takes a copy of the chosen contact; cancelled: false, pData unchanged.
bool DialogSelectCustomerContact(TLMRCustomerDataController& pController, int pX, int pY,
                                 const QString& pCustomerNumber, TCustomerContact& pData);
