#pragma once
// The article export job for a Datanorm 4 or 5 set: makes the writer of the
// chosen version, hands it the user's choices and declares its cells. An
// article without metal surcharge loses its metal data before its row is
// filled, so it gets no raw-material records.
#include "exchange/articleexport/ConvertExport.h"

class TConvertExportDatanorm : public TConvertExport {
 public:
  using TConvertExport::TConvertExport;

  // The supplier the headers name: [Datanorm] SupplierName of the
  // installation's deployment settings.
  static QString SupplierName(const QString& pProgramPath);

 protected:
  bool InitConverter() override;
  bool InitColumns() override;
  bool AddColData(TConvertArticleAccess& pArticle) override;
};
