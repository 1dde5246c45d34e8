/*
 * Builds the record of a configured article by mixing options and short data into a copy of the
 * classified article's record. StartMixer comes first, then MixToPartNoData once per addition,
 * then EndMixer, which settles the supplier replacement and calls AfterMix. MixData handles the
 * general values and passes on to the logistics and sales parts; short data mostly replaces
 * values, while an option adds weights and prices and narrows what the article may claim.
 * vBaseDataList keeps an unmixed copy of each record, the classified article at index 0, for steps
 * that need the originals. The LMR mixer also records what was mixed and, for one region, raises
 * scale prices to whole units.
 */
#include "articles/PMDMixer.h"

#include <exception>

#include "articles/PartNoPMDDataLMR.h"
#include "articles/XDSOptionKeyListLoader.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kOrgIDTable = QStringLiteral("ORGID_Praef");
const QString kOrgIDIn = QStringLiteral("OrgID_IN");
const QString kOrgIDOut = QStringLiteral("OrgID_OUT");

// An unassigned flag counts as no, whatever its value holds.
bool Yes(const TAtomarBoolean& pValue) { return pValue.vAssigned && pValue.vValue; }

// Later as yyyymmdd; both need a date.
bool IsLater(const TAtomarDateTime& pCandidate, const TAtomarDateTime& pCurrent) {
  // Callers overwrite a date only when this is true, so a mix without a date does not receive one
  // from an addition.
  return pCandidate.HasDate() && pCurrent.HasDate() && pCandidate.GetAsInteger() > pCurrent.GetAsInteger();
}

// A source without a value leaves the target alone, so an addition cannot erase through this
// helper what an earlier record supplied.
void TakeWhenValue(TAtomarString& pTarget, const TAtomarString& pSource) {
  if (pSource.HasValue()) pTarget = pSource;
}

// Zero counts as "not stated": a minimum quantity of 5 survives an addition with 0 and is replaced
// by one with 3, so the last positive value wins, not the largest.
void TakeWhenAbove0(TAtomarInteger& pTarget, const TAtomarInteger& pSource) {
  if (pSource.vAssigned && pSource.vValue > 0) pTarget = pSource;
}

// Foot notes: the mix's key and the option's key (empty: the mix's key).
struct tTextPair {
  const char* vMixKey;
  const char* vAddKey;
};
// For IVER the addition's ZDIV is tried first and its IVER only when ZDIV is missing; PRUE and
// GRUN are looked up under the same key on both sides.
constexpr tTextPair kFootNotePairs[] = {
    {"PRUE", ""}, {"GRUN", ""}, {"IVER", "ZDIV"}, {"ZD10", "ZD10"}, {"ZD11", "ZD11"}};
// Here the second key is the only one read from the addition, with no fallback to the first: an
// addition's ZD05 goes into the mix under ZD04, while a ZD04 of its own is not read.
constexpr tTextPair kSalesTextPairs[] = {{"0001", "ZD01"}, {"ZD02", "ZD02"}, {"ZD03", "ZD03"},
                                         {"ZD04", "ZD05"}, {"ZD06", "ZD07"}, {"ZD08", "ZD09"},
                                         {"FTXT", "FTXT"}};

}  // namespace

// ---- org-id replacements --------------------------------------------------------------

bool tOrgIDReplaceList::LoadOrgIDList(tDBDataset* pDS) {
  // Adds to the entries already present, so several tables can be read one after another. A
  // missing column returns false before any row is taken; a read error returns false but keeps the
  // rows read so far.
  if (!pDS) return false;
  const int lIn = pDS->FieldIndex(kOrgIDIn);
  const int lOut = pDS->FieldIndex(kOrgIDOut);
  if (lIn < 0 || lOut < 0) return false;
  for (; !pDS->Eof(); pDS->Next())
    Add(pDS->AsString(lIn).value_or(QString()), pDS->AsString(lOut).value_or(QString()));
  return !pDS->Failed();
}

// The first entry for an id wins and later ones are dropped; case does not matter, so "ab1" and
// "AB1" are the same id. vData owns the entries, vSorted only points to them.
void tOrgIDReplaceList::Add(const QString& pOrgIDIN, const QString& pOrgIDOUT) {
  const QString lKey = pOrgIDIN.toCaseFolded();
  if (vSorted.contains(lKey)) return;
  vSorted.insert(lKey, vData.Append(std::make_unique<tOrgIDReplace>(tOrgIDReplace{pOrgIDIN, pOrgIDOUT})));
}

// An empty result covers both an unknown id and an entry with an empty replacement;
// MixOrgIDSupplier treats either as no replacement.
QString tOrgIDReplaceList::GetOrgIDOut(const QString& pOrgIDIN) const {
  const tOrgIDReplace* lEntry = vSorted.value(pOrgIDIN.toCaseFolded(), nullptr);
  return lEntry ? lEntry->OrgIDOUT : QString();
}

