/*
 * Runs an export from the chosen part numbers to the rows of a target. InitData reads the part
 * numbers into memory and has the derived class make the converter; StartExport then walks that
 * list, and ExportArticle loads an article, prices it and writes its row. A cell comes from the
 * article's typed value where there is one, otherwise from its text, which CellValue parses.
 * Events are handled between articles, so the cancel and error flags can change during the run and
 * are tested before the next article.
 */
#include "exchange/articleexport/ConvertExport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTime>
#include <exception>

#include "articles/PMDValue.h"
#include "exchange/articleexport/ConvertExportInfoFile.h"
#include "exchange/articleexport/PartNoFileReader.h"
#include "exchange/articleexport/ReadLockHold.h"
#include "exchange/table/ExportCellNumber.h"
#include "foundation/db/DBDataset.h"
#include "foundation/log/LogInfo.h"

namespace {

// The MC logic reads a list price's on-request flag from the customer price.
bool IsMCRedirected(const QString& pKey) {
  // The comparison minds case, so the key must be upper-cased already: SALES.KOND.LP.1.KZNEP
  // matches, SALES.KOND.LP.1.KSTBM does not.
  return pKey.startsWith(QLatin1String("SALES.KOND.LP")) && pKey.endsWith(QLatin1String("KZNEP"));
}

// "hh:mm:ss.zzz" of a time of day; written out, since the format parser
// costs more than an article's records.
QString TimeText(const QTime& pTime) {
  return QString::asprintf("%02d:%02d:%02d.%03d", pTime.hour(), pTime.minute(), pTime.second(), pTime.msec());
}

// 1500 ms gives "00:00:01.500". A QTime wraps at midnight, so this suits spans below 24 hours.
QString Duration(qint64 pMilliseconds) { return TimeText(QTime(0, 0).addMSecs(int(pMilliseconds))); }

// "?, ?, ?" with the values appended to pParams.
QString Marks(const QStringList& pValues, QVariantList& pParams) {
  // Two values give "?, ?" and two more parameters. Calls must follow the order in which their
  // marks stand in the statement, as the values are bound by position.
  QStringList lMarks;
  for (const QString& lValue : pValues) {
    lMarks << QStringLiteral("?");
    pParams << lValue;
  }
  return lMarks.join(QStringLiteral(", "));
}

}  // namespace

TConvertExport::TConvertExport(TConvertExportEnvironment pEnvironment)
    : m_Env(std::move(pEnvironment)), m_DBUtil(m_Env.Backend) {
  // The article access stands for the option-key and part-number controllers.
  try {
    // A factory that throws leaves m_Article empty. The job still exists then, but ExportArticle
    // returns false for its articles.
    if (m_Env.CreateArticleAccess) m_Article = m_Env.CreateArticleAccess();
  } catch (const std::exception& e) {
    TLogInfo::AddLog(
        QStringLiteral("Error: TConvertExport.CreateMixerLogic failed: std::exception, Message: ") +
        QString::fromLocal8Bit(e.what()));
  }
}

TConvertExport::~TConvertExport() = default;

// Handlers that run in here may call CancelExport, so callers must expect m_CancelExport to have
// changed on return.
void TConvertExport::Pump() const {
  if (m_Env.ProcessEvents) {
    m_Env.ProcessEvents();
  } else {
    QCoreApplication::processEvents();
  }
}

QString TConvertExport::LString(const QString& pKey, const QString& pDefault) const {
  return m_Env.OnGetLString ? m_Env.OnGetLString(pKey, QString(), pDefault) : pDefault;
}

QString TConvertExport::Setting(const QString& pKey, const QString& pDefault) const {
  return m_Env.OnGetSettings ? m_Env.OnGetSettings(pKey, pDefault) : pDefault;
}

void TConvertExport::ReportError(const QString& pOperation, const QString& pClass, const QString& pMessage) {
  TLogInfo::AddLog(QStringLiteral("Error: TConvertExport.") + pOperation + QStringLiteral(" failed: ") +
                   pClass + QStringLiteral(", Message: ") + pMessage);
  // During a run this flag also ends the article loop, before the next article.
  m_ErrorExport = true;
  if (OnError) OnError(this, pClass, pMessage);
  Pump();
}

bool TConvertExport::InitData(const TConvertData& pConvertData) {
  m_ConvertData = pConvertData;
  // The order matters: InitColumns needs the converter that InitConverter makes, and a source that
  // cannot be opened stops the setup before a target is made.
  return InitSourceDS() && InitConverter() && InitColumns();
}

