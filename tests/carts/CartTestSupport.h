/*
 * Builds the records, positions and cart root that cart tests work on. Records come back as owned
 * pointers, and MetalRecord and ClassifiedRecord start from PlainRecord and overwrite what
 * differs, so a change to PlainRecord reaches them too. The Article functions load a record into a
 * position, whereas PricedArticle loads a bare record and puts the prices on the position itself.
 * TRootHooks holds the state that the callbacks of its root read and write, so it has to outlive
 * every root it made.
 */
#pragma once
// Article records and cart roots for the cart tests: catalogue records of
// the kinds the tests need (a plain article, a metal article, a classified
// one), article positions loaded from them, and a root whose hooks count
// what reaches the document. Order numbers are invented.
#include <QDate>
#include <QString>
#include <memory>
#include <ostream>
#include <vector>

#include "articles/PartNoPMDDataLMR.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace carttest {

// "R" stands for an amount on request.
inline TAtomarCurrency Amount(const char* pText) {
  // The result is assigned and on request at once. Both flags matter: an assigned amount on
  // request is kept as a price scale, while an unassigned one is dropped when price types are
  // written.
  if (qstrcmp(pText, "R") == 0) {
    TAtomarCurrency lResult;
    lResult.vAssigned = true;
    lResult.vOnRequest = true;
    return lResult;
  }
  // The dot is passed explicitly, so the text is read the same way under a German locale. Amounts
  // are held in ten-thousandths: "20.00" becomes the scaled value 200000.
  return TAtomarCurrency::Create(QString::fromLatin1(pText), QStringLiteral("."));
}

// A price type with one scale per (quantity, amount) pair; price unit -1
// leaves it unassigned.
inline TPartNoPriceTypeLMR* AddPriceType(TPartNoPriceTypesLMR& pTypes, const char* pTag, qint32 pPriceQty,
                                         std::vector<std::pair<qint32, const char*>> pScales,
                                         bool pHidden = false, bool pNet = false,
                                         const char* pCurrency = "EUR") {
  // The set keeps the new price type. The returned pointer is only borrowed, for callers that want
  // to fill in further fields, and is of no use once pTypes is gone.
  TPartNoPriceTypeLMR* lType = pTypes.CreatePriceType(QString::fromLatin1(pTag));
  lType->PCur = TAtomarString::Create(pCurrency);
  // Any negative quantity leaves the price unit unassigned, while 0 would be assigned as a real 0.
  if (pPriceQty >= 0) lType->PriceQty = TAtomarInteger::Create(pPriceQty);
  lType->QtyUnit = TAtomarString::Create("ST");
  lType->IsHidden = pHidden;
  lType->IsNetprice = pNet;
  // Scales are created in the order given and numbered from 1, so {{1, "25.00"}, {10, "20.00"}}
  // makes the price from 10 pieces scale number 2. Pass quantities in ascending order.
  for (const auto& [lQty, lPrice] : pScales)
    lType->CreatePriceScale(TAtomarInteger::Create(lQty), Amount(lPrice));
  return lType;
}

inline TDateTime Day(int pYear, int pMonth, int pDay) { return DateToDateTime(QDate(pYear, pMonth, pDay)); }

