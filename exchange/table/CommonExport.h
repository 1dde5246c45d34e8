#pragma once
// The base of every export the user starts from a window: it asks for the
// target file, makes the table writer that fits the file's type, gives a
// text writer the user's text-file settings and runs the concrete export's
// rows under a progress dialog. Texts, settings and variables come through
// the hooks the window binds; the dialogs through TCommonExportUi, which
// the window implements with its widgets and tests with a fake.
//
// Replacing an existing file: after the user's Yes the old file stays until
// the new one is complete, then the new one takes its name; a failed export
// leaves the old file as it was.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "exchange/table/ExportTargetFormatConverter.h"
#include "foundation/settings/SettingsHookFunc.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/text/SWVarsController.h"

enum class TCommonExportTargetFileType : quint8 {
  etfNone,
  etfCSV,
  etfTXT,
  etfXLS,  // written as .xlsx
  etfMDB,  // written as an SQLite file
  etfXML,
  etfZIP,
  etfDOC,
  etfDOCX
};
using TCommonExportTargetFileTypes = std::vector<TCommonExportTargetFileType>;

// One entry of the save dialog's type list.
struct TCommonExportFileFilter {
  QString Description;  // the filter text's description
  QString Extension;    // of the type, with its dot: ".CSV"
};

class TCommonExportUi {
 public:
  virtual ~TCommonExportUi() = default;
  // The save dialog; false when cancelled. pFilterIndex: the selected filter.
  virtual bool AskSaveFile(const std::vector<TCommonExportFileFilter>& pFilters, const QString& pFolder,
                           const QString& pFileName, QString& pPath, int& pFilterIndex) = 0;
  // The system's message box with two buttons; true for the first.
  virtual bool AskYesNo(const QString& pMessage, const QString& pYesCaption, const QString& pNoCaption) = 0;
  // Runs pWork inside the modal progress dialog; its result.
  virtual bool RunWithProgress(const QString& pCaption, const QString& pDescription, double pMax,
                               const std::function<bool()>& pWork) = 0;
  virtual void StepProgress() = 0;
};

class TCommonExport {
 public:
  enum TPrepareResult { prCancelled = 0, prGoOn = 1, prRefused = 2 };

  TCommonExport();
  virtual ~TCommonExport();
  TCommonExport(const TCommonExport&) = delete;
  TCommonExport& operator=(const TCommonExport&) = delete;

  // Runs the whole export: true when it succeeded or the user cancelled;
  // false when the user declined to overwrite or the export failed.
  bool GO(TCommonExportUi& pUi);

  const QString& TargetFilename() const { return vTargetFilename; }
  void SetTargetFilename(const QString& pValue) { vTargetFilename = pValue; }
  TCommonExportTargetFileType TargetFileType() const { return vTargetFileType; }

  TLangStringHookFunc OnGetLString;
  TGetSettingsHookFunc OnGetSettings;
  TSetSettingsHookFunc OnSetSettings;
  TLMRParserFunc OnParse;

  virtual TCommonExportTargetFileTypes GetValidFileTypes() const = 0;
  static QString GetFileExtension(TCommonExportTargetFileType pType);
  // The extension the save dialog offers and enforces for a type; an export
  // with a file kind of its own gives its own.
  virtual QString TargetFileExtension(TCommonExportTargetFileType pType) const {
    return GetFileExtension(pType);
  }
  virtual QString GetFilterText(TCommonExportTargetFileType pType) const;
  static TCommonExportTargetFileType GetFileTypeFromExt(const QString& pExt);

  QString LString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const;
  QString GetSetting(const QString& pKey, const QString& pDefault) const;
  bool SetSetting(const QString& pKey, const QString& pValue, TSettingsHookContent pContent) const;
  static QString GetDefaultExportFolder();

 protected:
  virtual bool RunExport();
  virtual bool SetExportBuilderSettings(TExportTargetFormatConverter* pBuilder,
                                        TCommonExportTargetFileType pType);
  virtual TPrepareResult PrepareExport() { return prGoOn; }
  virtual bool ShowsProgressDialog() const { return true; }
  virtual bool ExportData() = 0;
  virtual int GetExportCount() = 0;

  TPrepareResult AskTargetFile();
  std::unique_ptr<TExportTargetFormatConverter> CreateExportBuilder(TCommonExportTargetFileType pType);
  void StepProgress();

  TExportTargetFormatConverter* ExportBuilder() const { return vExportBuilder.get(); }
  // The progress dialog's caption and description for RunExport.
  QString vProgressCaption;
  QString vProgressDescription;

 private:
  TCommonExportUi* vUi = nullptr;
  QString vTargetFilename;
  TCommonExportTargetFileType vTargetFileType = TCommonExportTargetFileType::etfNone;
  bool vReplaceExisting = false;
  std::unique_ptr<TExportTargetFormatConverter> vExportBuilder;
};
