#pragma once
// Copies a large file block by block with progress callbacks and a check of
// the free space on the target's file system. The target is written whole or
// not at all; after a failed copy no target is left behind, while an existing
// target that was not to be overwritten stays untouched.
#include <QString>
#include <functional>

class TSyncFileOperation;

using TSyncFileOperationNotifyEvent = std::function<void(TSyncFileOperation* Sender)>;
// Bytes copied so far and the size of the source.
using TSyncFileOperationProgressEvent =
    std::function<void(TSyncFileOperation* Sender, double ProgressVal, double ProgressMax)>;
using TSyncFileOperationErrorEvent = std::function<void(TSyncFileOperation* Sender, const QString& Message)>;
// Bytes free for the caller on the file system of the path; negative when unknown.
using TSyncFileOperationFreeSpaceFunc = std::function<qint64(const QString& pPath)>;

class TSyncFileOperation {
 public:
  TSyncFileOperation();  // 8192 KiB blocks
  explicit TSyncFileOperation(quint32 uBlockSizeKB);

  // True only when every byte was copied. Each callback is followed by
  // processing pending events when called on the application's thread.
  bool CopyFile(const QString& strSourceFile, const QString& strTargetFile, bool bOverwriteExisting);

  quint32 BlockSizeKB() const { return m_BlockSizeKB; }

  void SetOnStart(TSyncFileOperationNotifyEvent pEvent) { FOnStart = std::move(pEvent); }
  void SetOnProgress(TSyncFileOperationProgressEvent pEvent) { FOnProgress = std::move(pEvent); }
  void SetOnFinish(TSyncFileOperationNotifyEvent pEvent) { FOnFinish = std::move(pEvent); }
  // Called with the reason when a copy fails.
  void SetOnError(TSyncFileOperationErrorEvent pEvent) { FOnError = std::move(pEvent); }
  // Replaces the free-space probe (QStorageInfo by default).
  void SetFreeSpaceFunc(TSyncFileOperationFreeSpaceFunc pFunc) { vFreeSpace = std::move(pFunc); }

 private:
  bool Fail(const QString& pMessage);

  quint32 m_BlockSizeKB;
  TSyncFileOperationNotifyEvent FOnStart;
  TSyncFileOperationProgressEvent FOnProgress;
  TSyncFileOperationNotifyEvent FOnFinish;
  TSyncFileOperationErrorEvent FOnError;
  TSyncFileOperationFreeSpaceFunc vFreeSpace;
};