bool TConvertExport::InitColumns() {
  if (!m_FormatConverter) return false;
  m_FormatConverter->ClearColumnList();
  return true;
}

// ---- the source -----------------------------------------------------------------------------

QString TConvertExport::NoArticlePart(const QString& pColumn) {
  // Parts with open options carry ".", "+" or "%"; instr keeps "%" literal.
  return QStringLiteral("instr(%1, '.') = 0 AND instr(%1, '+') = 0 AND instr(%1, '%') = 0").arg(pColumn);
}

bool TConvertExport::ReadSource(std::unique_ptr<tDBDataset> pDS) {
  m_SourceDS.clear();
  if (!pDS) return false;
  // The part numbers are copied into memory, so the run does not depend on an open dataset. A
  // database null becomes an empty text and keeps its place in the list.
  for (pDS->First(); !pDS->Eof(); pDS->Next()) {
    const std::optional<QString> lPartNo = pDS->AsString(0);
    m_SourceDS << lPartNo.value_or(QString());
  }
  // Tested after the loop, so that a read which breaks off midway counts as failed and not as a
  // shorter list.
  m_SourceOpen = !pDS->Failed();
  return m_SourceOpen;
}

bool TConvertExport::OpenSourceDSFromArticleData() {
  QStringList lWhere;
  QVariantList lParams;
  // Values go to lParams as marks, not into the SQL text. The sources without a case here add no
  // condition of their own.
  switch (m_ConvertData.ArticleSource) {
    case casPriceGroup: {
      QStringList lEither;
      if (!m_ConvertData.PriceGroups.isEmpty())
        lEither << QStringLiteral("\"PriceGroup\" IN (") + Marks(m_ConvertData.PriceGroups, lParams) + ')';
      // "(Ohne)" alone, or no key at all: only the articles without one.
      if (m_ConvertData.PriceGroupNone || m_ConvertData.PriceGroups.isEmpty())
        lEither << QStringLiteral("\"PriceGroup\" IS NULL");
      // The brackets keep OR from splitting the AND that may follow. Groups A and B plus the none
      // item give ("PriceGroup" IN (?, ?) OR "PriceGroup" IS NULL), and the article-part test then
      // applies to both alternatives.
      lWhere << '(' + lEither.join(QStringLiteral(" OR ")) + ')';
      break;
    }
    case casListCode:
      lWhere << QStringLiteral("\"ListCode\" IN (") + Marks(m_ConvertData.ListCodes, lParams) + ')';
      break;
    case casProductGroup:
      lWhere << QStringLiteral("\"ProductGroup\" IN (") + Marks(m_ConvertData.ProductGroups, lParams) + ')';
      break;
    default:
      break;
  }
  if (!m_ConvertData.ExportWithArticlePart) lWhere << NoArticlePart(QStringLiteral("\"PartNo\""));
  return ReadSource(m_DBUtil.GetDataset(QStringLiteral("Data_ArticleData"), QStringLiteral("\"PartNo\""),
                                        lWhere.join(QStringLiteral(" AND ")), QStringLiteral("\"PartNo\""),
                                        QStringLiteral("\"PartNo\""), lParams));
}

bool TConvertExport::OpenSourceDSFromFile() {
  QString lError;
  // The reader fills m_SourceDS directly, so m_SourceOpen has to be set here. The error is
  // reported here as well, with the reader's own text, which is why InitSourceDS adds no report
  // for files.
  if (!TPartNoFileReader::ReadFile(m_ConvertData.ImportFile, m_SourceDS, lError)) {
    ReportError(QStringLiteral("OpenSourceDSFromFile"), QStringLiteral("EInOutError"), lError);
    return false;
  }
  m_SourceOpen = true;
  return true;
}