void tOrgIDReplaceList::Clear() {
  // The index goes first, so it holds no pointers to entries that vData is about to free.
  vSorted.clear();
  vData.Clear();
}

// ---- mixer ----------------------------------------------------------------------------

tPMDMixer::tPMDMixer(tDBBackend* pDBBackend)
    : tPMDMixer(pDBBackend, std::make_unique<tPartNoPMDRawData>(pmdtNone)) {}

// pPNData must not be null, as Clear uses it at once. Passing it in lets a derived mixer supply
// its own record type.
tPMDMixer::tPMDMixer(tDBBackend* pDBBackend, std::unique_ptr<tPartNoPMDRawData> pPNData)
    : vDBBackend(pDBBackend), vPNData(std::move(pPNData)) {
  Clear();
  LoadOrgIDReplacements();
}

tPMDMixer::~tPMDMixer() = default;

// Without a backend or a table definition the list stays empty and EndMixer simply replaces no
// supplier. Tables are read in list order and the first entry for an id wins, so an earlier
// physical table takes precedence over a later one.
void tPMDMixer::LoadOrgIDReplacements() {
  const tDBLogicalTableInfo* lTable = vDBBackend ? vDBBackend->GetLogicalTableInfo(kOrgIDTable) : nullptr;
  if (!lTable) return;
  for (const tDBPhysTableInfo& lPhys : lTable->PhysTableList()) {
    tDBHandler* lDB = XDSOpenTableHandler(lPhys);
    if (!lDB) continue;
    const QString lName = lDB->QuotedTableName(lPhys.TableName);
    if (lName.isEmpty()) continue;
    const std::unique_ptr<tDBDataset> lDS =
        lDB->GetForwardDataset(QStringLiteral("SELECT * FROM ") + lName, dsSQL);
    // Eof is checked first, so an empty table is passed over without a log line even if it lacks
    // the two columns.
    if (lDS && !lDS->Eof() && !vOrgIDReplacer.LoadOrgIDList(lDS.get()))
      TLogInfo::AddLog(QStringLiteral("MIXER ") + kOrgIDTable + QStringLiteral(" not read: ") +
                       lPhys.TableName);
  }
}

// The org id replacements stay: they are loaded once in the constructor and serve every article
// mixed afterwards.
void tPMDMixer::Clear() {
  vPNData->Clear();
  vBaseDataList.Clear();
}

// Clear runs before the copy, so the argument must not be a record this mixer holds itself.
bool tPMDMixer::StartMixer(const tPartNoPMDRawData& pPartNoBaseData) {
  Clear();
  vPNData->LoadFromSource(pPartNoBaseData);
  // Only the mix loses its calculated prices; the copy kept in vBaseDataList is taken from the
  // argument and still has them.
  vPNData->Sales().PriceTypes().ClearCalculated();
  vBaseDataList.Append(std::make_unique<tPartNoPMDRawData>(pPartNoBaseData));
  vSuccessorInfoOnlyFromBase = false;
  return true;
}

// The original is stored before mixing, so EndMixer can look at it even if MixData refuses the
// record. True means that nothing was thrown, not that values were taken over. After an exception
// the mix may hold part of the addition, and the stored copy stays in the list.
bool tPMDMixer::MixToPartNoData(int pPosition, const QString& pOption, const tPartNoPMDRawData& pAddData) {
  Q_UNUSED(pPosition);
  Q_UNUSED(pOption);
  try {
    vBaseDataList.Append(std::make_unique<tPartNoPMDRawData>(pAddData));
    MixData(*vPNData, pAddData);
    return true;
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("MIXER ERROR ") + pAddData.Key.GetCompleteNumber() +
                     QStringLiteral(": ") + QString::fromLocal8Bit(lError.what()));
    return false;
  }
}

// Runs after the last addition, because the supplier replacement searches the records of the whole
// mix. AfterMix comes second and so sees the final supplier data.
bool tPMDMixer::EndMixer() {
  MixOrgIDSupplier();
  AfterMix();
  return true;
}

