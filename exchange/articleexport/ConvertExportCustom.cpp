/*
 * Builds the output writer of an own-format export and declares its columns. InitConverter picks
 * the CSV or ADO writer by target format and keeps it in m_FormatConverter, so it has to run
 * before InitColumns, which adds the columns to that writer. InitColumns walks the picked fields
 * once per price scale, takes each key from ColumnKey, and puts a node text column behind a
 * classification whose tree Env().FindTree knows. A refused column is logged and turns the result
 * false, but the remaining ones are still tried.
 */
#include "exchange/articleexport/ConvertExportCustom.h"

#include <cmath>

#include "exchange/table/ExportTargetFormatConverterADO.h"
#include "exchange/table/ExportTargetFormatConverterCSV.h"
#include "foundation/log/LogInfo.h"

bool TConvertExportCustom::InitConverter() {
  const TConvertData& d = ConvertData();
  if (d.ExportFormat != cefCustom) return false;
  switch (d.ExportTargetFormat) {
    case cffText: {
      // Held by its own type until the text settings are made; only then does it move into the
      // shared member.
      auto lText = std::make_unique<TExportTargetFormatConverterCSV>(Env().OnParse, Env().UserFormat);
      lText->SetUsedTextDelimiter(Setting(QStringLiteral("ImportExport/Text/TextDelimiter"), QString()));
      lText->SetUsedFieldDivider(
          Setting(QStringLiteral("ImportExport/Text/FieldDivider"), QStringLiteral("\t")));
      lText->SetUseTextDelimiterForAllFields(false);
      lText->SetShowHeader(Setting(QStringLiteral("ImportExport/Text/ShowHeader"), QStringLiteral("1")) ==
                           QLatin1String("1"));
      // The fallback is the separator the new writer already carries, so the writer must exist
      // before this setting is read.
      lText->SetUsedDecimalSeparator(Setting(QStringLiteral("ImportExport/Text/DecimalSeparator"),
                                             QString(lText->GetFormatSettings().DecimalSeparator)));
      m_FormatConverter = std::move(lText);
      break;
    }
    case cffAccess:
      m_FormatConverter = std::make_unique<TExportTargetFormatConverterADOAccess>(Env().OnParse);
      break;
    case cffExcel:
      m_FormatConverter =
          std::make_unique<TExportTargetFormatConverterADOExcel>(Env().OnParse, Env().UserFormat);
      break;
  }
  m_FormatConverter->SetTargetPath(d.ExportTargetFilename);
  return true;
}

QString TConvertExportCustom::ColumnKey(const QString& pSource, int pScale) const {
  // Upper case comes first: the markers then match in any spelling, and the inserted language
  // keeps its own case.
  QString lKey = pSource.toUpper();
  lKey.replace(QStringLiteral("[DATALANGUAGE]"), Env().DataLanguage);
  lKey.replace(QStringLiteral("[SCALENO]"), QString::number(pScale));
  return lKey;
}

bool TConvertExportCustom::InitColumns() {
  if (!TConvertExport::InitColumns() || ConvertData().ExportFormat != cefCustom) return false;
  const std::vector<TExportColumnDataShort>& lFields = ConvertData().CustomExportFields;
  const int lScales = ConvertData().CustomExportAllPriceRanges ? 10 : 1;
  // Points at the first TREE.….TEXT field, which serves as a pattern and never becomes a column
  // itself. Further fields of that shape are added like ordinary ones.
  const TExportColumnDataShort* lTemplate = nullptr;
  for (const TExportColumnDataShort& e : lFields) {
    const QString lSource = e.FieldSource.toUpper();
    if (lSource.startsWith(QLatin1String("TREE.")) && lSource.endsWith(QLatin1String(".TEXT"))) {
      lTemplate = &e;
      break;
    }
  }
  bool lResult = true;
  for (int q = 1; q <= lScales; ++q) {
    for (const TExportColumnDataShort& e : lFields) {
      // The template is recognised by its address, so the loop has to go by reference. From scale
      // 2 on only fields with the scale marker are repeated; others would come out as duplicates.
      if (&e == lTemplate || (q > 1 && !e.FieldSource.contains(QLatin1String("[ScaleNo]")))) continue;
      // Scale 1 keeps the plain name, later ones get two digits: "Price" gives "Price", "Price_02"
      // … "Price_10".
      const QString lName =
          q == 1 ? e.FieldName : e.FieldName + QStringLiteral("_%1").arg(q, 2, 10, QChar('0'));
      const QString lKey = ColumnKey(e.FieldSource, q);
      if (!m_FormatConverter->AddColumn(lKey, lName, e.FormatMask, e.DataType)) {
        TLogInfo::AddLog(QStringLiteral("Convert: the column %1 (%2) is refused").arg(lName, lKey));
        lResult = false;
      }
      if (!lTemplate || !lKey.startsWith(QLatin1String("CLASSIFICATION."))) continue;
      // CLASSIFICATION.<tree type>.<tree version>
      const QString lRest = lKey.mid(15);
      // The first dot parts type from version: "CLASSIFICATION.3.7.1" leaves "3.7.1", hence type 3
      // and version 7.1. Without a dot the whole rest is the type and the version is 0; a part
      // that is no number also counts as 0.
      const qsizetype lDot = lRest.indexOf('.');
      bool lOk = false;
      int lType = lRest.left(lDot).toInt(&lOk);
      if (!lOk) lType = 0;
      double lVersion = lDot < 0 ? 0 : lRest.mid(lDot + 1).toDouble(&lOk);
      lVersion = lOk && lDot >= 0 ? std::round(lVersion * 1000) / 1000 : 0;
      QString lTreeKey;
      // An unknown tree is no failure: the classification column stays and only its text column is
      // left out.
      if (!Env().FindTree || !Env().FindTree(lType, lVersion, lTreeKey)) continue;
      QString lTextKey = lTemplate->FieldSource.toUpper();
      lTextKey.replace(QStringLiteral("[TREETYPE]"), lTreeKey);
      lTextKey.replace(QStringLiteral("[CLASSIFICATION]"), lRest);
      lTextKey.replace(QStringLiteral("[DATALANGUAGE]"), Env().DataLanguage);
      const QString lTextName = lName +
                                (lTemplate->FieldName.startsWith('_') ? QString() : QStringLiteral("_")) +
                                lTemplate->FieldName;
      if (!m_FormatConverter->AddColumn(lTextKey, lTextName, lTemplate->FormatMask, lTemplate->DataType)) {
        TLogInfo::AddLog(QStringLiteral("Convert: the column %1 (%2) is refused").arg(lTextName, lTextKey));
        lResult = false;
      }
    }
  }
  return lResult;
}
