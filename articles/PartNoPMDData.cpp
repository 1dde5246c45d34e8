/*
 * Fills, copies, clears and prints one article record, and answers its fields by value name.
 * Tables of value names and member pointers feed both the readers and the text dump, so a field in
 * them is named once. A name is split into head and tail: the head picks a reader from one shared
 * table, and the tail goes on to a part of the record or serves as language or unit. The dump
 * builds one list of names and values, from which text block, header line and data line are made.
 * GetVendorData hands out a view into the record's own logistics data.
 */
#include "articles/PartNoPMDData.h"

#include <QStringList>
#include <exception>
#include <vector>

#include "articles/PMDValueNames.h"

namespace {

using T = tPartNoPMDRawData;

// A language the text lacks gives an empty string, so readers and dump need no null test.
QString LangTextOf(const TMultiLangText& pText, const QString& pLangISO) {
  const TLangText* lText = pText.GetAsLangText(pLangISO);
  return lText ? PMDText(lText->Text()) : QString();
}

// Value fields of the record: value name and field, in declared order.
struct tTextField {
  // A pointer to member names the field without a record, so one table serves any record the
  // readers or the dump are given.
  const char* vName;
  TAtomarString T::* vField;
};

// Fields from XDS to Labor, and from CreationDateFDB to DangerousGoods,
// are dumped in this order; the readers take every one.
const tTextField kTextFieldsA[] = {
    {"YYBCNORM", &T::NormByte}, {"ZDXG_KDSPZ", &T::CustomerSpecificID}, {"MTART", &T::MaterialType},
    {"MBRSH", &T::Sector},      {"MATKL", &T::MaterialGroup},           {"MEINS", &T::BaseQtyUnit},
    {"LABOR", &T::Labor},
};

// Dumped between the date fields and "ZDXG_PRODIS". The text fields are split into groups because
// other fields stand between them in the dump; moving a line to another group moves its column.
const tTextField kTextFieldsB[] = {
    {"ZDXG_ABGEB", &T::DataVendorCode},
    {"ZDXG_VERANTW", &T::MaintenanceStewardship},
    {"ZDXG_VERTRIEB", &T::SalesRegions},
    {"ZDXG_YYMASCH", &T::SalesCapability},
    {"ZDXG_YYLGBK", &T::LGCK},
    {"ZDXG_YYBCEZNDR", &T::ProductNumberPrint},
    {"ZDXG_YYBCEZNSO", &T::ProductNumberSort},
    {"ZDXG_YYSUBST_NT", &T::SubstTypeProdBusiness},
    {"ZDXG_YYSUBST_ET", &T::SubstTypeSparePartBusiness},
    {"ZDXG_YYNACHFKZ", &T::SuccessorAttribABK},
    {"ZDXG_YYSUBKZ", &T::SubstitutionAttrib},
    {"ZDXG_VZPRE", &T::BasePriceGKey},
    {"ZDXG_AKAKY", &T::ShortDataDotPositions},
    {"ZDXG_KMAT", &T::KMATReference},
    {"ZDXS_YYBCENSO_NF", &T::SuccessorNumberSort},
};

// Dumped between "ZDXG_SWPF" and "ZDXG_MHAFR".
const tTextField kTextFieldsC[] = {
    {"ZDXG_KZKFG", &T::KFGAttr},
    {"ZDXG_BISMT", &T::OldMaterialNumber},
    {"ZDXG_TECH_PRDGR", &T::TechProductGroup},
};

// Dumped between "ZDXG_MHAFR" and "ZDXG_GEFAGUT".
const tTextField kTextFieldsD[] = {
    {"ZDXG_GEFAHR", &T::HazardousMaterialFlag},
    {"ZDXG_SICHRA", &T::HazardousMaterialAdvice},
    {"ZDXG_KONFIG_URL", &T::ConfiguratorLink},
    {"ZDXG_PRODV", &T::ProductStewardship},
};

// Dates are kept apart from the text fields since they go through PMDDay instead of PMDText.
struct tDateField {
  const char* vName;
  TAtomarDateTime T::* vField;
};

const tDateField kDateFields[] = {
    {"ZDXG_FDBGT", &T::CreationDateFDB}, {"ERSDA", &T::CreationDatePMD}, {"LAEDA", &T::LastChangeDate}};

// Successor information: value name and language.
const struct {
  // The language cannot be derived from the name: "ZDXG_NACHF" has no suffix, and "_SP" reads
  // "ES".
  const char* vName;
  const char* vLang;
} kSuccessorInfos[] = {
    {"ZDXG_NACHF", "DE"}, {"ZDXG_NACHF_EN", "EN"}, {"ZDXG_NACHF_FR", "FR"}, {"ZDXG_NACHF_SP", "ES"}};

// Every text field, whatever its group.
template <class tFunc>
void ForEachTextField(tFunc pFunc) {
  // A new array has to be added here as well as to the dump, or its fields have no reader.
  for (const tTextField& f : kTextFieldsA) pFunc(f);
  for (const tTextField& f : kTextFieldsB) pFunc(f);
  for (const tTextField& f : kTextFieldsC) pFunc(f);
  for (const tTextField& f : kTextFieldsD) pFunc(f);
}

QString Latin(const char* pText) { return QString::fromLatin1(pText); }

const tPMDReaders<T>& RecordReaders() {
  // Built at the first use and const from then on, so pointers that FindReader gives out stay
  // valid. The lambdas hold no record; it comes as an argument, which lets one table serve every
  // record.
  static const tPMDReaders<T> kReaders = [] {
    tPMDReaders<T> r;
    // Parts.
    r.Add(QStringLiteral("SALES"), [](const T& p, const QString& pTail, qint32 pQty) {
      // The tail is a value name of its own and is resolved by the sales data. The order quantity
      // matters for SALES and LOGISTICS; the other readers ignore it.
      return p.Sales().GetValueFromPMDName(pTail, pQty);
    });
    r.Add(QStringLiteral("LOGISTICS"), [](const T& p, const QString& pTail, qint32 pQty) {
      return p.Logistics().GetValueFromPMDName(pTail, pQty);
    });
    r.Add(QStringLiteral("SHORTTEXT"),
          [](const T& p, const QString& pLang, qint32) { return LangTextOf(p.ShortText(), pLang); });
    r.Add(QStringLiteral("FOOTNOTES"),
          [](const T& p, const QString& pTail, qint32) { return p.FootNotes().GetValueFromPMDName(pTail); });
    r.Add(QStringLiteral("EAN"),
          [](const T& p, const QString& pTail, qint32) { return p.EANList().GetValueFromPMDName(pTail); });
    r.Add(QStringLiteral("TAX"),
          [](const T& p, const QString& pTail, qint32) { return p.TaxFlagList().GetValueFromPMDName(pTail); });
    // "BATTERY.0.BATT_GEW.KG" is cut three times: by the record into "BATTERY" and the rest, by
    // the list into index 0 and "BATT_GEW.KG", and by the battery into name and unit.
    r.Add(QStringLiteral("BATTERY"),
          [](const T& p, const QString& pTail, qint32) { return p.BatteryList().GetValueFromPMDName(pTail); });
    // Identity.
    r.Add(QStringLiteral("DT"), [](const T& p) { return PMDText(p.DataType); });
    // Key is the number that CacheKey uses; the constructor starts PartNo off with the same value.
    r.Add(QStringLiteral("AAA"), [](const T& p) { return p.Key.GetCompleteNumber(); });
    r.Add(QStringLiteral("MLFB"), [](const T& p) { return p.PartNo.GetCompleteNumber(); });
    r.Add(QStringLiteral("MLFB_PART"), [](const T& p) { return p.PartNo.Value(); });
    r.Add(QStringLiteral("MLFB_OPTIONS"), [](const T& p) { return p.PartNo.Options(); });
    r.Add(QStringLiteral("CORE"), [](const T& p) { return p.BasePartNo.Value(); });
    r.Add(QStringLiteral("TAG"), [](const T& p) { return p.TAG(); });
    // Value fields.
    ForEachTextField([&r](const tTextField& f) {
      r.Add(Latin(f.vName), [f](const T& p) { return PMDText(p.*f.vField); });
    });
    for (const tDateField& f : kDateFields) r.Add(Latin(f.vName), [f](const T& p) { return PMDDay(p.*f.vField); });
    r.Add(QStringLiteral("ZDXG_XDS"), [](const T& p) { return PMDText(p.XDS); });
    r.Add(QStringLiteral("SPART"), [](const T& p) { return PMDText(p.Branch); });
    r.Add(QStringLiteral("EXTWG"), [](const T& p) { return PMDText(p.ProductGroup); });
    r.Add(QStringLiteral("ZDXG_COKEY"), [](const T& p) { return PMDText(p.CostDistribution); });
    r.Add(QStringLiteral("ZDXG_PRODIS"), [](const T& p) { return PMDText(p.ProdisAttr); });
    r.Add(QStringLiteral("ZDXG_SWPF"), [](const T& p) { return PMDText(p.SWMaintAgreement); });
    r.Add(QStringLiteral("ZDXG_MHAFR"), [](const T& p) { return PMDText(p.InternalWarrDurat); });
    r.Add(QStringLiteral("ZDXG_GEFAGUT"), [](const T& p) { return PMDText(p.DangerousGoods); });
    r.Add(QStringLiteral("VREG"), [](const T& p) { return PMDText(p.SaleLimitedToRegions); });
    r.Add(QStringLiteral("MFN"), [](const T& p) { return PMDText(p.MFN); });
    // Weights and dimensions; the tail is the unit.
    r.Add(QStringLiteral("GROSSWEIGHT"), [](const T& p) { return p.GrossWeight().GetAsText(true); });
    // The tail is the target unit, with three decimals; "GROSSWEIGHT" above takes no tail and
    // gives the weight's own text.
    r.Add(QStringLiteral("BRGEW"),
          [](const T& p, const QString& pUnit, qint32) { return PMDWeightAs(p.GrossWeight(), pUnit, 3); });
    r.Add(QStringLiteral("ZDXG_BRGEW_AA"), [](const T& p) { return PMDText(p.GrossWeight().OnRequest()); });
    r.Add(QStringLiteral("GWEI"), [](const T& p) { return PMDText(p.GrossWeight().WUnit()); });
    r.Add(QStringLiteral("NETWEIGHT"), [](const T& p) { return p.NetWeight().GetAsText(true); });
    r.Add(QStringLiteral("NTGEW"),
          [](const T& p, const QString& pUnit, qint32) { return PMDWeightAs(p.NetWeight(), pUnit, 3); });
    r.Add(QStringLiteral("ZDXG_GEWICHT_AA"), [](const T& p) { return PMDText(p.NetWeight().OnRequest()); });
    r.Add(QStringLiteral("LAENGE"), [](const T& p, const QString& pUnit, qint32) {
      return p.Dimensions().GetLengthAs(pUnit).ValueAsStrF(3);
    });
    r.Add(QStringLiteral("BREITE"), [](const T& p, const QString& pUnit, qint32) {
      return p.Dimensions().GetWidthAs(pUnit).ValueAsStrF(3);
    });
    r.Add(QStringLiteral("HOEHE"), [](const T& p, const QString& pUnit, qint32) {
      return p.Dimensions().GetHeightAs(pUnit).ValueAsStrF(3);
    });
    r.Add(QStringLiteral("DIMENSIONSTR"), [](const T& p) { return p.Dimensions().GetAsText(); });
    r.Add(QStringLiteral("MEABM"), [](const T& p) { return PMDText(p.Dimensions().MUnit()); });
    for (const auto& s : kSuccessorInfos) {
      // Copied into the reader, because this string ends with the loop pass while the reader
      // stays.
      const QString lLang = Latin(s.vLang);
      r.Add(Latin(s.vName), [lLang](const T& p) { return LangTextOf(p.SuccessorInfoABK(), lLang); });
    }
    return r;
  }();
  return kReaders;
}

// Read by name for each storage location in the dump; their order is the order of the columns.
constexpr const char* kSupplierTypeNames[] = {
    "LAND1",      "ZDXG_LIFNR", "ZDXG_LIFZ",  "ZDXG_LIFZ_AA", "ZDXG_MINBM",     "ZDXG_NORBM",
    "ZDXG_MAXBM", "ZDXG_VPART", "ZDXG_VPMNO", "ZDXG_VPMGR",   "ZDXG_VPMEH",     "ZDXG_FREMDLIEF",
    "ZDXG_ERZLIEF", "ZDXG_VLIEF", "ZDXG_LFVKZ"};

// Read in the same way for each supplier country, whose key the dump writes first as "LAND1".
constexpr const char* kSupplierCountryNames[] = {
    "STAWN",     "STAWNP",        "ZDXG_BESME_FAKT", "EXPME",          "HERKL",      "HERKR",
    "ZDXG_YYPUL", "ZDXG_ECCN",    "ZDXG_ALNUM",      "ZDXG_ECC_FREI",  "ZDXG_YYUSSTATUS", "ZDXG_PRFAA",
    "ZDXG_ECC_FRDAT", "ZDXG_YYLKZ_DEFINITE", "ZDXG_ARABV", "SECGK"};

}  // namespace