bool tPMDMixer::MixData(tPartNoPMDRawData& M, const tPartNoPMDRawData& A) {
  // The checks come before the first change, so a refused record leaves the mix as it was.
  if (!M.LOADED || !A.LOADED) return false;
  const bool lShort = A.PType() == pmdtShortData;
  if (!lShort && A.PType() != pmdtOption) return false;

  if (lShort) {
    TakeWhenValue(M.MFN, A.MFN);
    if (A.EANList().Count() > 0) M.EANList().LoadFromSource(A.EANList());
    if (A.Dimensions().Assigned()) M.Dimensions().LoadFromSource(A.Dimensions());
    TakeWhenValue(M.HazardousMaterialFlag, A.HazardousMaterialFlag);
    TakeWhenValue(M.HazardousMaterialAdvice, A.HazardousMaterialAdvice);
  } else {
    M.GrossWeight().AddWeight(A.GrossWeight());
    M.NetWeight().AddWeight(A.NetWeight());
    // Each option clears the number and the EANs, so short data that is to supply them must be
    // mixed after the last option.
    M.MFN = TAtomarString();
    M.EANList().Clear();
    MixSuccessorInfo(M, A);
  }

  // An option sold only in some regions limits the classified article to them.
  if (A.SalesRegions.vValue.isEmpty() && !A.SaleLimitedToRegions.vValue.isEmpty()) {
    const QString lOwn = M.SalesRegions.vValue.toUpper();
    if (lOwn == QLatin1String("X") || lOwn == QLatin1String("M")) {
      M.SalesRegions = A.SalesRegions;
      M.SaleLimitedToRegions = TAtomarString::Create(QString());
    } else {
      M.SalesRegions = TAtomarString::Create(QString());
      QString lCodes;
      QString lRest = A.SaleLimitedToRegions.vValue.trimmed();
      // Cuts the list into codes of two characters, whatever the spacing: "DEFR IT" gives " DE", "
      // FR" and " IT", joined to " DE FR IT" with a leading blank. Each pass removes at least one
      // character, so the loop ends even for an odd length.
      while (!lRest.isEmpty()) {
        lCodes += QLatin1Char(' ') + lRest.left(2);
        lRest = lRest.mid(2).trimmed();
      }
      M.SaleLimitedToRegions = TAtomarString::Create(lCodes);
    }
  }

  if (IsLater(A.LastChangeDate, M.LastChangeDate)) M.LastChangeDate = A.LastChangeDate;

  for (const tTextPair& lPair : kFootNotePairs) {
    const QString lMixKey = QString::fromLatin1(lPair.vMixKey);
    const QString lAddKey = QString::fromLatin1(lPair.vAddKey);
    tPartNoSalesText* lText = M.FootNotes().GetPartNoSalesText(lMixKey);
    // The note is created even when the addition has no text for it, so the mix ends up with an
    // entry for each listed key.
    if (!lText) lText = M.FootNotes().CreateText(lMixKey, tPartNoSalesText(lMixKey));
    const tPartNoSalesText* lAdd = lAddKey.isEmpty() ? nullptr : A.FootNotes().GetPartNoSalesText(lAddKey);
    // Serves two cases: pairs without a key of their own for the addition, and additions that lack
    // the text under that key.
    if (!lAdd) lAdd = A.FootNotes().GetPartNoSalesText(lMixKey);
    if (lText && lAdd) lText->Text().AddMultiLangText(lAdd->Text(), true);
  }

  // Substitution data describes the classified article alone, so the first accepted addition
  // empties it, whether or not that addition has such data itself.
  if (M.SubstitutionAttrib.HasValue()) {
    M.SubstTypeProdBusiness = TAtomarString::Create(QString());
    M.SubstTypeSparePartBusiness = TAtomarString::Create(QString());
    M.SubstitutionAttrib = TAtomarString::Create(QString());
  }

  // The result is assigned in any case: two unassigned flags give an assigned no, and one yes is
  // enough for the whole article.
  M.DangerousGoods = TAtomarBoolean::Create(Yes(M.DangerousGoods) || Yes(A.DangerousGoods));
  M.SVHCList().AddSVHCData(A.SVHCList());
  MixLogisticsData(M, A);
  MixSalesData(M, A);
  return true;
}

// Called for options only. Code 2 outranks 3, and 3 outranks everything else: own 3 with an added
// 2 becomes 2 and takes the option's text, while own 2 stays as it is whatever follows.
void tPMDMixer::MixSuccessorInfo(tPartNoPMDRawData& M, const tPartNoPMDRawData& A) {
  static const QString k2 = QStringLiteral("2");
  static const QString k3 = QStringLiteral("3");
  const QString lOwn = M.SuccessorAttribABK.vValue;
  const QString lAdd = A.SuccessorAttribABK.vValue;
  if (lOwn == k2) return;
  if (lAdd == k2) {
    M.SuccessorAttribABK = TAtomarString::Create(k2);
    M.SuccessorInfoABK() = A.SuccessorInfoABK();
    return;
  }
  if (lOwn == k3 || lAdd == k3) {
    M.SuccessorAttribABK = TAtomarString::Create(k3);
    if (!vSuccessorInfoOnlyFromBase) {
      if (lAdd != k3) {
        // Stays set until the next StartMixer. From then on further options leave the text alone,
        // unless one with code 2 replaces it.
        vSuccessorInfoOnlyFromBase = true;
        if (const tPartNoPMDRawData* lBase = vBaseDataList.At(0))
          M.SuccessorInfoABK() = lBase->SuccessorInfoABK();
      }
      M.SuccessorInfoABK().AddMultiLangText(A.SuccessorInfoABK(), true);
    }
    return;
  }
  // Neither side has code 2 or 3: any other code of the article is dropped with its text, even
  // when the option has no code at all.
  M.SuccessorAttribABK = TAtomarString();
  M.SuccessorInfoABK().Clear();
}

