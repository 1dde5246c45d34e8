/*
 * Turns the rows of an article export into Datanorm field bytes and gathers the article records in
 * a memory buffer that goes to an unnamed file in large pieces. StartExport resolves the column
 * indices and opens that file, then WriteColData runs once per row, and EndExport flushes, commits
 * and goes on to the rebate and group files, which are filled from database queries. The getters
 * read the current row through the indices in m_Cells; while WriteArticle runs, some answer from
 * m_Row instead. The price groups met on the way are kept until the end, where they limit the
 * rebate query. The record layouts come from the virtual methods of the derived versions.
 */
#include "exchange/articleexport/LMRExportTargetFormatConverterDatanorm.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "articles/CommonDataClasses.h"
#include "exchange/articleexport/DatanormText.h"
#include "foundation/db/DBDataset.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/TempFileBeside.h"

using namespace datanorm;

namespace {
// Cell texts of numbers with a point: the job stores typed values, and a
// number must not depend on the user's locale here.
const TFormatSettings& Invariant() {
  static const TFormatSettings s = TFormatSettings::FromLocale(QLocale::c());
  return s;
}
}  // namespace

// The base is built before the members, so it reads OnParse while pEnvironment is still intact;
// only then is the rest moved into m_Env. m_DBUtil takes its backend from m_Env, which works
// because m_Env is declared before it. The backend is a plain pointer that is not owned here and
// must outlive the converter.
TLMRExportTargetFormatConverterDatanorm::TLMRExportTargetFormatConverterDatanorm(
    TDatanormEnvironment pEnvironment)
    : TExportTargetFormatConverter(pEnvironment.OnParse),
      m_Env(std::move(pEnvironment)),
      m_DBUtil(m_Env.Backend) {}

// Defined here because the header only forward-declares tNewFileBeside, and the unique_ptr needs
// the complete type to delete it.
TLMRExportTargetFormatConverterDatanorm::~TLMRExportTargetFormatConverterDatanorm() = default;

QDateTime TLMRExportTargetFormatConverterDatanorm::Now() const {
  return m_Env.Now ? m_Env.Now() : QDateTime::currentDateTime();
}

// The supplier name goes in with the second arg call, so a percent sign with a digit inside the
// name is not taken for a placeholder.
QByteArray TLMRExportTargetFormatConverterDatanorm::CopyrightText() const {
  return CleanField(
      QStringLiteral("Copyright %1 %2").arg(Now().date().year(), 4, 10, QChar('0')).arg(m_Env.SupplierName));
}

QString TLMRExportTargetFormatConverterDatanorm::ArticleFolder() const {
  return QFileInfo(TargetPath()).absolutePath();
}

QString TLMRExportTargetFormatConverterDatanorm::TextCellKey() const {
  return QStringLiteral("SALES.TEXT.0001.") + m_Env.DataLanguage + QStringLiteral(".TDLINE");
}

// ---- cells --------------------------------------------------------------------------------

const QVariant& TLMRExportTargetFormatConverterDatanorm::Cell(int pIndex) const {
  // An index outside the columns, such as the -1 of a cell that was not found, gives a shared
  // Null, so the getters need no check of their own. The static makes the returned reference
  // outlive the call.
  static const QVariant kNull = VarNull();
  return pIndex >= 0 && pIndex < ColCount() ? TExportTargetFormatConverter::Cell(pIndex) : kNull;
}

// On false pText stays as the caller passed it; GetLongText relies on this to get an empty text.
// An empty cell that is not Null returns true, so callers that need content must also test
// isEmpty.
bool TLMRExportTargetFormatConverterDatanorm::CellText(int pIndex, QString& pText) const {
  const QVariant& lValue = Cell(pIndex);
  if (!lValue.isValid() || lValue.isNull()) return false;
  // Most cells are texts; VarToStr would give the same after asking every other type.
  if (lValue.metaType().id() == QMetaType::QString)
    pText = lValue.toString();
  else if (lValue.metaType() == QMetaType::fromType<Currency>())
    pText = CurrToStr(lValue.value<Currency>(), Invariant());
  else
    pText = VarToStr(lValue, Invariant());
  pText = std::move(pText).trimmed();
  return true;
}