// ---- construction, Clear, copy ---------------------------------------------------------

tPartNoPMDRawData::tPartNoPMDRawData(const QString& pPartNo, tPartNoPMDType pPType,
                                     std::unique_ptr<tPartNoPMDSalesData> pSales)
    : vSales(pSales ? std::move(pSales) : std::make_unique<tPartNoPMDSalesData>()) {
  // vSales is set by the initialiser even for a null pSales, which Clear needs as it dereferences
  // it. Clear also resets the type to pmdtNone, so the type is set after it.
  tPartNoPMDRawData::Clear();
  tPartNoPMDRawData::SetPType(pPType);
  Key = tPartNoRec::Create(pPartNo);
  PartNo = Key;
}

// The record is first built complete with sales data of its own, because LoadFromSource fills the
// existing parts rather than creating them.
tPartNoPMDRawData::tPartNoPMDRawData(const tPartNoPMDRawData& pSource) : tPartNoPMDRawData(pSource.vPType) {
  tPartNoPMDRawData::LoadFromSource(pSource);
}

void tPartNoPMDRawData::Clear() {
  // The separators too go back to their defaults, tab and CRLF, so other ones must be set after
  // Clear.
  vFieldSeparator = QStringLiteral("\t");
  vLineSeparator = QStringLiteral("\r\n");
  LOADED = false;
  vTAG.clear();
  SetPType(pmdtNone);
  // The view points into the logistics data, which is cleared below.
  vVendorData.Clear();
  // Assigning a fresh base object resets the plain value fields in one step. A field added to
  // tPartNoPMDRawDataValues is covered by this, while a member of this class needs its own line in
  // Clear and in LoadFromSource.
  static_cast<tPartNoPMDRawDataValues&>(*this) = tPartNoPMDRawDataValues();
  vGrossWeight.Clear();
  vNetWeight.Clear();
  vDimensions.Clear();
  vEANList.Clear();
  vTaxFlagList.Clear();
  vBatteryList.Clear();
  vSVHCList.Clear();
  vFootNotes.Clear();
  vSuccessorInfoABK.Clear();
  vShortText.Clear();
  vSales->Clear();
  vLogistics.Clear();
}