bool TConvertExport::OpenSourceDSFromCustomerData() {
  const bool lNet = m_ConvertData.ArticleSource == casWithNetConditions;
  QString lWhere = lNet ? QStringLiteral("t1.\"PartNo\" IS NOT NULL")
                        : QStringLiteral("t1.\"PartNo\" IS NOT NULL AND t1.\"CustPartNo\" IS NOT NULL");
  if (!m_ConvertData.ExportWithArticlePart)
    lWhere += QStringLiteral(" AND ") + NoArticlePart("t1.\"PartNo\"");
  // The inner join keeps just the customer's part numbers that the article data holds too, and the
  // number is taken from the article side.
  return ReadSource(m_DBUtil.GetJoinDataset(
      mjtInner, lNet ? QStringLiteral("Conditions") : QStringLiteral("CustomerPartNo"), QStringLiteral("t1"),
      QStringLiteral("Data_ArticleData"), QStringLiteral("t2"), QStringLiteral("PartNo"),
      QStringLiteral("PartNo"), QStringLiteral("t2.\"PartNo\""), lWhere, QStringLiteral("t2.\"PartNo\""),
      QStringLiteral("t2.\"PartNo\"")));
}

bool TConvertExport::InitSourceDS() {
  m_SourceOpen = false;
  bool lOpened = false;
  switch (m_ConvertData.ArticleSource) {
    case casFile:
      lOpened = OpenSourceDSFromFile();
      break;
    case casWithNetConditions:
    case casWithCustArticleNo:
      lOpened = OpenSourceDSFromCustomerData();
      if (!lOpened)
        ReportError(QStringLiteral("OpenSourceDSFromCustomerData"), QStringLiteral("EDatabaseError"),
                    QStringLiteral("The customer data cannot be read"));
      break;
    default:
      lOpened = OpenSourceDSFromArticleData();
      if (!lOpened)
        ReportError(QStringLiteral("OpenSourceDSFromArticleData"), QStringLiteral("EDatabaseError"),
                    QStringLiteral("The article data cannot be read"));
      break;
  }
  // m_ArticleCount changes only after a successful opening; it is the maximum that the progress
  // event reports.
  if (!lOpened || !m_SourceOpen) return false;
  m_ArticleCount = qint32(m_SourceDS.size());
  return true;
}

// ---- the run --------------------------------------------------------------------------------

void TConvertExport::CancelExport() {
  m_CancelExport = true;
  if (OnCancel) OnCancel(this);
  Pump();
}