void tPMDMixer::MixLogisticsData(tPartNoPMDRawData& pMix, const tPartNoPMDRawData& pAdd) {
  tPartNoPMDLogisticsData& M = pMix.Logistics();
  const tPartNoPMDLogisticsData& A = pAdd.Logistics();
  // Only the logistics part is skipped when one side has none loaded; MixData still goes on to the
  // sales data.
  if (!M.LOADED || !A.LOADED) return;
  const bool lShort = pAdd.PType() == pmdtShortData;
  if (lShort) {
    TakeWhenValue(M.MetalData().FlagRawMatAbs, A.MetalData().FlagRawMatAbs);
    TakeWhenValue(M.MetalData().MetalFactor, A.MetalData().MetalFactor);
    TakeWhenValue(M.ORBELTProductNumber, A.ORBELTProductNumber);
  } else {
    // Weight is added only for materials assigned on both sides. The type is compared again after
    // the lookup, so the weight of a different material cannot be added.
    for (int i = 0; i < TMetalData::Count(); ++i) {
      tRawMatEntry* lOwn = M.MetalData().Items(i);
      const tRawMatEntry* lOther = A.MetalData().GetRawMatEntryFromKey(lOwn->RMType());
      if (lOther && lOwn->RMType() == lOther->RMType() && lOwn->Assigned() && lOther->Assigned())
        lOwn->Weight().AddWeight(lOther->Weight());
    }
  }
  TakeWhenValue(M.FlagRPProd, A.FlagRPProd);
  if (IsLater(A.RoHS, M.RoHS)) M.RoHS = A.RoHS;

  // Walks the mix's own supplier types, so a type found only in the addition is not taken over;
  // supplier countries, in contrast, are added further down.
  for (int i = 0; i < M.SupplierTypeCount(); ++i) {
    tPartNoPMDSupplierTypeData* lOwn = M.GetSupplierTypeNr(i);
    const tPartNoPMDSupplierTypeData* lOther = A.GetSupplierType(lOwn->Key.vValue);
    if (!lOther) continue;
    MixSupplierType(*lOwn, *lOther, lShort);
    // Org id and country move together, so the country keeps belonging to the org id beside it. An
    // addition with country "XX" changes neither.
    if (lOwn->OrgID.vValue != lOther->OrgID.vValue && lOther->OrgID.vAssigned &&
        lOther->Country.vValue != QLatin1String("XX")) {
      lOwn->OrgID = lOther->OrgID;
      lOwn->Country = lOther->Country;
    }
  }
  for (int i = 0; i < M.SupplierCountryCount(); ++i) {
    tPartNoPMDSupplierCountry* lOwn = M.GetSupplierCountryNr(i);
    if (const tPartNoPMDSupplierCountry* lOther = A.GetSupplierCountry(lOwn->Key.vValue))
      MixSupplierCountry(*lOwn, *lOther, lShort);
  }
  // Runs after the merge loop, so a country copied here is not merged with its own source.
  for (int i = 0; i < A.SupplierCountryCount(); ++i) {
    const tPartNoPMDSupplierCountry* lOther = A.GetSupplierCountryNr(i);
    if (M.SupplierCountryExists(lOther->Key.vValue)) continue;
    if (tPartNoPMDSupplierCountry* lNew = M.AddSupplierCountry(lOther->Key)) lNew->LoadFromSource(*lOther);
  }
  // Values are appended in mixing order rather than replaced: "A" in the mix and "B" in the
  // addition give "AB".
  for (int i = 0; i < tPartNoPMDLogisticsData::kHueBCount; ++i)
    if (A.HueB[size_t(i)].vAssigned)
      M.HueB[size_t(i)] = TAtomarString::Create(M.HueB[size_t(i)].vValue + A.HueB[size_t(i)].vValue);
}