bool tPartNoPMDRawData::LoadFromSource(const tPartNoPMDRawData& pSource) {
  if (&pSource == this) return true;
  try {
    // Leaves the vendor view empty, and it is not copied below: the source's view points into the
    // source's logistics data.
    Clear();
    vFieldSeparator = pSource.vFieldSeparator;
    vLineSeparator = pSource.vLineSeparator;
    LOADED = pSource.LOADED;
    vTAG = pSource.vTAG;
    SetPType(pSource.vPType);
    static_cast<tPartNoPMDRawDataValues&>(*this) = pSource;
    vGrossWeight.LoadFromSource(pSource.vGrossWeight);
    vNetWeight.LoadFromSource(pSource.vNetWeight);
    vDimensions.LoadFromSource(pSource.vDimensions);
    vSuccessorInfoABK.LoadFromSource(pSource.vSuccessorInfoABK);
    vShortText.LoadFromSource(pSource.vShortText);
    // In the lines below the call stands before "&& lResult", so a failed part does not keep later
    // parts from being copied, and one failure makes the whole result false.
    bool lResult = Sales().LoadFromSource(pSource.Sales());
    lResult = vFootNotes.LoadFromSource(pSource.vFootNotes) && lResult;
    lResult = vEANList.LoadFromSource(pSource.vEANList) && lResult;
    lResult = vTaxFlagList.LoadFromSource(pSource.vTaxFlagList) && lResult;
    lResult = vLogistics.LoadFromSource(pSource.vLogistics) && lResult;
    lResult = vBatteryList.LoadFromSource(pSource.vBatteryList) && lResult;
    // AddSVHCData merges, so an entry left in the list would have its weight added to the
    // source's.
    vSVHCList.Clear();
    lResult = vSVHCList.AddSVHCData(pSource.vSVHCList) && lResult;
    return lResult;
  } catch (const std::exception&) {
    // The record keeps what was copied up to the exception; it is not set back.
    return false;
  }
}

