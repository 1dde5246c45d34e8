#pragma once
// The custom cart export's dialog: the field choice frame over the
// export's field tree, OK and Cancel on the left, loading and saving the
// choice as a settings file and help on the right. Its file dialogs and
// messages serve the export's settings file.
//
// The export owns its dialog: a window that gives it a parent frees the
// export before itself.
#include <QDialog>

#include "exchange/cart/SCExportCustom.h"

class QPushButton;
class QVBoxLayout;
class TFraExportFieldsTreeList;

class TFoSCExportCustom : public QDialog, public TSCExportCustomDialog {
  Q_OBJECT

 public:
  explicit TFoSCExportCustom(QWidget* pParent = nullptr);
  ~TFoSCExportCustom() override;

  void SetFieldModel(TExportFieldsTreeModel* pModel) override;
  void SetLangStrings() override;
  bool Execute() override;

  bool AskOpenSettingsFile(const QString& pFilter, const QString& pFolder, const QString& pFileName,
                           QString& pPath) override;
  bool AskSaveSettingsFile(const QString& pFilter, const QString& pFolder, const QString& pFileName,
                           QString& pPath) override;
  void ShowSettingsError(const QString& pMessage) override;

  TFraExportFieldsTreeList* FraExportFields = nullptr;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnLoadSettings;
  QPushButton* btnSaveSettings;
  QPushButton* btnHelp;

 private:
  QString LString(const char* pKey, const char* pDefault) const;
  // Takes a pending edit, then closes with pResult.
  void Finish(int pResult);

  QVBoxLayout* vLayout;
};
