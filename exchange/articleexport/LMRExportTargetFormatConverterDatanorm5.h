#pragma once
// Datanorm 5: separated header lines, per article the picture (G), article
// (A), long text (D), raw-material (Z) and weight (C) records, an E line
// that counts the file's lines. An article without a price stays in the
// set with price flag 9. Pictures are copied into "D5BILD" beside the
// article file, named by their number.
#include <QStringList>
#include <functional>

#include "exchange/articleexport/LMRExportTargetFormatConverterDatanorm.h"

// The full path of the picture file a link names; empty when unknown.
using TGetFullPathForImageEvent = std::function<QString(const QString& pImageLink)>;

class TLMRExportTargetFormatConverterDatanorm5 : public TLMRExportTargetFormatConverterDatanorm {
 public:
  static inline const QString kImageFolder = QStringLiteral("D5BILD");
  // The notation window of the complete percent option.
  static constexpr int kPercentWindowWidth = 47;
  // The last notation range a percent table has.
  static constexpr int kLastRange = 78;

  explicit TLMRExportTargetFormatConverterDatanorm5(TDatanormEnvironment pEnvironment);

  void SetOnGetFullPathForImage(TGetFullPathForImageEvent pEvent) {
    FOnGetFullPathForImage = std::move(pEvent);
  }

  // The common cells, then raw materials, commodity code and picture.
  bool AddDatanormColumns() override;
  QByteArray GetPriceUnit() const override;
  QByteArray GetQuantityUnit() const override;
  QByteArray GetPriceFlag() const override;
  QByteArray GetPrice() const override;
  QByteArray GetListCodeShort() const override;
  QString GetImageLink() const;
  QByteArray GetImageName() const;
  QByteArray GetImageExtension() const;
  QByteArray GetImageSubtitle() const;
  QByteArray GetCommodityCode() const;
  QByteArray GetRawMatAbsFlag() const;
  // The cell in hundredths (base notation), in thousandths (weight), as a
  // whole number (percent key); 0 when Null or no number.
  qint64 GetRawMatBase(const QString& pMetal) const;
  qint64 GetRawMatWeight(const QString& pMetal) const;
  qint64 GetRawMatPercentKey(const QString& pMetal) const;
  QByteArray GetMetalPriceTag() const { return SetPriceTagInMetalData() ? "1" : ""; }
  // Notation ranges first..last of a percent table for a notation in range
  // pCurrent; pHalf ranges either side.
  static void PercentWindow(qint64 pCurrent, int pHalf, int& pFirst, int& pLast);
  int DatasetCount() const { return m_DatasetCount; }

 protected:
  QByteArray GetArticleFileHeader() const override { return Header("A"); }
  QByteArray GetRebateFileHeader() const override { return Header("R"); }
  QByteArray GetProductGroupFileHeader() const override { return Header("S"); }
  bool WriteImageRecords() override;
  bool WriteArticleRecord() override;
  bool WriteAdditionalRecord() override { return true; }
  bool WriteWeightRecords() override;
  bool WriteLongTextRecords() override;
  bool WriteMetalRecords() override;
  bool WriteEndRecord() override;
  QByteArray GetRebateLine(const QByteArray& pKey, qint64 pRebate, const QByteArray& pText) const override;
  QByteArray GetRebateFileEnd(int pRecordCount) const override;
  QByteArray GetProductGroupLine(const QByteArray& pKey, const QByteArray& pText) const override;
  QByteArray GetProductGroupFileEnd(int pRecordCount) const override;

  void AddMetalBaseLine(const QByteArray& pArticleNo, QByteArray& pBuffer, int& pCounter,
                        const QString& pMetal);
  void AddMetalPercentLines(const QByteArray& pArticleNo, QByteArray& pBuffer, int& pCounter, int pWidth,
                            const QString& pMetal);

 private:
  QByteArray Header(const char* pKind) const;
  bool WriteCounted(const QByteArray& pLines, int pCount);
  bool CopyImage(const QString& pLink, const QString& pTarget) const;
  // 1,000,000 g over the metal's notation quantity; 0 without one.
  qint64 QuantityFactor(const QString& pMetal) const;

  TGetFullPathForImageEvent FOnGetFullPathForImage;
  int m_DatasetCount = 0;
  QStringList m_Images;
};
