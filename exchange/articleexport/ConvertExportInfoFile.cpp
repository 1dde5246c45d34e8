/*
 * Composes the report on an export and writes it beside the target. Init has to come first, since
 * it stores the pointer to the export data that the other steps read; that data and the
 * environment are only referred to and must outlive this object. WriteInfoFile finds a free name
 * through InfoFileName, collects the text from InfoLines, encodes it line by line and commits the
 * file. InfoLines in turn calls Selection for the chosen groups and Text for the translated
 * labels.
 */
#include "exchange/articleexport/ConvertExportInfoFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "exchange/articleexport/ConvertExport.h"
#include "foundation/db/DBDataset.h"
#include "foundation/log/LogInfo.h"
#include "foundation/text/Codepage.h"
#include "foundation/values/TempFileBeside.h"

using Codepage::EncodeWindows1252;

// Labels come from the language hook, with the German default handed along; without a hook the
// default is used directly.
QString TConvertExportInfoFile::Text(const char* pKey, const char* pDefault) const {
  const QString lDefault = QString::fromUtf8(pDefault);
  return m_Env.OnGetLString ? m_Env.OnGetLString(QLatin1String(pKey), QString(), lDefault) : lDefault;
}

QString TConvertExportInfoFile::InfoFileName(const QString& pTargetFile) {
  const QFileInfo lInfo(pTargetFile);
  QString lBase = lInfo.fileName();
  // Only the last extension goes: "list.v2.csv" gives "list.v2.info.txt". A dot in first place is
  // kept, as cutting there would leave an empty base name.
  const qsizetype lDot = lBase.lastIndexOf('.');
  if (lDot > 0) lBase.truncate(lDot);
  const QDir lFolder = lInfo.absoluteDir();
  QString lName = lFolder.filePath(lBase + QStringLiteral(".info.txt"));
  // Counts up until a name is free: after ".info.txt" come ".info1.txt", ".info2.txt" and so on.
  for (int i = 1; QFileInfo::exists(lName); ++i)
    lName = lFolder.filePath(lBase + QStringLiteral(".info%1.txt").arg(i));
  return lName;
}

// One line per chosen group, with its name looked up in the table that belongs to the source. A
// file source gives just the file's path, and the remaining sources have no detail to list. Keys
// without a row in the table do not appear.
QStringList TConvertExportInfoFile::Selection() const {
  const TConvertData& d = *m_ConvertData;
  const char* lTable = nullptr;
  QStringList lKeys;
  switch (d.ArticleSource) {
    case casPriceGroup:
      lTable = "Init_PGNames";
      lKeys = d.PriceGroups;
      break;
    case casListCode:
      lTable = "Init_LCNames";
      lKeys = d.ListCodes;
      break;
    case casProductGroup:
      lTable = "Init_FAGRNames";
      lKeys = d.ProductGroups;
      break;
    case casFile:
      return {d.ImportFile};
    default:
      return {};
  }
  // Without keys the condition below would read IN (), so the query is not made at all.
  if (lKeys.isEmpty()) return {};
  // The values bind by position: the language fills the first mark, the keys follow in the order
  // of their marks. Two keys give "LangISO" = ? AND "PKey" IN (?,?) with three values.
  QVariantList lParams{m_Env.DataLanguage};
  QStringList lMarks;
  for (const QString& lKey : lKeys) {
    lMarks << QStringLiteral("?");
    lParams << lKey;
  }
  const TLMRDBUtils lUtil(m_Env.Backend);
  std::unique_ptr<tDBDataset> lDS =
      lUtil.GetDataset(QLatin1String(lTable), QStringLiteral("\"PKey\", \"Text\""),
                       QStringLiteral("\"LangISO\" = ? AND \"PKey\" IN (") + lMarks.join(',') + ')',
                       QStringLiteral("\"PKey\""), QString(), lParams);
  QStringList lLines;
  // A query that gives no dataset just leaves the list empty; the info file is still written.
  if (!lDS) return lLines;
  for (lDS->First(); !lDS->Eof(); lDS->Next())
    lLines << lDS->AsString(0).value_or(QString()) + '\t' + '(' + lDS->AsString(1).value_or(QString()) + ')';
  return lLines;
}

