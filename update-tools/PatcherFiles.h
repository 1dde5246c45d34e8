#pragma once
// The file steps of an installation, each of them whole or not at all, so
// that a patcher killed at any moment leaves every file either as it was,
// moved aside as "<name>.~~", or complete, and nothing else:
//   - an extracted file or a saved copy gets its name only once all its
//     bytes are written, and never over an existing file (tNewFileBeside);
//   - the empty saved file of a new target is created in one step.
#include <QByteArray>
#include <QString>
#include <functional>

#include "foundation/files/ZIPController.h"

class TZIPControllerZF;

// Writes the entry of the open archive as the new file pTarget with the
// access rights pMode, creating its folder. Fails when pTarget exists.
// pProgress gets the percent written.
bool ExtractEntryAsNewFile(TZIPControllerZF& pZIP, const TZipArchiveItem& pItem, const QString& pTarget,
                           quint32 pMode, const std::function<void(int pPercent)>& pProgress,
                           QString* pError = nullptr);

// The 0-byte saved file that tells a rollback the target is new, with its
// folder; fails when it exists.
bool CreateEmptySavedFile(const QString& pSaved);

// Copies pSource block by block to pSaved, which must not exist, with
// pSource's access rights. pProgress gets the bytes copied and the size.
bool CopyToSavedFile(const QString& pSource, const QString& pSaved,
                     const std::function<void(double pDone, double pTotal)>& pProgress);

// Copies pSource to pTarget (a new file, mode 0600) and gives the SHA-256
// (lower-case hex) and size of the bytes copied.
bool CopyAndHash(const QString& pSource, const QString& pTarget, QByteArray& pSHA256, qint64& pSize);

// Writes the file system holding pPath through to the disk.
void SyncFileSystemOf(const QString& pPath);
