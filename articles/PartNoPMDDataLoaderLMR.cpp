/*
 * Reads catalogue articles from database tables or from a grid's row into records and puts them
 * into the data cache. A single load finds the family of tables a number is in, reads its article
 * row, then classification, technical data, picture, texts and prices. Preloading does the same
 * for lists of numbers in chunks, through the same row readers and the same finishing of prices.
 * Article data come first, because prices take their quantity and unit from the record. Statements
 * are kept under keys that name their purpose, database and table. Failures mostly end as a false
 * result or as a record left out.
 */
#include "articles/PartNoPMDDataLoaderLMR.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <limits>

#include "articles/PartNoNormalizer.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBDateText.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"

namespace {

// Number of Key and Caption column pairs that LoadTecData looks for, numbered 01 to 32; a column
// the tables lack is left out of the statement.
constexpr int kTecDataColumns = 32;
const QString kPartNo = QStringLiteral("PartNo");
const QString kPKey = QStringLiteral("PKey");
const QString kLangISO = QStringLiteral("LangISO");
const QString kSuccessors = QStringLiteral("Data_ArticleSuccessors");
// A logical table name, although it reads like a column: LookUp and ArticleSQL pass it to the
// backend as the table, and the column read from it is CustPartNo.
const QString kCustomerPartNo = QStringLiteral("CustomerPartNo");
const QString kClassification = QStringLiteral("Data_ArticleClassification");

// Quotes without looking the name up. Where a name may be absent, callers check it with
// QuotedFieldName or QuotedTableName, whose empty result tells them to leave the column or the
// statement out.
QString Q(const QString& pName) { return SQLTools::QuoteIdentifier(pName); }

// Milliseconds of a step as the log writes them.
QString Ms(qint64 pNanoseconds) { return QString::number(pNanoseconds / 1000000); }

// The fields the article readers take from a row. One order for the names
// and for the columns of a statement, so that a statement's rows are read by
// index and a grid's row by name through one body.
enum tArticleField : int {
  afKey,  // the key field of the record kind, which the caller names
  afCustPartNo,
  afPartNoNormalized,
  afPartNoKMat,
  afMasterNode,
  afEAN,
  afUPC,
  afPartNoSynonym1,
  afPartNoSynonym2,
  afPartNoGroup,
  afPriceGroup,
  afHeadOfficePriceGroup,
  afListCode,
  afProductGroup,
  afGCK,
  afDivers1,
  // The Divers fields take one slot each from afDivers1 on, so the next field starts Count() slots
  // later. If Count() were 3, they would use afDivers1 to afDivers1 + 2 and this field would be
  // afDivers1 + 3.
  afCntUnit = afDivers1 + tPartNoInfosWithDates::Count(),
  afPriceQty,
  afPriceQtyUnit,
  afPartNoSuccessorType,
  afPartNoSuccessor,
  afWeight,
  afGrossWeight,
  afWeightUnit,
  afImageLink,
  afImageLinkLarge,
  afRoHs,
  afRPProd,
  afSizePackLength,
  afSizePackHeight,
  afSizePackWidth,
  afSizePackUnit,
  afSizeLength,
  afSizeHeight,
  afSizeWidth,
  afSizeUnit,
  afUseRMatData,
  afTimestamp,
  afMinOrderQty,
  afPackingQty,
  afProducingCountry,
  afCommodityCode,
  afECCN,
  afAL,
  afDeliveryClass,
  afRMatCode,
  afRMatAbs,
  // Per metal, in the order of the record's metal entries.
  afRMatBase,
  // Base, weight and percentage are three blocks of kMetalTypeCount slots. Metal entry i is read
  // at afRMatBase + i, afRMatWeight + i and afRMatPercent + i, so the blocks must keep the same
  // length and the same metal order.
  afRMatWeight = afRMatBase + kMetalTypeCount,
  afRMatPercent = afRMatWeight + kMetalTypeCount,
  // Size of the name array and of the column array. A new field has to stand before it and needs a
  // name in ArticleFieldNames; without one it would be looked up under an empty name.
  afCount = afRMatPercent + kMetalTypeCount
};

// The metal of the record's metal entry pIndex.
QString MetalOf(int pIndex) { return GetMetalString(TMetalType(rmtAG + pIndex)); }

using tArticleFieldNames = std::array<QString, afCount>;

// The column name of every field but the key; built once.
const tArticleFieldNames& ArticleFieldNames() {
  // A local static, which C++ initialises once even when several threads make the first call
  // together. The slot of afKey stays empty on purpose: the key's name differs between record
  // kinds, and TArticleRow takes it from its caller.
  static const tArticleFieldNames kNames = [] {
    tArticleFieldNames n;
    // Stores by enumerator, so the order of the calls below has no meaning; what matters is that
    // the text is the column's name in the table.
    const auto Set = [&n](tArticleField f, const char* pName) { n[f] = QString::fromLatin1(pName); };
    Set(afCustPartNo, "CustPartNo");
    Set(afPartNoNormalized, "PartNoNormalized");
    Set(afPartNoKMat, "PartNoKMat");
    Set(afMasterNode, "MasterNode");
    Set(afEAN, "EAN");
    Set(afUPC, "UPC");
    Set(afPartNoSynonym1, "PartNoSynonym1");
    Set(afPartNoSynonym2, "PartNoSynonym2");
    Set(afPartNoGroup, "PartNoGroup");
    Set(afPriceGroup, "PriceGroup");
    Set(afHeadOfficePriceGroup, "HeadOfficePriceGroup");
    Set(afListCode, "ListCode");
    Set(afProductGroup, "ProductGroup");
    Set(afGCK, "GCK");
    // Slots count from 0 and columns from 1: afDivers1 + 0 is named Divers1.
    for (int i = 0; i < tPartNoInfosWithDates::Count(); ++i)
      n[afDivers1 + i] = QStringLiteral("Divers") + QString::number(i + 1);
    Set(afCntUnit, "CntUnit");
    Set(afPriceQty, "PriceQty");
    Set(afPriceQtyUnit, "PriceQtyUnit");
    Set(afPartNoSuccessorType, "PartNoSuccessorType");
    Set(afPartNoSuccessor, "PartNoSuccessor");
    Set(afWeight, "Weight");
    Set(afGrossWeight, "GrossWeight");
    Set(afWeightUnit, "WeightUnit");
    Set(afImageLink, "ImageLink");
    Set(afImageLinkLarge, "ImageLinkLarge");
    Set(afRoHs, "RoHs");
    Set(afRPProd, "RPProd");
    Set(afSizePackLength, "SizePackLength");
    Set(afSizePackHeight, "SizePackHeight");
    Set(afSizePackWidth, "SizePackWidth");
    Set(afSizePackUnit, "SizePackUnit");
    Set(afSizeLength, "SizeLength");
    Set(afSizeHeight, "SizeHeight");
    Set(afSizeWidth, "SizeWidth");
    Set(afSizeUnit, "SizeUnit");
    Set(afUseRMatData, "UseRMatData");
    Set(afTimestamp, "Timestamp");
    Set(afMinOrderQty, "MinOrderQty");
    Set(afPackingQty, "PackingQty");
    Set(afProducingCountry, "ProducingCountry");
    Set(afCommodityCode, "CommodityCode");
    Set(afECCN, "ECCN");
    Set(afAL, "AL");
    Set(afDeliveryClass, "DeliveryClass");
    Set(afRMatCode, "RMatCode");
    Set(afRMatAbs, "RMatAbs");
    // The suffix comes from MetalOf, which UseMetalMask uses as well, so the index i means the
    // same metal in the names, in the mask and in the record's entries.
    for (int i = 0; i < kMetalTypeCount; ++i) {
      n[afRMatBase + i] = QStringLiteral("RMatBase_") + MetalOf(i);
      n[afRMatWeight + i] = QStringLiteral("RMatWeight_") + MetalOf(i);
      n[afRMatPercent + i] = QStringLiteral("RMatPROZ_") + MetalOf(i);
    }
    return n;
  }();
  return kNames;
}

// The columns of a text row and of a classification row, found once per
// statement (on its first row) rather than by name for every row.
struct tTextColumns {
  // The value -1 marks a column the statement lacks. Reading at -1 gives no value, so a table
  // without picture subtitles still delivers its descriptions.
  int vKey = -1;
  int vLang = -1;
  int vLong = -1;
  int vSubtitle = -1;
  void Find(const tDBDataset& pDS) {
    vKey = pDS.FieldIndex(kPartNo);
    vLang = pDS.FieldIndex(kLangISO);
    vLong = pDS.FieldIndex(QStringLiteral("DescriptionLong"));
    vSubtitle = pDS.FieldIndex(QStringLiteral("ImageSubTitle"));
  }
};

struct tClassificationColumns {
  int vKey = -1;
  int vType = -1;
  int vVersion = -1;
  // The classification number itself is in the column ClassificationKey; vKey above is the
  // article's number, which the preload uses to find the record a row belongs to.
  int vNumber = -1;
  void Find(const tDBDataset& pDS) {
    vKey = pDS.FieldIndex(kPartNo);
    vType = pDS.FieldIndex(QStringLiteral("Type"));
    vVersion = pDS.FieldIndex(QStringLiteral("Version"));
    vNumber = pDS.FieldIndex(QStringLiteral("ClassificationKey"));
  }
};

// True on the first row of a statement's read (each chunk is a read of
// its own), where the columns are found for the rows that follow.
bool ReadStarts(const tDBDataset& pDS, const tDBDataset*& pLast) {
  // The address alone is not enough. Two chunks of equal size use the same statement and may thus
  // come with the same dataset, and then record number 1 shows that a new read has begun. Callers
  // must ask on every row from the first one on, with pLast starting as null, or the columns stay
  // unset.
  const bool lStarts = pLast != &pDS || pDS.RecNo() == 1;
  pLast = &pDS;
  return lStarts;
}

// Adds the current row to the record without clearing the list, which the callers do before their
// first row. A NULL type becomes 0, which is pncnNONE, a NULL version becomes 0 and a NULL number
// an empty text, so the row is passed on in each of these cases.
void AddClassification(tPartNoPMDRawDataLMR& pRecord, const tDBDataset& pDS,
                       const tClassificationColumns& pColumns) {
  pRecord.ClassificationNumbers().AddNumber(
      tPartNoClassificationNumberType(pDS.AsInteger(pColumns.vType).value_or(0)),
      float(pDS.AsFloat(pColumns.vVersion).value_or(0)), pDS.AsString(pColumns.vNumber).value_or(QString()));
}

// One row feeds two places: the long description goes to the sales texts under pTextKey, and the
// picture subtitle to the record's subtitle in the row's language. Called once per row, so a read
// of several languages adds them one after the other.
void AddText(tPartNoPMDRawDataLMR& pRecord, const tDBDataset& pDS, const tTextColumns& pColumns,
             const QString& pTextKey) {
  const QString lRowLang = pDS.AsString(pColumns.vLang).value_or(QString());
  const std::optional<QString> lLong = pDS.AsString(pColumns.vLong);
  // A NULL description is handed on as an unassigned text, while an empty one is assigned and
  // empty; readers can tell the two apart by vAssigned.
  pRecord.Sales().Texts().CreateText(pTextKey, TAtomarString::Create(lRowLang),
                                     lLong ? TAtomarString::Create(*lLong) : TAtomarString(),
                                     TAtomarDateTime());
  const std::optional<QString> lSub = pDS.AsString(pColumns.vSubtitle);
  pRecord.ImageSubtitle().SetLangText(lRowLang, lSub ? TAtomarString::Create(*lSub) : TAtomarString());
}

// Which metals of the record's entries pUseMetalTypes names; an entry
// without a metal never counts.
std::array<bool, kMetalTypeCount> UseMetalMask(const QString& pUseMetalTypes) {
  // The metals are searched as parts of the text, so the separator between them does not matter,
  // but upper and lower case do. The empty check is needed because QString::contains finds an
  // empty text in every text, which would switch on an entry without a metal.
  std::array<bool, kMetalTypeCount> lMask{};
  for (int i = 0; i < kMetalTypeCount; ++i) {
    const QString lMetal = MetalOf(i);
    lMask[size_t(i)] = !lMetal.isEmpty() && pUseMetalTypes.contains(lMetal);
  }
  return lMask;
}

// An amount of the database; NULL is on request.
TAtomarCurrency Amount(const tDBDataset& pDS, int pIndex) {
  // Turns the column into an amount that is either assigned or on request, so callers need no case
  // of their own for missing prices.
  const std::optional<double> lValue = pDS.AsCurrency(pIndex);
  if (!lValue) return TAtomarCurrency::Create(VarNull());
  Currency lAmount;
  // A number outside the range of Currency is treated like NULL and becomes on request, rather
  // than a cut or wrapped amount.
  if (!Currency::TryFromDouble(*lValue, lAmount)) return TAtomarCurrency::Create(VarNull());
  return TAtomarCurrency::Create(lAmount);
}

// The stored price quantity codes 2, 3 and 4 stand for 10, 100 and 1000.
TAtomarInteger PriceQuantity(TAtomarInteger pValue) {
  // An unassigned quantity is returned before its value is looked at, so a leftover number in it
  // is not taken for a code. Values other than the three codes pass unchanged: 1 stays 1 and 100
  // stays 100, while code 3 becomes 100.
  if (!pValue.vAssigned) return pValue;
  switch (pValue.vValue) {
    case 2:
      pValue.vValue = 10;
      break;
    case 3:
      pValue.vValue = 100;
      break;
    case 4:
      pValue.vValue = 1000;
      break;
    default:
      break;
  }
  return pValue;
}

// Gives the unit a metal's weight is kept in: kilograms for the six metals of the list, grams for
// AU, and pUnit unchanged for others. ReadMetalData passes the unit the entry already has, so a
// metal not named here keeps its own.
QString MetalWeightUnit(const QString& pMetal, const QString& pUnit) {
  static const QStringList kKilogram{QStringLiteral("AG"), QStringLiteral("AL"), QStringLiteral("CU"),
                                     QStringLiteral("PB"), QStringLiteral("DY"), QStringLiteral("ND")};
  if (kKilogram.contains(pMetal)) return QStringLiteral("KG");
  if (pMetal == QLatin1String("AU")) return QStringLiteral("G");
  return pUnit;
}

// Start of the logical table names of a family: locOldData with ArticleData gives
// OldData_ArticleData. Without a location the prefix is empty; PartNoExistsIn returns before it
// would ask for a table with such a name.
QString Prefix(TPartNoLMRLocation pLocation) {
  switch (pLocation) {
    case locPartNoData:
      return QStringLiteral("Data_");
    case locCustomerPartNoData:
      return QStringLiteral("CustData_");
    case locOldData:
      return QStringLiteral("OldData_");
    case locNone:
      break;
  }
  return QString();
}

// A second table's reference in a statement on the first table's handle:
// schema.table when it lives in another database (attached read-only).
QString TableRef(const tDBPhysTableInfo& pFirst, const tDBPhysTableInfo& pSecond) {
  if (!pFirst.DBHandler || !pSecond.DBHandler) return QString();
  // Databases are compared by path, so two handlers on one file count as the same database and the
  // plain table name is enough.
  if (pFirst.DBHandler->DatabasePath() == pSecond.DBHandler->DatabasePath()) return Q(pSecond.TableName);
  // The second database is attached to the first one's handle, because one statement runs on one
  // handle. If attaching yields no schema name the reference is empty, and LoadTecData then builds
  // no statement.
  const QString lSchema = pFirst.DBHandler->AttachDatabase(pSecond.DBHandler->DatabasePath());
  return lSchema.isEmpty() ? QString() : Q(lSchema) + QLatin1Char('.') + Q(pSecond.TableName);
}

// "SELECT <columns> FROM <table> WHERE <key> = ?" and pTail, every name
// checked and quoted; the columns "*" or one field of the table. Empty when
// a name is not in the table.
QString SelectByKey(tDBHandler* pDB, const QString& pTable, const QString& pColumn, const QString& pKeyField,
                    const QString& pTail = QString()) {
  // The key's value stays a placeholder, so one statement serves every number and the value needs
  // no quoting. pTail is appended as it comes: names in it must be quoted by the caller, and
  // placeholders in it are bound after the key.
  const QString lTable = pDB->QuotedTableName(pTable);
  const QString lKey = pDB->QuotedFieldName(pTable, pKeyField);
  const QString lColumn = pColumn == QLatin1String("*") ? pColumn : pDB->QuotedFieldName(pTable, pColumn);
  if (lTable.isEmpty() || lKey.isEmpty() || lColumn.isEmpty()) return QString();
  // With several arguments QString::arg replaces the markers in one pass, so a percent sign in a
  // name is not taken for a marker. Column *, table T and key K with a tail of LIMIT 1 give SELECT
  // * FROM T WHERE K = ? LIMIT 1, with T and K quoted.
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(lColumn, lTable, lKey) + pTail;
}

// True when pKey was not in pSeen (it is now).
bool FirstTime(QSet<QString>& pSeen, const QString& pKey) {
  // Inserting a key the set already holds leaves its size unchanged, so growth alone shows a new
  // key. The comparison is exact; callers that ignore case pass the folded number.
  const qsizetype lBefore = pSeen.size();
  pSeen.insert(pKey);
  return pSeen.size() > lBefore;
}

// "?, ?, …" for pCount values.
QString InList(int pCount) {
  // A count of 3 gives "?, ?, ?" and 0 gives an empty text. The text depends on the count, which
  // is why the chunked reads put the number of keys into the statement key.
  QString lList;
  lList.reserve(pCount * 3);
  for (int i = 0; i < pCount; ++i) lList += i ? QStringLiteral(", ?") : QStringLiteral("?");
  return lList;
}

// Has a side effect: a valid table whose database is closed gets it opened. The order of the tests
// matters, since the handler is used only after it is known to exist.
bool Usable(const tDBPhysTableInfo& pInfo) {
  return pInfo.IsValid() && pInfo.DBHandler &&
         (pInfo.DBHandler->DatabaseActive() || pInfo.DBHandler->OpenDatabase());
}

}  // namespace