void tPMDMixer::MixSupplierType(tPartNoPMDSupplierTypeData& T, const tPartNoPMDSupplierTypeData& S,
                                bool pShortData) {
  if (pShortData) {
    TakeWhenValue(T.ExternalSupplierPN, S.ExternalSupplierPN);
    if (S.PreferedSupplier.vAssigned) T.PreferedSupplier = S.PreferedSupplier;
  } else {
    TakeWhenAbove0(T.PackagingQtyLarge, S.PackagingQtyLarge);
  }
  // For both kinds of addition the last positive quantity replaces the earlier one; quantities are
  // neither summed nor compared.
  TakeWhenAbove0(T.PackagingQtyNormal, S.PackagingQtyNormal);
  TakeWhenAbove0(T.OrderQtyMin, S.OrderQtyMin);
  TakeWhenAbove0(T.OrderQtyStd, S.OrderQtyStd);
  TakeWhenAbove0(T.OrderQtyMax, S.OrderQtyMax);
  if (S.PackagingQtyUnit.vAssigned) T.PackagingQtyUnit = S.PackagingQtyUnit;
  // Only a yes is taken over, so once one record is on request, a later no does not undo it.
  if (Yes(S.DeliveryTimeOnRequest)) T.DeliveryTimeOnRequest = S.DeliveryTimeOnRequest;
  // The longest delivery time wins.
  if (S.DeliveryTime.vAssigned && S.DeliveryTime.vValue > T.DeliveryTime.vValue)
    T.DeliveryTime = S.DeliveryTime;
  // Tested on the merged values: own time 1 with an added 3 gives 3 and empties the preferred
  // type, while 1 with 1 keeps it unless delivery is on request.
  if (T.DeliveryTime.vValue > 1 || Yes(T.DeliveryTimeOnRequest))
    T.PreferedType = TAtomarString::Create(QString());
}

void tPMDMixer::MixSupplierCountry(tPartNoPMDSupplierCountry& C, const tPartNoPMDSupplierCountry& S,
                                   bool pShortData) {
  // Short data does not count as approved even when its flag says yes, so it cannot overwrite with
  // empty values below.
  const bool lApproved = Yes(S.ECCApproval) && !pShortData;
  // Read from the unmixed article, because short data may already have replaced SalesGCK in the
  // mix. When it matches "PN*", the commodity code in the mix is kept.
  const tPartNoPMDRawData* lBase = vBaseDataList.At(0);
  const bool lGCK = lBase && TextMatchesMask(lBase->Sales().SalesGCK.vValue, QStringLiteral("PN*"));
  if (lApproved) {
    C.DateECCApproval = S.DateECCApproval;
    C.ECCApproval = S.ECCApproval;
  }
  // An approved option passes on empty values too, as long as they are assigned, so it can clear a
  // field. From other records only non-empty text is taken.
  const auto lTakeText = [lApproved](TAtomarString& pTarget, const TAtomarString& pSource) {
    if (pSource.vAssigned && (lApproved || !pSource.vValue.isEmpty())) pTarget = pSource;
  };
  if (!lGCK) lTakeText(C.CommodityCode, S.CommodityCode);
  lTakeText(C.QtyUnitCC, S.QtyUnitCC);
  lTakeText(C.OriginCountryMat, S.OriginCountryMat);
  lTakeText(C.OriginRegionMat, S.OriginRegionMat);
  lTakeText(C.FlagCountryCodeDefinite, S.FlagCountryCodeDefinite);
  lTakeText(C.OriginCountryPRAEF, S.OriginCountryPRAEF);
  if (S.PreferenceKZOnRequest.vAssigned && lApproved) C.PreferenceKZOnRequest = S.PreferenceKZOnRequest;
  if (S.EnhUSStatusECC.vAssigned && lApproved) C.EnhUSStatusECC = S.EnhUSStatusECC;
  if (S.CFSpecScaleUnitCC.vAssigned && (lApproved || S.CFSpecScaleUnitCC.vValue != 0))
    C.CFSpecScaleUnitCC = S.CFSpecScaleUnitCC;
  if ((S.CommodityCodeAltForeignCommerce.vAssigned && lApproved) ||
      !S.CommodityCodeAltForeignCommerce.vValue.isEmpty())
    C.CommodityCodeAltForeignCommerce = S.CommodityCodeAltForeignCommerce;
  // A flag other than "1" is taken only together with a non-blank S.AL; a "1" from an addition
  // does not replace what the mix has.
  if (S.FlagIranApproved.vAssigned && S.FlagIranApproved.vValue != QLatin1String("1") &&
      !S.AL.vValue.trimmed().isEmpty())
    C.FlagIranApproved = S.FlagIranApproved;
  TakeWhenValue(C.ECCN, S.ECCN);
  TakeWhenValue(C.AL, S.AL);
  if (!pShortData) {
    // Only preferences that hold for the option too hold for the classified article.
    tPartNoPMDSupplierPreferenceList& lPrefs = C.Preferences();
    // Goes backwards because RemoveEntry shortens the list; forwards, the entry after a removed
    // one would be skipped. With CH and JP in the mix and only CH in the option, JP goes; an
    // option without preferences removes all of them.
    for (int i = lPrefs.Count() - 1; i >= 0; --i) {
      const QString lCountry = lPrefs.At(i)->PrefCountry();
      if (!S.Preferences().Exists(lCountry)) lPrefs.RemoveEntry(lCountry);
    }
  }
}

