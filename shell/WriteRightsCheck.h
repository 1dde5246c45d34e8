#pragma once
// Which folders of an installation the user cannot write: each existing
// folder is tested by creating a file in it; a folder that does not exist
// is logged and is no failure. The test is replaceable, since a process
// running as root writes everywhere.
#include <QString>
#include <QStringList>
#include <functional>

class TLMRPathController;

// True when a file can be created in the folder; on false errno tells why.
using TFolderWritableFunc = std::function<bool(const QString& pFolder)>;

class TWriteRightsCheck {
 public:
  // The default test is IsFolderWritable.
  explicit TWriteRightsCheck(TFolderWritableFunc pWritable = nullptr);

  // The all-users folder, the carts folder, the settings below the
  // all-users folder, the local cache with its database and media folders,
  // and on a network start the database folder.
  static QStringList Folders(const TLMRPathController& pPaths);

  // Logs "Check rights: " and the outcome for each folder; true when none
  // failed. The failed folders, each followed by "\r\n", are in Failures.
  bool Run(const QStringList& pFolders);
  const QString& Failures() const { return vFailures; }

 private:
  TFolderWritableFunc FWritable;
  QString vFailures;
};