// ---- rows -------------------------------------------------------------------------------

std::optional<QString> TPartNoDataRow::AsString(const QString& pFieldName) const {
  // These four readers convert what Value returns, so a kind of row that can deliver its values by
  // name gets the typed reads from that alone.
  return DBValue::ToString(Value(pFieldName));
}
std::optional<qint64> TPartNoDataRow::AsInteger(const QString& pFieldName) const {
  return DBValue::ToInteger(Value(pFieldName));
}
std::optional<double> TPartNoDataRow::AsFloat(const QString& pFieldName) const {
  return DBValue::ToFloat(Value(pFieldName));
}
std::optional<bool> TPartNoDataRow::AsBoolean(const QString& pFieldName) const {
  return DBValue::ToBoolean(Value(pFieldName));
}

QVariant TPartNoDatasetRow::Value(const QString& pFieldName) const {
  return tDBBackend::GetDataFromFieldname(vDS, pFieldName);
}
// Reads through the dataset's own typed access instead of converting a variant. Without a dataset
// the typed reads give no value, just as for a field that has none.
std::optional<QString> TPartNoDatasetRow::AsString(const QString& pFieldName) const {
  return vDS ? vDS->AsString(pFieldName) : std::nullopt;
}
std::optional<qint64> TPartNoDatasetRow::AsInteger(const QString& pFieldName) const {
  return vDS ? vDS->AsInteger(pFieldName) : std::nullopt;
}
std::optional<double> TPartNoDatasetRow::AsFloat(const QString& pFieldName) const {
  return vDS ? vDS->AsFloat(pFieldName) : std::nullopt;
}
std::optional<bool> TPartNoDatasetRow::AsBoolean(const QString& pFieldName) const {
  return vDS ? vDS->AsBoolean(pFieldName) : std::nullopt;
}

// One article row as the readers see it: a TPartNoDataRow read by the
// fields' names, or the current row of a statement read by the columns its
// fields were found at (TColumns, found once for the statement).
class tPartNoPMDDataLoaderLMR::TArticleRow {
 public:
  using TColumns = std::array<int, afCount>;

  // Keeps addresses and copies nothing, so the row and the key name must outlive this object. vDS
  // stays null, which is what makes the readers go by name.
  TArticleRow(const TPartNoDataRow& pRow, const QString& pKeyFieldName)
      : vRow(&pRow), vKeyFieldName(&pKeyFieldName) {}
  // Stands for whatever row the dataset is on at the moment of reading, so it must not be used
  // after Next() for the row before. The columns must come from FindColumns for this dataset.
  TArticleRow(const tDBDataset& pDS, const TColumns& pColumns) : vDS(&pDS), vColumns(&pColumns) {}

  // The columns of pDS for every field; -1 for a field it lacks, which
  // reads as no value, as a missing name does.
  static void FindColumns(const tDBDataset& pDS, const QString& pKeyFieldName, TColumns& pColumns) {
    // Fills every slot of the array, so callers may pass it uninitialised. The key is found
    // separately, as its slot in the name array is empty.
    const tArticleFieldNames& lNames = ArticleFieldNames();
    pColumns[afKey] = pDS.FieldIndex(pKeyFieldName);
    for (int f = afKey + 1; f < afCount; ++f) pColumns[size_t(f)] = pDS.FieldIndex(lNames[size_t(f)]);
  }

  std::optional<QString> AsString(int f) const {
    return vDS ? vDS->AsString(Column(f)) : vRow->AsString(Name(f));
  }
  std::optional<double> AsFloat(int f) const {
    return vDS ? vDS->AsFloat(Column(f)) : vRow->AsFloat(Name(f));
  }
  std::optional<bool> AsBoolean(int f) const {
    return vDS ? vDS->AsBoolean(Column(f)) : vRow->AsBoolean(Name(f));
  }

  // NULL or a missing column gives an unassigned text; a stored empty text is assigned.
  // ReadArticleRecord relies on this when it tells an article without a UPC from one with it.
  TAtomarString Text(int f) const {
    const std::optional<QString> lValue = AsString(f);
    return lValue ? TAtomarString::Create(*lValue) : TAtomarString();
  }
  TAtomarInteger Integer(int f) const {
    // Values outside 32 bits become unassigned instead of wrapping: 3000000000 is above 2147483647
    // and would otherwise turn negative.
    const std::optional<qint64> lValue = vDS ? vDS->AsInteger(Column(f)) : vRow->AsInteger(Name(f));
    if (!lValue || *lValue < std::numeric_limits<qint32>::min() ||
        *lValue > std::numeric_limits<qint32>::max())
      return TAtomarInteger();
    return TAtomarInteger::Create(qint32(*lValue));
  }
  TAtomarFloat Float(int f) const {
    const std::optional<double> lValue = AsFloat(f);
    return lValue ? TAtomarFloat::Create(*lValue) : TAtomarFloat();
  }
  // The day number of the written date and time; no time zone is involved.
  TAtomarDateTime Date(int f) const {
    const QVariant lValue = vDS ? vDS->Value(Column(f)) : vRow->Value(Name(f));
    // Dates are taken from texts only. A value of another type, a number included, gives an
    // unassigned date, and so does a text that cannot be parsed.
    if (lValue.typeId() != QMetaType::QString) return TAtomarDateTime();
    // Parsed as UTC, which has no clock changes, so a written time that some local zone skips in
    // spring stays valid and unshifted.
    const QDateTime lDate = DBValue::ParseDateTimeText(lValue.toString(), Qt::UTC);
    return lDate.isValid() ? TAtomarDateTime::Create(QDateTimeToDateTime(lDate)) : TAtomarDateTime();
  }

 private:
  int Column(int f) const { return (*vColumns)[size_t(f)]; }
  const QString& Name(int f) const { return f == afKey ? *vKeyFieldName : ArticleFieldNames()[size_t(f)]; }

  // Exactly one pair is set by the constructors: row and key name, or dataset and columns. The
  // readers test vDS to know which.
  const TPartNoDataRow* vRow = nullptr;
  const QString* vKeyFieldName = nullptr;
  const tDBDataset* vDS = nullptr;
  const TColumns* vColumns = nullptr;
};

// ---- price loaders ----------------------------------------------------------------------

TPartNoPriceLoader::TPartNoPriceLoader(const tDBPhysTableInfo& pPhysTableInfo, const QString& pKeyFieldName,
                                       const QString& pBaseCurrency)
    : vKey(KeyOf(pPhysTableInfo)),
      vBaseCurrency(pBaseCurrency.toUpper()),
      vKeyFieldName(pKeyFieldName),
      vTableName(pPhysTableInfo.TableName),
      vDB(pPhysTableInfo.DBHandler) {}

TPartNoPriceLoader::~TPartNoPriceLoader() = default;

// Identifies a physical table by database path and name rather than by handler. A loader is
// therefore found again when the same database comes with another handler object, which the
// callers then hand to it with SetDBHandler.
QString TPartNoPriceLoader::KeyOf(const tDBPhysTableInfo& pPhysTableInfo) {
  const QString lPath = pPhysTableInfo.DBHandler ? pPhysTableInfo.DBHandler->DatabasePath() : QString();
  return lPath + QLatin1Char(' ') + pPhysTableInfo.TableName;
}

// Collects the rows in the base currency, either into pRows for one key or into pByKey by folded
// key; one of the two must be given. Nothing is turned into price types here, so a read that fails
// midway leaves the record's prices untouched. The result is false when the dataset failed, which
// an ended loop alone would not show.
bool TPartNoPriceLoader::ReadRows(tDBDataset& pDS, TPartNoPriceRows* pRows,
                                  TPartNoPriceRowsByKey* pByKey) const {
  const int lKey = pDS.FieldIndex(vKeyFieldName);
  const int lType = pDS.FieldIndex(QStringLiteral("PriceType"));
  const int lCurrency = pDS.FieldIndex(QStringLiteral("PCurrency"));
  const int lScaleNo = pDS.FieldIndex(QStringLiteral("ScaleNo"));
  const int lScale = pDS.FieldIndex(QStringLiteral("PriceScale"));
  const int lPrice = pDS.FieldIndex(QStringLiteral("Price"));
  const int lNet = pDS.FieldIndex(QStringLiteral("IsNetprice"));
  const int lHidden = pDS.FieldIndex(QStringLiteral("Encrypted"));
  TPartNoPriceRows* lRows = pRows;
  QString lLastKey;
  for (; !pDS.Eof(); pDS.Next()) {
    const QString lRowCurrency = pDS.AsString(lCurrency).value_or(QString());
    // The base currency was made upper case in the constructor, so the comparison ignores case. A
    // row without a currency counts as an empty one and is skipped unless the base currency is
    // empty too.
    if (lRowCurrency.toUpper() != vBaseCurrency) continue;
    if (pByKey) {
      const QString lRowKey = pDS.AsString(lKey).value_or(QString()).toCaseFolded();
      // The list is looked up again only when the key changes, which saves a search per row of the
      // same article. It also keeps the pointer valid: a new entry may move the others, and
      // entries are added only at the point where lRows is taken anew. Keys in mixed order, such
      // as A, B, A, still end up in the right lists.
      if (!lRows || lRowKey != lLastKey) lRows = &(*pByKey)[lRowKey];
      lLastKey = lRowKey;
    }
    TPartNoPriceRow lRow;
    // A table without the column Encrypted has no hidden prices; the index test keeps that case
    // apart from a NULL in the column.
    lRow.vHidden = lHidden >= 0 && pDS.AsBoolean(lHidden).value_or(false);
    lRow.vPriceType = pDS.AsString(lType).value_or(QString());
    lRow.vScaleNo = pDS.AsInteger(lScaleNo);
    lRow.vQty = pDS.AsInteger(lScale);
    if (lRow.vHidden) {
      // The bytes are no amount: on request until deciphered.
      lRow.vAmount.vAssigned = true;
      lRow.vAmount.vOnRequest = true;
      // The column is read as bytes and kept with the row, because deciphering needs the number
      // and the price type, which FinishPrices brings together later.
      lRow.vData = pDS.AsBytes(lPrice).value_or(QByteArray());
    } else {
      lRow.vAmount = Amount(pDS, lPrice);
    }
    lRow.vNet = lNet >= 0 && pDS.AsBoolean(lNet).value_or(false);
    lRows->push_back(std::move(lRow));
  }
  return !pDS.Failed();
}

