#pragma once
// A fake of the custom export's dialog: the test's user acts on the field
// tree while it is "shown" and answers the settings file dialogs; what was
// asked is recorded.
#include <QDir>
#include <functional>

#include "exchange/cart/SCExportCustom.h"

struct TFakeCustomDialog : TSCExportCustomDialog {
  // The user's actions while the dialog is shown; its result is OK.
  std::function<bool(TExportFieldsTreeModel&)> User = [](TExportFieldsTreeModel&) { return false; };
  // Answers of the file dialogs: a path, or empty for Cancel.
  QString OpenPath;
  QString SavePath;
  // What was asked.
  TExportFieldsTreeModel* Model = nullptr;
  int Shown = 0;
  int TextsSet = 0;
  QString OfferedFilter;
  QString OfferedName;
  QStringList Errors;

  void SetFieldModel(TExportFieldsTreeModel* pModel) override { Model = pModel; }
  void SetLangStrings() override { ++TextsSet; }
  bool Execute() override {
    ++Shown;
    return User(*Model);
  }
  bool AskOpenSettingsFile(const QString& pFilter, const QString&, const QString& pFileName,
                           QString& pPath) override {
    OfferedFilter = pFilter;
    OfferedName = pFileName;
    pPath = OpenPath;
    return !OpenPath.isEmpty();
  }
  bool AskSaveSettingsFile(const QString& pFilter, const QString&, const QString& pFileName,
                           QString& pPath) override {
    OfferedFilter = pFilter;
    OfferedName = pFileName;
    pPath = SavePath;
    return !SavePath.isEmpty();
  }
  void ShowSettingsError(const QString& pMessage) override { Errors << pMessage; }
};