bool TLMRExportTargetFormatConverterDatanorm::CellAmount(int pIndex, Currency& pValue) const {
  const QVariant& lValue = Cell(pIndex);
  if (!lValue.isValid() || lValue.isNull()) return false;
  if (lValue.metaType() == QMetaType::fromType<Currency>()) {
    pValue = lValue.value<Currency>();
    return true;
  }
  if (lValue.metaType().id() == QMetaType::QString) {
    // The point format is tried first and the user's format only when that fails, so a text that
    // both could read is taken with the point format.
    const QString lText = lValue.toString().trimmed();
    return TryStrToCurr(lText, pValue, Invariant()) || TryStrToCurr(lText, pValue, m_Env.UserFormat);
  }
  bool lOk = false;
  const double lDouble = lValue.toDouble(&lOk);
  return lOk && Currency::TryFromDouble(lDouble, pValue);
}

// The one table that ties a column key to its caption, type and TCells member. AddDatanormColumns
// adds from it and ResolveCells looks up by it, so a new cell needs a row here and a member in
// TCells. The list price keys depend on the environment: with ListPriceType "XY" the amount is
// read from SALES.KOND.XY.1.KBETR and its flag from SALES.KOND.XY.1.KZNEP.
std::vector<TLMRExportTargetFormatConverterDatanorm::TColumnDef>
TLMRExportTargetFormatConverterDatanorm::ColumnDefs() const {
  using DT = TExportDataType;
  const QString lList = QStringLiteral("SALES.KOND.") + m_Env.ListPriceType;
  return {
      {QStringLiteral("MLFB"), "PartNo", DT::dtText, &TCells::PartNo},
      {TextCellKey(), "Description", DT::dtMemo, &TCells::Text},
      {QStringLiteral("PRICEQTY"), "PriceQty", DT::dtInteger, &TCells::PriceQty},
      {QStringLiteral("PRICEQTYUNIT"), "PriceQtyUnit", DT::dtText, &TCells::PriceQtyUnit},
      {QStringLiteral("EAN.HE.EAN11"), "EAN", DT::dtText, &TCells::EAN},
      {QStringLiteral("SALES.ZDXG_LKZ01"), "ListCode", DT::dtText, &TCells::ListCode},
      {QStringLiteral("SALES.ZDXG_PRGRP_RG"), "PriceGroup", DT::dtText, &TCells::PriceGroup},
      {lList + QStringLiteral(".1.KBETR"), "ListPrice", DT::dtCurrency, &TCells::ListPrice},
      {QStringLiteral("SALES.KOND.CP.1.KBETR"), "CustPrice", DT::dtCurrency, &TCells::CustPrice},
      {QStringLiteral("SALES.KOND.CPMS.1.KBETR"), "CustPriceMS", DT::dtCurrency, &TCells::CustPriceMS},
      {lList + QStringLiteral(".1.KZNEP"), "ListPrice_OnRequest", DT::dtText, &TCells::ListOnRequest},
      {QStringLiteral("SALES.KOND.CP.1.KZNEP"), "CustPrice_OnRequest", DT::dtText, &TCells::CustOnRequest},
      {QStringLiteral("SALES.KOND.CPMS.1.KZNEP"), "CustPriceMS_OnRequest", DT::dtText,
       &TCells::CustMSOnRequest},
      {QStringLiteral("BRGEW"), "GrossWeight", DT::dtFloat, &TCells::GrossWeight},
      {QStringLiteral("NTGEW"), "NetWeight", DT::dtFloat, &TCells::NetWeight},
      {QStringLiteral("GWEI"), "WeightUnit", DT::dtText, &TCells::WeightUnit},
      {QStringLiteral("LOGISTICS.N001.ZDXG_MINBM"), "MinOrderQty", DT::dtInteger, &TCells::MinOrderQty}};
}

bool TLMRExportTargetFormatConverterDatanorm::AddDatanormColumns() {
  bool lAdded = true;
  for (const TColumnDef& lColumn : ColumnDefs()) {
    lAdded = AddColumn(lColumn.Key, QLatin1String(lColumn.Caption), QString(), lColumn.Type);
    if (!lAdded) break;
  }
  // Runs after a refusal too, so the indices match the columns that did get in.
  ResolveCells();
  return lAdded;
}

