/*
 * Builds the Datanorm 5 files from the cells of an article. AddDatanormColumns requests the extra
 * cells and ResolveCells notes their positions in m_Cells5; the getters read through those
 * positions, and the Write methods join the results into records. Records of the article file go
 * through WriteCounted, whose count ends up in the E line, so WriteEndRecord has to come last. The
 * count and the list of pictures last as long as the converter, while the numbering and factors of
 * the Z lines start afresh for an article.
 */
#include "exchange/articleexport/LMRExportTargetFormatConverterDatanorm5.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "articles/MetalFactorController.h"
#include "articles/PartNoDataToolClasses.h"
#include "exchange/articleexport/DatanormText.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/TempFileBeside.h"

using namespace datanorm;

namespace {
using TMetal = TLMRExportTargetFormatConverterDatanorm5::TMetal;
using enum TLMRExportTargetFormatConverterDatanorm5::TMetal;

// The metal codes of the cells and the Z lines, by TMetal.
const char* const kMetalNames[] = {"AG", "AL", "CU", "ND", "DY"};
// These lists set both which metals get Z lines and the order of those lines. Aluminium has a base
// notation and a weight but no percent cell, so it is missing from the two percent lists.
const TMetal kBaseMetals[] = {mtAG, mtAL, mtCU};
const TMetal kPercentMetals[] = {mtAG, mtCU};
const TMetal kRareEarths[] = {mtND, mtDY};
const TMetal kWithPercentCell[] = {mtAG, mtCU, mtND, mtDY};

QLatin1StringView MetalName(TMetal pMetal) { return QLatin1StringView(kMetalNames[pMetal]); }
// Builds the key for one metal cell: "BAS" with mtCU gives "LOGISTICS.ZDXG_ROHBAS_CU".
// AddDatanormColumns and ResolveCells both use it, so a column is looked up under the key it was
// added with.
QString MetalCellKey(const char* pKind, TMetal pMetal) {
  return QStringLiteral("LOGISTICS.ZDXG_ROH") + QLatin1StringView(pKind) + '_' + MetalName(pMetal);
}

// Ceiling of pValue / pDivisor for a positive divisor.
qint64 CeilDiv(qint64 pValue, qint64 pDivisor) {
  // Division in C++ cuts toward zero, which is already the ceiling for a negative value; just a
  // positive one with a remainder needs the extra 1. So 7 / 3 gives 3, 6 / 3 gives 2 and -7 / 3
  // gives -2.
  const qint64 lQuotient = pValue / pDivisor;
  return (pValue % pDivisor != 0 && pValue > 0) ? lQuotient + 1 : lQuotient;
}
}  // namespace

