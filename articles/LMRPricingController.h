#pragma once
// Pricing: the customer price type ("CP") of an article, built from the
// price type the customer's prices start from and the customer's conditions
// of the customer database, scale by scale. A net price replaces an amount,
// rebates reduce it; a hidden (enciphered) source price takes only hidden
// conditions, whose rebates are deciphered here and never handed back. The
// metal surcharge ("MS") and "CPMS" are added afterwards by their callers.
//
// Calling order: set CustomerNumber, CustomerPriceGroup, ProjectNumber and
// CustomerPriceTypeTag, call ClearSourcePriceTypes and set SourcePriceType,
// then DoPricing with an empty pUsedConditions to read the conditions anew.
// Main thread only: the settings are per-call state.
#include <QString>
#include <memory>

#include "articles/LMRConditionsController.h"
#include "articles/PartNoPMDPriceControllerLMR.h"
#include "articles/PartNoRec.h"

class tDBHandler;

// The arithmetic of one scale.
class TLMRPriceBuilder {
 public:
  // A copy of the base scale; a part number's net price replaces its
  // amount, otherwise the rebates reduce it to four decimals, computed in
  // extended precision with halves going up. A rebate that is on request
  // (a hidden rebate not deciphered) makes the amount on request.
  static tPartNoPrice CreatePriceFrom(const tPartNoPrice& pBasePrice, const TLMRConditionData& pCond);
};

class TLMRPricingController {
 public:
  TLMRPricingController() = default;
  virtual ~TLMRPricingController();
  TLMRPricingController(const TLMRPricingController&) = delete;
  TLMRPricingController& operator=(const TLMRPricingController&) = delete;

  // Takes ownership of the reader and gives it its table.
  virtual bool Init(std::unique_ptr<TLMRConditionController> pConditionsReader, tDBHandler* pDefaultCondDB,
                    const QString& pDefaultCondTableName);
  void ClearSourcePriceTypes() { vUsedSourcePriceType.clear(); }
  // Builds the customer price type in pPriceTypes; false without a customer
  // price type key or on an error (the types may then be partly changed).
  virtual bool DoPricing(const tPartNoRec& pPartNo, const QString& pPriceGroup, const QString& pPriceGroupHQ,
                         const QString& pListCode, const QString& pFagr, const QString& pSalesGCK,
                         TPartNoPriceTypesLMR& pPriceTypes, TLMRConditionDataScales& pUsedConditions,
                         const TLMRConditionData& pOverwriteCondition);

  const QString& CustomerNumber() const { return vCustomerNumber; }
  void SetCustomerNumber(const QString& pValue) { vCustomerNumber = pValue; }
  const QString& CustomerPriceGroup() const { return vCustomerPriceGroup; }
  void SetCustomerPriceGroup(const QString& pValue) { vCustomerPriceGroup = pValue; }
  const QString& ProjectNumber() const { return vProjectNumber; }
  void SetProjectNumber(const QString& pValue) { vProjectNumber = pValue; }
  const QString& CustomerPriceTypeTag() const { return vCustomerPriceTypeTag; }
  void SetCustomerPriceTypeTag(const QString& pValue) { vCustomerPriceTypeTag = pValue; }
  const QString& SourcePriceType() const { return vUsedSourcePriceType; }
  void SetSourcePriceType(const QString& pValue) { vUsedSourcePriceType = pValue; }
  TLMRConditionController* ConditionsReader() const { return vConditionsReader.get(); }

 private:
  QString vCustomerNumber;
  QString vCustomerPriceGroup;
  QString vProjectNumber;
  std::unique_ptr<TLMRConditionController> vConditionsReader;
  QString vUsedSourcePriceType;
  QString vCustomerPriceTypeTag;
};