void tPMDMixer::MixSalesData(tPartNoPMDRawData& pMix, const tPartNoPMDRawData& pAdd) {
  tPartNoPMDSalesData& M = pMix.Sales();
  const tPartNoPMDSalesData& A = pAdd.Sales();
  if (!M.LOADED || !A.LOADED) return;
  const bool lShort = pAdd.PType() == pmdtShortData;
  if (!lShort && pAdd.PType() != pmdtOption) return;
  tPartNoPriceTypes& lOwnPrices = M.PriceTypes();
  const tPartNoPriceTypes& lAddPrices = A.PriceTypes();

  if (lShort) {
    TakeWhenValue(M.SoftwareClass, A.SoftwareClass);
    TakeWhenValue(M.SalesGCK, A.SalesGCK);
    TakeWhenValue(M.SalesFAGR, A.SalesFAGR);
    TakeWhenValue(M.PriceGroupHeadOffice, A.PriceGroupHeadOffice);
    if (A.PriceGroupRegional().HasValue()) M.SetPriceGroupRegional(A.PriceGroupRegional());
    for (int i = 0; i < tPartNoPMDSalesValues::kListCodeCount; ++i)
      TakeWhenValue(M.ListCodes[size_t(i)], A.ListCodes[size_t(i)]);
    TakeWhenValue(M.FlagBAZAARExclusion, A.FlagBAZAARExclusion);
    TakeWhenValue(M.ProductClass, A.ProductClass);
    // Short data replaces a price type of the same key and adds the others.
    for (int i = 0; i < lAddPrices.PriceTypeCount(); ++i) {
      const tPartNoPriceType* lSource = lAddPrices.GetPartNoPriceTypeNr(i);
      // Works on a copy, since the addition is const and its gaps may have to be filled from the
      // mix.
      std::unique_ptr<tPartNoPriceType> lAddType = lOwnPrices.NewPriceType(lSource->PType());
      lAddType->LoadFromSource(lSource);
      tPartNoPriceType* lOwn = lOwnPrices.GetPartNoPriceType(lSource->PType());
      // Quantity and unit are replaced as a pair when either is missing, so a quantity is not
      // combined with a unit from another record. This must happen before lOwn is overwritten, as
      // its old values are the source.
      if (lOwn && (!lAddType->PriceQty.vAssigned || !lAddType->QtyUnit.vAssigned)) {
        lAddType->PriceQty = lOwn->PriceQty;
        lAddType->QtyUnit = lOwn->QtyUnit;
      }
      if (lOwn)
        lOwn->LoadFromSource(lAddType.get());
      else
        lOwnPrices.CreatePriceData(*lAddType);
    }
    M.CustomerStyles().LoadFromSource(A.CustomerStyles());
  } else {
    M.RegGrossWeight().AddWeight(A.RegGrossWeight());
    if (A.FlagBAZAARExclusion.HasValue()) {
      // A filled flag changes only for certain pairs: own "3" with an added "2" becomes "2", but
      // own "2" with an added "3" stays "2". An added "7" always replaces, and an own "0" is
      // always replaced.
      const QString lOwn = M.FlagBAZAARExclusion.vValue;
      const QString lAdd = A.FlagBAZAARExclusion.vValue;
      if (lOwn.isEmpty()) {
        M.FlagBAZAARExclusion = A.FlagBAZAARExclusion;
      } else if (lAdd == QLatin1String("7") || lOwn == QLatin1String("0") ||
                 ((lAdd == QLatin1String("1") || lAdd == QLatin1String("2") || lAdd == QLatin1String("4")) &&
                  (lOwn == QLatin1String("3") || lOwn == QLatin1String("4")))) {
        M.FlagBAZAARExclusion = A.FlagBAZAARExclusion;
        M.FlagPriceDisplay = A.FlagPriceDisplay;
      }
    }
    // An option without any price costs nothing extra; adding its empty
    // set would drop every price of the classified article.
    if (lAddPrices.PriceTypeCount() > 0) lOwnPrices.ADD(lAddPrices);
    if (A.CustomerStyles().Count() > 0) {
      if (M.CustomerStyles().Count() > 0) {
        // Only customers who have both keep their style.
        const QStringList lOwn =
            M.CustomerStyles().GetAsString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Loops over the list of numbers taken beforehand, so removing a customer does not disturb
        // the iteration.
        for (const QString& lCustNr : lOwn)
          if (!A.CustomerStyles().Exists(lCustNr)) M.CustomerStyles().Remove(lCustNr);
      } else {
        M.CustomerStyles().LoadFromSource(A.CustomerStyles());
      }
    }
  }

  // Applies to short data and options alike; texts the addition lacks leave the mix untouched.
  for (const tTextPair& lPair : kSalesTextPairs)
    if (const tPartNoSalesText* lText = A.Texts().GetPartNoSalesText(QString::fromLatin1(lPair.vAddKey)))
      M.Texts().AddText(QString::fromLatin1(lPair.vMixKey), *lText);

  const tPartNoMilestone& lAddMilestone = A.ActualMilestone();
  if (lAddMilestone.Assigned()) {
    const tPartNoMilestone& lOwnMilestone = M.ActualMilestone();
    const int lAddPrio = lAddMilestone.GetPrio();
    const int lOwnPrio = lOwnMilestone.GetPrio();
    // The lower priority number wins, and the later date decides a tie: an added 2 beats an own 3,
    // while an added 4 changes nothing, not even the single milestones below. Both priorities are
    // read before the mix is overwritten.
    if (lAddPrio < lOwnPrio || (lAddPrio == lOwnPrio && IsLater(lAddMilestone.Date, lOwnMilestone.Date))) {
      M.ActualMilestone().LoadFromSource(lAddMilestone);
      for (int i = 0; i < tPartNoMilestones::Count(); ++i) {
        tPartNoMilestone* lOwn = M.Milestones().Items(i);
        const tPartNoMilestone* lOther = A.Milestones().Items(i);
        // Milestones are paired by position, and only fields the addition really has are copied,
        // so the mix keeps its own date where the addition has none.
        if (!lOwn || !lOther || !lOther->Assigned()) continue;
        if (lOther->Date.HasDate()) lOwn->Date = lOther->Date;
        if (lOther->Clearance.vAssigned) lOwn->Clearance = lOther->Clearance;
        if (lOther->DataQuality.vAssigned) lOwn->DataQuality = lOther->DataQuality;
      }
    }
  }

  for (int i = 0; i < tPartNoInfosWithDates::Count(); ++i) {
    tPartNoInfoWithDate* lOwn = M.MiscRegionalInfos().Items(i);
    const tPartNoInfoWithDate* lOther = A.MiscRegionalInfos().Items(i);
    if (!lOwn || !lOther) continue;
    // Texts are joined, not replaced: "A" and "B" become "AB". The date beside them becomes the
    // later of the two, provided both are set.
    if (lOther->Info.vAssigned) lOwn->Info = TAtomarString::Create(lOwn->Info.vValue + lOther->Info.vValue);
    if (IsLater(lOther->IDate, lOwn->IDate)) lOwn->IDate = lOther->IDate;
  }
}

