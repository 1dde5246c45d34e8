#pragma once
// The catalogue's part-number controller: catalogue records and number
// types, the option selection dialog for configurable numbers, and the
// customer prices ("CP", the metal surcharge "MS", and "CPMS" = "CP" with
// "MS" added) of the active customer.
//
// Prices count as computed only for the customer, price group, project and
// price types they were computed for: after any of them changed, the next
// use computes them again, and the article loader's cached prices are
// dropped.
//
// The dialog is a window (articles/ui/FoLMRXDSDialog.h); the program
// registers it with SetXDSDialog. Without one no number can be classified.
#include <QString>
#include <functional>

#include "articles/PartNoController.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/XDSDataController.h"
#include "foundation/text/LangStringHook.h"

class QObject;
class TLMRMetalFactorController;
class TLMRPricingController;

// Whose prices are computed.
struct TPartNoPricingContext {
  QString CustomerNumber;
  QString CustomerPriceGroup;
  QString ProjectNumber;
  // The price type the customer's prices start from.
  QString PricingType;
};

// What the controller takes from the composition root.
class TPartNoControllerBaseData : public TXDSBaseData {
 public:
  virtual tDBBackend* DBBackend() const = 0;
  virtual TLMRMetalFactorController* MetalFactorController() const = 0;
  virtual TLMRPricingController* PricingController() const = 0;
  virtual TPartNoPricingContext CurrentPricingContext() = 0;
  // The price type shown in the dialog.
  virtual QString CurrentPriceTypeStr() const = 0;
  virtual TLangStringHookFunc LStringHook() = 0;
};

// What the option selection dialog is shown with.
struct TXDSDialogRequest {
  QObject* vParentForm = nullptr;
  tPartNoRec vPartNo;
  QString vFreetext;
  tXDSDataController* vXDSController = nullptr;
  QString vLangISO;
  QString vUsedPriceTypeStr;
  bool vShowPrices = true;
  TLangStringHookFunc vOnGetLString;
};
// Shows the dialog centred on the parent; true when the user confirmed and
// the classified article was built.
using TXDSDialogFunc = std::function<bool(const TXDSDialogRequest& pRequest)>;

class TPartNoControllerLMR : public tPartNoController {
 public:
  inline static const QString kCustomerPriceTag = QStringLiteral("CP");
  inline static const QString kMetalSurchargeTag = QStringLiteral("MS");
  inline static const QString kCustomerMetalTag = QStringLiteral("CPMS");

  // Without a base data controller there is no loader, backend or metal
  // factor controller.
  TPartNoControllerLMR(TPartNoControllerBaseData* pBasedataController, tXDSDataController* pXDSController);

  static void SetXDSDialog(TXDSDialogFunc pDialog);

  using tPartNoController::LoadPartNo;
  // Loads, then computes the prices of the active customer.
  bool LoadPartNo(const tPartNoRec& pPartNo, const QString& pFreeText) override;
  bool LoadPartNoWithoutPriceCalculation(const tPartNoRec& pPartNo, const QString& pFreeText);
  bool PartNoHasXDS(const tPartNoRec& pPartNo) override;

  bool CalculatePrices() { return CalculatePrices(Data()); }
  // For the active customer, customer price type "CP".
  bool CalculatePrices(tPartNoPMDRawDataLMR& pExtData);
  virtual bool CalculatePrices(tPartNoPMDRawDataLMR& pExtData, const QString& pCustomerNumber,
                               const QString& pCustomerPriceGroup, const QString& pProjectNumber,
                               const QString& pCustomerPriceTag);

  TLMRPartNoType GetPartNoType(const tPartNoRec& pPartNo, bool pFullCheck);
  // pPartNo becomes the complete number of its split form.
  TLMRPartNoType GetPartNoType(QString& pPartNo, bool pFullCheck);
  TPartNoLMRLocation PartNoExistsIn(const tPartNoRec& pPartNo);
  TPartNoLMRLocation PartNoExistsIn(const QString& pPartNo);
  bool PartNoExists(const tPartNoRec& pPartNo) { return PartNoExistsIn(pPartNo) != locNone; }
  bool PartNoExists(const QString& pPartNo) { return PartNoExistsIn(pPartNo) != locNone; }

  // The option selection dialog over pParentForm; true when the user
  // confirmed and the prices were computed.
  bool ClassifyPartNo(QObject* pParentForm, const tPartNoRec& pPartNo, const QString& pFreetext,
                      bool pShowPrices);
  // A configurable number through the dialog, any other loaded with prices.
  bool LoadPartNoWithDialog(const QString& pPartNo, QObject* pParentForm);

  tPartNoPMDRawDataLMR& Data() { return static_cast<tPartNoPMDRawDataLMR&>(tPartNoController::Data()); }
  tPartNoPMDDataLoaderLMR* DataLoader() const {
    return static_cast<tPartNoPMDDataLoaderLMR*>(tPartNoController::DataLoader());
  }
  TPartNoControllerBaseData* BaseDataController() const { return vBaseDataController; }

 protected:
  std::unique_ptr<tPartNoPMDRawData> CreateDataObject(tPartNoPMDType pPType) const override;
  bool LoadPartNoData(const tPartNoRec& pPartNo, const QString& pFreeText) override;

 private:
  // The base number the analyser finds for pPartNo's normalised form,
  // readable; empty when there is none.
  tPartNoRec AnalyzerBaseNumber(const tPartNoRec& pPartNo);
  // The analyser has a schema for the number: it shapes every number into
  // some base number, but only a schema makes it one with options.
  bool AnalyzerFindsBase(const tPartNoRec& pPartNo);
  // Takes note of whose prices are computed now; a change drops the
  // loader's computed prices.
  void NotePricingContext(const QString& pContext);

  TPartNoControllerBaseData* vBaseDataController;
  QString vLastPricingContext;
  bool vPricingContextKnown = false;
};
