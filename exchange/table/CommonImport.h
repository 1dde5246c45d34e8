#pragma once
// The base of every import the user starts from a window: it asks for the
// source file, makes the reader that fits the file's type, gives a text
// reader the user's text-file settings and runs the concrete import.
// Texts and settings come through the hooks the window binds; the dialogs
// through TCommonImportUi, which the window implements with its widgets and
// tests with a fake.
#include <QString>
#include <memory>
#include <vector>

#include "exchange/table/ImportSourceFormatConverter.h"
#include "foundation/settings/SettingsHookFunc.h"
#include "foundation/text/LangStringHook.h"

enum class TCommonImportSourceFileType : quint8 { esfNone, esfCSV, esfTXT, esfXLS, esfMDB, esfXML };
using TCommonImportSourceFileTypes = std::vector<TCommonImportSourceFileType>;
enum class TCommonImportResultType : quint8 { cirNone, cirOK, cirNOK, cirCanceled, cirFormatConverterError };

class TCommonImportUi {
 public:
  virtual ~TCommonImportUi() = default;
  // The open dialog (the chosen file must exist); false when cancelled.
  // pFilter: "Text (*.TXT)|*.TXT|..." entries; pFilterIndex: 1-based choice.
  virtual bool AskOpenFile(const QString& pFilter, QString& pPath, int& pFilterIndex) = 0;
  virtual void ShowMessage(const QString& pMessage, const QString& pButtonCaption) = 0;
};

class TCommonImport {
 public:
  TCommonImport();
  virtual ~TCommonImport();
  TCommonImport(const TCommonImport&) = delete;
  TCommonImport& operator=(const TCommonImport&) = delete;

  // Asks for the file and runs the import; the result of ImportData.
  bool GO(TCommonImportUi& pUi);

  TLangStringHookFunc OnGetLString;
  TGetSettingsHookFunc OnGetSettings;

  int LinesRead() const { return vLinesRead; }
  int LinesAdded() const { return vLinesAdded; }
  int LinesError() const { return vLinesError; }
  TCommonImportResultType ImportResult() const { return vImportResult; }
  const QString& SourceFilename() const { return vSourceFilename; }
  TCommonImportSourceFileType SourceFileType() const { return vSourceFileType; }
  // Taken only for an extension of a valid type; then sets the type too.
  void SetSourceFilename(const QString& pValue);

  virtual TCommonImportSourceFileTypes GetValidFileTypes() const { return {}; }
  virtual QString GetFilterText(TCommonImportSourceFileType pType) const;
  // Exact comparison: callers pass upper case. ".XLSX" is a workbook too.
  static TCommonImportSourceFileType GetFileTypeFromExt(const QString& pExt);
  // The type a chosen file's upper-cased extension (with dot) is read as;
  // an import with a file kind of its own gives its own.
  virtual TCommonImportSourceFileType SourceFileTypeFromExt(const QString& pExt) const {
    return GetFileTypeFromExt(pExt);
  }
  // The type of the pIndex-th (1-based) entry of pFilter; its extension
  // with dot in pExt.
  static TCommonImportSourceFileType GetFileTypeFromFilter(const QString& pFilter, int pIndex, QString& pExt);

  QString LString(const QString& pKey, const QString& pDefault) const;
  QString GetSetting(const QString& pKey, const QString& pDefault) const;

 protected:
  virtual bool ImportData() = 0;
  virtual bool AskSourceFile();
  // Name and type as they stand, for an import that knows its file.
  void SetSource(const QString& pFilename, TCommonImportSourceFileType pType);
  // The reader for the file type; none (and cirFormatConverterError) for
  // types without one.
  virtual std::unique_ptr<TImportSourceFormatConverter> CreateImportBuilder(
      TCommonImportSourceFileType pType);
  virtual bool SetImportBuilderSettings(TImportSourceFormatConverter* pBuilder,
                                        TCommonImportSourceFileType pType);
  TImportSourceFormatConverter* ImportBuilder() const { return vImportBuilder.get(); }
  TCommonImportUi* Ui() const { return vUi; }

  int vLinesRead = 0;
  int vLinesAdded = 0;
  int vLinesError = 0;
  TCommonImportResultType vImportResult = TCommonImportResultType::cirNone;

 private:
  TCommonImportUi* vUi = nullptr;
  QString vSourceFilename;
  TCommonImportSourceFileType vSourceFileType = TCommonImportSourceFileType::esfNone;
  std::unique_ptr<TImportSourceFormatConverter> vImportBuilder;
};