// Takes two passes over the unmixed records, since the mix holds only one merged org id. The first
// finds the earliest record whose id has a replacement, the second a record that already carries
// that replacement. If the article has O1, an option O2 and the table maps O1 to O2, the option's
// supplier data is used. Without such a record the mix stays unchanged.
void tPMDMixer::MixOrgIDSupplier() {
  QString lReplacement;
  for (const auto& lRecord : vBaseDataList) {
    const tPartNoPMDSupplierTypeData* lType = lRecord->Logistics().GetSupplierType(kOrgIDSupplier);
    if (!lType) continue;
    lReplacement = vOrgIDReplacer.GetOrgIDOut(lType->OrgID.vValue);
    if (!lReplacement.isEmpty()) break;
  }
  if (lReplacement.isEmpty()) return;
  for (const auto& lRecord : vBaseDataList) {
    const tPartNoPMDLogisticsData& lSource = lRecord->Logistics();
    const tPartNoPMDSupplierTypeData* lType = lSource.GetSupplierType(kOrgIDSupplier);
    if (!lType || lType->OrgID.vValue != lReplacement) continue;
    tPartNoPMDLogisticsData& lMix = vPNData->Logistics();
    if (tPartNoPMDSupplierTypeData* lOwn = lMix.AddSupplierType(TAtomarString::Create(kOrgIDSupplier)))
      lOwn->LoadFromSource(*lType);
    // The country data comes from the same record as the supplier, replacing what the merge
    // produced, so the two belong together.
    if (const tPartNoPMDSupplierCountry* lCountry = lSource.GetSupplierCountry(lType->Country.vValue)) {
      tPartNoPMDSupplierCountry* lOwnCountry = lMix.GetSupplierCountry(lType->Country.vValue);
      if (!lOwnCountry) lOwnCountry = lMix.AddSupplierCountry(lType->Country);
      if (lOwnCountry) lOwnCountry->LoadFromSource(*lCountry);
    }
    return;
  }
}