// ---- keys and states --------------------------------------------------------------------

QString tPartNoPMDRawData::BuildCacheKey(const QString& pNumber, tPartNoPMDType pPType) {
  // The letter keeps equal numbers of different types apart: "7QX2214" gives "P#7QX2214" for
  // pmdtPartNo and "O#7QX2214" for pmdtOption.
  QString lLetter;
  switch (pPType) {
    case pmdtPartNo: lLetter = QStringLiteral("P"); break;
    case pmdtOption: lLetter = QStringLiteral("O"); break;
    case pmdtShortData: lLetter = QStringLiteral("S"); break;
    case pmdtNone: lLetter = QStringLiteral(" "); break;
  }
  return lLetter + QLatin1Char('#') + pNumber;
}

QString tPartNoPMDRawData::CacheKey() const { return BuildCacheKey(Key.GetCompleteNumber(), vPType); }

// Without a type or without a number the answer is false, whatever the flags say. After that one
// flag is enough; the battery list's LOADED is not among them.
bool tPartNoPMDRawData::PartiallyLoaded() const {
  if (vPType == pmdtNone || Key.GetCompleteNumber().isEmpty()) return false;
  const tPartNoPMDSalesData& lSales = Sales();
  return LOADED || vLogistics.LOADED || lSales.LOADED || lSales.CMSLOADED || lSales.Texts().Loaded ||
         lSales.PriceTypes().vLoaded;
}