void TConvertExport::StartExport() {
  // AddColData compares just the number of columns, so a new target with as many columns as the
  // last one would otherwise be filled through the old handles.
  m_Columns.clear();
  m_CurArticleIndex = 0;
  m_CancelExport = false;
  m_ErrorExport = false;
  try {
    // The flags are reset before this event, so a cancel that arrives during it or the following
    // Pump is kept and the loop writes no article.
    if (OnStart) OnStart(this);
    Pump();
    if (m_ConvertData.CreateInfoFile) {
      TConvertExportInfoFile lInfo(m_Env);
      lInfo.Init(m_ConvertData);
      lInfo.WriteInfoFile();
    }
    // A run that ends here has not yet switched on the export mode or read any article ahead, so
    // there is nothing to undo.
    if (!m_FormatConverter || !m_FormatConverter->StartExport()) {
      TLogInfo::AddLog(QStringLiteral("Error: Target file already exists."));
      m_ErrorExport = true;
      if (OnError)
        OnError(this, QString(),
                LString(QStringLiteral("IDCONVERT_ERROR_TARGETFILEEXISTS"),
                        QStringLiteral("Die Zieldatei existiert bereits")));
      Pump();
      return;
    }
    // From here on both ways out, the normal end and the catch block, must drop the preloaded
    // records and switch the mode off again.
    if (m_Article) m_Article->SetExportMode(true);
    {
      // The catalogue's files stay locked for reading; the user's never.
      TReadLockHold lCatalogLocks(m_Env.Backend, TReadLockHold::ArticleTables(),
                                  TReadLockHold::UserArticleTables());
      // A cancel or an error takes effect between articles; the article in work is completed
      // first.
      for (qsizetype lRow = 0; lRow < m_SourceDS.size() && !m_CancelExport && !m_ErrorExport; ++lRow) {
        ++m_CurArticleIndex;
        if (OnProgress) OnProgress(this, m_ArticleCount, m_CurArticleIndex);
        Pump();
        lCatalogLocks.Tick();
        // True for the first row of a chunk. The last chunk may be shorter, as mid stops at the
        // end of the list.
        if (m_Article && lRow % kPreloadCount == 0) {
          m_Article->Preload(m_SourceDS.mid(lRow, kPreloadCount));
          // The chunks after this one are read while it is written: reading
          // a chunk takes longer than writing one, so several readers keep up.
          constexpr int kAhead = TConvertArticleAccess::kReadAheadChunks;
          // The first chunk starts all the read-aheads, later ones add just the furthest. Were
          // kAhead 3, row 0 would ask for the chunks at 500, 1000 and 1500, and row 500 only for
          // the one at 2000, so no chunk is requested twice.
          for (int lAhead = lRow == 0 ? 1 : kAhead; lAhead <= kAhead; ++lAhead) {
            const qsizetype lStart = lRow + qsizetype(lAhead) * kPreloadCount;
            if (lStart < m_SourceDS.size()) m_Article->ReadAhead(m_SourceDS.mid(lStart, kPreloadCount));
          }
        }
        // The result is not used: an article that cannot be loaded or filled gets no row, and the
        // run goes on with the next.
        ExportArticle(m_SourceDS[lRow]);
        m_RecordsWritten = m_FormatConverter->RecordsWritten();
        if (TLogInfo::Active())
          TLogInfo::AddLog(TLogInfo::TimeTextMs() + QStringLiteral("Convert: Add record"));
        Pump();
      }
    }
    if (m_Article) {
      // After a cancel or an error, chunks may have been read that no article took.
      m_Article->DropPreloaded();
      m_Article->SetExportMode(false);
    }
    // Cancelled and failed runs come through here too, so the converter's EndExport also follows a
    // partial export.
    FinishExport();
    // One closing event is sent, and an error takes precedence over a cancel. A flag still set at
    // this point came from ReportError, which has already passed on the message, so the texts are
    // empty here.
    if (m_ErrorExport) {
      if (OnError) OnError(this, QString(), QString());
    } else if (m_CancelExport) {
      if (OnCancelled) OnCancelled(this);
    } else if (OnFinished) {
      OnFinished(this, m_RecordsWritten);
    }
    Pump();
  } catch (const std::exception& e) {
    // Same clean-up as at the normal end, since the exception may have come from the middle of a
    // chunk.
    if (m_Article) {
      m_Article->DropPreloaded();
      m_Article->SetExportMode(false);
    }
    const QString lMessage = QString::fromLocal8Bit(e.what());
    TLogInfo::AddLog(
        QStringLiteral(
            "Error: TConvertExport.Self.m_FormatConverter.StartExport failed: std::exception, Message: ") +
        lMessage);
    m_ErrorExport = true;
    if (OnError) OnError(this, QStringLiteral("std::exception"), lMessage);
    Pump();
  }
}

void TConvertExport::FinishExport() {
  // With the list emptied, another StartExport would find no articles until InitData has read them
  // again.
  m_SourceDS.clear();
  m_SourceOpen = false;
  m_RecordsWritten = m_FormatConverter->RecordsWritten();
  m_FormatConverter->EndExport();
}

// Loads, prices, writes and then releases one article. False means that no row was written.
bool TConvertExport::ExportArticle(const QString& pPartNo) {
  if (!m_Article) return false;
  QElapsedTimer lTimer;
  lTimer.start();
  bool lOk = m_Article->Load(pPartNo);
  // restart returns the milliseconds since the last start and begins the next span, so each step
  // is timed on its own.
  const qint64 lLoad = lTimer.restart();
  const QString lCustNo =
      m_ConvertData.RebateCustNo.isNull() ? QString() : m_ConvertData.RebateCustNo.toString();
  const QString lCustGroup =
      m_ConvertData.RebateCustPriceGroup.isNull() ? QString() : m_ConvertData.RebateCustPriceGroup.toString();
  // Prices are calculated only for a customer number or a customer price group; Null and empty
  // text both mean there is none.
  if (lOk && (!lCustNo.isEmpty() || !lCustGroup.isEmpty()))
    lOk = m_Article->CalculatePrices(lCustNo, lCustGroup);
  const qint64 lPrices = lTimer.restart();
  if (!lOk || m_Article->CompletePartNo().isEmpty()) return false;
  // A row that could not be filled completely is not handed to the target.
  const bool lWritten = AddColData(*m_Article) && m_FormatConverter->WriteColData();
  const qint64 lWrite = lTimer.restart();
  // Must follow the writing, because the cells are read from the loaded article.
  m_Article->RemoveFromCache();
  const qint64 lRemove = lTimer.restart();
  // Per article: the texts cost more than a row, so only for a log that writes them.
  if (!TLogInfo::Active()) return lWritten;
  TLogInfo::AddLog(
      QStringLiteral("Convert: Add record\tRecordIndex: %1\tLoadPartNoWithoutPriceCalculation: %2\t"
                     "CalculatePrices: %3\tAddColData+WriteColData: %4\tRemoveFromCache: %5")
          .arg(m_CurArticleIndex)
          .arg(Duration(lLoad), Duration(lPrices), Duration(lWrite), Duration(lRemove)));
  return lWritten;
}

