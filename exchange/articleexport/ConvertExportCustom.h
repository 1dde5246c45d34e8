#pragma once
// The article export job for the user's own format: a text file, an SQLite
// file in place of an Access database or a workbook, with the columns the
// user picked, optionally repeated for all ten price scales, and the text
// of a classification's node beside it when a tree text template is chosen.
#include "exchange/articleexport/ConvertExport.h"

class TConvertExportCustom : public TConvertExport {
 public:
  using TConvertExport::TConvertExport;

 protected:
  bool InitConverter() override;
  bool InitColumns() override;

 private:
  // The key with "[DATALANGUAGE]" and "[SCALENO]" in place.
  QString ColumnKey(const QString& pSource, int pScale) const;
};