// The result is one member, overwritten by each call, and it points into vLogistics: use it before
// the next call and before the logistics data changes.
const tPartNoPMDSupplierData& tPartNoPMDRawData::GetVendorData(tPartNoVendorType pVendor) {
  vVendorData.Clear();
  tPartNoPMDSupplierTypeData* lType = nullptr;
  switch (pVendor) {
    case pvtReplacement: lType = vLogistics.GetSupplierType(QStringLiteral("E001")); break;
    case pvtStoreReplenishment: lType = vLogistics.GetSupplierType(QStringLiteral("L001")); break;
    case pvtNewPart: {
      // Sales organisations "1000" and "RGDE", in any letter case, go straight to "N001". The
      // others try "D001" first and take "N001" when there is no such supplier type.
      const QString lSalesOrg = Sales().SalesOrg().vValue.toUpper();
      if (lSalesOrg != QLatin1String("1000") && lSalesOrg != QLatin1String("RGDE"))
        lType = vLogistics.GetSupplierType(QStringLiteral("D001"));
      if (!lType) lType = vLogistics.GetSupplierType(QStringLiteral("N001"));
      break;
    }
  }
  tPartNoPMDSupplierCountry* lCountry = nullptr;
  // Without a supplier type or its country lCountry stays null, and SetData gets the null.
  if (lType && !lType->Country.vValue.isEmpty()) lCountry = vLogistics.GetSupplierCountry(lType->Country.vValue);
  vVendorData.SetData(lType, lCountry);
  return vVendorData;
}

// ---- value names --------------------------------------------------------------------------

QString tPartNoPMDRawData::GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const {
  return ReadSplit(tPMDName::Split(pValueName), pOrderQty);
}

const tPMDReader<tPartNoPMDRawData>* tPartNoPMDRawData::FindReader(const QString& pHead) {
  return RecordReaders().Find(pHead);
}

QString tPartNoPMDRawData::ReadSplit(const tPMDName& pName, qint32 pOrderQty) const {
  QString lResult;
  RecordReaders().Read(*this, pName, pOrderQty, lResult);
  return lResult;
}

// ---- text dump ----------------------------------------------------------------------------

namespace {

struct tDumpEntry {
  QString vName;
  QString vValue;
  // A separator line, not a value: in the text block only.
  bool vSeparator = false;
};

// Entries named by their value names; a date without a day dumps as empty.
class tDumpBuilder {
 public:
  using tEntry = std::vector<tDumpEntry>;

