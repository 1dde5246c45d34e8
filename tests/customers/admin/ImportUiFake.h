#pragma once
// The open dialog and message box of an import as a test answers them: the
// path to choose (empty: cancelled) and what was asked.
#include <QStringList>

#include "exchange/table/CommonImport.h"

struct TImportUiFake : TCommonImportUi {
  QString Path;
  int FilterIndex = 1;
  QString Filter;
  QStringList Messages;

  bool AskOpenFile(const QString& pFilter, QString& pPath, int& pFilterIndex) override {
    Filter = pFilter;
    if (Path.isEmpty()) return false;
    pPath = Path;
    pFilterIndex = FilterIndex;
    return true;
  }
  void ShowMessage(const QString& pMessage, const QString&) override { Messages << pMessage; }
};