// A plain article with every field the position copies.
inline std::unique_ptr<tPartNoPMDRawDataLMR> PlainRecord(const char* pNumber = "7QX2 214-1KG40-0XB0") {
  auto lRec = std::make_unique<tPartNoPMDRawDataLMR>(QString::fromLatin1(pNumber), pmdtPartNo);
  lRec->PartNoType = lmrPartNoSimple;
  lRec->PartNo = tPartNoRec::Create(QString::fromLatin1(pNumber), QStringLiteral("T1"));
  // For a plain article the base number and the full number are the same. ClassifiedRecord
  // replaces both, because there they differ.
  lRec->BasePartNo = lRec->PartNo;
  lRec->EANList().AddEAN(std::make_unique<tPartNoEAN>(
      QStringLiteral("HE"), TAtomarString::Create("4011111222233"), TAtomarString::Create("ST"), true));
  lRec->CustPartNo = TAtomarString::Create("K-100");
  lRec->CustomerSpecificID = TAtomarString::Create("SYN-7");
  lRec->PriceQty = TAtomarInteger::Create(100);
  lRec->PriceQtyUnit = TAtomarString::Create("ST");
  tPartNoPMDSupplierTypeData* lSupplier = lRec->Logistics().AddSupplierType(TAtomarString::Create("N001"));
  lSupplier->Country = TAtomarString::Create("DE");
  lSupplier->DeliveryTime = TAtomarInteger::Create(5);
  lSupplier->DeliveryTimeOnRequest = TAtomarBoolean::Create(false);
  lSupplier->OrderQtyMin = TAtomarInteger::Create(5);
  // Delivery data hang on the supplier type, export data on the supplier country. The key repeats
  // lSupplier->Country, so change both together.
  tPartNoPMDSupplierCountry* lCountry = lRec->Logistics().AddSupplierCountry(TAtomarString::Create("DE"));
  lCountry->ECCN = TAtomarString::Create("N");
  lCountry->AL = TAtomarString::Create("AL-9");
  lCountry->CommodityCode = TAtomarString::Create("85365080");
  lRec->Logistics().FlagRPProd = TAtomarString::Create("X");
  lRec->Logistics().RoHS = TAtomarDateTime::Create(Day(2012, 3, 1));
  lRec->Sales().PriceGroupHeadOffice = TAtomarString::Create("HQ1");
  lRec->Sales().SetPriceGroupRegional(TAtomarString::Create("P42"));
  lRec->Sales().SalesGCK = TAtomarString::Create("GCK1");
  lRec->Sales().SalesFAGR = TAtomarString::Create("FG7");
  lRec->Sales().ListCodes[0] = TAtomarString::Create("L1");
  lRec->NetWeight().LoadFromSource(TAtomarFloat::Create(0.25), TAtomarString::Create("KG"));
  // The same text key exists in both languages with different wording, so a test can tell which
  // language was picked.
  lRec->Sales().Texts().CreateText(QStringLiteral("0001"), QStringLiteral("DE"),
                                   QStringLiteral("Schütz 3-polig"), Day(2020, 1, 1));
  lRec->Sales().Texts().CreateText(QStringLiteral("0001"), QStringLiteral("EN"),
                                   QStringLiteral("Contactor 3 pole"), Day(2020, 1, 1));
  // The two price types use different price units on purpose of coverage: LP2 is per 100 pieces,
  // so 25.00 means 0.25 each and, from 10 pieces, 20.00 means 0.20 each. CP is per piece, and
  // 0.3333 needs all four decimal places an amount can hold.
  AddPriceType(lRec->Sales().PriceTypes(), "LP2", 100, {{1, "25.00"}, {10, "20.00"}});
  AddPriceType(lRec->Sales().PriceTypes(), "CP", 1, {{1, "0.3333"}});
  // Release and version equal the defaults in TRootHooks, so record and root agree until a test
  // changes one of them.
  lRec->CatID = TAtomarString::Create("REL-A");
  lRec->CatVersion = TAtomarFloat::Create(2.0);
  lRec->MasterNode = TAtomarString::Create("KEY_01_002000_N100");
  lRec->TecData().Add(std::make_unique<tPartNoTecData>(QStringLiteral("01_002000"), QStringLiteral("Pole"),
                                                       QStringLiteral("3")));
  return lRec;
}

