#pragma once
// One export started from the wizard: the old target is removed, a job of
// the chosen format is made, its five events are passed on, and it runs;
// with no article in the source the run ends at once with 0 records and
// the no-match notice. A later start frees the earlier job.
#include <functional>
#include <memory>

#include "exchange/articleexport/ConvertExport.h"

class TConvertRun {
 public:
  // A job of the own format (pOwnFormat) or a Datanorm job.
  using TJobFactory = std::function<std::unique_ptr<TConvertExport>(bool pOwnFormat)>;

  explicit TConvertRun(TJobFactory pFactory) : vFactory(std::move(pFactory)) {}

  // pReplaceDatanormSet: the user agreed to replace the set in the target's
  // folder. An own-format target that exists was agreed to when chosen.
  void Start(const TConvertData& pData, bool pReplaceDatanormSet);
  void Cancel();
  TConvertExport* Job() const { return m_ExportClass.get(); }

  TNotifyEvent OnStart;
  TExportProgressEvent OnProgress;
  TNotifyEvent OnCancelled;
  TExportFinishedEvent OnFinished;
  TExportErrorEvent OnError;
  std::function<void()> OnNoMatchingRecords;
  TLangStringHookFunc OnGetLString;

 private:
  // Removes what the new export replaces; false after the error event.
  bool RemoveOldTarget(const TConvertData& pData, bool pReplaceDatanormSet);

  TJobFactory vFactory;
  std::unique_ptr<TConvertExport> m_ExportClass;
  bool vErrorReported = false;
};