// ---- the row ----------------------------------------------------------------------------------

QString TConvertExport::ColumnText(TConvertArticleAccess& pArticle, const QString& pKey,
                                   int pResolved) const {
  // Keys that the job, the header or the trees answer are handled first; what remains is asked of
  // the article.
  if (pKey == QLatin1String("OUTPUT_CURRENCY")) return m_ConvertData.ExportCurrency;
  if (pKey == QLatin1String("MLFB"))
    return m_ConvertData.ArticleNoPrefix + pArticle.PartNoWithOptions() + m_ConvertData.ArticleNoPostfix;
  if (pKey.startsWith(QLatin1String("HEADER.")))
    return m_Env.HeaderValue ? m_Env.HeaderValue(pKey) : QString();
  if (pKey.startsWith(QLatin1String("TREE."))) {
    // TREE.<tree key>.<classification>.<language>.TEXT
    const QStringList lParts = pKey.mid(5).split('.');
    // Four parts are the least that hold a tree key, a classification, a language and the closing
    // TEXT.
    if (lParts.size() < 4) return {};
    const QString lTreeKey = lParts.first();
    const QString lLang = lParts[lParts.size() - 2];
    // A classification may contain dots itself, so it is whatever lies between the first part and
    // the last two. TREE.T1.C1.V2.DE.TEXT gives tree T1, classification C1.V2 and language DE.
    const QString lClassification = lParts.mid(1, lParts.size() - 3).join('.');
    const QString lNodeId = pArticle.Value(QStringLiteral("CLASSIFICATION.") + lClassification);
    QString lText;
    if (lNodeId.isEmpty() || !m_Env.TreeNodeText || !m_Env.TreeNodeText(lTreeKey, lNodeId, lLang, lText))
      return {};
    return lText;
  }
  QString lValue;
  // The redirect goes by name and ignores pResolved, because that handle belongs to the list
  // price's own key.
  if (pArticle.UseMCLogic() && IsMCRedirected(pKey)) {
    lValue = pArticle.Value(QStringLiteral("SALES.KOND.CP.1.KZNEP"));
  } else if (pKey == QLatin1String("IMAGELINKLARGE")) {
    lValue = pArticle.ImageLinkLarge();
  } else if (pKey == QLatin1String("IMAGESUBTITLE")) {
    lValue = pArticle.ImageSubtitle(m_Env.DataLanguage);
  } else {
    // A handle saves the search by name; -1, the default, falls back to it.
    lValue = pResolved >= 0 ? pArticle.ResolvedValue(pResolved) : pArticle.Value(pKey);
  }
  // A scale quantity of -1 is left blank, which CellValue turns into Null for numeric columns.
  if (pKey.startsWith(QLatin1String("SALES.KOND.")) && pKey.endsWith(QLatin1String(".KSTBM")) &&
      lValue == QLatin1String("-1"))
    return {};
  // Just the exact text "0" is blanked; "0,00" would stay.
  if (pKey.startsWith(QLatin1String("LOGISTICS.ZDXG_ROHPROZ_")) && lValue == QLatin1String("0")) return {};
  return lValue;
}

