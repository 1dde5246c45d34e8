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
const char* const kBaseMetals[] = {"AG", "AL", "CU"};
const char* const kPercentMetals[] = {"AG", "CU"};
const char* const kRareEarths[] = {"ND", "DY"};

QByteArray TwoDigits(int pNumber) { return QByteArray::number(pNumber).rightJustified(2, '0'); }

// Ceiling of pValue / pDivisor for a positive divisor.
qint64 CeilDiv(qint64 pValue, qint64 pDivisor) {
  const qint64 lQuotient = pValue / pDivisor;
  return (pValue % pDivisor != 0 && pValue > 0) ? lQuotient + 1 : lQuotient;
}
}  // namespace

TLMRExportTargetFormatConverterDatanorm5::TLMRExportTargetFormatConverterDatanorm5(
    TDatanormEnvironment pEnvironment)
    : TLMRExportTargetFormatConverterDatanorm(std::move(pEnvironment)) {
  SetWithMetalData(false);
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::Header(const char* pKind) const {
  return Record({"V", "050", pKind, Now().date().toString(QStringLiteral("yyyyMMdd")).toLatin1(),
                 CleanField(TargetCurrencyISO()), " ", CopyrightText(), " ", " ", " ", " ", " ", " ", " "});
}

bool TLMRExportTargetFormatConverterDatanorm5::AddDatanormColumns() {
  using DT = TExportDataType;
  if (!TLMRExportTargetFormatConverterDatanorm::AddDatanormColumns()) return false;
  if (!AddColumn(QStringLiteral("LOGISTICS.ZDXG_ROHABS"), QStringLiteral("RMatAbs"), QString(), DT::dtText))
    return false;
  const char* const kAll[] = {"AG", "AL", "CU", "ND", "DY"};
  for (const char* lMetal : kAll)
    if (!AddColumn(QStringLiteral("LOGISTICS.ZDXG_ROHBAS_") + QLatin1String(lMetal),
                   QStringLiteral("RMatBase_") + QLatin1String(lMetal), QString(), DT::dtCurrency))
      return false;
  for (const char* lMetal : kAll)
    if (!AddColumn(QStringLiteral("LOGISTICS.ZDXG_ROHGEW_") + QLatin1String(lMetal),
                   QStringLiteral("RMatWeight_") + QLatin1String(lMetal), QString(), DT::dtFloat))
      return false;
  const char* const kPercent[] = {"AG", "CU", "ND", "DY"};
  for (const char* lMetal : kPercent)
    if (!AddColumn(QStringLiteral("LOGISTICS.ZDXG_ROHPROZ_") + QLatin1String(lMetal),
                   QStringLiteral("RMatPerc_") + QLatin1String(lMetal), QString(), DT::dtInteger))
      return false;
  return AddColumn(QStringLiteral("LOGISTICS.N001.STAWN"), QStringLiteral("CommodityCode"), QString(),
                   DT::dtText) &&
         AddColumn(QStringLiteral("IMAGELINKLARGE"), QStringLiteral("ImageLinkLarge"), QString(),
                   DT::dtText) &&
         AddColumn(QStringLiteral("IMAGESUBTITLE"), QStringLiteral("ImageSubtitle"), QString(), DT::dtText);
}

// ---- getters ------------------------------------------------------------------------------

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetPriceUnit() const {
  const QVariant lValue = Cell(QStringLiteral("PRICEQTY"));
  if (!lValue.isValid() || lValue.isNull()) return "1";
  bool lOk = false;
  const double lNumber = lValue.toDouble(&lOk);
  if (lOk && lNumber == 0) return "1";
  const QByteArray lText = CleanField(lValue.toString().trimmed());
  return lText.isEmpty() ? QByteArray("1") : lText;
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetQuantityUnit() const {
  QString lCode;
  if (!CellText(QStringLiteral("PRICEQTYUNIT"), lCode)) return " ";
  tQtyUnit lUnit;
  lUnit.SetQUnitCode(lCode);
  const QByteArray lText = lUnit.GetQUnitDatanormText(5).toLatin1();
  return lText.isEmpty() ? QByteArray(" ") : lText;
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetPriceFlag() const {
  return IsPriceMissing() ? QByteArray("9") : TLMRExportTargetFormatConverterDatanorm::GetPriceFlag();
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetPrice() const {
  return IsPriceMissing() ? QByteArray() : TLMRExportTargetFormatConverterDatanorm::GetPrice();
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetListCodeShort() const {
  const QByteArray lCode = GetListCode().left(15).trimmed();
  return lCode.isEmpty() ? QByteArray(" ") : lCode;
}

QString TLMRExportTargetFormatConverterDatanorm5::GetImageLink() const {
  QString lLink;
  if (!WithImages() || !CellText(QStringLiteral("IMAGELINKLARGE"), lLink)) return {};
  return lLink;
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetImageExtension() const {
  const QString lLink = GetImageLink();
  if (lLink.isEmpty()) return {};
  const QString lExtension = QFileInfo(QString(lLink).replace('\\', '/')).suffix().toUpper();
  if (lExtension.size() > 3) return {};
  // The extension names the copy: letters and digits only.
  for (const QChar lChar : lExtension)
    if (!((lChar >= 'A' && lChar <= 'Z') || (lChar >= '0' && lChar <= '9'))) return {};
  return lExtension.toLatin1();
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetImageName() const {
  const QString lLink = GetImageLink();
  if (lLink.isEmpty() || GetImageExtension().isEmpty()) return {};
  const QFileInfo lInfo(QString(lLink).replace('\\', '/'));
  QString lName = lInfo.fileName().toUpper();
  lName.chop(lInfo.suffix().size() + 1);
  if (lName.size() > 15) lName.remove(QChar('_'));
  if (lName.size() > 15 && lName.endsWith(QChar('I'))) lName.chop(1);
  if (lName.size() > 15) return {};
  return CleanField(lName);
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetImageSubtitle() const {
  QString lText;
  if (!WithImages() || !CellText(QStringLiteral("IMAGESUBTITLE"), lText)) return {};
  return CleanField(lText.left(40));
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetCommodityCode() const {
  QString lText;
  return CellText(QStringLiteral("LOGISTICS.N001.STAWN"), lText) ? CleanField(lText) : QByteArray();
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetRawMatAbsFlag() const {
  QString lText;
  return CellText(QStringLiteral("LOGISTICS.ZDXG_ROHABS"), lText) && lText == QLatin1String("J") ? "2" : "1";
}

qint64 TLMRExportTargetFormatConverterDatanorm5::GetRawMatBase(const QString& pMetal) const {
  Currency lAmount;
  if (!CellAmount(QStringLiteral("LOGISTICS.ZDXG_ROHBAS_") + pMetal, lAmount)) return 0;
  return Hundredths(lAmount.Scaled());
}

qint64 TLMRExportTargetFormatConverterDatanorm5::GetRawMatWeight(const QString& pMetal) const {
  Currency lAmount;
  if (!CellAmount(QStringLiteral("LOGISTICS.ZDXG_ROHGEW_") + pMetal, lAmount)) return 0;
  // × 1000 + 0.5, truncated, from the four decimals.
  return (lAmount.Scaled() * 1000 + Currency::kScale / 2) / Currency::kScale;
}

qint64 TLMRExportTargetFormatConverterDatanorm5::GetRawMatPercentKey(const QString& pMetal) const {
  const QVariant lValue = Cell(QStringLiteral("LOGISTICS.ZDXG_ROHPROZ_") + pMetal);
  if (!lValue.isValid() || lValue.isNull()) return 0;
  bool lOk = false;
  const qlonglong lKey = lValue.toLongLong(&lOk);
  return lOk ? lKey : 0;
}

qint64 TLMRExportTargetFormatConverterDatanorm5::QuantityFactor(const QString& pMetal) const {
  if (!Env().MetalFactors) return 0;
  const qint32 lGrams = Env().MetalFactors->GetNotationDataByString(pMetal).PriceBaseInGrams;
  return lGrams == 0 ? 0 : MulDivHalfEven(1000000, 1, lGrams);
}

// ---- records ------------------------------------------------------------------------------

bool TLMRExportTargetFormatConverterDatanorm5::WriteCounted(const QByteArray& pLines, int pCount) {
  if (!WriteArticleLines(pLines)) return false;
  m_DatasetCount += pCount;
  return true;
}

bool TLMRExportTargetFormatConverterDatanorm5::CopyImage(const QString& pLink, const QString& pTarget) const {
  const QString lSource = FOnGetFullPathForImage ? FOnGetFullPathForImage(pLink) : QString();
  if (lSource.isEmpty() || !QFileInfo(lSource).isFile()) return true;  // the record stands without its file
  if (!QDir().mkpath(QFileInfo(pTarget).absolutePath())) return false;
  tTempFileBeside lCopy(pTarget);
  QFile::remove(lCopy.Path());
  return QFile::copy(lSource, lCopy.Path()) && lCopy.Commit();
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteImageRecords() {
  const QString lLink = GetImageLink();
  const QByteArray lName = GetImageName();
  const QByteArray lExtension = GetImageExtension();
  if (!WithImages() || lLink.isEmpty() || lName.isEmpty() || lExtension.isEmpty()) return true;
  if (m_Images.contains(QString::fromLatin1(lName))) return true;
  m_Images << QString::fromLatin1(lName);
  const QByteArray lNumber = QByteArray::number(m_Images.size()).rightJustified(8, '0');
  const QByteArray lRecord = Record({"G", GetProcessingFlag(), lName.toUpper(), "01", "1A", lNumber,
                                     lExtension.toUpper(), GetImageSubtitle()});
  const QString lTarget = QDir(ArticleFolder())
                              .filePath(kImageFolder + '/' + QString::fromLatin1(lNumber) + '.' +
                                        QString::fromLatin1(lExtension));
  if (!CopyImage(lLink, lTarget)) {
    TLogInfo::AddLog(QStringLiteral("Datanorm: the picture %1 cannot be copied to %2").arg(lLink, lTarget));
    return false;
  }
  return WriteCounted(lRecord, 1);
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteArticleRecord() {
  const std::vector<QByteArray> lLines = GetTextLines();
  std::vector<QByteArray> lFields{"A",
                                  GetProcessingFlag(),
                                  GetArticleNo(),
                                  lLines.front(),
                                  lLines.size() > 1 ? lLines[1] : QByteArray(),
                                  GetQuantityUnit(),
                                  GetPriceFlag(),
                                  GetPriceUnit(),
                                  GetPrice(),
                                  GetRebateGroup(),
                                  GetMainProductGroup()};
  lFields.insert(lFields.end(), 5, QByteArray());
  for (QByteArray lField : {GetPartNoText(), QByteArray(), GetEAN(), GetImageName(), GetMinOrderQty(),
                            GetListCodeShort(), QByteArray(lLines.size() > 2 ? "5" : "0")})
    lFields.push_back(lField);
  lFields.insert(lFields.end(), 6, QByteArray());
  return WriteCounted(Record(lFields), 1);
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteLongTextRecords() {
  const std::vector<QByteArray> lLines = GetTextLines();
  QByteArray lRecords;
  int lCount = 0;
  for (size_t i = 2; i < lLines.size() && lCount < 100; ++i) {
    ++lCount;
    lRecords += Record({"D", GetProcessingFlag(), GetArticleNo(), TwoDigits(lCount), "F", lLines[i], ""});
  }
  return WriteCounted(lRecords, lCount);
}

void TLMRExportTargetFormatConverterDatanorm5::AddMetalBaseLine(const QByteArray& pArticleNo,
                                                                QByteArray& pBuffer, int& pCounter,
                                                                const QString& pMetal) {
  const qint64 lBase = GetRawMatBase(pMetal);
  const qint64 lWeight = GetRawMatWeight(pMetal);
  if (lBase <= 0 || lWeight <= 0) return;
  ++pCounter;
  pBuffer += Record({"Z", GetProcessingFlag(), pArticleNo, TwoDigits(pCounter), "3", pMetal.toLatin1(),
                     GetRawMatAbsFlag(), GetPriceUnit(), QByteArray::number(lBase),
                     QByteArray::number(QuantityFactor(pMetal)), QByteArray::number(lWeight), "100"});
}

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

void TLMRExportTargetFormatConverterDatanorm5::AddMetalPercentLines(const QByteArray& pArticleNo,
                                                                    QByteArray& pBuffer, int& pCounter,
                                                                    int pWidth, const QString& pMetal) {
  const qint64 lKey = GetRawMatPercentKey(pMetal);
  if (lKey < 1 || lKey > std::numeric_limits<qint32>::max() || !Env().MetalFactors) return;
  const TMFPercentDataEntry* lEntry =
      Env().MetalFactors->PercentKeyMapper().GetDataForPercentMapping(qint32(lKey), QString(), pMetal);
  if (!lEntry) return;
  const qint64 lBase = lEntry->BaseNotation().Scaled();
  const qint64 lStep = lEntry->BaseTreshold().Scaled();
  if (lStep <= 0) {
    // Ranges of no width cannot be placed around the notation.
    TLogInfo::AddLog(
        QStringLiteral("Datanorm: percent table %1 of %2 has ranges of width 0, no percent lines for %3")
            .arg(lKey)
            .arg(QString::fromLatin1(pArticleNo), pMetal));
    return;
  }
  const qint64 lPrice = Env().MetalFactors->GetNotationDataByString(pMetal).Price.Scaled();
  const int lHalf = MetalDataPercentOption() == mpoAdjacentRange
                        ? 3
                        : (pWidth % 2 == 1 ? (pWidth - 1) / 2 : (pWidth - 2) / 2);
  int lFirst = 1, lLast = 1;
  PercentWindow(CeilDiv(lPrice - lBase, lStep), lHalf, lFirst, lLast);
  for (int i = lFirst; i <= lLast; ++i) {
    ++pCounter;
    const bool lOpenBelow = i == lFirst && lFirst > 1;
    const bool lOpenAbove = i == lLast && lLast < kLastRange;
    qint64 lPercent = 999999;
    if (!lOpenBelow && !lOpenAbove) {
      Currency lExact;
      lPercent = Currency::TryFromDouble(lEntry->GetPercentData(i), lExact) ? Hundredths(lExact.Scaled()) : 0;
    }
    const qint64 lLower = (i == lFirst ? lBase : (i - 1) * lStep + lBase) / 100;
    const qint64 lUpper = lOpenAbove ? 99999999 : (i * lStep + lBase - 100) / 100;
    pBuffer += Record({"Z", GetProcessingFlag(), pArticleNo, TwoDigits(pCounter), "2", pMetal.toLatin1(), "3",
                       "+", GetMetalPriceTag(), "", QByteArray::number(lPercent), QByteArray::number(lLower),
                       QByteArray::number(lUpper), QByteArray::number(QuantityFactor(pMetal))});
  }
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteMetalRecords() {
  if (!WithMetalData()) return true;
  const QByteArray lArticleNo = GetArticleNo();
  QByteArray lBuffer;
  int lCounter = 0;
  for (const char* lMetal : kBaseMetals)
    AddMetalBaseLine(lArticleNo, lBuffer, lCounter, QLatin1String(lMetal));
  if (WithRareEarthElements())
    for (const char* lMetal : kRareEarths)
      AddMetalBaseLine(lArticleNo, lBuffer, lCounter, QLatin1String(lMetal));
  for (const char* lMetal : kPercentMetals)
    AddMetalPercentLines(lArticleNo, lBuffer, lCounter, kPercentWindowWidth, QLatin1String(lMetal));
  if (WithRareEarthElements())
    for (const char* lMetal : kRareEarths)
      AddMetalPercentLines(lArticleNo, lBuffer, lCounter, kPercentWindowWidth, QLatin1String(lMetal));
  return WriteCounted(lBuffer, lCounter);
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteWeightRecords() {
  const QByteArray lArticleNo = GetArticleNo();
  QByteArray lLines =
      Record({"C", GetProcessingFlag(), "WST1", lArticleNo, "", GetGrossWeight(), GetNetWeight()});
  int lCount = 1;
  const QByteArray lCode = GetCommodityCode();
  if (!lCode.isEmpty()) {
    lLines += Record({"C", GetProcessingFlag(), "INST", lArticleNo, lCode});
    ++lCount;
  }
  return WriteCounted(lLines, lCount);
}

bool TLMRExportTargetFormatConverterDatanorm5::WriteEndRecord() {
  return WriteCounted(Record({"E", QByteArray::number(m_DatasetCount + 2), ""}), 1);
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetRebateLine(const QByteArray& pKey, qint64 pRebate,
                                                                   const QByteArray& pText) const {
  return Record({"R", pKey, "1", QByteArray::number(pRebate), pText});
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetRebateFileEnd(int pRecordCount) const {
  return Record({"E", QByteArray::number(pRecordCount + 2), ""});
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetProductGroupLine(const QByteArray& pKey,
                                                                         const QByteArray& pText) const {
  return Record({"S", pKey, "", pText});
}

QByteArray TLMRExportTargetFormatConverterDatanorm5::GetProductGroupFileEnd(int pRecordCount) const {
  return GetRebateFileEnd(pRecordCount);
}
