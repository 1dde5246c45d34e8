#pragma once
// The dialogs of an export started from a window: Qt's save dialog with the
// export's file types (matched without regard to case), the system's message
// box and the progress dialog, all owned by the window.
#include <QPointer>
#include <QWidget>

#include "exchange/table/CommonExport.h"

class TFoProgressDialog;

class TFoCommonExportUi : public TCommonExportUi {
 public:
  explicit TFoCommonExportUi(QWidget* pParent);
  ~TFoCommonExportUi() override;

  // "CSV (*.CSV)" with a mask of any case led by the extension as given:
  // "*.CSV *.[cC][sS][vV]".
  static QString NameFilter(const TCommonExportFileFilter& pFilter);

  bool AskSaveFile(const std::vector<TCommonExportFileFilter>& pFilters, const QString& pFolder,
                   const QString& pFileName, QString& pPath, int& pFilterIndex) override;
  bool AskYesNo(const QString& pMessage, const QString& pYesCaption, const QString& pNoCaption) override;
  bool RunWithProgress(const QString& pCaption, const QString& pDescription, double pMax,
                       const std::function<bool()>& pWork) override;
  void StepProgress() override;

  // The dialog of the running export; none outside RunWithProgress.
  TFoProgressDialog* ProgressDialog() const { return vProgress; }

 private:
  QPointer<QWidget> vParent;
  TFoProgressDialog* vProgress = nullptr;
};
