#pragma once
// The article data export job: opens the set of part numbers the user
// chose, loads one article after the other, fills a row of cells per article
// and hands it to an export target. It reports only through its five
// events (start, progress, cancelled, finished, error) and pumps pending
// events after each event and each article, so that a cancel click arrives.
// The own-format and the Datanorm jobs derive from it.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "exchange/articleexport/ConvertArticleAccess.h"
#include "exchange/articleexport/ConvertData.h"
#include "exchange/articleexport/LMRDBUtils.h"
#include "exchange/table/ExportTargetFormatConverter.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/values/ValueConversion.h"

class TConvertExport;
using TNotifyEvent = std::function<void(TConvertExport* Sender)>;
using TExportProgressEvent =
    std::function<void(TConvertExport* Sender, double pProgressMax, double pProgressVal)>;
using TExportFinishedEvent = std::function<void(TConvertExport* Sender, qint32 pRecordsWritten)>;
using TExportErrorEvent =
    std::function<void(TConvertExport* Sender, const QString& pErrorClassName, const QString& pErrorMessage)>;

// What a job takes from the installation; the composition root fills it.
struct TConvertExportEnvironment {
  tDBBackend* Backend = nullptr;
  // The article in work; the job owns it.
  std::function<std::unique_ptr<TConvertArticleAccess>()> CreateArticleAccess;
  QString DataLanguage;
  QString DatabaseCurrency;
  QString ListPriceType;   // key of the default list price type
  QString SupplierName;    // the Datanorm copyright's company
  TLMRParserFunc OnParse;  // the variable parser
  TLangStringHookFunc OnGetLString;
  // Settings by key; the default without one.
  std::function<QString(const QString& pKey, const QString& pDefault)> OnGetSettings;
  // "HEADER." values of the catalogue database.
  std::function<QString(const QString& pDataName)> HeaderValue;
  // The text of node pNodeId of the tree pTreeKeyText in pLangISO; false
  // when that tree or node does not exist.
  std::function<bool(const QString& pTreeKeyText, const QString& pNodeId, const QString& pLangISO,
                     QString& pText)>
      TreeNodeText;
  // The key text of the tree of that type and version; false without one.
  std::function<bool(int pTreeType, double pTreeVersion, QString& pKeyText)> FindTree;
  // An amount of the database currency in pToCurrencyISO.
  std::function<Currency(Currency pAmount, const QString& pToCurrencyISO)> CurrencyConvert;
  // The local file of a picture link.
  std::function<QString(const QString& pImageLink)> ImagePath;
  // Catalogue id, version, valid-from date and description for the info file.
  std::function<QString()> PriceListVersion;
  // Pending window events; QCoreApplication::processEvents without one.
  std::function<void()> ProcessEvents;
  TFormatSettings UserFormat = FormatSettings();
  std::function<QDateTime()> Now;
  const class TMetalFactorController* MetalFactors = nullptr;
};

class TConvertExport {
 public:
  // Articles read ahead at once: a statement per table for them all
  // instead of several per article; no more than the loader's cache keeps.
  static constexpr int kPreloadCount = 500;

  explicit TConvertExport(TConvertExportEnvironment pEnvironment);
  virtual ~TConvertExport();
  TConvertExport(const TConvertExport&) = delete;
  TConvertExport& operator=(const TConvertExport&) = delete;

  // Stores the choices, opens the source and makes the target with its
  // columns; true when all three worked.
  virtual bool InitData(const TConvertData& pConvertData);
  virtual void StartExport();
  // The export stops before the next article.
  void CancelExport();

  qint32 ArticleCount() const { return m_ArticleCount; }
  qint32 CurArticleIndex() const { return m_CurArticleIndex; }
  qint32 RecordsWritten() const { return m_RecordsWritten; }

  TNotifyEvent OnStart;
  TExportProgressEvent OnProgress;
  TNotifyEvent OnCancel;
  TNotifyEvent OnCancelled;
  TExportFinishedEvent OnFinished;
  TExportErrorEvent OnError;

  const QStringList& SourcePartNos() const { return m_SourceDS; }
  TExportTargetFormatConverter* FormatConverter() const { return m_FormatConverter.get(); }

 protected:
  virtual bool InitConverter() = 0;
  virtual bool InitColumns();
  virtual bool ExportArticle(const QString& pPartNo);
  // The row of the article in work; false ends the row.
  virtual bool AddColData(TConvertArticleAccess& pArticle);
  virtual void FinishExport();

  bool InitSourceDS();
  bool OpenSourceDSFromArticleData();
  bool OpenSourceDSFromFile();
  bool OpenSourceDSFromCustomerData();
  // The cell's text by its upper-cased key; pResolved: the key's handle
  // from ResolveValueName, -1 without one.
  QString ColumnText(TConvertArticleAccess& pArticle, const QString& pKey, int pResolved = -1) const;
  QVariant CellValue(const TExportColumnDefinitionEntry& pColumn, const QString& pText) const;
  // An amount of the database currency as the cell holds it: in the export
  // currency.
  QVariant AmountCell(Currency pAmount) const;
  // The log line and the error event of a failed step.
  void ReportError(const QString& pOperation, const QString& pClass, const QString& pMessage);
  void Pump() const;
  QString LString(const QString& pKey, const QString& pDefault) const;
  QString Setting(const QString& pKey, const QString& pDefault) const;

  const TConvertExportEnvironment& Env() const { return m_Env; }
  const TConvertData& ConvertData() const { return m_ConvertData; }
  TConvertArticleAccess* Article() const { return m_Article.get(); }

  std::unique_ptr<TExportTargetFormatConverter> m_FormatConverter;

 private:
  // The article-part exclusion for the column pColumn.
  static QString NoArticlePart(const QString& pColumn);
  bool ReadSource(std::unique_ptr<class tDBDataset> pDS);

  TConvertExportEnvironment m_Env;
  TConvertData m_ConvertData;
  QStringList m_SourceDS;
  bool m_SourceOpen = false;
  qint32 m_ArticleCount = 0;
  qint32 m_CurArticleIndex = 0;
  qint32 m_RecordsWritten = 0;
  bool m_CancelExport = false;
  bool m_ErrorExport = false;
  std::unique_ptr<TConvertArticleAccess> m_Article;
  TLMRDBUtils m_DBUtil;
  // The target's columns with their upper-cased keys, for the run, with
  // the article's handles for their values by name and as typed cells.
  struct TColumn {
    TExportColumnDefinitionEntry Entry;
    QString Key;
    int Resolved = -1;
    int Typed = -1;
    // A list price's on-request flag, which the MC logic reads elsewhere.
    bool MCRedirected = false;
  };
  QVariant ColumnCell(TConvertArticleAccess& pArticle, const TColumn& pColumn) const;
  std::vector<TColumn> m_Columns;
  // Typed cells only where the user's separators are those the texts are
  // written with; otherwise the text path alone, whatever it makes of them.
  bool m_TypedCells = false;
};