TLMRExportTargetFormatConverterDatanorm5::TLMRExportTargetFormatConverterDatanorm5(
    TDatanormEnvironment pEnvironment)
    : TLMRExportTargetFormatConverterDatanorm(std::move(pEnvironment)) {
  // Raw-material lines are off until the caller turns them on; WriteMetalRecords then returns
  // without writing.
  SetWithMetalData(false);
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::Header(const char* pKind) const {
  return Record({"V", "050", pKind, Now().date().toString(QStringLiteral("yyyyMMdd")).toLatin1(),
                 CleanField(TargetCurrencyISO()), " ", CopyrightText(), " ", " ", " ", " ", " ", " ", " "});
}

bool TLMRExportTargetFormatConverterDatanorm5::AddDatanormColumns() {
  using DT = TExportDataType;
  if (!TLMRExportTargetFormatConverterDatanorm::AddDatanormColumns()) return false;
  // The lambda lets the first column that fails end the adding while the method still goes on to
  // ResolveCells.
  const bool lAdded = [this] {
    if (!AddColumn(QStringLiteral("LOGISTICS.ZDXG_ROHABS"), QStringLiteral("RMatAbs"), QString(), DT::dtText))
      return false;
    for (int i = 0; i < mtCount; ++i)
      if (!AddColumn(MetalCellKey("BAS", TMetal(i)), QStringLiteral("RMatBase_") + MetalName(TMetal(i)),
                     QString(), DT::dtCurrency))
        return false;
    for (int i = 0; i < mtCount; ++i)
      if (!AddColumn(MetalCellKey("GEW", TMetal(i)), QStringLiteral("RMatWeight_") + MetalName(TMetal(i)),
                     QString(), DT::dtFloat))
        return false;
    for (const TMetal lMetal : kWithPercentCell)
      if (!AddColumn(MetalCellKey("PROZ", lMetal), QStringLiteral("RMatPerc_") + MetalName(lMetal), QString(),
                     DT::dtInteger))
        return false;
    return AddColumn(QStringLiteral("LOGISTICS.N001.STAWN"), QStringLiteral("CommodityCode"), QString(),
                     DT::dtText) &&
           AddColumn(QStringLiteral("IMAGELINKLARGE"), QStringLiteral("ImageLinkLarge"), QString(),
                     DT::dtText) &&
           AddColumn(QStringLiteral("IMAGESUBTITLE"), QStringLiteral("ImageSubtitle"), QString(), DT::dtText);
  }();
  // Positions can be looked up once the columns are there. This runs after a failure as well, so
  // m_Cells5 fits whatever columns were added.
  ResolveCells();
  return lAdded;
}

void TLMRExportTargetFormatConverterDatanorm5::ResolveCells() {
  TLMRExportTargetFormatConverterDatanorm::ResolveCells();
  m_Cells5.RawMatAbs = IndexOf(QStringLiteral("LOGISTICS.ZDXG_ROHABS"));
  m_Cells5.CommodityCode = IndexOf(QStringLiteral("LOGISTICS.N001.STAWN"));
  m_Cells5.ImageLink = IndexOf(QStringLiteral("IMAGELINKLARGE"));
  m_Cells5.ImageSubtitle = IndexOf(QStringLiteral("IMAGESUBTITLE"));
  for (int i = 0; i < mtCount; ++i) {
    m_Cells5.Base[size_t(i)] = IndexOf(MetalCellKey("BAS", TMetal(i)));
    m_Cells5.Weight[size_t(i)] = IndexOf(MetalCellKey("GEW", TMetal(i)));
    // The loop also asks for aluminium, for which no percent column is added; the Z lines do not
    // read that entry.
    m_Cells5.Percent[size_t(i)] = IndexOf(MetalCellKey("PROZ", TMetal(i)));
  }
}

// ---- getters ------------------------------------------------------------------------------

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetPriceUnit() const {
  if (Row()) return Row()->PriceUnit;
  const QVariant& lValue = Cell(CellIndex().PriceQty);
  if (!lValue.isValid() || lValue.isNull()) return QByteArrayLiteral("1");
  bool lOk = false;
  const double lNumber = lValue.toDouble(&lOk);
  if (lOk && lNumber == 0) return QByteArrayLiteral("1");
  const QByteArray lText = CleanField(lValue.toString().trimmed());
  return lText.isEmpty() ? QByteArrayLiteral("1") : lText;
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetQuantityUnit() const {
  QString lCode;
  if (!CellText(CellIndex().PriceQtyUnit, lCode)) return QByteArrayLiteral(" ");
  tQtyUnit lUnit;
  lUnit.SetQUnitCode(lCode);
  const QByteArray lText = lUnit.GetQUnitDatanormText(5).toLatin1();
  return lText.isEmpty() ? QByteArrayLiteral(" ") : lText;
}

// Shares its test with GetPrice, so flag 9 and an empty price field go together.
QByteArray TLMRExportTargetFormatConverterDatanorm5::GetPriceFlag() const {
  return IsPriceMissing() ? QByteArrayLiteral("9") : TLMRExportTargetFormatConverterDatanorm::GetPriceFlag();
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetPrice() const {
  return IsPriceMissing() ? QByteArray() : TLMRExportTargetFormatConverterDatanorm::GetPrice();
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetListCodeShort() const {
  const QByteArray lCode = GetListCode().left(15).trimmed();
  return lCode.isEmpty() ? QByteArrayLiteral(" ") : lCode;
}

// The switch for pictures is tested here, and the name and extension are derived from this link.
// With pictures off, the picture name in the A record is therefore empty as well.
QString TLMRExportTargetFormatConverterDatanorm5::GetImageLink() const {
  QString lLink;
  if (!WithImages() || !CellText(m_Cells5.ImageLink, lLink)) return {};
  return lLink;
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetImageExtension() const {
  const QString lLink = GetImageLink();
  if (lLink.isEmpty()) return {};
  // Backslashes are turned into slashes because QFileInfo takes them for part of the name on
  // systems other than Windows. "pics\a.jpg" gives "JPG"; "a.jpeg" gives nothing, as four letters
  // are too many.
  const QString lExtension = QFileInfo(QString(lLink).replace('\\', '/')).suffix().toUpper();
  if (lExtension.size() > 3) return {};
  // The extension names the copy: letters and digits only.
  for (const QChar lChar : lExtension)
    if (!((lChar >= 'A' && lChar <= 'Z') || (lChar >= '0' && lChar <= '9'))) return {};
  return lExtension.toLatin1();
}

// Fits the file name into 15 characters in steps, each taken just if the name is still too long:
// first the underscores go, then one final "I". "ABCDEFGHIJKLMNOI" has 16 characters and loses its
// "I"; a name that is still longer gives an empty result, and WriteImageRecords then leaves the
// picture out.
QByteArray TLMRExportTargetFormatConverterDatanorm5::GetImageName() const {
  const QString lLink = GetImageLink();
  if (lLink.isEmpty() || GetImageExtension().isEmpty()) return {};
  const QFileInfo lInfo(QString(lLink).replace('\\', '/'));
  QString lName = lInfo.fileName().toUpper();
  // The extension was found not to be empty above, so there is a suffix and a dot to cut off.
  lName.chop(lInfo.suffix().size() + 1);
  if (lName.size() > 15) lName.remove(QChar('_'));
  if (lName.size() > 15 && lName.endsWith(QChar('I'))) lName.chop(1);
  if (lName.size() > 15) return {};
  return CleanField(lName);
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetImageSubtitle() const {
  QString lText;
  if (!WithImages() || !CellText(m_Cells5.ImageSubtitle, lText)) return {};
  return CleanField(lText.left(40));
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetCommodityCode() const {
  QString lText;
  return CellText(m_Cells5.CommodityCode, lText) ? CleanField(lText) : QByteArray();
}

// An exact "J" gives "2"; other text, a lower-case "j" or an empty cell gives "1".
QByteArray TLMRExportTargetFormatConverterDatanorm5::GetRawMatAbsFlag() const {
  QString lText;
  return CellText(m_Cells5.RawMatAbs, lText) && lText == QLatin1String("J") ? QByteArrayLiteral("2")
                                                                            : QByteArrayLiteral("1");
}

qint64 TLMRExportTargetFormatConverterDatanorm5::GetRawMatBase(TMetal pMetal) const {
  Currency lAmount;
  if (!CellAmount(m_Cells5.Base[size_t(pMetal)], lAmount)) return 0;
  return Hundredths(lAmount.Scaled());
}

qint64 TLMRExportTargetFormatConverterDatanorm5::GetRawMatWeight(TMetal pMetal) const {
  Currency lAmount;
  // An amount of 1.2345 is held as 12345 and gives (12345000 + 5000) / 10000 = 1235. A weight of
  // 0.0004 comes out as 0, and AddMetalBaseLine then writes no line for it.
  if (!CellAmount(m_Cells5.Weight[size_t(pMetal)], lAmount)) return 0;
  // × 1000 + 0.5, truncated, from the four decimals.
  return (lAmount.Scaled() * 1000 + Currency::kScale / 2) / Currency::kScale;
}

// The result 0 doubles as "no table": AddMetalPercentLines ignores keys below 1.
qint64 TLMRExportTargetFormatConverterDatanorm5::GetRawMatPercentKey(TMetal pMetal) const {
  const QVariant& lValue = Cell(m_Cells5.Percent[size_t(pMetal)]);
  if (!lValue.isValid() || lValue.isNull()) return 0;
  bool lOk = false;
  const qlonglong lKey = lValue.toLongLong(&lOk);
  return lOk ? lKey : 0;
}

// Looks the factor up once per article and metal and keeps it in pRow, since the base line and
// many percent lines ask for it. A notation per 100 g gives 1000000 / 100 = 10000. The mark for
// "not asked" is negative because 0 is itself a result worth keeping.
qint64 TLMRExportTargetFormatConverterDatanorm5::QuantityFactor(TMetalRow& pRow, TMetal pMetal) const {
  qint64& lFactor = pRow.Factor[size_t(pMetal)];
  if (lFactor < 0) {
    const qint32 lGrams =
        Env().MetalFactors ? Env().MetalFactors->GetNotationDataByString(MetalName(pMetal)).PriceBaseInGrams
                           : 0;
    lFactor = lGrams == 0 ? 0 : MulDivHalfEven(1000000, 1, lGrams);
  }
  return lFactor;
}

// ---- records ------------------------------------------------------------------------------

bool TLMRExportTargetFormatConverterDatanorm5::WriteCounted(std::initializer_list<QByteArrayView> pFields) {
  if (!WriteRecord(pFields)) return false;
  ++m_DatasetCount;
  return true;
}

bool TLMRExportTargetFormatConverterDatanorm5::CopyImage(const QString& pLink, const QString& pTarget) const {
  const QString lSource = FOnGetFullPathForImage ? FOnGetFullPathForImage(pLink) : QString();
  if (lSource.isEmpty() || !QFileInfo(lSource).isFile()) return true;  // the record stands without its file
  if (!QDir().mkpath(QFileInfo(pTarget).absolutePath())) return false;
  tTempFileBeside lCopy(pTarget);
  // QFile::copy refuses to overwrite, so a file already standing at the temporary path has to go
  // first.
  QFile::remove(lCopy.Path());
  return QFile::copy(lSource, lCopy.Path()) && lCopy.Commit();
}

// Writes one G record per picture name, however many articles use it; later articles refer to it
// through the name in their A record. A link without a usable name or extension is passed over and
// counts as success.
bool TLMRExportTargetFormatConverterDatanorm5::WriteImageRecords() {
  if (!WithImages()) return true;
  const QString lLink = GetImageLink();
  const QByteArray lName = GetImageName();
  const QByteArray lExtension = GetImageExtension();
  if (lLink.isEmpty() || lName.isEmpty() || lExtension.isEmpty()) return true;
  if (m_Images.contains(QString::fromLatin1(lName))) return true;
  m_Images << QString::fromLatin1(lName);
  // The name is already in the list, so numbers start at 1: the third distinct picture becomes
  // 00000003 plus its extension. The number in the G record and the file name must stay the same,
  // as it is the link between them.
  const QByteArray lNumber = QByteArray::number(m_Images.size()).rightJustified(8, '0');
  const QString lTarget = QDir(ArticleFolder())
                              .filePath(kImageFolder + '/' + QString::fromLatin1(lNumber) + '.' +
                                        QString::fromLatin1(lExtension));
  // The copy comes before the record, so no G record is written for a picture whose copy failed. A
  // source that cannot be found is no failure, and its record is still written.
  if (!CopyImage(lLink, lTarget)) {
    TLogInfo::AddLog(QStringLiteral("Datanorm: the picture %1 cannot be copied to %2").arg(lLink, lTarget));
    return false;
  }
  return WriteCounted({"G", GetProcessingFlag(), lName.toUpper(), "01", "1A", lNumber, lExtension.toUpper(),
                       GetImageSubtitle()});
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteArticleRecord() {
  // There must be at least one text line, because front() on an empty vector is undefined. The
  // first two lines stand in this record; a third turns the text flag from "0" to "5", which
  // matches WriteLongTextRecords starting at index 2.
  const std::vector<QByteArray>& lLines = Row()->TextLines;
  return WriteCounted({"A",
                       GetProcessingFlag(),
                       Row()->ArticleNo,
                       lLines.front(),
                       lLines.size() > 1 ? QByteArrayView(lLines[1]) : QByteArrayView(),
                       GetQuantityUnit(),
                       GetPriceFlag(),
                       Row()->PriceUnit,
                       GetPrice(),
                       GetRebateGroup(),
                       GetMainProductGroup(),
                       "",
                       "",
                       "",
                       "",
                       "",
                       GetPartNoText(),
                       "",
                       GetEAN(),
                       GetImageName(),
                       GetMinOrderQty(),
                       GetListCodeShort(),
                       lLines.size() > 2 ? "5" : "0",
                       "",
                       "",
                       "",
                       "",
                       "",
                       ""});
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteLongTextRecords() {
  const std::vector<QByteArray>& lLines = Row()->TextLines;
  const QByteArray lFlag = GetProcessingFlag();
  int lCount = 0;
  // D lines are numbered from 1, so the third text line is number 1. After 100 of them the rest is
  // dropped without an error: of 105 text lines, 2 stand in the A record, 100 follow here and 3
  // are left out.
  for (size_t i = 2; i < lLines.size() && lCount < 100; ++i) {
    ++lCount;
    if (!WriteCounted({"D", lFlag, Row()->ArticleNo, TNumberText(lCount, 2), "F", lLines[i], ""}))
      return false;
  }
  return true;
}

bool TLMRExportTargetFormatConverterDatanorm5::AddMetalBaseLine(TMetalRow& pRow, TMetal pMetal) {
  const qint64 lBase = GetRawMatBase(pMetal);
  const qint64 lWeight = GetRawMatWeight(pMetal);
  // Without both a notation and a weight there is nothing to state. Leaving before the counter is
  // raised keeps the numbers of the Z lines free of gaps.
  if (lBase <= 0 || lWeight <= 0) return true;
  ++pRow.Counter;
  return WriteCounted({"Z", GetProcessingFlag(), Row()->ArticleNo, TNumberText(pRow.Counter, 2), "3",
                       kMetalNames[pMetal], pRow.AbsFlag, Row()->PriceUnit, TNumberText(lBase),
                       TNumberText(QuantityFactor(pRow, pMetal)), TNumberText(lWeight), "100"});
}

// Keeps the window at 2 * pHalf + 1 ranges by shifting it at the ends of the table instead of
// shortening it. With pHalf 23, range 30 gives 7 to 53, range 10 gives 1 to 47, and range 60 would
// reach 83 and so gives 32 to 78. The upper end is compared in 64 bits, before the value is
// narrowed to int.
void TLMRExportTargetFormatConverterDatanorm5::PercentWindow(qint64 pCurrent, int pHalf, int& pFirst,
                                                             int& pLast) {
  if (pCurrent - pHalf > 1) {
    pFirst = int(pCurrent - pHalf);
    pLast = pCurrent + pHalf >= kLastRange ? kLastRange : int(pCurrent + pHalf);
    if (pLast == kLastRange) pFirst = kLastRange - 2 * pHalf;
  } else {
    pFirst = 1;
    pLast = 2 * pHalf + 1;
  }
}

// Writes a metal's percent table as Z lines, one per notation range in a window around the current
// price. Without a key, metal factors or a matching table it writes nothing and reports success,
// so the export goes on.
bool TLMRExportTargetFormatConverterDatanorm5::AddMetalPercentLines(TMetalRow& pRow, int pWidth,
                                                                    TMetal pMetal) {
  const qint64 lKey = GetRawMatPercentKey(pMetal);
  // The upper bound protects the narrowing to qint32 below, where a larger key could turn into
  // that of another table.
  if (lKey < 1 || lKey > std::numeric_limits<qint32>::max() || !Env().MetalFactors) return true;
  const QString lMetal = MetalName(pMetal);
  const TMFPercentDataEntry* lEntry =
      Env().MetalFactors->PercentKeyMapper().GetDataForPercentMapping(qint32(lKey), QString(), lMetal);
  if (!lEntry) return true;
  const qint64 lBase = lEntry->BaseNotation().Scaled();
  const qint64 lStep = lEntry->BaseTreshold().Scaled();
  if (lStep <= 0) {
    // Ranges of no width cannot be placed around the notation.
    TLogInfo::AddLog(
        QStringLiteral("Datanorm: percent table %1 of %2 has ranges of width 0, no percent lines for %3")
            .arg(lKey)
            .arg(QString::fromLatin1(Row()->ArticleNo), lMetal));
    return true;
  }
  const qint64 lPrice = Env().MetalFactors->GetNotationDataByString(lMetal).Price.Scaled();
  // The adjacent option takes 3 ranges either side, 7 lines in all. Otherwise a width of 47 gives
  // 23 either side; an even width is rounded down to the next odd one, so 48 also gives 47 lines.
  const int lHalf = MetalDataPercentOption() == mpoAdjacentRange
                        ? 3
                        : (pWidth % 2 == 1 ? (pWidth - 1) / 2 : (pWidth - 2) / 2);
  int lFirst = 1, lLast = 1;
  // Ranges count from 1 above the base. With base 100.00, step 10.00 and price 125.00 the quotient
  // 2.5 is rounded up to range 3.
  PercentWindow(CeilDiv(lPrice - lBase, lStep), lHalf, lFirst, lLast);
  const QByteArray lFlag = GetProcessingFlag();
  const QByteArray lTag = GetMetalPriceTag();
  for (int i = lFirst; i <= lLast; ++i) {
    ++pRow.Counter;
    // If the window leaves out ranges at an end, its outermost line stands in for them: the first
    // reaches down to the base, the last has no real upper limit. Such a line covers several
    // ranges and so keeps 999999 instead of one percent from the table.
    const bool lOpenBelow = i == lFirst && lFirst > 1;
    const bool lOpenAbove = i == lLast && lLast < kLastRange;
    qint64 lPercent = 999999;
    if (!lOpenBelow && !lOpenAbove) {
      Currency lExact;
      lPercent = Currency::TryFromDouble(lEntry->GetPercentData(i), lExact) ? Hundredths(lExact.Scaled()) : 0;
    }
    // Amounts hold four decimals, so / 100 gives hundredths and the 100 taken off is one
    // hundredth. In the example above, range 3 runs from 12000 to 12999 and range 4 starts at
    // 13000, so neighbours do not overlap.
    const qint64 lLower = (i == lFirst ? lBase : (i - 1) * lStep + lBase) / 100;
    const qint64 lUpper = lOpenAbove ? 99999999 : (i * lStep + lBase - 100) / 100;
    if (!WriteCounted({"Z", lFlag, Row()->ArticleNo, TNumberText(pRow.Counter, 2), "2", kMetalNames[pMetal],
                       "3", "+", lTag, "", TNumberText(lPercent), TNumberText(lLower), TNumberText(lUpper),
                       TNumberText(QuantityFactor(pRow, pMetal))}))
      return false;
  }
  return true;
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteMetalRecords() {
  if (!WithMetalData()) return true;
  TMetalRow lRow{GetRawMatAbsFlag(), Row()->PriceUnit, 0, {}};
  // The braces above set the factors to 0, which QuantityFactor would take for a known result; -1
  // makes it look them up.
  lRow.Factor.fill(-1);
  bool lResult = true;
  // The && stops further lines after a failed one, while the loops simply run out. Base lines come
  // before percent lines, and the shared lRow carries one running number through both.
  for (const TMetal lMetal : kBaseMetals) lResult = lResult && AddMetalBaseLine(lRow, lMetal);
  if (WithRareEarthElements())
    for (const TMetal lMetal : kRareEarths) lResult = lResult && AddMetalBaseLine(lRow, lMetal);
  for (const TMetal lMetal : kPercentMetals)
    lResult = lResult && AddMetalPercentLines(lRow, kPercentWindowWidth, lMetal);
  if (WithRareEarthElements())
    for (const TMetal lMetal : kRareEarths)
      lResult = lResult && AddMetalPercentLines(lRow, kPercentWindowWidth, lMetal);
  return lResult;
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteWeightRecords() {
  if (!WriteCounted(
          {"C", GetProcessingFlag(), "WST1", Row()->ArticleNo, "", GetGrossWeight(), GetNetWeight()}))
    return false;
  // The commodity code has a C record of its own, left out when the cell is empty.
  const QByteArray lCode = GetCommodityCode();
  return lCode.isEmpty() || WriteCounted({"C", GetProcessingFlag(), "INST", Row()->ArticleNo, lCode});
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteEndRecord() {
  // The 2 stands for the header, which is not counted, and for this line itself, which is counted
  // only after its text is made. Ten records before it give 12.
  return WriteCounted({"E", TNumberText(m_DatasetCount + 2), ""});
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetRebateLine(const QByteArray& pKey, qint64 pRebate,
                                                                   const QByteArray& pText) const {
  return Record({"R", pKey, "1", QByteArray::number(pRebate), pText});
}

// The caller's count covers neither the header nor this end line, hence the 2: five rebate lines
// give 7. The product group file ends in the same way.
QByteArray TLMRExportTargetFormatConverterDatanorm5::GetRebateFileEnd(int pRecordCount) const {
  return Record({"E", QByteArray::number(pRecordCount + 2), ""});
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetProductGroupLine(const QByteArray& pKey,
                                                                         const QByteArray& pText) const {
  // The empty field stands after the key here, whereas Datanorm 4 has it before.
  return Record({"S", pKey, "", pText});
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetProductGroupFileEnd(int pRecordCount) const {
  return GetRebateFileEnd(pRecordCount);
}
