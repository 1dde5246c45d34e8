#pragma once
// What the update tool trusts a package by: its SHA-256, taken block by
// block through libgcrypt and compared with the update list's digest
// without regard to case, and the name it may have in the update storage.
#include <QByteArray>
#include <QString>
#include <functional>

// The SHA-256 of the file as lower-case hex; empty when it cannot be read.
// pProgress gets the bytes read and the file's size.
QByteArray PackageSHA256(const QString& pFileName,
                         const std::function<void(qint64 pDone, qint64 pTotal)>& pProgress = {});

// Both are 64 hex digits and equal without regard to case.
bool SameDigest(const QByteArray& pA, const QByteArray& pB);
// 64 hex digits of either case.
bool IsSHA256Text(const QByteArray& pText);

// A package's name in the update storage: letters, digits, ".", "_" and
// "-" only, not beginning with ".", ending with ".zip" in any case.
bool IsStorageName(const QString& pName);
// The text after the URL's last "/", as it stands (nothing decoded).
QString URLLastSegment(const QString& pURL);