void TLMRExportTargetFormatConverterDatanorm::ResolveCells() {
  // Index is a pointer to an int member of TCells, so this line fills the field the table row
  // names.
  for (const TColumnDef& lColumn : ColumnDefs()) m_Cells.*lColumn.Index = IndexOf(lColumn.Key);
}

// ---- field getters ------------------------------------------------------------------------

QByteArray TLMRExportTargetFormatConverterDatanorm::GetPartNoText() const {
  QString lText;
  if (!CellText(m_Cells.PartNo, lText)) return {};
  // The cut comes after cleaning and counts bytes of the finished field, not characters of the
  // cell. Unlike GetArticleNo, this keeps the dashes.
  QByteArray lField = CleanField(lText);
  return m_DatanormConformPartNo ? lField.left(35) : lField;
}

// The number without dashes, cut to 15 bytes when the conform option is on: "AB1234-5CD67-8EF90"
// becomes 16 characters without dashes and leaves as "AB12345CD678EF9". Numbers that differ only
// behind the cut thus become equal, which WriteArticle uses to skip repeats.
QByteArray TLMRExportTargetFormatConverterDatanorm::GetArticleNo() const {
  if (m_Row) return m_Row->ArticleNo;
  QString lText;
  if (!CellText(m_Cells.PartNo, lText)) return {};
  QByteArray lField = CleanField(lText.remove(QChar('-')));
  return m_DatanormConformPartNo ? lField.left(15) : lField;
}

QByteArray TLMRExportTargetFormatConverterDatanorm::GetLongText() const {
  QString lText;
  CellText(m_Cells.Text, lText);
  return CleanText(lText);
}

QByteArray TLMRExportTargetFormatConverterDatanorm::GetShortText() const {
  // Needs SplitLines to give at least one line even for an empty text, since front() on an empty
  // vector is undefined.
  if (m_Row) return m_Row->TextLines.front();
  return CutAtWord(GetLongText());
}

std::vector<QByteArray> TLMRExportTargetFormatConverterDatanorm::GetTextLines() const {
  if (m_Row) return m_Row->TextLines;
  return SplitLines(GetLongText());
}

// The metal surcharge option counts only with the customer price; with the list price it changes
// nothing.
int TLMRExportTargetFormatConverterDatanorm::PriceCell(bool pOnRequest) const {
  if (m_DatanormPriceOption != dpoCustPrice) return pOnRequest ? m_Cells.ListOnRequest : m_Cells.ListPrice;
  if (m_CustPriceInclMetalSurcharge) return pOnRequest ? m_Cells.CustMSOnRequest : m_Cells.CustPriceMS;
  return pOnRequest ? m_Cells.CustOnRequest : m_Cells.CustPrice;
}

QByteArray TLMRExportTargetFormatConverterDatanorm::GetPriceFlag() const {
  return m_DatanormPriceOption == dpoCustPrice ? QByteArrayLiteral("2") : QByteArrayLiteral("1");
}

// With the customer price chosen, a Null customer cell falls back to the list price. A customer
// cell that holds something unreadable does not fall back: it gives "0", as does a missing list
// price. The amount carries four decimals, so 12.34 is 123400 scaled and leaves as "1234".
QByteArray TLMRExportTargetFormatConverterDatanorm::GetPrice() const {
  int lIndex = m_Cells.ListPrice;
  if (m_DatanormPriceOption == dpoCustPrice) {
    const QVariant& lCust = Cell(PriceCell(false));
    if (lCust.isValid() && !lCust.isNull()) lIndex = PriceCell(false);
  }
  Currency lAmount;
  if (!CellAmount(lIndex, lAmount)) return QByteArrayLiteral("0");
  return QByteArray::number(Hundredths(lAmount.Scaled()));
}

// Without a flag cell, or with a Null in it, the price counts as missing; any text other than "X",
// even an empty one, counts as present. The flag is the one of the price the options choose, also
// where GetPrice falls back to the list price.
bool TLMRExportTargetFormatConverterDatanorm::IsPriceMissing() const {
  QString lFlag;
  if (!CellText(PriceCell(true), lFlag)) return true;
  return lFlag == QLatin1String("X");
}

