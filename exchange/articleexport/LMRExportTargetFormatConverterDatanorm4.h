#pragma once
// Datanorm 4: a fixed-width header of 128 characters, per article the A, B,
// D and C records; the rebate and group files have no end line. An article
// without a price is left out of every file.
#include "exchange/articleexport/LMRExportTargetFormatConverterDatanorm.h"

class TLMRExportTargetFormatConverterDatanorm4 : public TLMRExportTargetFormatConverterDatanorm {
 public:
  using TLMRExportTargetFormatConverterDatanorm::TLMRExportTargetFormatConverterDatanorm;

  bool WriteColData() override;
  QByteArray GetPriceUnit() const override;
  QByteArray GetQuantityUnit() const override;
  QByteArray GetListCodeShort() const override;

 protected:
  QByteArray GetArticleFileHeader() const override { return Header(); }
  QByteArray GetRebateFileHeader() const override { return Header(); }
  QByteArray GetProductGroupFileHeader() const override { return Header(); }
  bool WriteArticleRecord() override;
  bool WriteAdditionalRecord() override;
  bool WriteWeightRecords() override;
  bool WriteLongTextRecords() override;
  bool WriteMetalRecords() override { return true; }
  bool WriteEndRecord() override { return true; }
  QByteArray GetRebateLine(const QByteArray& pKey, qint64 pRebate, const QByteArray& pText) const override;
  QByteArray GetRebateFileEnd(int) const override { return {}; }
  QByteArray GetProductGroupLine(const QByteArray& pKey, const QByteArray& pText) const override;
  QByteArray GetProductGroupFileEnd(int) const override { return {}; }

 private:
  QByteArray Header() const;
};
