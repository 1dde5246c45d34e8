#pragma once
// Importers of customer condition files: the three sheets of a VSR condition
// workbook (customer material numbers, net prices, rebates) and the INT
// condition file. They read rows through a row source and touch no database:
// every effect leaves through a hook the controller binds (tests bind
// recording ones). The first importer whose Import returns true has
// recognised the file.
#include <QFlags>
#include <QString>
#include <functional>
#include <memory>

#include "articles/LMRConditionsController.h"
#include "customers/CommonImportClasses.h"
#include "foundation/text/LangStringHook.h"

class tDBHandler;
class tPartNoNormalizerTemplate;

enum TLMRConditionsImportSetting {
  cisAddMissingPartNo = 1,
  cisAddCustPartNo = 2,
  cisClearConditions = 4,
  cisAllowNegativeConditions = 8,
  cisRebatesAreNegativeNumbers = 16,
};
Q_DECLARE_FLAGS(TLMRConditionsImportSettings, TLMRConditionsImportSetting)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLMRConditionsImportSettings)

using TOnAddCustPartNo = std::function<bool(const QString& pPartNo, const QString& pCustPartNo)>;
using TOnDelCustPartNo = TOnAddCustPartNo;
using TOnPartNoExist = std::function<bool(const QString& pPartNo)>;
using TOnAddPartNo = TOnPartNoExist;
using TOnGetCurrencyFactor = std::function<double(const QString& pFromCurr, const QString& pToCurr)>;
using TOnAddCondition = std::function<bool(const TLMRConditionData& pData)>;
using TOnClearConditions = std::function<void(bool pClearNetprices, bool pClearConditions)>;
using TOnProgressStart = std::function<void(int pMaxSteps)>;
using TOnProgressStep = std::function<void()>;
using TOnAddLogString = std::function<void(const QString& pText)>;
using TOnFindPartNo = std::function<QString(const QString& pData, bool pCheckEAN, bool pCheckCustPartNo)>;
// Opens sheet pSheetName of workbook pFName as a data set (with the handle
// it belongs to); false when the file or the sheet cannot be read.
using TOnOpenWorkbookSheet =
    std::function<bool(const QString& pFName, const QString& pSheetName, std::unique_ptr<tDBHandler>& pDB,
                       std::unique_ptr<tDBDataset>& pDS)>;
// A part-number normaliser for one import.
using TOnCreateNormalizer = std::function<std::unique_ptr<tPartNoNormalizerTemplate>()>;

class TLMRConditionImport {
 public:
  TLMRConditionImport();
  virtual ~TLMRConditionImport();
  TLMRConditionImport(const TLMRConditionImport&) = delete;
  TLMRConditionImport& operator=(const TLMRConditionImport&) = delete;

  int Lines() const { return vLines; }
  int LinesAdded() const { return vLinesAdded; }
  int LinesDeleted() const { return vLinesDeleted; }
  int LinesError() const { return vLinesError; }
  // The last Import stopped on unreadable input (a line over the cap, a
  // damaged sheet); the rows before it were handed on.
  bool ReadFailed() const { return vReadFailed; }

  // The sheet ("[Name$]") a workbook is read from; empty in the base.
  virtual QString GetSheetName() const { return QString(); }
  // ".XLS" and ".XLSX" (our exports write .xlsx) are workbooks, ".TXT" and
  // ".CSV" text files; any other extension is refused.
  virtual bool InitDataHandle(const QString& pFName, const QString& pTextDelimiter,
                              const QString& pFieldDivider, bool pWithHeaderLine);
  bool InitDataHandle(std::unique_ptr<tDBDataset> pDS, std::unique_ptr<tDBHandler> pDB, bool pWithHeaderLine);
  bool InitSettings(TLMRConditionsImportSettings pSettings, const QString& pTargetCurrencyISO,
                    const QString& pCountryISO);
  // True when the file was of this importer's kind, whatever its rows did.
  virtual bool Import() { return false; }
  void CloseDataHandle();

  TCommonImportFileHandle* DataHandle() const { return vDataHandle.get(); }
  TLMRConditionsImportSettings Settings() const { return vSettings; }

  TOnAddCustPartNo OnAddCustPartNo;
  TOnDelCustPartNo OnDelCustPartNo;
  TOnPartNoExist OnPartNoExist;
  TOnAddPartNo OnAddPartNo;
  TOnGetCurrencyFactor OnGetCurrencyFactor;
  TOnAddCondition OnAddCondition;
  TOnClearConditions OnClearConditions;
  TOnProgressStart OnProgressStart;
  TOnProgressStep OnProgressStep;
  TOnProgressStep OnProgressStop;
  TOnAddLogString OnAddLogString;
  TOnFindPartNo OnFindPartNo;
  TLangStringHookFunc OnGetLString;
  TOnOpenWorkbookSheet OnOpenWorkbookSheet;
  TOnCreateNormalizer OnCreateNormalizer;

 protected:
  static bool IsWorkbookExtension(const QString& pUpperSuffix);
  // The hooks' answers, with the defaults of an unbound hook.
  bool DoAddCustPartNo(const QString& pPartNo, const QString& pCustPartNo) const;
  bool DoPartNoExist(const QString& pPartNo) const;
  bool DoAddPartNo(const QString& pPartNo) const;
  bool DoAddCondition(const TLMRConditionData& pData) const;
  void DoClearConditions(bool pClearNetprices, bool pClearConditions) const;
  void DoAddLogString(const QString& pText) const;
  QString DoFindPartNo(const QString& pData, bool pCheckEAN, bool pCheckCustPartNo) const;
  QString LString(const QString& pKey, const QString& pDefault) const;
  void ProgressStart() const;
  void ProgressStep() const;
  void ProgressStop() const;

  // Starts and ends the normaliser of one import.
  void BeginNormalizer();
  void EndNormalizer();
  // The complete readable number of value and options; empty when the
  // normaliser cannot read it.
  QString ReadablePartNo(const QString& pValue, const QString& pOptions) const;
  // With cisAddMissingPartNo: a part number nobody has is created, and
  // logged when that fails.
  void HandleMissingPartNo(const QString& pPartNo) const;
  // Rebates of the file negated with cisRebatesAreNegativeNumbers.
  void ApplyRebateSign(TLMRConditionData& pData) const;
  // Notes a read that stopped on bad input; true when it did.
  bool CheckReadFailed();

  int vLines = 0;
  int vLinesAdded = 0;
  int vLinesDeleted = 0;
  int vLinesError = 0;
  bool vReadFailed = false;
  std::unique_ptr<TCommonImportFileHandle> vDataHandle;
  TLMRConditionsImportSettings vSettings;
  QString vTargetCurrencyISO;
  QString vCountryISO;
  std::unique_ptr<tPartNoNormalizerTemplate> vNormalizer;
};