QByteArray TLMRExportTargetFormatConverterDatanorm::GetPriceGroup() const {
  QString lText;
  return CellText(m_Cells.PriceGroup, lText) ? CleanField(lText) : QByteArray();
}

QByteArray TLMRExportTargetFormatConverterDatanorm::GetRebateGroup() const {
  if (m_DatanormPriceOption == dpoCustPrice) return QByteArrayLiteral(" ");
  // Indexed by the enum value, so the order must follow TLMRDatanormRebateClass: list code, price
  // group, part number.
  const int lCells[] = {m_Cells.ListCode, m_Cells.PriceGroup, m_Cells.PartNo};
  QString lText;
  if (!CellText(lCells[int(m_DatanormRebateClass)], lText)) return QByteArrayLiteral(" ");
  const QByteArray lField = CleanField(lText);
  return lField.size() < 5 ? lField : lField.left(4);
}

QByteArray TLMRExportTargetFormatConverterDatanorm::GetListCode() const {
  QString lText;
  if (!CellText(m_Cells.ListCode, lText) || lText.isEmpty()) return QByteArrayLiteral(" ");
  return CleanField(lText);
}

QByteArray TLMRExportTargetFormatConverterDatanorm::GetEAN() const {
  QString lText;
  if (!CellText(m_Cells.EAN, lText) || lText.isEmpty()) return QByteArrayLiteral(" ");
  return CleanField(lText);
}

// The weight in whole grams, or "0" when the amount or its unit is missing, unreadable or cannot
// be converted. An amount without a unit is not guessed at.
QByteArray TLMRExportTargetFormatConverterDatanorm::Weight(int pIndex) const {
  const QVariant& lValue = Cell(pIndex);
  QString lUnit;
  if (!lValue.isValid() || lValue.isNull() || !CellText(m_Cells.WeightUnit, lUnit) || lUnit.isEmpty())
    return QByteArrayLiteral("0");
  bool lOk = false;
  const double lAmount = lValue.toDouble(&lOk);
  if (!lOk) return QByteArrayLiteral("0");
  TWeight lWeight;
  lWeight.LoadFromSource(TAtomarFloat::Create(lAmount), TAtomarString::Create(lUnit));
  const TAtomarFloat lGrams = lWeight.GetAsUnit(QStringLiteral("G"));
  // The limit keeps the cast to qint64 defined and stays below 2^53, up to which a double holds
  // whole numbers exactly.
  if (!lGrams.vAssigned || !std::isfinite(lGrams.vValue) || std::fabs(lGrams.vValue) > 9e15)
    return QByteArrayLiteral("0");
  // Whole grams, ties to even.
  return QByteArray::number(qint64(std::nearbyint(lGrams.vValue)));
}

QByteArray TLMRExportTargetFormatConverterDatanorm::GetGrossWeight() const {
  return Weight(m_Cells.GrossWeight);
}
QByteArray TLMRExportTargetFormatConverterDatanorm::GetNetWeight() const { return Weight(m_Cells.NetWeight); }

QByteArray TLMRExportTargetFormatConverterDatanorm::GetMainProductGroup() const {
  const QByteArray lGroup = GetPriceGroup().left(3);
  return lGroup.isEmpty() ? QByteArrayLiteral(" ") : lGroup;
}

// A Null, unreadable or zero quantity becomes 1.
QByteArray TLMRExportTargetFormatConverterDatanorm::GetMinOrderQty() const {
  const QVariant& lValue = Cell(m_Cells.MinOrderQty);
  if (!lValue.isValid() || lValue.isNull()) return QByteArrayLiteral("1");
  bool lOk = false;
  const qlonglong lQty = lValue.toLongLong(&lOk);
  if (!lOk || lQty == 0) return QByteArrayLiteral("1");
  return QByteArray::number(lQty);
}

