#pragma once
// Datanorm 5: separated header lines, per article the picture (G), article
// (A), long text (D), raw-material (Z) and weight (C) records, an E line
// that counts the file's lines. An article without a price stays in the
// set with price flag 9. Pictures are copied into "D5BILD" beside the
// article file, named by their number.
#include <QStringList>
#include <array>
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
  // The metals of the raw-material cells, in their column order.
  enum TMetal { mtAG, mtAL, mtCU, mtND, mtDY, mtCount };
  // The cell in hundredths (base notation), in thousandths (weight), as a
  // whole number (percent key); 0 when Null or no number.
  qint64 GetRawMatBase(TMetal pMetal) const;
  qint64 GetRawMatWeight(TMetal pMetal) const;
  qint64 GetRawMatPercentKey(TMetal pMetal) const;
  QByteArray GetMetalPriceTag() const {
    return SetPriceTagInMetalData() ? QByteArrayLiteral("1") : QByteArray();
  }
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

  void ResolveCells() override;

  // What the Z lines of one article share, made once per article.
  struct TMetalRow {
    QByteArray AbsFlag, PriceUnit;
    int Counter = 0;
    std::array<qint64, mtCount> Factor;  // -1 until asked
  };
  bool AddMetalBaseLine(TMetalRow& pRow, TMetal pMetal);
  bool AddMetalPercentLines(TMetalRow& pRow, int pWidth, TMetal pMetal);

 private:
  QByteArray Header(const char* pKind) const;
  // A record that counts for the E line.
  bool WriteCounted(std::initializer_list<QByteArrayView> pFields);
  bool CopyImage(const QString& pLink, const QString& pTarget) const;
  // 1,000,000 g over the metal's notation quantity; 0 without one.
  qint64 QuantityFactor(TMetalRow& pRow, TMetal pMetal) const;

  TGetFullPathForImageEvent FOnGetFullPathForImage;
  int m_DatasetCount = 0;
  QStringList m_Images;
  struct TCells5 {
    int RawMatAbs = -1, CommodityCode = -1, ImageLink = -1, ImageSubtitle = -1;
    std::array<int, mtCount> Base{-1, -1, -1, -1, -1}, Weight{-1, -1, -1, -1, -1},
        Percent{-1, -1, -1, -1, -1};
  } m_Cells5;
};
