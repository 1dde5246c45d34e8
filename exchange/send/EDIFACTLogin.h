#pragma once
// The EDIFACT login of a customer: a code of six upper-case hexadecimal
// digits that the maker's organisation hands out. It is derived from the
// region, the customer number and the organisation's password seed with a
// key of the installation, so the code is neither stored nor logged.
#include <QString>

// The first six upper-case hex digits of HMAC-SHA-256 over region, customer
// number and seed (separated by line feeds). Empty when pKey is empty.
QString EDIFACTLoginCode(const QByteArray& pKey, const QString& pRegion, const QString& pCustomerNumber,
                         const QString& pOrgIDfPWD);

// Compares in time independent of where the texts differ.
bool SameSecret(const QString& pEntered, const QString& pExpected);

// Whether the login is asked at all: not for region "CH" nor for the
// organisation "AV00000000".
bool EDIFACTLoginNeeded(const QString& pRegion, const QString& pOrgID);