// The rebates apply one after the other, so what remains is multiplied, not the rebates added.
// 12.5 % and 10 % are 1250 and 900 + 100 = 1000 hundredths; 8750 * 9000 / 10000 leaves 7875, and
// the result is 2125, that is 21.25 %. An unreadable rebate counts as 0 and leaves the other as it
// is. pFS matters only for values stored as text.
qint64 TLMRExportTargetFormatConverterDatanorm::CombinedRebate(const QVariant& pCondition1,
                                                               const QVariant& pCondition2,
                                                               const TFormatSettings& pFS) {
  // Each rebate in hundredths of a percent, 0 when unreadable.
  auto lHundredths = [&pFS](const QVariant& pValue) -> qint64 {
    if (!pValue.isValid() || pValue.isNull()) return 0;
    double lRebate = 0;
    bool lOk = false;
    if (pValue.metaType().id() == QMetaType::QString) {
      lOk = TryStrToFloat(pValue.toString().trimmed(), lRebate, pFS);
    } else {
      lRebate = pValue.toDouble(&lOk);
    }
    Currency lExact;
    if (!lOk || !Currency::TryFromDouble(lRebate, lExact)) return 0;
    // The scaled value has four decimals and two are wanted: 12.5 is 125000 and becomes 1250.
    return MulDivHalfEven(lExact.Scaled(), 1, 100);
  };
  const qint64 lRest =
      MulDivHalfEven(10000 - lHundredths(pCondition1), 10000 - lHundredths(pCondition2), 10000);
  return 10000 - lRest;
}

// ---- files --------------------------------------------------------------------------------

bool TLMRExportTargetFormatConverterDatanorm::StartExport() {
  if (!TExportTargetFormatConverter::StartExport()) return false;
  // Columns may have changed since AddDatanormColumns; stale indices would read other cells.
  ResolveCells();
  m_PriceGroups.clear();
  m_PriceGroupSet.clear();
  m_PrevPartNo.clear();
  vWriteFailed = false;
  const QDir lFolder(ArticleFolder());
  for (const QString& lName : {kRebateFileName, kProductGroupFileName}) {
    if (QFileInfo::exists(lFolder.filePath(lName))) {
      TLogInfo::AddLog(QStringLiteral("Datanorm: %1 exists already").arg(lFolder.filePath(lName)));
      return false;
    }
  }
  vPending.clear();
  // Room for the flush size plus 16 KiB, so that the record that crosses the threshold normally
  // fits without a new allocation.
  vPending.reserve(kFlushSize + (1 << 14));
  vTargetDS = std::make_unique<tNewFileBeside>(TargetPath());
  if (!vTargetDS->IsOpen() || !WriteArticleLines(GetArticleFileHeader())) {
    TLogInfo::AddLog(QStringLiteral("Datanorm: the article file %1 cannot be written").arg(TargetPath()));
    vTargetDS.reset();
    return false;
  }
  return true;
}

// True may only mean that the lines were buffered: below 262144 bytes nothing reaches the file,
// and a write error shows in a later call or at EndExport.
bool TLMRExportTargetFormatConverterDatanorm::WriteArticleLines(const QByteArray& pLines) {
  if (!vTargetDS || !vTargetDS->IsOpen()) return false;
  // Lines gather in a buffer: a write per article costs more than its records.
  vPending += pLines;
  return vPending.size() < kFlushSize || FlushArticleLines();
}

bool TLMRExportTargetFormatConverterDatanorm::WriteRecord(std::initializer_list<QByteArrayView> pFields) {
  if (!vTargetDS || !vTargetDS->IsOpen()) return false;
  // Builds the record directly at the end of the buffer, without a separate byte array for it.
  AppendRecord(vPending, pFields);
  return vPending.size() < kFlushSize || FlushArticleLines();
}

// The buffer is emptied even when the write fails, so those lines are gone and a later flush may
// well succeed. vWriteFailed therefore stays set until the next StartExport, and EndExport refuses
// to commit because of it.
bool TLMRExportTargetFormatConverterDatanorm::FlushArticleLines() {
  if (!vTargetDS || !vTargetDS->IsOpen()) return false;
  const bool lWritten = vPending.isEmpty() || vTargetDS->Write(vPending);
  vPending.truncate(0);  // keeps the buffer's room
  if (!lWritten) vWriteFailed = true;
  return lWritten;
}