// Takes the rows by value, since it sorts them and moves their bytes out. Types are added to pData
// without clearing it, so the rows of several tables can be merged by calling this once per table.
void TPartNoPriceLoader::Apply(TPartNoPriceRows pRows, TPartNoPriceTypesLMR& pData,
                               TPartNoHiddenPrices* pHidden) const {
  // By scale number, rows of one scale in the order read (no number first,
  // as SQL sorts NULL), so that a key read alone or among many gives the
  // same types in the same order.
  const auto lOrder = [](const TPartNoPriceRow& r) {
    // False sorts before true, so rows without a scale number lead: scale numbers 2, none, 1 are
    // applied as none, 1, 2.
    return std::pair(r.vScaleNo.has_value(), r.vScaleNo.value_or(0));
  };
  // The sort must be stable, because rows with equal scale numbers are to stay in the order they
  // were read.
  std::stable_sort(pRows.begin(), pRows.end(),
                   [&](const TPartNoPriceRow& a, const TPartNoPriceRow& b) { return lOrder(a) < lOrder(b); });
  for (TPartNoPriceRow& lRow : pRows) {
    const TAtomarInteger lScaleNo =
        lRow.vScaleNo ? TAtomarInteger::Create(qint32(*lRow.vScaleNo)) : TAtomarInteger();
    const TAtomarInteger lQty = lRow.vQty ? TAtomarInteger::Create(qint32(*lRow.vQty)) : TAtomarInteger();
    if (lRow.vHidden && pHidden && lRow.vScaleNo)
      pHidden->push_back({lRow.vPriceType, int(*lRow.vScaleNo), std::move(lRow.vData)});
    // The code as the base currency writes it, whichever case the row has.
    pData.CreatePriceData(lRow.vPriceType, TAtomarString::Create(vBaseCurrency), TAtomarInteger(),
                          TAtomarString(), false, lScaleNo, lQty, lRow.vAmount, lRow.vNet, lRow.vHidden);
  }
}