QStringList TConvertExportInfoFile::InfoLines() const {
  const TConvertData& d = *m_ConvertData;
  // The environment may supply the clock; otherwise the system time is taken. It is read once, so
  // date and time belong to the same moment.
  const QDateTime lNow = m_Env.Now ? m_Env.Now() : QDateTime::currentDateTime();
  const QLocale& lLocale = m_Env.UserFormat.vLocale;
  QStringList l;
  l << Text("IDCONVERT_INFOFILE_HEADER1", "Variviv O20 Datenexport. Datum/Uhrzeit: ") +
           lLocale.toString(lNow.date(), QLocale::LongFormat) + ' ' +
           // The time through the date-time, so that its zone is the clock's.
           lLocale.toString(lNow, lLocale.timeFormat(QLocale::LongFormat));
  l << Text("IDCONVERT_INFOFILE_HEADER2",
            "Alle exportierten Einzelpreise sind unverbindliche Preisempfehlungen!");
  l << QString()
    << Text("IDCONVERT_PRICELISTVERSION", "Preislistenstand") + QStringLiteral(": ") +
           (m_Env.PriceListVersion ? m_Env.PriceListVersion() : QString());
  QString lFormat;
  switch (d.ExportFormat) {
    case cefDatanorm4:
      lFormat = Text("IDCONVERT_DATANORM_4", "Datanorm 4");
      break;
    case cefDatanorm5:
      lFormat = Text("IDCONVERT_DATANORM_5", "Datanorm 5");
      break;
    default:
      if (d.ExportTargetFormat == cffAccess) {
        lFormat = Text("IDCONVERT_ACCESS2000", "MS Access 2000");
      } else if (d.ExportTargetFormat == cffExcel) {
        lFormat = Text("IDCONVERT_EXCEL000", "MS Excel 2000");
      } else {
        lFormat = Text("IDCONVERT_TEXTFILE", "Textdatei");
      }
  }
  l << QString() << QString()
    << Text("IDCONVERT_TARGETFORMAT", "Zielformat") + QStringLiteral(": ") + lFormat;
  l << Text("IDCONVERT_TARGETFILE", "Zieldatei") + QStringLiteral(": ") + d.ExportTargetFilename;
  l << QString() << QString()
    << Text("IDCONVERT_EXPORTEDCURRENCY", "Exportierte Währung") + QStringLiteral(": ") + d.ExportCurrency;
  // Indexed by the number of the article source below, so the order here must follow that
  // enumeration. A new source needs its entry at the matching place.
  static const struct {
    const char* Key;
    const char* Default;
  } kSources[] = {{"IDCONVERT_DROPDOWN_PRICEGROUP", "Preisgruppe"},
                  {"IDCONVERT_DROPDOWN_LISTCODE", "Listenkennzeichen"},
                  {"IDCONVERT_DROPDOWN_FABRICATEGROUP", "Fabrikategruppe"},
                  {"IDCONVERT_DROPDOWN_IMPORTFILE", "Importdatei"},
                  {"IDCONVERT_DROPDOWN_COMPLETE", "Komplettexport"},
                  {"IDCONVERT_DROPDOWN_WITHNETCONDITION", "Artikel mit Nettopreis-Konditionen"},
                  {"IDCONVERT_DROPDOWN_WITHCUSTNO", "Artikel mit Kundenartikelnummer"}};
  const auto& lSource = kSources[int(d.ArticleSource)];
  l << QString() << QString()
    << Text("IDCONVERT_EXPORTEDARTICLES", "Exportierte Artikel") + QStringLiteral(": ") +
           Text(lSource.Key, lSource.Default);
  l << Selection();
  l << QString() << QString() << Text("IDCONVERT_EXPORTEDCOLUMNS", "Exportierte Spalten") + ':';
  // Column lines exist for the own format only; a Datanorm report ends with the bare heading.
  if (d.ExportFormat == cefCustom)
    for (const TExportColumnDataShort& lColumn : d.CustomExportFields)
      l << lColumn.Caption + QStringLiteral(": ") + lColumn.FieldName;
  return l;
}

bool TConvertExportInfoFile::WriteInfoFile() {
  // Init has not been called, so there is no target to name the file after.
  if (!m_ConvertData) return false;
  const QString lPath = InfoFileName(m_ConvertData->ExportTargetFilename);
  QByteArray lBytes;
  // Every line gets its CR LF, the last one included.
  for (const QString& lLine : InfoLines()) lBytes += EncodeWindows1252(lLine) + "\r\n";
  tNewFileBeside lFile(lPath);
  // The order matters: nothing is written unless the file is open, and nothing is committed unless
  // the write succeeded. A failure at any of the three is logged with the file's own error text.
  if (!lFile.IsOpen() || !lFile.Write(lBytes) || !lFile.Commit()) {
    TLogInfo::AddLog(
        QStringLiteral("Convert: the info file %1 cannot be written: %2").arg(lPath, lFile.ErrorString()));
    return false;
  }
  return true;
}