bool TLMRExportTargetFormatConverterDatanorm::WriteArticle() {
  // Must run before m_Row is filled, as GetArticleNo would otherwise answer from it. The
  // comparison sees only the previous article: a number that returns after a different one is
  // written again. m_PrevPartNo starts empty, so a first row without a number is skipped as well.
  // A skipped row returns true but is not counted.
  const QByteArray lArticleNo = GetArticleNo();
  // Numbers that coincide after dashes are removed or the cut: one article.
  if (lArticleNo == m_PrevPartNo) return true;
  m_PrevPartNo = lArticleNo;
  // The records ask for these many times: made once.
  TRowFields lRow{lArticleNo, SplitLines(GetLongText()), GetPriceUnit()};
  m_Row = std::move(lRow);
  // Clears m_Row on every way out; a row left set would give the next article this one's number
  // and texts.
  const struct TRowEnd {
    std::optional<TRowFields>& Row;
    ~TRowEnd() { Row.reset(); }
  } lRowEnd{m_Row};
  // The order here is the record order in the file. The first failure stops the rest, and the
  // article is not counted.
  const bool lResult = WriteImageRecords() && WriteArticleRecord() && WriteAdditionalRecord() &&
                       WriteLongTextRecords() && WriteMetalRecords() && WriteWeightRecords();
  if (lResult) CountRecord();
  if (m_DatanormRebateClass == drcPriceGroup) {
    const QByteArray lGroup = GetPriceGroup();
    // The set answers whether the group is known, the list keeps the order. WriteRebateFile later
    // binds these groups as the filter of its query.
    if (!lGroup.isEmpty() && !m_PriceGroupSet.contains(lGroup)) {
      m_PriceGroupSet.insert(lGroup);
      m_PriceGroups << QString::fromLatin1(lGroup);
    }
  }
  return lResult;
}

bool TLMRExportTargetFormatConverterDatanorm::WriteColData() { return WriteArticle(); }

bool TLMRExportTargetFormatConverterDatanorm::EndExport() {
  // No open file means that StartExport failed or that the export has already ended.
  if (!vTargetDS) return false;
  // The end record goes through the same buffer, so the flush has to follow it and the commit has
  // to come last.
  bool lResult = WriteEndRecord() && FlushArticleLines();
  // A write that failed on the way leaves a file with a gap: it gets no name.
  lResult = lResult && !vWriteFailed && vTargetDS->Commit();
  if (!lResult)
    TLogInfo::AddLog(QStringLiteral("Datanorm: the article file %1 was not completed").arg(TargetPath()));
  vTargetDS.reset();
  if (!lResult) return false;
  lResult = WriteRebateFile();
  if (lResult) lResult = WriteProductGroupFile();
  return lResult;
}

// pFill builds the whole content in memory before the file is made, so a failed query leaves no
// file behind.
bool TLMRExportTargetFormatConverterDatanorm::WriteNamedFile(const QString& pName,
                                                             const std::function<bool(QByteArray&)>& pFill) {
  const QString lPath = QDir(ArticleFolder()).filePath(pName);
  QByteArray lBytes;
  if (!pFill(lBytes)) {
    TLogInfo::AddLog(QStringLiteral("Datanorm: %1 cannot be written").arg(lPath));
    return false;
  }
  tNewFileBeside lFile(lPath);
  if (!lFile.IsOpen() || !lFile.Write(lBytes) || !lFile.Commit()) {
    TLogInfo::AddLog(QStringLiteral("Datanorm: %1 cannot be written: %2").arg(lPath, lFile.ErrorString()));
    return false;
  }
  return true;
}