  explicit tDumpBuilder(tEntry& pEntries) : vEntries(pEntries) {}
  void Add(const QString& pName, const QString& pValue) { vEntries.push_back({pName, pValue, false}); }
  void Add(const char* pName, const QString& pValue) { Add(Latin(pName), pValue); }
  void Add(const char* pName, const TAtomarString& pValue) { Add(pName, PMDText(pValue)); }
  void Add(const char* pName, const TAtomarInteger& pValue) { Add(pName, PMDText(pValue)); }
  void Add(const char* pName, const TAtomarBoolean& pValue) { Add(pName, PMDText(pValue)); }
  void Add(const QString& pName, const TAtomarDateTime& pValue) {
    Add(pName, pValue.HasDate() ? PMDDay(pValue) : QString());
  }
  void Add(const char* pName, const TAtomarDateTime& pValue) { Add(Latin(pName), pValue); }
  void Separator(const QString& pTitle) {
    // The title is followed by 62 dashes: "storage location" with its 16 characters gives a line
    // of 78.
    vEntries.push_back({pTitle + QString(62, QLatin1Char('-')), QString(), true});
  }

 private:
  tEntry& vEntries;
};

// The entries in dump order.
std::vector<tDumpEntry> DumpEntries(const T& r) {
  // The order of these calls is the order of lines and columns in the output. Empty values are
  // added too, which keeps the fixed columns in place, but milestones, metals, suppliers and
  // footnotes add entries just where there is data, so the number of columns can differ between
  // records. Tax flags, batteries and SVHC substances are not dumped.
  std::vector<tDumpEntry> lEntries;
  tDumpBuilder d(lEntries);
  // Record.
  d.Add("AAA", r.Key.GetCompleteNumber());
  d.Add("MLFB", r.PartNo.GetCompleteNumber());
  // The complete number, where the reader "CORE" gives Value() alone.
  d.Add("CORE", r.BasePartNo.GetCompleteNumber());
  d.Add("TREG", r.TargetRegion);
  d.Add("ZDXG_XDS", r.XDS);
  for (const tTextField& f : kTextFieldsA) d.Add(f.vName, r.*f.vField);
  d.Add("BRGEW", r.GrossWeight().GetAsText(true));
  d.Add("NTGEW", r.NetWeight().GetAsText(true));
  d.Add("EXTWG", r.ProductGroup);
  d.Add("ZDXG_COKEY", r.CostDistribution);
  for (const auto& s : kSuccessorInfos) d.Add(s.vName, LangTextOf(r.SuccessorInfoABK(), Latin(s.vLang)));
  for (const tDateField& f : kDateFields) d.Add(f.vName, r.*f.vField);
  for (const tTextField& f : kTextFieldsB) d.Add(f.vName, r.*f.vField);
  d.Add("ZDXG_PRODIS", r.ProdisAttr);
  d.Add("ZDXG_SWPF", r.SWMaintAgreement);
  for (const tTextField& f : kTextFieldsC) d.Add(f.vName, r.*f.vField);
  d.Add("ZDXG_MHAFR", r.InternalWarrDurat);
  for (const tTextField& f : kTextFieldsD) d.Add(f.vName, r.*f.vField);
  d.Add("ZDXG_GEFAGUT", r.DangerousGoods);
  // One entry under a joint name; the readers offer the three measures singly.
  d.Add("LAENGE, BREITE, HOEHE", r.Dimensions().GetAsText());
  d.Add("VREG", r.SaleLimitedToRegions);
  d.Add("EAN", r.EANList().GetEAN(QStringLiteral("HE")));
  d.Add("EAN UC", r.EANList().GetEAN(QStringLiteral("UC")));

  // Sales data.
  const tPartNoPMDSalesData& s = r.Sales();
  d.Add("VKORG", s.SalesOrg());
  d.Add("VTWEG", s.DistributionChannel);
  d.Add("ZDXG_VGBK", s.SalesGCK);
  d.Add("ZDXG_VFGRP", s.SalesFAGR);
  // The number is padded to two digits: n = 0 gives "ZDXG_LKZ01".
  for (int n = 0; n < tPartNoPMDSalesData::kListCodeCount; ++n)
    d.Add(QStringLiteral("ZDXG_LKZ%1").arg(n + 1, 2, 10, QLatin1Char('0')), PMDText(s.ListCodes[size_t(n)]));
  d.Add("ZDXG_PRKLA", s.ProductClass);
  d.Add("ZDXG_PRGRP_GG", s.PriceGroupHeadOffice);
  d.Add("ZDXG_PRGRP_RG", s.PriceGroupRegional());
  d.Add("ZDXG_SWKLA", s.SoftwareClass);
  d.Add("ZDXG_BCODE", s.DivisionCode);
  d.Add("ZDXG_TIEFG", s.DeepGrouping);
  d.Add("MVGR1", s.MaterialGroup);
  d.Add("ZDXG_RGGEW", s.RegGrossWeight().GetAsText(true));
  // Each item gives two entries, for n = 0 "ZDXG_DIV01" and "ZDXG_DIV01_DAT".
  for (int n = 0; n < tPartNoInfosWithDates::Count(); ++n) {
    const QString lName = QStringLiteral("ZDXG_DIV%1").arg(n + 1, 2, 10, QLatin1Char('0'));
    d.Add(lName, PMDText(s.MiscRegionalInfos().Items(n)->Info));
    d.Add(lName + QStringLiteral("_DAT"), s.MiscRegionalInfos().Items(n)->IDate);
  }
  d.Add("VMSTA", s.ActualMilestone().Key());
  d.Add("VMSTD", s.ActualMilestone().Date);
  for (int n = 0; n < tPartNoMilestones::Count(); ++n) {
    const tPartNoMilestone& m = *s.Milestones().Items(n);
    // A milestone that is not assigned adds none of the three entries.
    if (!m.Assigned()) continue;
    const QString lName = QStringLiteral("ZDXG_") + m.Key();
    d.Add(lName, m.Date);
    d.Add(lName + QStringLiteral("_FREI"), PMDText(m.Clearance));
    d.Add(lName + QStringLiteral("_DQ"), PMDText(m.DataQuality));
  }
  d.Add("ZDXG_EGHDQ", s.EGH_DataQuality);
  d.Add("ZDXG_BAZAARDQ", s.BAZAAR_DataQuality);
  d.Add("KTGRM", s.AccountAssignmentMat);
  d.Add("ZDXG_BSPER", s.DateOrderBlocking);
  d.Add("ZDXG_BWARN", s.DateOrderWarning);
  d.Add("SKTOF", s.FlagCashDiscountPossible);
  d.Add("ZDXG_EGHID", s.FlagEGH);
  d.Add("ZDXG_BAZAAR", s.FlagBAZAARExclusion);
  d.Add("ZDXG_RGVERM", s.FlagRegMarketing);
  d.Add("ZDXG_L2_PREISFIX", s.FlagL2PriceFix);
  d.Add("ZDXG_PRAUSG", s.FlagPriceDisplay);
  d.Add("ZDXG_SERIALNRP", s.FlagSNObligation);
  d.Add("ZDXG_REVCHAR", s.ReverseCharge);
  // A line break inside the value would tear the entry apart in the dump, so it becomes a blank.
  d.Add("ZDXG_KSTY", s.CustomerStyles().GetAsString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
  QString lTexts;
  for (int n = 0; n < s.Texts().Count(); ++n) {
    // Lists keys and languages, not the texts themselves: a text with key X in DE and EN adds " X
    // DE EN".
    const tPartNoSalesText* lText = s.Texts().GetPartNoSalesTextNr(n);
    lTexts += QLatin1Char(' ') + lText->Key();
    for (int l = 0; l < lText->Text().Count(); ++l) lTexts += QLatin1Char(' ') + lText->Text().Items(l)->LangISO();
  }
  d.Add("MVKE_TEXT", lTexts.trimmed());
  QString lPrices;
  for (int n = 0; n < s.PriceTypes().PriceTypeCount(); ++n) {
    const tPartNoPriceType* lType = s.PriceTypes().GetPartNoPriceTypeNr(n);
    // arg with four strings fills the places in one pass, so a "%1" inside a value is left as it
    // is.
    lPrices += QStringLiteral("%1 %2 %3 %4")
                   .arg(lType->PType(), PMDText(lType->PCur), PMDDay(lType->DateFrom), PMDDay(lType->DateTo));
    for (int p = 1; p <= lType->PriceScaleCount(); ++p) {
      const tPartNoPrice lScale = lType->GetPriceForScaleNo(p);
      lPrices += QStringLiteral("(%1/%2) ").arg(lScale.Scale.GetAsString(), lScale.Price.GetAsString());
    }
  }
  d.Add("KOND", lPrices.trimmed());

  // Logistics data.
  const tPartNoPMDLogisticsData& l = r.Logistics();
  d.Add("WERKS", l.Factory);
  d.Add("ZDXG_ERSKZ", l.FlagSparePart);
  d.Add("ZDXG_REPKZ", l.FlagRepairing);
  d.Add("ZDXG_RPPROD", l.FlagRPProd);
  d.Add("ZDXG_SPRODGR", l.ServiceProductGroup);
  d.Add("ZDXG_SPRODNR", l.ORBELTProductNumber);
  d.Add("ZDXG_STOFFVB", l.RoHS);
  d.Add("ZDXG_ROHABS", l.MetalData().FlagRawMatAbs);
  d.Add("ZDXG_MEFAKT", l.MetalData().MetalFactor);
  // Items has an entry for each n below Count, so no null test is needed; a metal without base
  // notation is left out.
  for (int n = 0; n < TMetalData::Count(); ++n) {
    const tRawMatEntry* lEntry = l.MetalData().Items(n);
    if (lEntry->Assigned()) d.Add(QStringLiteral("RawMat_") + lEntry->RMType(), lEntry->GetAsText());
  }
  d.Add("ZDXG_VPxx", l.PackageDimensions().GetAsText());
  for (int n = 0; n < l.SupplierTypeCount(); ++n) {
    const tPartNoPMDSupplierTypeData* lType = l.GetSupplierTypeNr(n);
    d.Separator(QStringLiteral("storage location"));
    d.Add("LGORT", lType->Key);
    for (const char* lName : kSupplierTypeNames) d.Add(lName, lType->GetValueFromPMDName(Latin(lName)));
  }
  for (int n = 0; n < l.SupplierCountryCount(); ++n) {
    const tPartNoPMDSupplierCountry* lCountry = l.GetSupplierCountryNr(n);
    d.Separator(QStringLiteral("supplier country"));
    d.Add("LAND1", lCountry->Key);
    for (const char* lName : kSupplierCountryNames) d.Add(lName, lCountry->GetValueFromPMDName(Latin(lName)));
    // One entry per flag, also when no country has it: two countries X and Y with flag A give
    // "PREF_A" with "X Y". Preferences with another flag do not appear.
    for (const char lFlag : {'A', 'B', 'C', 'D'}) {
      QString lCountries;
      for (int p = 0; p < lCountry->Preferences().Count(); ++p) {
        const tPartNoPMDSupplierPreferenceDefiniton* lPref = lCountry->Preferences().At(p);
        if (lPref->FlagPreference() == QLatin1Char(lFlag)) lCountries += QLatin1Char(' ') + lPref->PrefCountry();
      }
      d.Add(QStringLiteral("PREF_") + QLatin1Char(lFlag), lCountries.trimmed());
    }
  }

  // Texts.
  d.Separator(QString());
  // Footnotes, like the short text below, are dumped as the list of their languages; the texts
  // themselves stay out.
  for (int n = 0; n < r.FootNotes().Count(); ++n) {
    const tPartNoSalesText* lNote = r.FootNotes().GetPartNoSalesTextNr(n);
    QString lLangs;
    for (int t = 0; t < lNote->Text().Count(); ++t) lLangs += QLatin1Char(' ') + lNote->Text().Items(t)->LangISO();
    d.Add(QStringLiteral("FOOTNOTES_") + lNote->Key(), lLangs.trimmed());
  }
  QString lLangs;
  for (int t = 0; t < r.ShortText().Count(); ++t) lLangs += QLatin1Char(' ') + r.ShortText().Items(t)->LangISO();
  d.Add("SHORTTEXT", lLangs.trimmed());
  return lEntries;
}

}  // namespace

// Entries without a value are dropped here, while a separator stays even if the block below it is
// empty.
QString tPartNoPMDRawData::GetAsTextblock() const {
  QString lText;
  for (const tDumpEntry& e : DumpEntries(*this)) {
    if (e.vSeparator)
      lText += e.vName + vLineSeparator;
    else if (!e.vValue.isEmpty())
      lText += e.vName + vFieldSeparator + e.vValue + vLineSeparator;
  }
  return lText;
}

// Each name is followed by the field separator, the last one too, and no line separator is added.
// The header fits the line of the same record in the same state, since both come from a fresh
// DumpEntries.
QString tPartNoPMDRawData::GetTextLineHeader() const {
  QString lText;
  for (const tDumpEntry& e : DumpEntries(*this))
    if (!e.vSeparator) lText += e.vName + vFieldSeparator;
  return lText;
}

// An empty value still writes its separator, or the later values would slide under the wrong
// names.
QString tPartNoPMDRawData::GetAsTextLine() const {
  QString lText;
  for (const tDumpEntry& e : DumpEntries(*this))
    if (!e.vSeparator) lText += e.vValue + vFieldSeparator;
  return lText;
}
