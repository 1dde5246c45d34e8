#pragma once
// A fake of the export's dialogs that answers as a test says and records
// what it was asked, and a small export of rows given by the test.
#include <QDir>
#include <QVariantList>
#include <vector>

#include "exchange/table/CommonExport.h"

struct TFakeExportUi : TCommonExportUi {
  // Answers.
  bool CancelSave = false;
  QString Folder;        // where the chosen file lies
  QString ChosenName;    // the name the user types
  int ChosenFilter = 0;  // the filter the user selects
  bool AnswerYes = true;
  // What was asked.
  std::vector<TCommonExportFileFilter> Filters;
  QString OfferedName;
  QString Question;
  int Questions = 0;
  int ProgressRuns = 0;
  double ProgressMax = -1;
  int Steps = 0;

  bool AskSaveFile(const std::vector<TCommonExportFileFilter>& pFilters, const QString&,
                   const QString& pFileName, QString& pPath, int& pFilterIndex) override {
    Filters = pFilters;
    OfferedName = pFileName;
    if (CancelSave) return false;
    pPath = QDir(Folder).filePath(ChosenName);
    pFilterIndex = ChosenFilter;
    return true;
  }
  bool AskYesNo(const QString& pMessage, const QString&, const QString&) override {
    ++Questions;
    Question = pMessage;
    return AnswerYes;
  }
  bool RunWithProgress(const QString&, const QString&, double pMax,
                       const std::function<bool()>& pWork) override {
    ++ProgressRuns;
    ProgressMax = pMax;
    return pWork();
  }
  void StepProgress() override { ++Steps; }
};

// Rows of a text and a number column; a row whose number is not one fails.
class TRowsExport : public TCommonExport {
 public:
  std::vector<std::pair<QString, QVariant>> Rows;
  TCommonExportTargetFileTypes Types = {
      TCommonExportTargetFileType::etfCSV, TCommonExportTargetFileType::etfTXT,
      TCommonExportTargetFileType::etfXLS, TCommonExportTargetFileType::etfMDB};

  TCommonExportTargetFileTypes GetValidFileTypes() const override { return Types; }
  using TCommonExport::ExportBuilder;

 protected:
  int GetExportCount() override { return int(Rows.size()); }
  bool ExportData() override {
    TExportTargetFormatConverter* lBuilder = ExportBuilder();
    if (!lBuilder) return false;
    lBuilder->AddColumn("Name", "Name", "", TExportDataType::dtText);
    lBuilder->AddColumn("Qty", "Qty", "", TExportDataType::dtInteger);
    if (!lBuilder->StartExport()) return false;
    bool lResult = true;
    for (const auto& [lName, lQty] : Rows) {
      lBuilder->ClearData();
      lBuilder->SetData("Name", lName);
      lBuilder->SetData("Qty", lQty);
      lResult = lBuilder->WriteColData();
      StepProgress();
      if (!lResult) break;
    }
    return lBuilder->EndExport() && lResult;
  }
};