bool TLMRExportTargetFormatConverterDatanorm::WriteRebateFile() {
  if (!RebateFilesDue()) return false;
  return WriteNamedFile(kRebateFileName, [this](QByteArray& pBytes) {
    pBytes = GetRebateFileHeader();
    // Only conditions set on the price group alone qualify; one narrowed to a part number, base
    // part, LKZ or FAGR would not hold for the whole group.
    QString lWhere = QStringLiteral(
        "t2.\"LangISO\" = ? AND t1.\"PartNo\" IS NULL AND t1.\"PartNoBasePart\" IS NULL AND t1.\"LKZ\" IS "
        "NULL "
        "AND t1.\"FAGR\" IS NULL");
    // The parameters are bound by position, so each append must follow the order of the question
    // marks in lWhere: language, groups, customer number, customer group.
    QVariantList lParams{m_Env.DataLanguage};
    if (!m_WithCompleteRebateList) {
      QStringList lMarks;
      for (const QString& lGroup : m_PriceGroups) {
        lMarks << QStringLiteral("?");
        lParams << lGroup;
      }
      // One mark per group, so two groups give IN (?,?).
      lWhere += QStringLiteral(" AND t1.\"PGR\" IN (") + lMarks.join(',') + ')';
    }
    // With a customer number, its own conditions and the general ones qualify; without one, only
    // the general ones, so that no other customer's rebate gets into the file. The customer group
    // below works the same way.
    if (!m_RebateCustNo.isEmpty()) {
      lWhere += QStringLiteral(" AND (t1.\"CustomerNumber\" = ? OR t1.\"CustomerNumber\" IS NULL)");
      lParams << m_RebateCustNo;
    } else {
      lWhere += QStringLiteral(" AND t1.\"CustomerNumber\" IS NULL");
    }
    if (!m_RebateCustPriceGroup.isEmpty()) {
      lWhere += QStringLiteral(" AND (t1.\"CustomerGroup\" = ? OR t1.\"CustomerGroup\" IS NULL)");
      lParams << m_RebateCustPriceGroup;
    } else {
      lWhere += QStringLiteral(" AND t1.\"CustomerGroup\" IS NULL");
    }
    std::unique_ptr<tDBDataset> lDS = m_DBUtil.GetJoinDataset(
        mjtInner, QStringLiteral("Conditions"), QStringLiteral("t1"), QStringLiteral("Init_PGNames"),
        QStringLiteral("t2"), QStringLiteral("PGR"), QStringLiteral("PKey"),
        QStringLiteral("t2.\"PKey\", t2.\"Text\", t1.\"Condition1\", t1.\"Condition2\""), lWhere,
        QStringLiteral("t2.\"PKey\""), QString(), lParams);
    if (!lDS) return false;
    int lCount = 0;
    for (lDS->First(); !lDS->Eof(); lDS->Next()) {
      // The indices 0 to 3 follow the select list above; a change there must be made here too.
      const QByteArray lKey = CleanField(lDS->AsString(0).value_or(QString()).trimmed());
      const QByteArray lText = CutAtWord(CleanText(lDS->AsString(1).value_or(QString())));
      pBytes += GetRebateLine(lKey, CombinedRebate(lDS->Value(2), lDS->Value(3), m_Env.UserFormat), lText);
      ++lCount;
    }
    // The loop also ends when reading breaks off, so this check keeps a shortened list from being
    // written as a complete one.
    if (lDS->Failed()) return false;
    pBytes += GetRebateFileEnd(lCount);
    return true;
  });
}

// Lists the names of all groups in the data language, not just those of the exported articles, so
// m_PriceGroups plays no part here.
bool TLMRExportTargetFormatConverterDatanorm::WriteProductGroupFile() {
  if (!RebateFilesDue()) return false;
  return WriteNamedFile(kProductGroupFileName, [this](QByteArray& pBytes) {
    pBytes = GetProductGroupFileHeader();
    std::unique_ptr<tDBDataset> lDS = m_DBUtil.GetDataset(
        QStringLiteral("Init_PGNames"), QStringLiteral("\"PKey\", \"Text\""),
        QStringLiteral("\"LangISO\" = ?"), QStringLiteral("\"PKey\""), QString(), {m_Env.DataLanguage});
    if (!lDS) return false;
    int lCount = 0;
    for (lDS->First(); !lDS->Eof(); lDS->Next()) {
      const QByteArray lKey = CleanField(lDS->AsString(0).value_or(QString()).trimmed());
      pBytes += GetProductGroupLine(lKey, CutAtWord(CleanText(lDS->AsString(1).value_or(QString()))));
      ++lCount;
    }
    if (lDS->Failed()) return false;
    pBytes += GetProductGroupFileEnd(lCount);
    return true;
  });
}