// ---- catalogue mixer ------------------------------------------------------------------

tPMDMixerLMR::tPMDMixerLMR(tDBBackend* pDBBackend, const QString& pRegion)
    : tPMDMixer(pDBBackend, std::make_unique<tPartNoPMDRawDataLMR>(pmdtNone)), vRegion(pRegion) {}

// The cast holds because the constructor hands the base class a tPartNoPMDRawDataLMR.
tPartNoPMDRawDataLMR& tPMDMixerLMR::PartNoDataLMR() {
  return static_cast<tPartNoPMDRawDataLMR&>(PartNoData());
}

// The list of mixed records begins with the classified article, under an empty option and position
// 0. Its prices come from the argument and so still include the calculated ones cleared from the
// mix.
bool tPMDMixerLMR::StartMixer(const tPartNoPMDRawData& pPartNoBaseData) {
  if (!tPMDMixer::StartMixer(pPartNoBaseData)) return false;
  tMixerInfosLMR& lInfos = PartNoDataLMR().MixerInfos();
  lInfos.Clear();
  lInfos.Add(std::make_unique<tMixerInfoLMR>(pPartNoBaseData.Key.GetCompleteNumber(),
                                             pPartNoBaseData.Sales().PriceTypes(), QString(), 0,
                                             pPartNoBaseData.PType()));
  return true;
}

bool tPMDMixerLMR::MixToPartNoData(int pPosition, const QString& pOption, const tPartNoPMDRawData& pAddData) {
  // An addition that failed with an exception gets no entry in the list.
  if (!tPMDMixer::MixToPartNoData(pPosition, pOption, pAddData)) return false;
  tPartNoPMDRawDataLMR& lMix = PartNoDataLMR();
  lMix.MixerInfos().Add(std::make_unique<tMixerInfoLMR>(
      pAddData.Key.GetCompleteNumber(), pAddData.Sales().PriceTypes(), pOption, pPosition, pAddData.PType()));
  // The addition may be a plain record without this setting; the cast then gives null and the mix
  // keeps its own. Otherwise the last short data that brings prices decides.
  const auto* lAdd = dynamic_cast<const tPartNoPMDRawDataLMR*>(&pAddData);
  if (lAdd && lAdd->PType() == pmdtShortData && lAdd->Sales().PriceTypes().PriceTypeCount() > 0)
    lMix.SetUseMCLogic(lAdd->UseMCLogic());
  return true;
}

bool tPMDMixerLMR::EndMixer() {
  const bool lResult = tPMDMixer::EndMixer();
  if (vRegion == kWholeUnitRegion) return RaiseScalePrices();
  return lResult;
}

// Waits until everything is mixed, since a later short data record may still bring a regional
// price group; only without one does the head office's apply.
void tPMDMixerLMR::AfterMix() {
  tPartNoPMDSalesDataLMR& lSales = PartNoDataLMR().Sales();
  if (!lSales.PriceGroupRegional().HasValue()) lSales.SetPriceGroupRegional(lSales.PriceGroupHeadOffice);
}

bool tPMDMixerLMR::MixData(tPartNoPMDRawData& pMix, const tPartNoPMDRawData& pAdd) {
  if (!tPMDMixer::MixData(pMix, pAdd)) return false;
  if (pAdd.PType() == pmdtShortData) {
    TakeWhenValue(pMix.MFN, pAdd.MFN);
    TakeWhenValue(pMix.CustomerSpecificID, pAdd.CustomerSpecificID);
  }
  return true;
}

// Changes the prices in place, one by one, so after a false result some may already be raised and
// others not.
bool tPMDMixerLMR::RaiseScalePrices() {
  try {
    tPartNoPriceTypes& lTypes = PartNoData().Sales().PriceTypes();
    for (int t = 0; t < lTypes.PriceTypeCount(); ++t) {
      tPartNoPriceType* lType = lTypes.GetPartNoPriceTypeNr(t);
      // Scale numbers start at 1, unlike the price type index above.
      for (int n = 1; n <= lType->PriceScaleCount(); ++n) {
        const tPartNoPrice lScale = lType->GetPriceForScaleNo(n);
        const qint64 lScaled = lScale.Price.vValue.Scaled();
        // Whole prices must be skipped, as the formula below would turn 12.00 into 13. Prices on
        // request stay as they are.
        if (lScale.Price.vOnRequest || lScaled % Currency::kScale == 0) continue;
        // Adds one unit and lets the integer division drop the fraction: 12.25 becomes 13.25 and
        // then 13.
        const qint64 lWhole = (lScaled + Currency::kScale) / Currency::kScale * Currency::kScale;
        lType->CreatePriceScale(n, lScale.Scale, TAtomarCurrency::Create(Currency::FromScaled(lWhole)));
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
