#pragma once
// The Word export's dialogs: Qt's open dialog for the template (an existing
// file, the export's types matched without case, the stored template
// preselected) and a notice without buttons while the export starts.
#include <QPointer>
#include <QWidget>

#include "exchange/word/SCExportWord.h"

class QFileDialog;

class TFoSCExportWordUi : public TSCExportWordUi {
 public:
  explicit TFoSCExportWordUi(QWidget* pParent);
  ~TFoSCExportWordUi() override;

  bool AskTemplateFile(const QString& pCaption, const std::vector<TCommonExportFileFilter>& pFilters,
                       const QString& pFolder, const QString& pFileName, int& pFilterIndex,
                       QString& pPath) override;
  bool RunInitialisation(const QString& pCaption, const QString& pMessage,
                         const std::function<bool()>& pWork) override;

 protected:
  // Shows the dialog modally; its result.
  virtual int Exec(QFileDialog& pDialog);

 private:
  QPointer<QWidget> vParent;
};