// Reads one key from this loader's table and adds its prices to pData. No handler means there is
// nothing to read, which counts as success; a failed read or an exception gives false.
bool TPartNoPriceLoader::Load(const QString& pKey, TPartNoPriceTypesLMR& pData,
                              TPartNoHiddenPrices* pHidden) {
  if (!vDB) return true;
  try {
    tDBDataset* lDS = vStatement.Open(
        vKey, vDB, [this] { return SelectByKey(vDB, vTableName, QStringLiteral("*"), vKeyFieldName); },
        {pKey});
    // Without the table (or its key column) there is nothing to read.
    if (!lDS) return !vDB->TableExists(vTableName);
    const tDBCloseAfterRead lClose(lDS);
    TPartNoPriceRows lRows;
    // The rows are complete before the first is applied, so a failure here adds no half-read price
    // list to pData.
    if (!ReadRows(*lDS, &lRows, nullptr)) return false;
    Apply(std::move(lRows), pData, pHidden);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Reads many keys with one statement per chunk and gathers the rows by folded key. pChunk must be
// above 0, or the loop would not advance. On failure pRows keeps the rows of the chunks before, so
// callers must drop it when the result is false.
bool TPartNoPriceLoader::ReadMany(const QStringList& pKeys, int pChunk, TPartNoPriceRowsByKey& pRows) {
  if (!vDB) return true;
  try {
    for (qsizetype lFirst = 0; lFirst < pKeys.size(); lFirst += pChunk) {
      const QStringList lKeys = pKeys.mid(lFirst, pChunk);
      const QString lList = InList(int(lKeys.size()));
      // The number of keys is part of the statement key because it decides the number of
      // placeholders. With a chunk of 100, 250 keys run as 100, 100 and 50: two statements, the
      // first opened twice with other values.
      tDBDataset* lDS = vStatement.Open(
          vKey + QLatin1Char('|') + QString::number(lKeys.size()), vDB,
          [&]() -> QString {
            const QString lTable = vDB->QuotedTableName(vTableName);
            const QString lKey = vDB->QuotedFieldName(vTableName, vKeyFieldName);
            if (lTable.isEmpty() || lKey.isEmpty()) return QString();
            return QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)").arg(lTable, lKey, lList);
          },
          QVariantList(lKeys.cbegin(), lKeys.cend()));
      // No statement is a failure when the table exists, and simply nothing to read when it does
      // not.
      if (!lDS) return !vDB->TableExists(vTableName);
      const tDBCloseAfterRead lClose(lDS);
      if (!ReadRows(*lDS, nullptr, &pRows)) return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Returns the index of the new loader. No search for an existing loader of the same table happens
// here, so callers ask Find first. The list holds pointers, so a loader's address stays the same
// when the list grows.
int TPartNoPriceLoaders::Add(const tDBPhysTableInfo& pPhysTableInfo, const QString& pKeyFieldName,
                             const QString& pBaseCurrency) {
  vList.push_back(std::make_unique<TPartNoPriceLoader>(pPhysTableInfo, pKeyFieldName, pBaseCurrency));
  return int(vList.size()) - 1;
}

// Creates a loader for each physical table of the logical one, counted from 1, and reads nothing.
// If one throws, the result is false and the loaders added before it stay.
bool TPartNoPriceLoaders::Add(const tDBLogicalTableInfo& pLogTableInfo, const QString& pKeyFieldName,
                              const QString& pBaseCurrency) {
  try {
    for (int lCount = 1; lCount <= pLogTableInfo.PhysTableCount(); ++lCount)
      Add(pLogTableInfo.GetPhysTableInfo(lCount), pKeyFieldName, pBaseCurrency);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The counterpart of LoadPrices for many keys. pTarget tells where a key's prices go and may
// answer null for a key that is not wanted. The first table that fails ends the run with false,
// and prices already applied stay in their targets, so the caller has to discard those records.
bool TPartNoPriceLoaders::LoadPricesMany(const tDBLogicalTableInfo& pLogTableInfo,
                                         const QString& pKeyFieldName, const QStringList& pKeys, int pChunk,
                                         const QString& pBaseCurrency, const TPriceTarget& pTarget) {
  try {
    for (const QString& lKey : pKeys) {
      TPartNoHiddenPrices* lHidden = nullptr;
      // Done before any reading, so that a key without a single price row gets its vKEY too, as in
      // LoadPrices.
      if (TPartNoPriceTypesLMR* lTypes = pTarget(lKey, lHidden)) lTypes->vKEY = TAtomarString::Create(lKey);
    }
    // Table by table, as a single load merges them.
    for (int lCount = 1; lCount <= pLogTableInfo.PhysTableCount(); ++lCount) {
      const tDBPhysTableInfo lInfo = pLogTableInfo.GetPhysTableInfo(lCount);
      if (!lInfo.IsValid()) continue;
      TPartNoPriceLoader* lLoader = Find(TPartNoPriceLoader::KeyOf(lInfo));
      if (!lLoader) lLoader = vList[size_t(Add(lInfo, pKeyFieldName, pBaseCurrency))].get();
      // A loader outlives a single call, and the table may now come with another handler than the
      // one it was created with.
      lLoader->SetDBHandler(lInfo.DBHandler);
      TPartNoPriceRowsByKey lRows;
      if (!lLoader->ReadMany(pKeys, pChunk, lRows)) return false;
      for (const QString& lKey : pKeys) {
        // The key is folded in the same way as in ReadRows; with different folding the rows would
        // not be found.
        const auto lFound = lRows.find(lKey.toCaseFolded());
        if (lFound == lRows.end()) continue;
        TPartNoHiddenPrices* lHidden = nullptr;
        TPartNoPriceTypesLMR* lTypes = pTarget(lKey, lHidden);
        // Two spellings of one key share the rows; each takes a copy.
        if (lTypes) lLoader->Apply(*lFound, *lTypes, lHidden);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Gives null when no loader has the key. The loader stays owned by the list.
TPartNoPriceLoader* TPartNoPriceLoaders::Find(const QString& pKey) const {
  for (const auto& lLoader : vList)
    if (lLoader->Key() == pKey) return lLoader.get();
  return nullptr;
}

// Loads one key from every valid physical table of a logical table and merges the results in table
// order. pData is not cleared here; LoadArticlePrices does that before. The loop ends with the
// first table that fails, and the result is then false although earlier tables may have added
// prices.
bool TPartNoPriceLoaders::LoadPrices(const tDBLogicalTableInfo& pLogTableInfo, const QString& pKeyFieldName,
                                     const QString& pKey, TPartNoPriceTypesLMR& pData,
                                     const QString& pBaseCurrency, TPartNoHiddenPrices* pHidden) {
  try {
    pData.vKEY = TAtomarString::Create(pKey);
    bool lResult = true;
    for (int lCount = 1; lResult && lCount <= pLogTableInfo.PhysTableCount(); ++lCount) {
      const tDBPhysTableInfo lInfo = pLogTableInfo.GetPhysTableInfo(lCount);
      if (!lInfo.IsValid()) continue;
      TPartNoPriceLoader* lLoader = Find(TPartNoPriceLoader::KeyOf(lInfo));
      if (!lLoader) lLoader = vList[size_t(Add(lInfo, pKeyFieldName, pBaseCurrency))].get();
      lLoader->SetDBHandler(lInfo.DBHandler);
      lResult = lLoader->Load(pKey, pData, pHidden);
    }
    return lResult;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- the catalogue loader ----------------------------------------------------------------

tPartNoPMDDataLoaderLMR::tPartNoPMDDataLoaderLMR(tDBBackend* pDBBackend, int pCacheSize,
                                                 const QString& pUseMetalTypes,
                                                 TOnDoDataAfterLoad pOnDoDataAfterLoad)
    : tPartNoPMDDataLoaderTpl(pDBBackend, pCacheSize),
      FOnDoDataAfterLoad(std::move(pOnDoDataAfterLoad)),
      vUseMetalTypes(pUseMetalTypes),
      vUseMetal(UseMetalMask(pUseMetalTypes)),
      vEncrypter(std::make_unique<TCryptEngineLMR>()) {}

tPartNoPMDDataLoaderLMR::~tPartNoPMDDataLoaderLMR() = default;

// Creates an empty catalogue record of the given kind. LoadFromDatabase casts the record it gets
// to this type and refuses others.
std::unique_ptr<tPartNoPMDRawData> tPartNoPMDDataLoaderLMR::GetNewDataObj(tPartNoPMDType pPType) const {
  return std::make_unique<tPartNoPMDRawDataLMR>(pPType);
}

// The text and the mask must change together: ReadMetalData goes by the mask, and NewReader hands
// on the text. Records read before keep the metals they were read with.
void tPartNoPMDDataLoaderLMR::SetUseMetalTypes(const QString& pValue) {
  vUseMetalTypes = pValue;
  vUseMetal = UseMetalMask(pValue);
}

// The callback, when set, takes precedence over the stored language. An empty result is
// meaningful: texts are then read in all their languages.
QString tPartNoPMDDataLoaderLMR::DataLanguage() const {
  return FOnGetCurrentDataLanguage ? FOnGetCurrentDataLanguage() : vDataLanguage;
}

// Registers a price type that CompletePriceTypes adds on request where it is missing. A type
// registered twice is still created once, because the second entry finds it present.
bool tPartNoPMDDataLoaderLMR::AddAutoCreatePriceTypeOnRequest(const QString& pPriceTypeStr) {
  try {
    vAutoCreatePriceTypesOnRequest.push_back(pPriceTypeStr);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Undoes pricing without throwing the records away: calculated price types and used conditions go,
// while the loaded prices stay and need no new read.
void tPartNoPMDDataLoaderLMR::ClearCalculatedDataFromCache() {
  try {
    for (const tDataCacheItemPtr& lItem : DataCache().List()) {
      auto* lData = dynamic_cast<tPartNoPMDRawDataLMR*>(static_cast<TPMDDataCacheItem*>(lItem.get())->Data());
      if (!lData) continue;
      lData->Sales().PriceTypes().ClearCalculated();
      lData->UsedConditions().Clear();
    }
  } catch (const std::exception&) {
    // If a record cannot be reset, the whole cache is emptied, because a mix of reset and still
    // priced records could not be told apart.
    DataCache().Clear();
  }
}

// Opens the statement kept under purpose, database path and table. The purpose must differ
// wherever the SQL differs, for example by key field, join, language condition or number of
// placeholders, or a statement with other text would be used. Null means no statement, which
// callers have to test before reading.
tDBDataset* tPartNoPMDDataLoaderLMR::OpenStatement(const QString& pPurpose, const tDBPhysTableInfo& pTable,
                                                   const std::function<QString()>& pMakeSQL,
                                                   const QVariantList& pParams) {
  // Also shields the SQL builders: they use the table's handler without testing it, because they
  // are not reached with an unusable table.
  if (!Usable(pTable)) return nullptr;
  const QString lKey =
      pPurpose + QLatin1Char('|') + pTable.DBHandler->DatabasePath() + QLatin1Char('|') + pTable.TableName;
  return vStatements.Open(lKey, pTable.DBHandler, pMakeSQL, pParams);
}

// ---- where a number is --------------------------------------------------------------------

bool tPartNoPMDDataLoaderLMR::PartNoExistsIn(const QString& pPartNo, TPartNoLMRLocation pLocation) {
  // True when the family's article table has a row for the number. A missing table, a failed
  // statement and an exception all read as not there, so false is no proof that the number does
  // not exist.
  if (pLocation == locNone || !DBBackend()) return false;
  try {
    const tDBPhysTableInfo lTable =
        DBBackend()->GetPhysTableInfo(Prefix(pLocation) + QStringLiteral("ArticleData"), 1);
    tDBDataset* lDS = OpenStatement(QStringLiteral("exists"), lTable,
                                    [&lTable] {
                                      return SelectByKey(lTable.DBHandler, lTable.TableName, kPartNo, kPartNo,
                                                         QStringLiteral(" LIMIT 1"));
                                    },
                                    {pPartNo});
    const tDBCloseAfterRead lClose(lDS);
    return lDS && !lDS->Eof();
  } catch (const std::exception&) {
    return false;
  }
}

TPartNoLMRLocation tPartNoPMDDataLoaderLMR::PartNoExistsIn(const QString& pPartNo) {
  // The order decides for a number held by several families: one in both the base and the old data
  // counts as base data. ReadRecords searches in the same order, so both ways of loading choose
  // the same tables.
  for (TPartNoLMRLocation lLocation : {locPartNoData, locCustomerPartNoData, locOldData})
    if (PartNoExistsIn(pPartNo, lLocation)) return lLocation;
  return locNone;
}

bool tPartNoPMDDataLoaderLMR::PartNoExistsInBaseData(const QString& pPartNo) {
  return PartNoExistsIn(pPartNo) == locPartNoData;
}

// Finds one value by another in the first physical table of a logical table. An empty text stands
// for no row, NULL, a missing table or field and a failure alike. If several rows match, the one
// the database delivers first is taken.
QString tPartNoPMDDataLoaderLMR::LookUp(const QString& pLogicalTable, const QString& pField,
                                        const QString& pValue, const QString& pResultField) {
  if (!DBBackend()) return QString();
  try {
    const tDBPhysTableInfo lTable = DBBackend()->GetPhysTableInfo(pLogicalTable, 1);
    // Both field names go into the purpose, since they change the SQL: the searches by EAN and by
    // UPC use the same table but need separate statements.
    tDBDataset* lDS =
        OpenStatement(QStringLiteral("lookup ") + pField + QLatin1Char(' ') + pResultField, lTable,
                      [&] {
                        return SelectByKey(lTable.DBHandler, lTable.TableName, pResultField, pField,
                                           QStringLiteral(" LIMIT 1"));
                      },
                      {pValue});
    const tDBCloseAfterRead lClose(lDS);
    if (!lDS || lDS->Eof()) return QString();
    return lDS->AsString(0).value_or(QString());
  } catch (const std::exception&) {
    return QString();
  }
}

// Searches the base data alone; numbers of the customer or old tables are not found by their EAN.
// The same holds for the two look-ups that follow.
QString tPartNoPMDDataLoaderLMR::GetPartNoFromEAN(const QString& pEAN) {
  return LookUp(QStringLiteral("Data_ArticleData"), QStringLiteral("EAN"), pEAN, kPartNo);
}

QString tPartNoPMDDataLoaderLMR::GetPartNoFromUPC(const QString& pUPC) {
  return LookUp(QStringLiteral("Data_ArticleData"), QStringLiteral("UPC"), pUPC, kPartNo);
}

// The manufacturer's number is kept in PartNoSynonym1, the column ReadArticleRecord puts into MFN.
// The second argument has no influence on the result.
QString tPartNoPMDDataLoaderLMR::GetPartNoFromMFN(const QString& pMFN, const QString&) {
  return LookUp(QStringLiteral("Data_ArticleData"), QStringLiteral("PartNoSynonym1"), pMFN, kPartNo);
}

QString tPartNoPMDDataLoaderLMR::GetPartNoFromCustPartNo(const QString& pCustPartNo) {
  return LookUp(kCustomerPartNo, QStringLiteral("CustPartNo"), pCustPartNo, kPartNo);
}

// Gives the content of PartNoSuccessor as it is stored. It does not look at the successor type,
// under which ReadArticleRecord may treat the same column as a text.
QString tPartNoPMDDataLoaderLMR::FindSuccessorNumber(const QString& pPartNo) {
  return LookUp(kSuccessors, kPartNo, pPartNo, QStringLiteral("PartNoSuccessor"));
}

// ---- loading ------------------------------------------------------------------------------

// The tables of one record kind and family.
struct tPartNoPMDDataLoaderLMR::tTables {
  QString vArticleData;
  QString vTexts;
  QString vPrices;
  // The key column of the article, text and price tables alike. Options replace it; the other
  // kinds keep the part number.
  QString vKeyField = kPartNo;
  // These two stay empty for options and short data. LoadArticleImage and LoadClassification take
  // an empty table name as nothing to do and report success.
  QString vPictures;
  QString vClassification;

  // The location counts only for the kinds that fall to the default branch; options and short data
  // have fixed tables.
  static tTables For(tPartNoPMDType pPType, TPartNoLMRLocation pLocation) {
    tTables t;
    switch (pPType) {
      case pmdtOption:
        t.vArticleData = QStringLiteral("XDS_Completions");
        t.vTexts = QStringLiteral("XDS_CompletionTexts");
        t.vPrices = QStringLiteral("XDS_CompletionPrices");
        t.vKeyField = QStringLiteral("ZDXG_ZUKEY");
        break;
      case pmdtShortData:
        t.vArticleData = QStringLiteral("XDS_ShortData");
        t.vTexts = QStringLiteral("XDS_ShortDataTexts");
        t.vPrices = QStringLiteral("XDS_ShortDataPrices");
        break;
      default: {
        // Without a family the bare names, which are no tables.
        const QString lPrefix = Prefix(pLocation);
        t.vArticleData = lPrefix + QStringLiteral("ArticleData");
        t.vTexts = lPrefix + QStringLiteral("ArticleTexts");
        t.vPrices = lPrefix + QStringLiteral("ArticlePrices");
        t.vPictures = lPrefix + QStringLiteral("ArticleImageLinks");
        // One classification table serves all families, so it has no prefix. LoadFromDatabase can
        // therefore read the classification without first finding out where the number is.
        t.vClassification = kClassification;
        break;
      }
    }
    return t;
  }
};

// Fills those parts of a record that pParts asks for and that are not there yet, so it can be
// called again to complete a cached record. The flags on the record, its texts, prices, technical
// data and picture decide what is skipped. It reports false for an empty number and for a record
// that is no catalogue record.
bool tPartNoPMDDataLoaderLMR::LoadFromDatabase(const QString& pNumber, tPartNoPMDType pPType,
                                               tPartNoPMDRawData& pRecord, tPartNoLoaderParts pParts) {
  if (pNumber.isEmpty()) return false;
  auto* lRecord = dynamic_cast<tPartNoPMDRawDataLMR*>(&pRecord);
  if (!lRecord) return false;
  QElapsedTimer lTotal;
  lTotal.start();
  // Nanoseconds of the steps: article data, technical data, picture, texts, prices.
  qint64 lSteps[5] = {0, 0, 0, 0, 0};
  bool lResult = true;
  try {
    // Where the number is matters only for a step that still reads its
    // family's tables: a cached record that lacks nothing is not looked up.
    TPartNoLMRLocation lLocation = locNone;
    tTables lTables = tTables::For(pPType, lLocation);
    // Options and short data count as located from the start, because their tables do not depend
    // on a family.
    bool lLocated = pPType != pmdtPartNo;
    const auto Locate = [&]() -> const tTables& {
      // Runs the look-up at most once per load and replaces the table names in place. The steps
      // below must take family tables through this function; lTables read directly has no family
      // until the first call.
      if (!lLocated) {
        lLocation = PartNoExistsIn(pNumber);
        lTables = tTables::For(pPType, lLocation);
        lLocated = true;
      }
      return lTables;
    };
    // Starts as true for calls that do not ask for base data: texts or prices can then be loaded
    // for a record whose article data are not touched.
    bool lBaseLoaded = true;
    const bool lAll = pParts.Has(pnlALL);
    QElapsedTimer lStep;
    if (!lTables.vArticleData.isEmpty()) {
      if (pParts.HasAny(pnlALL, pnlBaseData)) {
        lStep.start();
        if (!lRecord->LOADED) {
          // Fetched in a statement of its own before the call. Locate also sets lLocation, and C++
          // leaves open in which order arguments are evaluated, so inside the call the old
          // location could be passed.
          const QString lArticleTable = Locate().vArticleData;
          lResult = LoadArticleData(pNumber, lTables.vKeyField, *lRecord, lArticleTable, lLocation, pPType);
        }
        // A record read from a grid's row has no classification yet, because Load does not read
        // it, so it is completed here. The step stands left of the && and runs even if the article
        // read failed, without hiding that failure.
        if (lRecord->LoadedBy != lbDatabase)
          lResult =
              LoadClassification(pNumber, lTables.vKeyField, *lRecord, lTables.vClassification) && lResult;
        // A number found in no table is not an error: lResult stays true while LOADED stays false.
        // Callers must look at LOADED to know whether there is an article, and the later steps are
        // skipped for it.
        lBaseLoaded = lRecord->LOADED;
        lSteps[0] = lStep.nsecsElapsed();
      }
      // Technical data and picture are read only when everything is asked for, and not in export
      // mode. Their outcome does not enter lResult, so an article stays usable without them.
      if (lBaseLoaded && lAll && !lRecord->TecData().LOADED && !vExportMode) {
        lStep.start();
        LoadTecData(lRecord->PartNo.GetValueWithOptions(), *lRecord);
        lSteps[1] = lStep.nsecsElapsed();
      }
      // Needs the picture link from the article row, so it cannot come before the article data.
      if (lBaseLoaded && lAll && !lRecord->ImageSmall().LOADED && !vExportMode &&
          !lRecord->ImageLink.vValue.isEmpty()) {
        lStep.start();
        LoadArticleImage(lRecord->ImageLink.vValue, *lRecord, Locate().vPictures);
        lSteps[2] = lStep.nsecsElapsed();
      }
      if (lBaseLoaded && pParts.HasAny(pnlALL, pnlSalesTexts) && !lRecord->Sales().Texts().Loaded) {
        lStep.start();
        lResult = LoadArticleTexts(pNumber, lTables.vKeyField, *lRecord, Locate().vTexts, pPType) && lResult;
        lSteps[3] = lStep.nsecsElapsed();
      }
      // Follows the article data, because FinishPrices fills missing price quantities and units
      // from the record.
      if (lBaseLoaded && pParts.HasAny(pnlALL, pnlSalesPrices) && !lRecord->Sales().PriceTypes().vLoaded) {
        lStep.start();
        lResult = LoadArticlePrices(lTables.vKeyField, pNumber, *lRecord, Locate().vPrices) && lResult;
        lSteps[4] = lStep.nsecsElapsed();
      }
      // LoadedBy changes only after a complete success. After a failed step it keeps its old
      // value, so the next load reads the classification again, and the article cannot be ordered
      // meanwhile.
      if (lBaseLoaded && lResult)
        lRecord->LoadedBy = lbDatabase;
      else
        lRecord->CanOrder = false;
    }
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("LOAD PARTNO ERROR ") + pNumber + QStringLiteral(": ") +
                     QString::fromLocal8Bit(lError.what()));
    lResult = false;
  }
  // Six lines per load: built only for a log that writes them.
  if (!TLogInfo::Active()) return lResult;
  TLogInfo::AddLog(QStringLiteral("LOAD PARTNO INTERNAL ") + pNumber + QLatin1Char(' ') +
                   Ms(lTotal.nsecsElapsed()) + QStringLiteral(" mSec"));
  TLogInfo::AddLog(QStringLiteral("LoadArticleData + LoadArticleClassification ") + Ms(lSteps[0]) +
                   QStringLiteral(" mSec"));
  TLogInfo::AddLog(QStringLiteral("LoadTecData ") + Ms(lSteps[1]) + QStringLiteral(" mSec"));
  TLogInfo::AddLog(QStringLiteral("LoadSmallImage ") + Ms(lSteps[2]) + QStringLiteral(" mSec"));
  TLogInfo::AddLog(QStringLiteral("LoadArticleTexts ") + Ms(lSteps[3]) + QStringLiteral(" mSec"));
  TLogInfo::AddLog(QStringLiteral("LoadArticlePrices ") + Ms(lSteps[4]) + QStringLiteral(" mSec"));
  return lResult;
}

// Builds the article statement for a single number or for a list; pCondition is the comparison
// with its placeholders, "= ?" or "IN (?, ?)". The result is empty when the table or its key is
// missing, and the caller then gets no statement.
QString tPartNoPMDDataLoaderLMR::ArticleSQL(const tDBPhysTableInfo& pTable, const QString& pKeyFieldName,
                                            bool pWithJoins, const QString& pCondition) {
  tDBHandler* lDB = pTable.DBHandler;
  const QString lName = lDB->QuotedTableName(pTable.TableName);
  const QString lKey = lDB->QuotedFieldName(pTable.TableName, pKeyFieldName);
  if (lName.isEmpty() || lKey.isEmpty()) return QString();
  QStringList lColumns{lName + QStringLiteral(".*")};
  QString lFrom = lName;
  if (pWithJoins) {
    // Only columns the article table lacks, so that none is ambiguous.
    const QStringList lOwn = lDB->GetFieldNames(pTable.TableName);
    const auto lJoin = [&](const QString& pOtherTable, const QString& pOtherKey,
                           const QStringList& pColumns) {
      const tDBPhysTableInfo lOther = DBBackend()->GetPhysTableInfo(pOtherTable, 1);
      // A join is an extra: if its table is unusable, or one of its columns is missing or already
      // in the article table, the join is left out as a whole. The fields concerned are then read
      // from the article table, or as no value.
      if (!Usable(lOther)) return;
      for (const QString& lColumn : pColumns)
        if (lOwn.contains(lColumn, Qt::CaseInsensitive) ||
            lOther.DBHandler->QuotedFieldName(lOther.TableName, lColumn).isEmpty())
          return;
      // The second join wraps the first in parentheses, so with both present the source reads
      // (article join successors) join customer numbers. With the first left out, the second
      // starts from the bare article table.
      QString lJoined = lFrom == lName ? QString() : QLatin1Char('(') + lFrom + QLatin1Char(')');
      // A left join keeps articles that have no successor or no customer number. It can also give
      // several rows for one article, of which the readers take the first.
      if (!DBBackend()->GetJoinTableString(pTable, lOther, lJoined, lFrom == lName, mjtLeft, pKeyFieldName,
                                           pOtherKey))
        return;
      // Set only after the join text was built, so a failed join leaves the source and the column
      // list as they were and matching each other.
      lFrom = lJoined;
      for (const QString& lColumn : pColumns) lColumns << Q(lColumn);
    };
    lJoin(kSuccessors, pKeyFieldName,
          {QStringLiteral("PartNoSuccessorType"), QStringLiteral("PartNoSuccessor")});
    lJoin(kCustomerPartNo, kPartNo, {QStringLiteral("CustPartNo")});
  }
  // The key is written with its table, since the joined tables have a column of that name too. The
  // condition is appended after the markers are replaced.
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3.%4 ")
             .arg(lColumns.join(QStringLiteral(", ")), lFrom, lName, lKey) +
         pCondition;
}

// Reads the article row of one number into the record. True does not mean found: without a
// backend, a valid table or a row the result is true as well and the record stays unloaded. No
// statement, or an exception, gives false.
bool tPartNoPMDDataLoaderLMR::LoadArticleData(const QString& pNumber, const QString& pKeyFieldName,
                                              tPartNoPMDRawDataLMR& pRecord, const QString& pArticleTable,
                                              TPartNoLMRLocation pLocation, tPartNoPMDType pPType) {
  if (!DBBackend()) return true;
  try {
    const tDBPhysTableInfo lA = DBBackend()->GetPhysTableInfo(pArticleTable, 1);
    if (!lA.IsValid()) return true;
    // Successors and customer numbers are joined for part numbers only; options and short data are
    // read from their table alone.
    const bool lWithJoins = pPType == pmdtPartNo;
    tDBDataset* lDS = OpenStatement(
        QStringLiteral("article ") + pKeyFieldName + (lWithJoins ? QStringLiteral(" joined") : QString()), lA,
        [&] { return ArticleSQL(lA, pKeyFieldName, lWithJoins, QStringLiteral("= ?")); }, {pNumber});
    if (!lDS) return false;
    const tDBCloseAfterRead lClose(lDS);
    // No row: nothing to read, the record stays unloaded.
    if (lDS->Eof()) return !lDS->Failed();
    const TPartNoDatasetRow lRow(lDS);
    // The handler runs after the row was read and is skipped if that failed. In a single load the
    // prices are not there yet at this point, whereas AdoptRecords calls it with prices that were
    // asked for already in place, so a handler must cope with both.
    return ReadArticleRecord(pPType, pRecord, TArticleRow(lRow, pKeyFieldName), pLocation) &&
           DoDataAfterLoad(pRecord);
  } catch (const std::exception&) {
    return false;
  }
}

// Maps one article row to the record, whether it comes from a statement, a preload or a grid. The
// record's Key is not set here: ReadRecords, PreloadRows and Load do that themselves. An exception
// gives false and leaves LOADED as it was, because the flags are set only near the end.
bool tPartNoPMDDataLoaderLMR::ReadArticleRecord(tPartNoPMDType pPType, tPartNoPMDRawDataLMR& r,
                                                const TArticleRow& pRow, TPartNoLMRLocation pLocation) const {
  try {
    r.TargetRegion = TAtomarString::Create(QString());
    QString lNumber;
    QString lOptions;
    // The key column holds the number together with its options; they are separated here and kept
    // apart in PartNo. A missing key gives empty parts rather than a failure.
    tPartNoNormalizerTemplate::SplitCompleteNo(pRow.AsString(afKey).value_or(QString()), lNumber, lOptions);
    r.PartNo = tPartNoRec::Create(lNumber, lOptions, QString());
    r.CustPartNo = pRow.Text(afCustPartNo);
    r.SetPType(pPType);
    r.ProductNumberPrint = TAtomarString::Create(r.PartNo.GetCompleteNumber());
    r.ProductNumberSort = pRow.Text(afPartNoNormalized);
    r.KMATReference = pRow.Text(afPartNoKMat);
    // True only when the reference reads as a whole number above 0: "0012" gives 12 and true,
    // while "0", "ABC" and an unassigned reference give false. PartNoType below depends on it.
    r.XDS = TAtomarBoolean::Create(r.KMATReference.vAssigned && r.KMATReference.vValue.trimmed().toInt() > 0);
    r.MasterNode = pRow.Text(afMasterNode);

    const TAtomarString lEAN = pRow.Text(afEAN);
    const TAtomarString lUPC = pRow.Text(afUPC);
    // The HE entry is added even when the article has no EAN; the UC entry follows only when there
    // is a UPC.
    r.EANList().AddEAN(std::make_unique<tPartNoEAN>(QStringLiteral("HE"), lEAN,
                                                    TAtomarString::Create(QString()), lUPC.vAssigned));
    if (lUPC.vAssigned)
      r.EANList().AddEAN(
          std::make_unique<tPartNoEAN>(QStringLiteral("UC"), lUPC, TAtomarString::Create(QString()), true));

    r.MFN = pRow.Text(afPartNoSynonym1);
    r.CustomerSpecificID = pRow.Text(afPartNoSynonym2);
    r.PartNoGroup = pRow.Text(afPartNoGroup);
    tPartNoPMDSalesDataLMR& s = r.Sales();
    s.SetPriceGroupRegional(pRow.Text(afPriceGroup));
    s.PriceGroupHeadOffice = pRow.Text(afHeadOfficePriceGroup);
    s.ListCodes[0] = pRow.Text(afListCode);
    s.SalesFAGR = pRow.Text(afProductGroup);
    s.SalesGCK = pRow.Text(afGCK);
    for (int n = 0; n < tPartNoInfosWithDates::Count(); ++n)
      s.MiscRegionalInfos().Items(n)->Info = pRow.Text(afDivers1 + n);
    r.BaseQtyUnit = pRow.Text(afCntUnit);
    // The column holds codes for the larger quantities, so 4 in the table becomes 1000 on the
    // record. FinishPrices passes this value on to the prices.
    r.PriceQty = PriceQuantity(pRow.Integer(afPriceQty));
    r.PriceQtyUnit = pRow.Text(afPriceQtyUnit);
    // Catalogue and its version come from the loader's settings, not from the row, so they must be
    // set before loading.
    r.CatID = TAtomarString::Create(vCatID);
    r.CatVersion = TAtomarFloat::Create(vCatVersion);

    r.SuccessorAttribABK = pRow.Text(afPartNoSuccessorType);
    // The meaning of PartNoSuccessor depends on the type. With 0 it goes to SubstTypeProdBusiness,
    // with 3 it is a text stored under the current data language, and with other types it is not
    // taken over.
    if (r.SuccessorAttribABK.vValue == QLatin1String("0")) {
      r.SubstTypeProdBusiness = pRow.Text(afPartNoSuccessor);
    } else if (r.SuccessorAttribABK.vValue == QLatin1String("3")) {
      r.SuccessorInfoABK().SetLangText(DataLanguage(), pRow.Text(afPartNoSuccessor));
    }

    ReadLogistics(r, pRow);
    const TAtomarString lWeightUnit = pRow.Text(afWeightUnit);
    // The weights are emptied before they are filled, so nothing of an earlier read remains. Net
    // and gross weight share the one unit of the row.
    r.NetWeight().Clear();
    r.NetWeight().LoadFromSource(pRow.Float(afWeight), lWeightUnit);
    r.GrossWeight().Clear();
    r.GrossWeight().LoadFromSource(pRow.Float(afGrossWeight), lWeightUnit);
    r.ImageLink = pRow.Text(afImageLink);
    r.ImageLinkLarge = pRow.Text(afImageLinkLarge);
    tPartNoPMDLogisticsData& l = r.Logistics();
    l.RoHS = pRow.Date(afRoHs);
    l.FlagRPProd = pRow.Text(afRPProd);
    TDimensions& lPack = l.PackageDimensions();
    lPack.Clear();
    lPack.SetLength(pRow.Float(afSizePackLength));
    lPack.SetHeight(pRow.Float(afSizePackHeight));
    lPack.SetWidth(pRow.Float(afSizePackWidth));
    lPack.SetMUnit(pRow.Text(afSizePackUnit));
    TDimensions& lSize = r.Dimensions();
    lSize.Clear();
    lSize.SetLength(pRow.Float(afSizeLength));
    lSize.SetHeight(pRow.Float(afSizeHeight));
    lSize.SetWidth(pRow.Float(afSizeWidth));
    lSize.SetMUnit(pRow.Text(afSizeUnit));
    // Metal data are read only for articles marked to use them, and NULL counts as not marked. The
    // record's metal entries are then left as they are.
    if (pRow.AsBoolean(afUseRMatData).value_or(false)) ReadMetalData(r, pRow);
    r.TimeStamp = pRow.Date(afTimestamp);

    // Set after all the values, so that a record counts as loaded only if the mapping got this
    // far. Texts and prices have flags of their own and are still to be read.
    r.LOADED = true;
    s.LOADED = true;
    s.CMSLOADED = true;
    l.LOADED = true;
    // Articles of the base and the customer data can be ordered, old ones cannot. LoadFromDatabase
    // passes no location for options and short data, so these come out as not orderable. A later
    // step that fails may take the permission back.
    r.CanOrder = pLocation == locPartNoData || pLocation == locCustomerPartNoData;
    if (pPType == pmdtOption || pPType == pmdtShortData) {
      r.PartNoType = lmrPartNoClassified;
    } else {
      switch (pLocation) {
        case locPartNoData:
          // The first match wins: a reference of 12 makes the article classified even if it has a
          // normalized number. Without such a reference, a filled normalized number means a
          // variant, and an empty one a simple article.
          r.PartNoType = r.XDS.vValue                            ? lmrPartNoClassified
                         : !r.ProductNumberSort.vValue.isEmpty() ? lmrPartNoVariant
                                                                 : lmrPartNoSimple;
          break;
        case locCustomerPartNoData:
          r.PartNoType = lmrPartNoCustomerArticle;
          break;
        case locOldData:
          r.PartNoType = lmrPartNoOlddata;
          break;
        case locNone:
          r.PartNoType = lmrPartNoUnknown;
          break;
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Puts quantities, origin and delivery time of the row under one supplier type with the key N001.
// If that entry cannot be had, nothing of this group is read.
void tPartNoPMDDataLoaderLMR::ReadLogistics(tPartNoPMDRawDataLMR& r, const TArticleRow& pRow) const {
  tPartNoPMDLogisticsData& l = r.Logistics();
  tPartNoPMDSupplierTypeData* lType = l.AddSupplierType(TAtomarString::Create(QStringLiteral("N001")));
  if (!lType) return;
  TAtomarInteger lMin = pRow.Integer(afMinOrderQty);
  // A missing, zero or negative minimum becomes 1, so code that divides by it or rounds up to it
  // has a usable number.
  if (!lMin.vAssigned || lMin.vValue < 1) lMin = TAtomarInteger::Create(qint32(1));
  lType->OrderQtyMin = lMin;
  lType->PackagingQtyNormal = pRow.Integer(afPackingQty);
  lType->Country = pRow.Text(afProducingCountry);
  // A row without a producing country names no supplier country.
  if (!lType->Country.vValue.isEmpty()) {
    // Origin and customs codes hang on the country entry, so without a country they are not taken
    // over.
    if (tPartNoPMDSupplierCountry* lCountry = l.AddSupplierCountry(lType->Country)) {
      lCountry->OriginCountryMat = lType->Country;
      lCountry->CommodityCode = pRow.Text(afCommodityCode);
      lCountry->ECCN = pRow.Text(afECCN);
      lCountry->AL = pRow.Text(afAL);
    }
  }
  tDeliveryClass lDeliveryClass(false);
  // The stored class is translated into days, and class X additionally sets the on-request mark. A
  // missing class is passed as an empty text.
  lDeliveryClass.SetAsString(pRow.AsString(afDeliveryClass).value_or(QString()));
  lType->DeliveryTime = TAtomarInteger::Create(qint32(lDeliveryClass.asDays()));
  lType->DeliveryTimeOnRequest = TAtomarBoolean::Create(lDeliveryClass.asClass() == dcc_X);
}

// Fills the metal entries the loader is set to use. The index i addresses the mask, the record's
// entries and the three field blocks at once, so all of them must keep one metal order.
void tPartNoPMDDataLoaderLMR::ReadMetalData(tPartNoPMDRawDataLMR& r, const TArticleRow& pRow) const {
  TMetalData& m = r.Logistics().MetalData();
  m.MetalFactor = pRow.Text(afRMatCode);
  m.FlagRawMatAbs = pRow.Text(afRMatAbs);
  for (int i = 0; i < TMetalData::Count(); ++i) {
    // The entry of a metal that is not in use keeps what it had.
    if (!vUseMetal[size_t(i)]) continue;
    tRawMatEntry* lEntry = m.Items(i);
    const std::optional<double> lBase = pRow.AsFloat(afRMatBase + i);
    Currency lAmount;
    // A missing or too large base notation is left unassigned here. That differs from Amount,
    // where the same input means a price on request.
    lEntry->BaseNotation = lBase && Currency::TryFromDouble(*lBase, lAmount)
                               ? TAtomarCurrency::Create(lAmount)
                               : TAtomarCurrency();
    const TAtomarFloat lWeight = pRow.Float(afRMatWeight + i);
    lEntry->Weight().SetValue(lWeight);
    // The unit is settled only for a positive weight: AU gets G and CU gets KG, whatever unit the
    // entry had. For zero or no weight the unit is left alone.
    if (lWeight.vAssigned && lWeight.vValue > 0)
      lEntry->Weight().SetWUnit(
          TAtomarString::Create(MetalWeightUnit(lEntry->RMType(), lEntry->Weight().WUnit().vValue)));
    lEntry->Weight().SetOnRequest(TAtomarBoolean::Create(false));
    if (tRawMatEntryPercentData* lPercent = lEntry->GetPercentData(1))
      lPercent->PercentKey = pRow.Integer(afRMatPercent + i);
  }
}

// Loads an article from a grid's row and reads only its prices from the database. If the number is
// cached, the cached record is used instead of the row. With pCachedOut given, a hit is reported
// there and pRecord is not filled; otherwise the hit is copied into pRecord. In other cases
// pCachedOut is null and pRecord holds the data.
bool tPartNoPMDDataLoaderLMR::Load(tPartNoPMDType pPType, tPartNoPMDRawDataLMR* pRecord, bool pUseCache,
                                   const TPartNoDataRow& pRow, const QString& pKeyFieldName,
                                   TPartNoLMRLocation pLocation, tPartNoPMDRawDataLMR** pCachedOut) {
  if (pCachedOut) *pCachedOut = nullptr;
  const QString lNumber = pRow.AsString(pKeyFieldName).value_or(QString());
  QElapsedTimer lTimer;
  lTimer.start();
  bool lResult = false;
  if (pRecord && !lNumber.isEmpty()) {
    // A record that held another number is emptied first, or fields of the old article and its
    // load state would carry over.
    if (pRecord->Key.GetCompleteNumber() != lNumber) {
      pRecord->Clear();
      pRecord->SetPType(pPType);
      pRecord->Key = tPartNoRec::Create(lNumber);
    }
    tPartNoPMDRawDataLMR* lCached =
        pUseCache ? dynamic_cast<tPartNoPMDRawDataLMR*>(FindCachedData(lNumber, pPType)) : nullptr;
    tPartNoPMDRawDataLMR& lSource = lCached ? *lCached : *pRecord;
    const tTables lTables = tTables::For(pPType, pLocation);
    QElapsedTimer lStep;
    lStep.start();
    try {
      // A source that was loaded before, from a row or from the database, is not read again; the
      // result then only tells whether it holds an article.
      if (lSource.LoadedBy != lbNone) {
        lResult = lSource.LOADED;
      } else {
        // Each step runs only if the one before succeeded. Texts and classification are not read
        // here.
        lResult = ReadArticleRecord(pPType, lSource, TArticleRow(pRow, lTables.vKeyField), pLocation) &&
                  DoDataAfterLoad(lSource) &&
                  LoadArticlePrices(lTables.vKeyField, lNumber, lSource, lTables.vPrices);
        if (lResult)
          lSource.LoadedBy = lbGrid;
        else
          lSource.CanOrder = false;
      }
    } catch (const std::exception&) {
      lResult = false;
    }
    if (TLogInfo::Active())
      TLogInfo::AddLog(QStringLiteral("LOAD PARTNO INTERNAL ") + lNumber + QLatin1Char(' ') +
                       QString::number(lStep.elapsed()) + QStringLiteral(" mSec"));
    // Number and kind are checked once more, so that a record is not cached or copied under a
    // number it does not hold.
    if (lResult && lSource.PType() == pPType && lSource.Key.GetCompleteNumber() == lNumber && pUseCache) {
      if (lCached) {
        if (pCachedOut)
          *pCachedOut = lCached;
        else
          pRecord->LoadFromSource(*lCached);
      } else {
        TLogInfo::AddLog(QStringLiteral("PARTNO ") + lNumber + QStringLiteral(" added to Cache"));
        // The cache gets an object of its own made from the record, and the caller keeps pRecord.
        AddToCache(GetNewDataObj(*pRecord));
      }
    }
  }
  if (TLogInfo::Active())
    TLogInfo::AddLog(QStringLiteral("LOAD PARTNO ") + lNumber + QLatin1Char(' ') +
                     QString::number(lTimer.elapsed()) + QStringLiteral(" mSec"));
  return lResult;
}

// ---- prices -------------------------------------------------------------------------------

bool tPartNoPMDDataLoaderLMR::LoadArticlePrices(const QString& pKeyFieldName, const QString& pNumber,
                                                tPartNoPMDRawDataLMR& pRecord, const QString& pPricesTable) {
  try {
    TPartNoPriceTypesLMR& lTypes = pRecord.Sales().PriceTypes();
    // Prices are replaced, not merged with an earlier load. The used conditions go with them, as
    // they belong to a pricing based on the old prices.
    lTypes.Clear();
    pRecord.UsedConditions().Clear();
    bool lResult = true;
    TPartNoHiddenPrices lHidden;
    // Without a backend or without the table no rows are read, but the prices are still finished
    // and marked as loaded, so the next load does not try again.
    if (const tDBLogicalTableInfo* lTable =
            DBBackend() ? DBBackend()->GetLogicalTableInfo(pPricesTable) : nullptr)
      lResult = vPriceLoaders.LoadPrices(*lTable, pKeyFieldName, pNumber, lTypes, vBaseCurrency, &lHidden);
    // The finishing step collects its messages instead of writing them, because the preload runs
    // it too and passes its messages on to AdoptRecords.
    QStringList lLog;
    lResult = lResult && FinishPrices(pNumber, pRecord, lHidden, lLog);
    for (const QString& lLine : lLog) TLogInfo::AddLog(lLine);
    return lResult;
  } catch (const std::exception&) {
    return false;
  }
}

// Turns the rows read into final prices: decipher, complete the types, then fill in currency,
// quantity and unit. Single loads and preloads both end here. If a step fails, vLoaded is not set
// and the caller treats the prices as failed.
bool tPartNoPMDDataLoaderLMR::FinishPrices(const QString& pNumber, tPartNoPMDRawDataLMR& pRecord,
                                           const TPartNoHiddenPrices& pHidden, QStringList& pLog) {
  try {
    TPartNoPriceTypesLMR& lTypes = pRecord.Sales().PriceTypes();
    // Deciphered before the types are completed, so that an MC type taking
    // the place of a list price carries its deciphered amounts along.
    for (const TPartNoHiddenPrice& lPrice : pHidden) {
      TPartNoPriceTypeLMR* lType = lTypes.GetPartNoPriceType(lPrice.vPriceType);
      // The price type may be gone, or not be marked as hidden; there is then nothing to decipher
      // for this entry.
      if (!lType || !lType->IsHidden) continue;
      const TDeciphered<Currency> lValue = vEncrypter->DecryptPartNoPrice(pNumber, lPrice.vData);
      // The scale's quantity is read back and handed on unchanged, so deciphering replaces the
      // amount alone.
      const tPartNoPrice lScale = lType->GetPriceForScaleNo(lPrice.vScaleNo);
      // If deciphering gives no amount, the scale stays on request, as ReadRows set it up.
      if (!lValue.vOnRequest)
        lType->CreatePriceScale(lPrice.vScaleNo, lScale.Scale, TAtomarCurrency::Create(lValue.vValue));
    }
    if (!CompletePriceTypes(pRecord, pLog)) return false;
    for (int n = 0; n < lTypes.PriceTypeCount(); ++n) {
      TPartNoPriceTypeLMR* lType = lTypes.GetPartNoPriceTypeNr(n);
      // Calculated types belong to pricing and are passed over. This loop runs after the types are
      // completed, so the types created there get their quantity and unit here as well.
      if (lType->IsCalculated) continue;
      // One hidden type is enough to switch the record to MC logic, and nothing in this function
      // switches it off again.
      if (lType->IsHidden) pRecord.SetUseMCLogic(true);
      if (!lType->PCur.vAssigned) lType->PCur = TAtomarString::Create(vBaseCurrency);
      // Only gaps are filled, so a value a price type already has wins over the record's.
      if (!lType->PriceQty.vAssigned) lType->PriceQty = pRecord.PriceQty;
      if (!lType->QtyUnit.vAssigned) lType->QtyUnit = pRecord.PriceQtyUnit;
    }
    lTypes.vLoaded = true;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool tPartNoPMDDataLoaderLMR::CompletePriceTypes(tPartNoPMDRawDataLMR& pRecord, QStringList& pLog) {
  try {
    TPartNoPriceTypesLMR& lTypes = pRecord.Sales().PriceTypes();
    // An article without a single price row gets no on-request types either and keeps an empty
    // price list.
    if (lTypes.PriceTypeCount() == 0) return true;
    for (int n = 1; n <= 2; ++n) {
      const QString lMC = QStringLiteral("MC") + QString::number(n);
      const QString lLP = QStringLiteral("LP") + QString::number(n);
      const TPartNoPriceTypeLMR* lSource = lTypes.GetPartNoPriceType(lMC);
      // MC1 takes the place of LP1, and MC2 that of LP2. Without such a type, or when the loader
      // does not use MC prices, the list price stays.
      if (!lSource || !vUseMCPrices) continue;
      // The order matters: the old list price makes room first, the copy is taken next, and the MC
      // type is removed last because it is the source of the copy.
      lTypes.RemoveType(lLP);
      lTypes.CreatePriceType(lLP)->LoadFromSource(lSource);
      lTypes.RemoveType(lMC);
    }
    if (pRecord.PType() != pmdtShortData) {
      for (const QString& lType : vAutoCreatePriceTypesOnRequest) {
        // Short data get no such types. A type already present, from the table or from an earlier
        // entry of the list, is left alone.
        if (lType.isEmpty() || lTypes.PriceTypeExists(lType)) continue;
        TPartNoPriceTypeLMR* lNew = lTypes.CreatePriceType(lType);
        lNew->PCur = TAtomarString::Create(vBaseCurrency);
        lNew->IsCalculated = false;
        TAtomarCurrency lOnRequest;
        lOnRequest.vOnRequest = true;
        // One scale from quantity 1, without an amount and marked as on request, so the article
        // shows the type but no price.
        lNew->CreatePriceScale(1, TAtomarInteger::Create(qint32(1)), lOnRequest);
        pLog << QStringLiteral("Get Price Data -> NO Datarecord found: Create ") + lType +
                    QStringLiteral(" On Request");
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- texts, technical data, picture, classification ----------------------------------------

bool tPartNoPMDDataLoaderLMR::LoadArticleTexts(const QString& pNumber, const QString& pKeyFieldName,
                                               tPartNoPMDRawDataLMR& pRecord, const QString& pTextsTable,
                                               tPartNoPMDType pPType) {
  try {
    const tDBPhysTableInfo lTable =
        DBBackend() ? DBBackend()->GetPhysTableInfo(pTextsTable, 1) : tDBPhysTableInfo::Create(nullptr);
    const QString lLanguage = DataLanguage();
    // An empty data language means texts in every language. The statement then lacks the second
    // condition, which is why the purpose below differs as well.
    const bool lOneLanguage = !lLanguage.isEmpty();
    QVariantList lParams{pNumber};
    // Parameters are bound in the order of the placeholders: the number first, then the language.
    if (lOneLanguage) lParams << lLanguage;
    tDBDataset* lDS = OpenStatement(
        QStringLiteral("texts ") + pKeyFieldName + (lOneLanguage ? QStringLiteral(" language") : QString()),
        lTable,
        [&]() -> QString {
          if (!lOneLanguage)
            return SelectByKey(lTable.DBHandler, lTable.TableName, QStringLiteral("*"), pKeyFieldName);
          const QString lLang = lTable.DBHandler->QuotedFieldName(lTable.TableName, kLangISO);
          // Without a language column the texts cannot be limited to one language, and none are
          // read.
          if (lLang.isEmpty()) return QString();
          return SelectByKey(lTable.DBHandler, lTable.TableName, QStringLiteral("*"), pKeyFieldName,
                             QStringLiteral(" AND %1 = ?").arg(lLang));
        },
        lParams);
    const tDBCloseAfterRead lClose(lDS);
    // Options keep their text under another key than articles and short data. PreloadTexts uses
    // 0001 alone, as it handles part numbers only.
    const QString lTextKey = pPType == pmdtOption ? QStringLiteral("ZD01") : QStringLiteral("0001");
    if (lDS) {
      tTextColumns lColumns;
      lColumns.Find(*lDS);
      for (; !lDS->Eof(); lDS->Next()) AddText(pRecord, *lDS, lColumns, lTextKey);
    }
    // Set even if there was no statement or no row, so that missing texts are not searched for
    // again. An exception skips it, and a later load tries once more.
    pRecord.Sales().Texts().Loaded = true;
  } catch (const std::exception&) {
  }
  // Texts do not decide whether an article can be used, so a failure here is not passed on.
  return true;
}

// Reads technical data as pairs of title and value. The values are in the data table, their titles
// in a header table that may be in another database, and both are joined for one number.
void tPartNoPMDDataLoaderLMR::LoadTecData(const QString& pNumber, tPartNoPMDRawDataLMR& pRecord) {
  tPartNoTecDataList& lList = pRecord.TecData();
  lList.Clear();
  if (!DBBackend()) return;
  try {
    const tDBPhysTableInfo lD = DBBackend()->GetPhysTableInfo(QStringLiteral("Treefilter_Data"), 1);
    const tDBPhysTableInfo lH = DBBackend()->GetPhysTableInfo(QStringLiteral("Treefilter_Header"), 1);
    // Returns before LOADED is set, so a later load tries again. From here on LOADED is set even
    // if the read throws, and the list then keeps what it had got so far.
    if (!Usable(lD) || !Usable(lH)) return;
    tDBDataset* lDS = OpenStatement(
        QStringLiteral("tecdata"), lD,
        [&]() -> QString {
          tDBHandler* lDB = lD.DBHandler;
          const QString lDName = lDB->QuotedTableName(lD.TableName);
          const QString lHRef = TableRef(lD, lH);
          if (lDName.isEmpty() || lHRef.isEmpty()) return QString();
          QStringList lOn;
          // A header row fits only if these four fields agree. If either table lacks one of them
          // no statement is built, since a looser join would put wrong titles on the values.
          for (const char* lField : {"LangISO", "NodeID", "Version", "TreeType"}) {
            const QString lName = QString::fromLatin1(lField);
            const QString lDField = lDB->QuotedFieldName(lD.TableName, lName);
            const QString lHField = lH.DBHandler->QuotedFieldName(lH.TableName, lName);
            if (lDField.isEmpty() || lHField.isEmpty()) return QString();
            lOn << lDName + QLatin1Char('.') + lDField + QStringLiteral(" = ") + lHRef + QLatin1Char('.') +
                       lHField;
          }
          const QString lType = lDB->QuotedFieldName(lD.TableName, QStringLiteral("TreeType"));
          const QString lVersion = lDB->QuotedFieldName(lD.TableName, QStringLiteral("Version"));
          const QString lPartNo = lDB->QuotedFieldName(lD.TableName, kPartNo);
          if (lPartNo.isEmpty()) return QString();
          // D's keys and H's captions by name; the two tables share other names.
          QStringList lColumns{lDName + QLatin1Char('.') + lType, lDName + QLatin1Char('.') + lVersion};
          for (int i = 1; i <= kTecDataColumns; ++i) {
            // Two digits with a leading zero: 1 becomes 01 and gives Key01 and Caption01. The
            // reading loop below builds its names in the same way.
            const QString lNo = QString::asprintf("%.2d", i);
            const QString lKey = lDB->QuotedFieldName(lD.TableName, QStringLiteral("Key") + lNo);
            const QString lCaption =
                lH.DBHandler->QuotedFieldName(lH.TableName, QStringLiteral("Caption") + lNo);
            if (!lKey.isEmpty()) lColumns << lDName + QLatin1Char('.') + lKey;
            if (!lCaption.isEmpty()) lColumns << lHRef + QLatin1Char('.') + lCaption;
          }
          QString lJoin;
          // An inner join: values whose header row is missing have no titles and are left out.
          if (!DBBackend()->GetJoinTableString(lD, lH, lJoin, true, mjtInner,
                                               lOn.join(QStringLiteral(" AND "))))
            return QString();
          // The row loop relies on this order. Of rows with tree type and version (0, 1), (2, 4)
          // and (2, 5), the row (2, 5) comes first, and the loop ends after it.
          return QStringLiteral("SELECT %1 FROM %2 WHERE %3.%4 = ? ORDER BY %3.%5 DESC, %3.%6 DESC")
              .arg(lColumns.join(QStringLiteral(", ")), lJoin, lDName, lPartNo, lType, lVersion);
        },
        {pNumber});
    const tDBCloseAfterRead lClose(lDS);
    if (lDS) {
      const int lTypeIndex = lDS->FieldIndex(QStringLiteral("TreeType"));
      const int lVersionIndex = lDS->FieldIndex(QStringLiteral("Version"));
      // Positions are found once before the rows, as up to 64 look-ups by name would otherwise be
      // repeated for each row. A missing column keeps its place here and reads as an empty text.
      int lKeys[kTecDataColumns];
      int lCaptions[kTecDataColumns];
      for (int i = 0; i < kTecDataColumns; ++i) {
        const QString lNo = QString::asprintf("%.2d", i + 1);
        lKeys[i] = lDS->FieldIndex(QStringLiteral("Key") + lNo);
        lCaptions[i] = lDS->FieldIndex(QStringLiteral("Caption") + lNo);
      }
      for (; !lDS->Eof(); lDS->Next()) {
        const qint64 lTreeType = lDS->AsInteger(lTypeIndex).value_or(0);
        // The group under which the pairs are listed is tree type and version with a space
        // between, so equal titles of different versions do not collide.
        const QString lType = lDS->AsString(lTypeIndex).value_or(QString()) + QLatin1Char(' ') +
                              lDS->AsString(lVersionIndex).value_or(QString());
        for (int i = 0; i < kTecDataColumns; ++i) {
          const QString lTitle = lDS->AsString(lCaptions[i]).value_or(QString());
          const QString lValue = lDS->AsString(lKeys[i]).value_or(QString());
          QString lBare = lValue;
          // Hyphens and blanks are removed for the test alone: a value such as "- -" counts as
          // empty and is dropped, while "-5" is kept and stored with its hyphen.
          lBare.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
          if (lType.trimmed().isEmpty() || lTitle.isEmpty() || lBare.isEmpty() ||
              lList.TecDataTitleExists(lType, lTitle))
            continue;
          lList.Add(std::make_unique<tPartNoTecData>(lType, lTitle, lValue));
        }
        // A tree above type 0 gives its highest version alone.
        if (lTreeType > 0) break;
      }
    }
  } catch (const std::exception&) {
  }
  lList.LOADED = true;
}

bool tPartNoPMDDataLoaderLMR::LoadArticleImage(const QString& pPictureKey, tPartNoPMDRawDataLMR& pRecord,
                                               const QString& pPictureTable) {
  // Kinds without a picture table pass an empty name; that is no failure.
  if (pPictureTable.isEmpty() || !DBBackend()) return true;
  try {
    const tDBPhysTableInfo lTable = DBBackend()->GetPhysTableInfo(pPictureTable, 1);
    // Two rows are asked for so that a link with more than one picture can be recognised; a third
    // row would tell nothing new.
    tDBDataset* lDS =
        OpenStatement(QStringLiteral("picture"), lTable,
                      [&] {
                        return SelectByKey(lTable.DBHandler, lTable.TableName, QStringLiteral("*"), kPKey,
                                           QStringLiteral(" LIMIT 2"));
                      },
                      {pPictureKey});
    const tDBCloseAfterRead lClose(lDS);
    // No row leaves LOADED false, so a later full load of the same record looks for the picture
    // again.
    if (!lDS || lDS->Eof()) return true;
    // The picture's bytes as stored: never through a text.
    const QByteArray lImage = lDS->AsBytes(QStringLiteral("Image")).value_or(QByteArray());
    // The bytes were taken before this step, because after Next the dataset no longer stands on
    // the first row.
    lDS->Next();
    if (!lDS->Eof()) return true;  // two rows for one link: no picture
    TPartNoLMRImageStream& lStream = pRecord.ImageSmall();
    lStream.Clear();
    lStream.DataString = lImage;
    lStream.LOADED = true;
    return !lDS->Failed();
  } catch (const std::exception&) {
    return false;
  }
}

bool tPartNoPMDDataLoaderLMR::LoadClassification(const QString& pNumber, const QString& pKeyFieldName,
                                                 tPartNoPMDRawDataLMR& pRecord,
                                                 const QString& pClassificationTable) {
  if (pClassificationTable.isEmpty() || !DBBackend()) return true;
  try {
    const tDBPhysTableInfo lTable = DBBackend()->GetPhysTableInfo(pClassificationTable, 1);
    tDBDataset* lDS = OpenStatement(
        QStringLiteral("classification ") + pKeyFieldName, lTable,
        [&] { return SelectByKey(lTable.DBHandler, lTable.TableName, QStringLiteral("*"), pKeyFieldName); },
        {pNumber});
    // A missing table does not make the article fail, and the numbers already on the record stay.
    if (!lDS) return true;
    const tDBCloseAfterRead lClose(lDS);
    // A record read again does not list its numbers twice.
    pRecord.ClassificationNumbers().Clear();
    tClassificationColumns lColumns;
    lColumns.Find(*lDS);
    for (; !lDS->Eof(); lDS->Next()) AddClassification(pRecord, *lDS, lColumns);
    // A read that broke off is reported, so LoadFromDatabase does not mark the record as fully
    // loaded and the classification is read again next time.
    return !lDS->Failed();
  } catch (const std::exception&) {
    return false;
  }
}

// ---- preloading many numbers ----------------------------------------------------------------

bool tPartNoPMDDataLoaderLMR::ReadInChunks(const QString& pPurpose, const tDBPhysTableInfo& pTable,
                                           const QStringList& pKeys,
                                           const std::function<QString(const QString& pList)>& pMakeSQL,
                                           const QVariantList& pMore,
                                           const std::function<void(const tDBDataset& pDS)>& pOnRow) {
  // Runs one statement per kPreloadChunk keys and hands each row to pOnRow. On failure the rows of
  // earlier chunks have been handed over already, so callers must be able to drop what they
  // stored. An empty list of keys is a success without a statement.
  for (qsizetype lFirst = 0; lFirst < pKeys.size(); lFirst += kPreloadChunk) {
    const QStringList lKeys = pKeys.mid(lFirst, kPreloadChunk);
    const QString lList = InList(int(lKeys.size()));
    QVariantList lParams(lKeys.cbegin(), lKeys.cend());
    // Further values follow the keys, so the SQL must have the list of keys before any other
    // placeholder.
    lParams << pMore;
    tDBDataset* lDS = OpenStatement(
        pPurpose + QLatin1Char(' ') + QString::number(lKeys.size()), pTable, [&] { return pMakeSQL(lList); },
        lParams);
    if (!lDS) return false;
    const tDBCloseAfterRead lClose(lDS);
    for (; !lDS->Eof(); lDS->Next()) pOnRow(*lDS);
    if (lDS->Failed()) return false;
  }
  return true;
}

// Tells whether a number is cached and, if so, makes its entry the newest one. Entries that a
// preload adds afterwards then come behind it.
bool tPartNoPMDDataLoaderLMR::KeepCached(const QString& pNumber, tPartNoPMDType pPType) {
  const QString lKey = tPartNoPMDRawData::BuildCacheKey(pNumber, pPType);
  tDataCacheItemPtr lItem = DataCache().Item(lKey);
  if (!lItem) return false;
  // lItem holds the entry between Remove and Add, so the record is neither destroyed nor moved,
  // and pointers to it stay valid.
  DataCache().Remove(lKey);
  DataCache().Add(std::move(lItem));
  return true;
}

void tPartNoPMDDataLoaderLMR::PreloadArticleRows(const QStringList& pNumbers, TPreloaded& pRecords,
                                                 TPartNoLMRLocation pLocation) {
  const tDBPhysTableInfo lA =
      DBBackend()->GetPhysTableInfo(Prefix(pLocation) + QStringLiteral("ArticleData"), 1);
  if (!lA.IsValid()) return;
  // A number can come with several rows, for instance through the join with customer numbers;
  // later rows would overwrite the record filled from the first.
  QSet<QString> lRead;
  const tDBDataset* lLast = nullptr;
  TArticleRow::TColumns lColumns;
  ReadInChunks(
      QStringLiteral("preload article"), lA, pNumbers,
      [&](const QString& pList) {
        // Joined like a single load of a part number, so that successors and customer numbers are
        // there in both cases.
        return ArticleSQL(lA, kPartNo, true, QStringLiteral("IN (") + pList + QLatin1Char(')'));
      },
      {},
      [&](const tDBDataset& pDS) {
        if (ReadStarts(pDS, lLast)) TArticleRow::FindColumns(pDS, kPartNo, lColumns);
        // The first row of a number, as its own load reads it.
        const QString lKey = pDS.AsString(lColumns[afKey]).value_or(QString()).toCaseFolded();
        tPartNoPMDRawDataLMR* lRecord = pRecords.value(lKey);
        // Rows may also come for a number that is not among the records, and these are passed
        // over.
        if (!lRecord || lRead.contains(lKey)) return;
        lRead.insert(lKey);
        // A record whose mapping failed is marked as not loaded, and ReadRecords drops it. The
        // result of the whole read is not needed either: numbers that were not reached are simply
        // still unloaded.
        if (!ReadArticleRecord(pmdtPartNo, *lRecord, TArticleRow(pDS, lColumns), pLocation))
          lRecord->LOADED = false;
      });
}

bool tPartNoPMDDataLoaderLMR::PreloadClassification(const QStringList& pNumbers, TPreloaded& pRecords) {
  const tDBPhysTableInfo lTable = DBBackend()->GetPhysTableInfo(kClassification, 1);
  // As in a single load, an article without a classification table is complete.
  if (!Usable(lTable)) return true;
  // The lists are emptied before the first chunk and not within the row handler, because a number
  // can have many rows.
  for (tPartNoPMDRawDataLMR* lRecord : pRecords) lRecord->ClassificationNumbers().Clear();
  const tDBDataset* lLast = nullptr;
  tClassificationColumns lColumns;
  return ReadInChunks(
      QStringLiteral("preload classification"), lTable, pNumbers,
      [&](const QString& pList) {
        const QString lName = lTable.DBHandler->QuotedTableName(lTable.TableName);
        const QString lKey = lTable.DBHandler->QuotedFieldName(lTable.TableName, kPartNo);
        if (lName.isEmpty() || lKey.isEmpty()) return QString();
        return QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)").arg(lName, lKey, pList);
      },
      {},
      [&](const tDBDataset& pDS) {
        if (ReadStarts(pDS, lLast)) lColumns.Find(pDS);
        if (tPartNoPMDRawDataLMR* lRecord =
                pRecords.value(pDS.AsString(lColumns.vKey).value_or(QString()).toCaseFolded()))
          AddClassification(*lRecord, pDS, lColumns);
      });
}

void tPartNoPMDDataLoaderLMR::PreloadTexts(const QStringList& pNumbers, TPreloaded& pRecords,
                                           const QString& pTextsTable) {
  const tDBPhysTableInfo lTable = DBBackend()->GetPhysTableInfo(pTextsTable, 1);
  const QString lLanguage = DataLanguage();
  const QString lTextKey = QStringLiteral("0001");
  const tDBDataset* lLast = nullptr;
  tTextColumns lColumns;
  // The outcome of the read is not used, in line with LoadArticleTexts, where missing texts do not
  // fail an article.
  if (Usable(lTable))
    ReadInChunks(
        QStringLiteral("preload texts") + (lLanguage.isEmpty() ? QString() : QStringLiteral(" language")),
        lTable, pNumbers,
        [&](const QString& pList) -> QString {
          tDBHandler* lDB = lTable.DBHandler;
          const QString lName = lDB->QuotedTableName(lTable.TableName);
          const QString lKey = lDB->QuotedFieldName(lTable.TableName, kPartNo);
          const QString lLang = lDB->QuotedFieldName(lTable.TableName, kLangISO);
          // The language column is required only when one language is asked for.
          if (lName.isEmpty() || lKey.isEmpty() || (!lLanguage.isEmpty() && lLang.isEmpty()))
            return QString();
          QString lSQL = QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)").arg(lName, lKey, pList);
          if (!lLanguage.isEmpty()) lSQL += QStringLiteral(" AND %1 = ?").arg(lLang);
          return lSQL;
        },
        lLanguage.isEmpty() ? QVariantList() : QVariantList{lLanguage},
        [&](const tDBDataset& pDS) {
          if (ReadStarts(pDS, lLast)) lColumns.Find(pDS);
          if (tPartNoPMDRawDataLMR* lRecord =
                  pRecords.value(pDS.AsString(lColumns.vKey).value_or(QString()).toCaseFolded()))
            AddText(*lRecord, pDS, lColumns, lTextKey);
        });
  // As a single load: the texts count as read, found or not.
  for (tPartNoPMDRawDataLMR* lRecord : pRecords) lRecord->Sales().Texts().Loaded = true;
}

bool tPartNoPMDDataLoaderLMR::PreloadPrices(const QStringList& pNumbers, TPreloaded& pRecords,
                                            const QString& pPricesTable, QStringList& pLog) {
  // Hidden prices are kept per folded number until the rows of all tables are applied;
  // FinishPrices then deciphers them record by record.
  QHash<QString, TPartNoHiddenPrices> lHidden;
  // Same start as in LoadArticlePrices: nothing of earlier prices or conditions may remain.
  for (tPartNoPMDRawDataLMR* lRecord : pRecords) {
    lRecord->Sales().PriceTypes().Clear();
    lRecord->UsedConditions().Clear();
  }
  const tDBLogicalTableInfo* lTable = DBBackend()->GetLogicalTableInfo(pPricesTable);
  if (lTable && !vPriceLoaders.LoadPricesMany(*lTable, kPartNo, pNumbers, kPreloadChunk, vBaseCurrency,
                                              [&](const QString& pKey, TPartNoHiddenPrices*& pHidden) {
                                                // Answers null for a number without a record, so its
                                                // rows are passed over. LoadPricesMany asks again
                                                // for every key and uses the answer at once, so the
                                                // pointer into the hash need not survive a later
                                                // insertion.
                                                const QString lKey = pKey.toCaseFolded();
                                                tPartNoPMDRawDataLMR* lRecord = pRecords.value(lKey);
                                                pHidden = lRecord ? &lHidden[lKey] : nullptr;
                                                return lRecord ? &lRecord->Sales().PriceTypes() : nullptr;
                                              }))
    return false;
  for (auto lIt = pRecords.begin(); lIt != pRecords.end();) {
    // Only the record concerned is taken out of the map when finishing fails; the others go on.
    // Leaving the map is the sign for the callers to discard it, since the map does not own the
    // records.
    if (FinishPrices(lIt.value()->Key.GetCompleteNumber(), *lIt.value(), lHidden.value(lIt.key()), pLog)) {
      ++lIt;
    } else {
      lIt = pRecords.erase(lIt);
    }
  }
  return true;
}

bool tPartNoPMDDataLoaderLMR::DoDataAfterLoad(tPartNoPMDRawDataLMR& pRecord) {
  try {
    // Without a handler this is a success. A handler that throws makes the load of this record
    // fail, and the exception goes no further.
    if (FOnDoDataAfterLoad) FOnDoDataAfterLoad(pRecord);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Chooses the numbers worth preloading: no empty ones, none twice when case is ignored, and no
// more than the cache can hold. With a capacity of 2, the list A, a, B, C gives A and B.
QStringList tPartNoPMDDataLoaderLMR::PreloadSelection(const QStringList& pNumbers) {
  QStringList lResult;
  QSet<QString> lSeen;
  for (const QString& lNumber : pNumbers) {
    // More numbers than the capacity would push each other out of the cache before they are used.
    if (lNumber.isEmpty() || lSeen.size() >= DataCache().MaxCacheCapacity()) continue;
    if (FirstTime(lSeen, lNumber.toCaseFolded())) lResult << lNumber;
  }
  return lResult;
}

// Brings a list of numbers into the cache and returns how many of them are there afterwards,
// including those cached before. It needs a cache and a request that includes the base data;
// otherwise it does nothing. Numbers it could not read are left to their single loads.
int tPartNoPMDDataLoaderLMR::PreloadPartNos(const QStringList& pNumbers, tPartNoLoaderParts pParts) {
  if (!DBBackend() || !DataCache().UseCache() || !pParts.HasAny(pnlALL, pnlBaseData)) return 0;
  int lCached = 0;
  try {
    // Numbers cached already are not read again.
    QStringList lToRead;
    for (const QString& lNumber : PreloadSelection(pNumbers)) {
      // Cached numbers are renewed before the new records are added, so that they come last in
      // line for removal among the old entries.
      if (KeepCached(lNumber, pmdtPartNo))
        ++lCached;
      else
        lToRead << lNumber;
    }
    lCached += AdoptRecords({}, ReadRecords(lToRead, pParts));
  } catch (const std::exception&) {
  }
  return lCached;
}

// Reads records without touching the cache, calling the load handler or writing to the log;
// AdoptRecords does these three. The numbers must be distinct when case is ignored, as
// PreloadSelection gives them, because one record is kept per folded number.
tPartNoPMDDataLoaderLMR::TReadRecords tPartNoPMDDataLoaderLMR::ReadRecords(const QStringList& pNumbers,
                                                                           tPartNoLoaderParts pParts) {
  TReadRecords lResult;
  if (!DBBackend() || !pParts.HasAny(pnlALL, pnlBaseData)) return lResult;
  try {
    // Where the numbers are, family by family in the order of a single look-up.
    std::vector<std::pair<TPartNoLMRLocation, QStringList>> lFamilies;
    QStringList lLeft = pNumbers;
    // Only numbers not found so far are looked for in the next family, so the first family that
    // has a number gets it.
    for (TPartNoLMRLocation lLocation : {locPartNoData, locCustomerPartNoData, locOldData}) {
      if (lLeft.isEmpty()) break;
      const tDBPhysTableInfo lTable =
          DBBackend()->GetPhysTableInfo(Prefix(lLocation) + QStringLiteral("ArticleData"), 1);
      if (!Usable(lTable)) continue;
      QSet<QString> lFound;
      const bool lOK = ReadInChunks(
          QStringLiteral("preload exists"), lTable, lLeft,
          [&](const QString& pList) -> QString {
            const QString lName = lTable.DBHandler->QuotedTableName(lTable.TableName);
            const QString lKey = lTable.DBHandler->QuotedFieldName(lTable.TableName, kPartNo);
            if (lName.isEmpty() || lKey.isEmpty()) return QString();
            // Marker 1 is used twice, for the column and for the condition, so column 0 of a row
            // is the number itself.
            return QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)").arg(lKey, lName, pList);
          },
          {},
          [&](const tDBDataset& pDS) { lFound.insert(pDS.AsString(0).value_or(QString()).toCaseFolded()); });
      // A family that cannot be read is left to the single loads.
      if (!lOK) break;
      QStringList lHere;
      QStringList lRest;
      for (const QString& lNumber : lLeft)
        (lFound.contains(lNumber.toCaseFolded()) ? lHere : lRest) << lNumber;
      if (!lHere.isEmpty()) lFamilies.emplace_back(lLocation, lHere);
      lLeft = lRest;
    }
    for (const auto& [lLocation, lNumbers] : lFamilies) {
      const tTables lTables = tTables::For(pmdtPartNo, lLocation);
      // This list owns the records, while the map below holds plain pointers to them under the
      // folded number. Removing an entry from the map marks a record as dropped, and the object
      // lives on until this list goes.
      std::vector<std::unique_ptr<tPartNoPMDRawDataLMR>> lOwned;
      TPreloaded lRecords;
      for (const QString& lNumber : lNumbers) {
        auto lRecord = std::make_unique<tPartNoPMDRawDataLMR>(pmdtPartNo);
        lRecord->Key = tPartNoRec::Create(lNumber);
        lRecords.insert(lNumber.toCaseFolded(), lRecord.get());
        lOwned.push_back(std::move(lRecord));
      }
      PreloadArticleRows(lNumbers, lRecords, lLocation);
      // Numbers whose row was missing or could not be mapped leave the map here, so no texts or
      // prices are stored for them.
      for (auto lIt = lRecords.begin(); lIt != lRecords.end();)
        lIt = lIt.value()->LOADED ? std::next(lIt) : lRecords.erase(lIt);
      // A failure gives up this family alone; records of other families stay in the result.
      if (!PreloadClassification(lNumbers, lRecords)) continue;
      if (pParts.HasAny(pnlALL, pnlSalesTexts)) PreloadTexts(lNumbers, lRecords, lTables.vTexts);
      if (pParts.HasAny(pnlALL, pnlSalesPrices) &&
          !PreloadPrices(lNumbers, lRecords, lTables.vPrices, lResult.vLog))
        continue;
      // Moves out those records that are still in the map after all steps, in the order of the
      // numbers.
      for (std::unique_ptr<tPartNoPMDRawDataLMR>& lRecord : lOwned)
        if (lRecords.contains(lRecord->Key.GetCompleteNumber().toCaseFolded()))
          lResult.vRecords.push_back(std::move(lRecord));
    }
  } catch (const std::exception&) {
  }
  return lResult;
}

// Puts records from ReadRecords or PreloadRows into the cache and returns the number of entries
// kept or added. pKeep names numbers that may be cached by now; a record read for one of them is
// discarded in favour of the cached one.
int tPartNoPMDDataLoaderLMR::AdoptRecords(const QStringList& pKeep, TReadRecords pRead,
                                          TLMRPartNoLoadedBy pLoadedBy) {
  int lCached = 0;
  try {
    QSet<QString> lKept;
    for (const QString& lNumber : pKeep) {
      if (!KeepCached(lNumber, pmdtPartNo)) continue;
      lKept.insert(lNumber.toCaseFolded());
      ++lCached;
    }
    // Messages collected while reading are written here, and they are written even for a record
    // that is then discarded.
    for (const QString& lLine : pRead.vLog) TLogInfo::AddLog(lLine);
    for (std::unique_ptr<tPartNoPMDRawDataLMR>& lRecord : pRead.vRecords) {
      const QString lNumber = lRecord->Key.GetCompleteNumber();
      // A record cached meanwhile is the one the loads have seen.
      if (lKept.contains(lNumber.toCaseFolded()) || !DoDataAfterLoad(*lRecord)) continue;
      // Set before the record is handed over, because afterwards it belongs to the cache and
      // lRecord is empty.
      lRecord->LoadedBy = pLoadedBy;
      // As a grid row's single load logs it.
      if (pLoadedBy == lbGrid)
        TLogInfo::AddLog(QStringLiteral("PARTNO ") + lNumber + QStringLiteral(" added to Cache"));
      AddToCache(std::move(lRecord));
      ++lCached;
    }
  } catch (const std::exception&) {
  }
  return lCached;
}

// Makes a loader on another backend with the same settings, so that the records it reads match
// those of this loader. It gets a cache size of 0 and no load handler; its records are meant to be
// taken over by AdoptRecords. A new setting that influences reading has to be copied here too.
std::unique_ptr<tPartNoPMDDataLoaderLMR> tPartNoPMDDataLoaderLMR::NewReader(tDBBackend* pBackend) {
  auto lReader = std::make_unique<tPartNoPMDDataLoaderLMR>(pBackend, 0, vUseMetalTypes, nullptr);
  // The current language is asked for once and stored, so the new loader does not use this one's
  // callback.
  lReader->vDataLanguage = DataLanguage();
  lReader->vUseMCPrices = vUseMCPrices;
  lReader->vBaseCurrency = vBaseCurrency;
  lReader->vAutoCreatePriceTypesOnRequest = vAutoCreatePriceTypesOnRequest;
  lReader->vCatID = vCatID;
  lReader->vCatVersion = vCatVersion;
  lReader->vExportMode = vExportMode;
  return lReader;
}

// Preloads the articles of grid rows: the article data come from the rows, and only the prices are
// read, for all numbers together. The records end up as Load would leave them, so a later Load of
// such a row finds its number cached. Returns the number of entries kept or added.
int tPartNoPMDDataLoaderLMR::PreloadRows(const std::vector<const TPartNoDataRow*>& pRows,
                                         const QString& pKeyFieldName, TPartNoLMRLocation pLocation) {
  if (!DBBackend() || !DataCache().UseCache()) return 0;
  int lCached = 0;
  try {
    const tTables lTables = tTables::For(pmdtPartNo, pLocation);
    TReadRecords lRead;
    TPreloaded lRecords;
    QStringList lNumbers;
    QSet<QString> lSeen;
    for (const TPartNoDataRow* lRow : pRows) {
      // A null row is treated like a row without a number and skipped.
      const QString lNumber = lRow ? lRow->AsString(pKeyFieldName).value_or(QString()) : QString();
      if (lNumber.isEmpty() || lSeen.size() >= DataCache().MaxCacheCapacity()) continue;
      if (!FirstTime(lSeen, lNumber.toCaseFolded())) continue;
      if (KeepCached(lNumber, pmdtPartNo)) {
        ++lCached;
        continue;
      }
      // The article from its row, as a load of the row reads it.
      auto lRecord = std::make_unique<tPartNoPMDRawDataLMR>(pmdtPartNo);
      lRecord->Key = tPartNoRec::Create(lNumber);
      // A row that cannot be mapped is left out and remains for its own load.
      if (!ReadArticleRecord(pmdtPartNo, *lRecord, TArticleRow(*lRow, lTables.vKeyField), pLocation))
        continue;
      // The plain pointer is taken before the record is moved into the list. It stays valid
      // afterwards, because moving a unique_ptr does not move the object.
      lRecords.insert(lNumber.toCaseFolded(), lRecord.get());
      lNumbers << lNumber;
      lRead.vRecords.push_back(std::move(lRecord));
    }
    if (lNumbers.isEmpty()) return lCached;
    // If the prices cannot be read no new record is cached, since it would be missing its prices
    // for as long as it stayed there. The messages are still written, and the numbers found in the
    // cache still count.
    if (!PreloadPrices(lNumbers, lRecords, lTables.vPrices, lRead.vLog)) {
      for (const QString& lLine : lRead.vLog) TLogInfo::AddLog(lLine);
      return lCached;
    }
    // Records that PreloadPrices took out of the map are removed from the list too, so that only
    // finished ones are adopted.
    std::erase_if(lRead.vRecords, [&](const std::unique_ptr<tPartNoPMDRawDataLMR>& pRecord) {
      return !lRecords.contains(pRecord->Key.GetCompleteNumber().toCaseFolded());
    });
    // Marked as loaded from a grid, so a later load from the database still reads their
    // classification.
    lCached += AdoptRecords({}, std::move(lRead), lbGrid);
  } catch (const std::exception&) {
  }
  return lCached;
}