// A copper and silver article: raw material by weight and by percent.
inline std::unique_ptr<tPartNoPMDRawDataLMR> MetalRecord() {
  auto lRec = PlainRecord("7QX5 100-2MC00");
  // A reference into the record, as are the entry pointers taken from it below, so each assignment
  // changes lRec directly and nothing has to be stored back.
  TMetalData& lMetal = lRec->Logistics().MetalData();
  lMetal.FlagRawMatAbs = TAtomarString::Create("A");
  lMetal.MetalFactor = TAtomarString::Create("1.00");
  tRawMatEntry* lCopper = lMetal.GetRawMatEntryFromKey(QStringLiteral("CU"));
  lCopper->BaseNotation = Amount("150.00");
  lCopper->Weight().LoadFromSource(TAtomarFloat::Create(0.12), TAtomarString::Create("KG"));
  tRawMatEntry* lSilver = lMetal.GetRawMatEntryFromKey(QStringLiteral("AG"));
  lSilver->BaseNotation = Amount("500.00");
  // Percent data are addressed by a number starting at 1. Asking for the same number again reaches
  // the same slot, which is how the four fields end up together.
  lSilver->GetPercentData(1)->PercentKey = TAtomarInteger::Create(12);
  lSilver->GetPercentData(1)->BaseNotation = Amount("500.00");
  lSilver->GetPercentData(1)->BaseTreshold = Amount("50.00");
  lSilver->GetPercentData(1)->Percent = TAtomarFloat::Create(2.5);
  lRec->SetUseMCLogic(true);
  return lRec;
}

// A classified article: a base with two priced options.
inline std::unique_ptr<tPartNoPMDRawDataLMR> ClassifiedRecord() {
  auto lRec = PlainRecord("7QX7 300-0CL00");
  lRec->PartNoType = lmrPartNoClassified;
  // The full number carries the suffix -Z and its options joined by a plus sign, while the base
  // number below has neither. The other fields, such as EAN, logistics and the record's own
  // prices, stay those of PlainRecord.
  lRec->PartNo =
      tPartNoRec::Create(QStringLiteral("7QX7 300-0CL00-Z"), QStringLiteral("A01+C12"), QStringLiteral("F2"));
  lRec->BasePartNo = tPartNoRec::Create(QStringLiteral("7QX7 300-0CL00"), QStringLiteral("T1"));
  TPartNoPriceTypesLMR lBase;
  AddPriceType(lBase, "LP2", 100, {{1, "25.00"}});
  TPartNoPriceTypesLMR lOption1;
  AddPriceType(lOption1, "LP2", 1, {{1, "4.50"}});
  TPartNoPriceTypesLMR lOption2;
  // The second option is priced under LP3 and not LP2, so code that looks up one tag for all parts
  // meets a part without that price.
  AddPriceType(lOption2, "LP3", 1, {{1, "9.00"}});
  // The base comes first with index 0 and kind pmdtPartNo. The options follow as 1 and 2, in the
  // order in which the option string "A01+C12" names them.
  lRec->MixerInfos().Add(
      std::make_unique<tMixerInfoLMR>(QStringLiteral("7QX7 300-0CL00"), lBase, QString(), 0, pmdtPartNo));
  lRec->MixerInfos().Add(std::make_unique<tMixerInfoLMR>(QStringLiteral("A01"), lOption1,
                                                         QStringLiteral("grau"), 1, pmdtOption));
  lRec->MixerInfos().Add(std::make_unique<tMixerInfoLMR>(QStringLiteral("C12"), lOption2,
                                                         QStringLiteral("24 V"), 2, pmdtOption));
  return lRec;
}

// An article position loaded from a record, numbered, with a quantity.
inline std::unique_ptr<TSCPositionArticle> Article(const tPartNoPMDRawDataLMR& pRecord, qint32 pNumber,
                                                   qint32 pQty, const char* pPricingType = "LP2") {
  auto lArticle = std::make_unique<TSCPositionArticle>();
  // Loading comes first, so that the price type, number and quantity set afterwards stand whatever
  // the record brings along.
  lArticle->LoadFrom(pRecord, true);
  lArticle->SetLPriceTypeTag(QString::fromLatin1(pPricingType));
  lArticle->SetPosNumber(pNumber);
  lArticle->SetPosQty(pQty);
  return lArticle;
}

