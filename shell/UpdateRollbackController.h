#pragma once
// Puts a half-installed update back. Before the patcher changes a file it
// leaves "<name>.~~" beside it: the former content when the file existed,
// an empty file when the update adds it. A 0-byte saved file therefore
// means that there was no file before (an update that changed a file that
// was empty is undone as an added file). The update's description lies in
// the History folder with ".RUNNING" appended while it installs; a marker
// left behind means the installation broke off.
//
// The rollback restores the saved files in list order and stops at the
// first one it cannot restore, leaving the rest for a later attempt; the
// clean-up after a good installation deletes every saved file it can.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "foundation/text/LangStringHook.h"

class TLMRPathController;
class tUpdateRollbackController;

using tRollbackProgressEvent =
    std::function<void(tUpdateRollbackController* Sender, qint64 ProgressVal, qint64 ProgressMax)>;
// Shows the rollback notice (message, title, the one button's caption) over
// the owner window and answers the modal result (1 for OK).
using tRollbackMessageBox =
    std::function<int(const QString& pMessage, const QString& pTitle, const QStringList& pButtonCaptions)>;

class tUpdateRollbackFileEntry {
 public:
  tUpdateRollbackFileEntry(const QString& pSavedPath, const QString& pOriginalPath, bool pOriginalExists)
      : vSavedPath(pSavedPath), vOriginalPath(pOriginalPath), vOriginalExists(pOriginalExists) {}

  const QString& SavedPath() const { return vSavedPath; }
  const QString& OriginalPath() const { return vOriginalPath; }
  bool OriginalExists() const { return vOriginalExists; }

 private:
  QString vSavedPath;
  QString vOriginalPath;
  bool vOriginalExists;
};

using tUpdateRollbackFileList = std::vector<std::unique_ptr<tUpdateRollbackFileEntry>>;

class tUpdateRollbackController {
 public:
  // pMessageBox shows AskForRollback's notice; without one nobody can
  // confirm, and AskForRollback answers false.
  explicit tUpdateRollbackController(tRollbackMessageBox pMessageBox = nullptr);

  void Clear();

  // The first "History\*.RUNNING" of the program folder, else of the
  // release's data folder (when a release is set), else of the common
  // configurators' folders (names not beginning with ".", in name order).
  // Empty when there is none.
  QString SearchForRunningINIPath(const TLMRPathController& pPathController) const;
  bool AskForRollback();

  // Empties the list, then adds every file matching pNameFilter (names not
  // beginning with ".") in the folder tree, in name order.
  bool BuildFilelistFromPath(const QString& pBasePath, const QString& pNameFilter);
  // A target already listed is not listed again (and answers true).
  bool AddFile(const QString& pSavedPath, const QString& pOriginalPath, bool pOriginalExists);

  bool DoRollback();
  bool DeleteRollbackFiles();

  const tUpdateRollbackFileList& FileList() const { return vFileList; }
  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }
  void SetOnProgress(tRollbackProgressEvent pEvent) { FOnProgress = std::move(pEvent); }

 private:
  bool ScanFolder(const QString& pFolder, const QString& pNameFilter);
  QString LString(const QString& pKey, const QString& pDefault) const;

  tRollbackMessageBox vParent;
  tUpdateRollbackFileList vFileList;
  std::set<QString> vIndex;  // the target paths listed
  TLangStringHookFunc FOnGetLString;
  tRollbackProgressEvent FOnProgress;
};
