/*
 * Carries one export from clearing the old target to the running job and reports through its own
 * events. Start frees the earlier job, removes the old files, has the factory make a new job,
 * connects its events and starts it once InitData has found articles. The job stays owned here
 * afterwards, so Cancel and Job can reach it.
 */
#include "exchange/articleexport/ConvertRun.h"

#include <QFileInfo>

#include "exchange/articleexport/ConvertTarget.h"

bool TConvertRun::RemoveOldTarget(const TConvertData& pData, bool pReplaceDatanormSet) {
  // Stays true for a Datanorm export without consent to replace: nothing is deleted then and the
  // run goes on.
  bool lRemoved = true;
  if (pData.ExportFormat == cefCustom)
    lRemoved = TConvertTarget::RemoveFile(pData.ExportTargetFilename);
  else if (pReplaceDatanormSet)
    lRemoved = TConvertTarget::RemoveDatanormSet(QFileInfo(pData.ExportTargetFilename).absolutePath());
  if (lRemoved) return true;
  if (OnError)
    OnError(nullptr, QString(),
            HookText(OnGetLString, QStringLiteral("IDCONVERT_FILEDELETEERROR"),
                     QStringLiteral("Die Datei konnte nicht gelöscht werden.")));
  return false;
}

void TConvertRun::Start(const TConvertData& pData, bool pReplaceDatanormSet) {
  // Done before anything can fail, so Job() returns null after a failed removal instead of the
  // earlier job.
  m_ExportClass.reset();
  if (!RemoveOldTarget(pData, pReplaceDatanormSet)) return;
  m_ExportClass = vFactory ? vFactory(pData.ExportFormat == cefCustom) : nullptr;
  if (!m_ExportClass) {
    if (OnError) OnError(nullptr, QString(), QString());
    return;
  }
  TConvertExport& lJob = *m_ExportClass;
  // The handlers look up this object's events when they fire, so an unset event is skipped.
  lJob.OnStart = [this](TConvertExport* s) {
    if (OnStart) OnStart(s);
  };
  lJob.OnProgress = [this](TConvertExport* s, double pMax, double pValue) {
    if (OnProgress) OnProgress(s, pMax, pValue);
  };
  lJob.OnCancelled = [this](TConvertExport* s) {
    if (OnCancelled) OnCancelled(s);
  };
  lJob.OnFinished = [this](TConvertExport* s, qint32 pRecords) {
    if (OnFinished) OnFinished(s, pRecords);
  };
  // Reset before InitData, which may already raise the error event; the flag then prevents a
  // second report.
  vErrorReported = false;
  lJob.OnError = [this](TConvertExport* s, const QString& pClass, const QString& pMessage) {
    vErrorReported = true;
    if (OnError) OnError(s, pClass, pMessage);
  };
  if (!lJob.InitData(pData)) {
    // A step that failed without the error event would leave the wizard
    // waiting for a run that never comes.
    if (!vErrorReported && OnError) OnError(&lJob, QString(), QString());
    return;
  }
  if (!lJob.SourcePartNos().isEmpty()) {
    lJob.StartExport();
    return;
  }
  if (OnFinished) OnFinished(&lJob, 0);
  if (OnNoMatchingRecords) OnNoMatchingRecords();
}

void TConvertRun::Cancel() {
  if (m_ExportClass) m_ExportClass->CancelExport();
}