inline std::unique_ptr<TSCPositionArticle> Article(qint32 pNumber, qint32 pQty = 1) {
  // The record is a temporary that is destroyed when this statement ends, so the position must not
  // depend on it after loading.
  return Article(*PlainRecord(), pNumber, pQty);
}

// A position priced per piece: list price (LP2) and customer price (CP and
// CPMS, which the position and cart totals sum).
inline std::unique_ptr<TSCPositionArticle> PricedArticle(const char* pNumber, qint32 pQty,
                                                         const char* pListPrice, const char* pCustomerPrice) {
  tPartNoPMDRawDataLMR lRec(QString::fromLatin1(pNumber), pmdtPartNo);
  lRec.PartNoType = lmrPartNoSimple;
  lRec.PartNo = tPartNoRec::Create(QString::fromLatin1(pNumber), QStringLiteral("T1"));
  lRec.BasePartNo = lRec.PartNo;
  lRec.PriceQty = TAtomarInteger::Create(1);
  lRec.PriceQtyUnit = TAtomarString::Create("ST");
  auto lArticle = std::make_unique<TSCPositionArticle>();
  lArticle->LoadFrom(lRec, true);
  // Prices are added after LoadFrom, straight to the position, since the record has none. With
  // price unit 1 the sums need no division: 3 pieces at "4.50" are worth 13.50.
  AddPriceType(lArticle->Prices(), "LP2", 1, {{1, pListPrice}});
  AddPriceType(lArticle->Prices(), "CP", 1, {{1, pCustomerPrice}});
  AddPriceType(lArticle->Prices(), "CPMS", 1, {{1, pCustomerPrice}});
  lArticle->SetLPriceTypeTag(QStringLiteral("LP2"));
  // No position number is set here, unlike in Article. A test that needs one has to set it.
  lArticle->SetPosQty(pQty);
  return lArticle;
}

// A root whose hooks count and answer what the tests set.
struct TRootHooks {
  // Also the answer to the root's question whether it is modified: true as soon as the count is
  // above 0. Setting it back to 0 makes the root count as unmodified again.
  int vModifiedCalls = 0;
  // One entry per call of the recalculation hook, in call order.
  std::vector<quint8> vRecalcFlags;
  QString vCatID = QStringLiteral("REL-A");
  double vCatVersion = 2.0;
  QString vDataLang = QStringLiteral("DE");
  bool vReadonly = false;
  // Runs inside the recalculation hook when set.
  std::function<void(TSCPositionArticle*)> vOnRecalc;

  // The hooks capture this object and read its fields when called, so a test can change vReadonly
  // or vDataLang after the root exists. Do not copy or move the object and expect the root to
  // follow.
  std::unique_ptr<TSCPositionGroup> MakeRoot() {
    return TSCPositionGroup::CreateAsRoot(
        [this] { return vDataLang; },
        [](const QString& pKey, const QString&, const QString& pDefault) {
          // One key gets a fixed text so that tests can recognise it; any other key is answered
          // with the default the caller passed.
          return pKey == QLatin1String("IDGRID_DATA_ECCN_DP") ? QStringLiteral("Exportliste: ") : pDefault;
        },
        [this](TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) {
          // The flags are recorded before vOnRecalc runs, so they are there even if that callback
          // triggers another recalculation.
          vRecalcFlags.push_back(pFlags.AsByte());
          if (vOnRecalc) vOnRecalc(pPosition);
          return true;
        },
        [this](TSCPosition*) { ++vModifiedCalls; }, [this] { return vModifiedCalls > 0; },
        [this] { return vReadonly; }, [this] { return vCatID; }, [this] { return vCatVersion; });
  }
};

}  // namespace carttest