QVariant TConvertExport::CellValue(const TExportColumnDefinitionEntry& pColumn, const QString& pText) const {
  const QVariant lNull = VarNull();
  // Comes before the split by type, so a no-value text gives Null in text columns as well.
  if (IsPMDNoValue(pText)) return lNull;
  // Text leaves before the test for emptiness, so an empty text stays an empty text, while an
  // empty number or date becomes Null.
  switch (pColumn.ColType) {
    case TExportDataType::dtText:
    case TExportDataType::dtMemo:
      return pText;
    default:
      break;
  }
  if (pText.isEmpty()) return lNull;
  switch (pColumn.ColType) {
    // Text that is not a whole number gives 0, not Null: "12" gives 12, "12,5" gives 0. Floats
    // likewise fall back to 0.0, whereas unreadable dates and amounts become Null.
    case TExportDataType::dtInteger: {
      bool lOk = false;
      const qlonglong lValue = pText.trimmed().toLongLong(&lOk);
      return lOk ? QVariant(lValue) : QVariant(0);
    }
    case TExportDataType::dtFloat: {
      double lValue = 0;
      return ExportCellNumber::TryTextToFloat(pText, lValue, m_Env.UserFormat) ? lValue : 0.0;
    }
    case TExportDataType::dtDate: {
      TDateTime lValue = 0;
      return TryStrToDateTime(pText, lValue, m_Env.UserFormat) ? QVariant(DateTimeToQDateTime(lValue))
                                                               : lNull;
    }
    case TExportDataType::dtCurrency: {
      // Amounts come formatted with thousands separators ("1.234,57").
      Currency lAmount;
      if (!ExportCellNumber::TryTextToCurr(pText, lAmount, m_Env.UserFormat)) return lNull;
      return AmountCell(lAmount);
    }
    case TExportDataType::dtBoolean:
      return pText;
    default:
      return lNull;
  }
}

QVariant TConvertExport::AmountCell(Currency pAmount) const {
  // Without a converter function or an export currency the amount stays in the database currency.
  // Typed cells and parsed texts both pass through here, so the two paths convert alike.
  if (m_Env.CurrencyConvert && !m_ConvertData.ExportCurrency.isEmpty())
    pAmount = m_Env.CurrencyConvert(pAmount, m_ConvertData.ExportCurrency);
  return QVariant::fromValue(pAmount);
}

QVariant TConvertExport::ColumnCell(TConvertArticleAccess& pArticle, const TColumn& pColumn) const {
  // The redirect is tested per article, since UseMCLogic is asked of the article and not fixed
  // with the columns.
  if (m_TypedCells && pColumn.Typed >= 0 && !(pColumn.MCRedirected && pArticle.UseMCLogic())) {
    // An empty optional means the typed path has no certain answer and the text path takes over;
    // an optional that holds Null is an answer and is used.
    if (std::optional<QVariant> lCell = pArticle.TypedCell(pColumn.Typed)) {
      // Amounts are recognised by their stored type and still need the currency conversion; other
      // typed values go out as they are.
      if (lCell->metaType() == QMetaType::fromType<Currency>()) return AmountCell(lCell->value<Currency>());
      return *lCell;
    }
  }
  return CellValue(pColumn.Entry, ColumnText(pArticle, pColumn.Key, pColumn.Resolved));
}

bool TConvertExport::AddColData(TConvertArticleAccess& pArticle) {
  try {
    // Removes the previous article's cells before the new ones are set.
    m_FormatConverter->ClearData();
    // The columns stay during a run: taken once, not per article.
    if (m_Columns.size() != size_t(m_FormatConverter->ColCount())) {
      // Built with the first article of a run. If an exception breaks off this loop, the count
      // stays too small and the next article builds the list afresh.
      m_Columns.clear();
      for (int i = 0; i < m_FormatConverter->ColCount(); ++i) {
        TColumn lColumn{m_FormatConverter->GetColumnDefinitionEntry(i), QString()};
        // ColumnText and IsMCRedirected compare upper-case names, so the key is converted before
        // anything is resolved with it.
        lColumn.Key = lColumn.Entry.Key.toUpper();
        lColumn.Resolved = pArticle.ResolveValueName(lColumn.Key);
        lColumn.Typed = pArticle.ResolveTypedCell(lColumn.Key, lColumn.Entry.ColType);
        lColumn.MCRedirected = IsMCRedirected(lColumn.Key);
        m_Columns.push_back(std::move(lColumn));
      }
      // The text path parses with the user's separators. If those differ from the ones the texts
      // are written with, "1.234" may be read as another number, and a typed cell would then not
      // match the text path's result.
      const TFormatSettings& lTexts = FormatSettings();
      m_TypedCells = m_Env.UserFormat.DecimalSeparator == lTexts.DecimalSeparator &&
                     m_Env.UserFormat.ThousandSeparator == lTexts.ThousandSeparator;
    }
    for (size_t i = 0; i < m_Columns.size(); ++i)
      m_FormatConverter->SetDataAt(int(i), ColumnCell(pArticle, m_Columns[i]));
    return true;
  } catch (const std::exception&) {
    // An exception costs this article its row, not the run: ExportArticle sees false and skips the
    // writing.
    return false;
  }
}
