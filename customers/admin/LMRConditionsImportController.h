#pragma once
// The only writer of the customer conditions table: imports a condition file
// through the four importers (the first that recognises it reads it) and
// stores the conditions the personalisation builds, hidden rebates included.
// What it needs of the program (settings, region, article look-ups, customer
// part numbers and articles, texts, the result message) comes through
// TLMRConditionsImportServices, so tests bind their own.
//
// An import is one transaction: the old conditions its kind clears and the
// new rows are committed together when a row was stored, and rolled back
// when none was or the file could not be read to its end.
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "customers/LMRConditionsImport.h"

class tDBHandler;
class tDBDataset;

// Progress of a running import; repaints come at most every few tenths of a second.
class ILMRImportProgress {
 public:
  virtual ~ILMRImportProgress() = default;
  virtual void Start() = 0;
  virtual void Step() = 0;
  virtual void Repaint() = 0;
  virtual void Stop() = 0;
};

struct TLMRConditionsImportServices {
  // The levelled settings store: value of pKey, pDefault when unset.
  std::function<QString(const QString& pKey, const QString& pDefault)> ReadSetting;
  std::function<QString()> CurrentRegion;
  TOnAddCustPartNo AddCustomerPartNo;
  TOnDelCustPartNo RemoveCustomerPartNo;
  TOnPartNoExist PartNoExists;
  // The part number of an EAN or of a customer part number; empty when none.
  std::function<QString(const QString& pEAN)> PartNoFromEAN;
  std::function<QString(const QString& pCustPartNo)> PartNoFromCustPartNo;
  TOnGetCurrencyFactor CurrencyFactor;
  // A part number nobody has becomes an empty customer article.
  TOnAddPartNo AddCustomerArticle;
  TLangStringHookFunc LString;
  // The result message box (one button).
  std::function<void(const QString& pText, const QString& pTitle, const QString& pButton)> ShowMessage;
  TOnOpenWorkbookSheet OpenWorkbookSheet;
  TOnCreateNormalizer CreateNormalizer;
};

class TLMRConditionsImportController {
 public:
  // With pUseOnlyConditions the importers get no part-number hooks (the
  // personalisation uses only AddCondition and the removals).
  TLMRConditionsImportController(tDBHandler* pCondDB, const QString& pCondTableName, bool pUseOnlyConditions,
                                 TLMRConditionsImportServices pServices,
                                 ILMRImportProgress* pProgress = nullptr);
  ~TLMRConditionsImportController();

  // True when an importer recognised the file; then the result is shown.
  bool Import(const QString& pFName);
  bool AddCondition(const TLMRConditionData& pData);
  bool RemoveConditionsFromCustomer(const QString& pCustomerNumber);
  bool RemoveConditionsFromCustPriceGroup(const QString& pCustPriceGroup);

  // The text of the last result message (empty before any).
  const QString& LastResult() const { return vLastResult; }
  // Whether the last import kept its rows.
  bool LastImportCommitted() const { return vLastCommitted; }
  const std::vector<std::unique_ptr<TLMRConditionImport>>& ImportTypes() const { return vImportTypes; }

  // A base part or list code as stored: a trailing "*" is dropped, as the
  // pricing matches these as prefixes; "?" or an inner "*" cannot be kept
  // (false).
  static bool StoredPattern(const QString& pPattern, QString& pStored);

 private:
  void BindHooks(TLMRConditionImport& pImport, bool pUseOnlyConditions);
  void ClearConditions(bool pClearNetprices, bool pClearConditions);
  QString FindPartNo(const QString& pData, bool pCheckEAN, bool pCheckCustPartNo) const;
  bool RemoveWhere(const QString& pColumn, const QString& pValue);
  QString LString(const QString& pKey, const QString& pDefault) const;
  void ProgressStep();
  // The prepared INSERT of this import (with or without IsHidden).
  tDBDataset* InsertStatement();
  void ShowResult(const TLMRConditionImport& pImport, bool pCommitted);

  tDBHandler* vCondDB;
  QString vCondTableName;
  TLMRConditionsImportServices vServices;
  ILMRImportProgress* vProgress;
  std::vector<std::unique_ptr<TLMRConditionImport>> vImportTypes;
  std::unique_ptr<tDBDataset> vInsert;
  bool vWithIsHidden = false;
  bool vClearFailed = false;
  QElapsedTimer vRepaintTimer;
  QString vLastResult;
  bool vLastCommitted = false;
};
