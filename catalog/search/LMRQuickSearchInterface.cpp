#include "catalog/search/LMRQuickSearchInterface.h"

#include <QElapsedTimer>

#include "articles/PartNoNormalizer.h"
#include "articles/PartNoPMDDataLoaderTemplate.h"
#include "articles/XDSAnalyzer.h"
#include "catalog/grid/LMRGridDataViewController.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"

bool TLMRQuickSearchInterface::Search(const QString& pKey, const QString& pLangISO) {
  Q_UNUSED(pKey);
  Q_UNUSED(pLangISO);
  return false;
}

// ---- grid -----------------------------------------------------------------------------------

TLMRQuickSearchInterfaceGridView::TLMRQuickSearchInterfaceGridView(
    const QString& pID, TLMRGridDataViewController* pGridViewController,
    const TLMRSearchConditionSources& pSources)
    : TLMRQuickSearchInterface(pID),
      vGridViewController(pGridViewController),
      vSources(pSources),
      vNormalizer(std::make_unique<tPartNoNormalizer>()) {}

TLMRQuickSearchInterfaceGridView::~TLMRQuickSearchInterfaceGridView() = default;

bool TLMRQuickSearchInterfaceGridView::Init() {
  vSearchFields.clear();
  return vGridViewController != nullptr;
}

bool TLMRQuickSearchInterfaceGridView::GetActive() const {
  return vActive && vGridViewController && vGridViewController->GridController().GridIsActive();
}

bool TLMRQuickSearchInterfaceGridView::AddSearchfield(const QString& pSearchTableName,
                                                      const QString& pSearchFieldName,
                                                      bool pUseTableNamePrefix,
                                                      TLMRSearchFieldFlags pSearchFlags) {
  vSearchFields.push_back({pUseTableNamePrefix, pSearchTableName, pSearchFieldName, pSearchFlags});
  return true;
}

void TLMRQuickSearchInterfaceGridView::AddArticleGridFields() {
  AddSearchfield(QStringLiteral("ArticleData"), QStringLiteral("PartNo"), true, 98);
  AddSearchfield(QStringLiteral("ArticleData"), QStringLiteral("EAN"), true, 18);
  AddSearchfield(QStringLiteral("CustomerPartNo"), QStringLiteral("CustPartNo"), false, 18);
  AddSearchfield(QStringLiteral("ArticleData"), QStringLiteral("PartNoSynonym1"), true, 18);
  AddSearchfield(QStringLiteral("ArticleData"), QStringLiteral("PartNoSynonym2"), true, 18);
  AddSearchfield(QStringLiteral("ArticleTexts"), QStringLiteral("DescriptionSearch"), true, 20);
}

TSQLCondition TLMRQuickSearchInterfaceGridView::GetSearchFieldCondition(const TLMRSearchFieldEntry& pEntry,
                                                                        const QString& pValue,
                                                                        const QString& pTablePrefix) const {
  tDBBackend* lBackend = vSources.DBBackend;
  if (!lBackend) return {};
  const QString lLogical = pEntry.UsePrefix ? pTablePrefix + pEntry.TableName : pEntry.TableName;
  const tDBPhysTableInfo lTable = lBackend->GetPhysTableInfo(lLogical, 1);
  if (!lTable.IsValid() || !lTable.DBHandler) return {};
  // A column the release lacks would fail the whole query.
  const QString lField = lTable.DBHandler->QuotedFieldName(lTable.TableName, pEntry.FieldName);
  if (lField.isEmpty()) return {};
  const QString lWildcard = lTable.DBHandler->GetSpecialSQLChar(sstWildcardMulti);
  QString lValue = pValue;
  lValue.replace(QLatin1Char('*'), lWildcard);

  QString lColumn = lField;
  if (pEntry.Flags & sgfUseTablenameInField) {
    // The article query names the table as its join does.
    const tDBPhysTableInfo lArticles =
        lBackend->GetPhysTableInfo(pTablePrefix + QStringLiteral("ArticleData"), 1);
    const QString lRef = lArticles.IsValid() && lArticles.DBHandler
                             ? lBackend->GetJoinTableRef(lArticles, lTable)
                             : SQLTools::QuoteIdentifier(lTable.TableName);
    if (lRef.isEmpty()) return {};
    lColumn = lRef + QLatin1Char('.') + lField;
  }
  if (pEntry.Flags & sgfEqual) {
    if (pEntry.Flags & sgfNeedTextDelimiter)
      return TSQLCondition::Create(QStringLiteral("(") + lColumn + QStringLiteral(" = ?)"), {lValue});
    bool lNumber = false;
    const double lNumberValue = lValue.toDouble(&lNumber);
    if (!lNumber) return {};
    return TSQLCondition::Create(QStringLiteral("(") + lColumn + QStringLiteral(" = ?)"), {lNumberValue});
  }
  QString lPattern;
  if (pEntry.Flags & sgfLikeFromStart)
    lPattern = lValue + lWildcard;
  else if (pEntry.Flags & sgfLike)
    lPattern = lWildcard + lValue + lWildcard;
  else
    return {};
  return TSQLCondition::Create(QStringLiteral("(") + lColumn + QStringLiteral(" LIKE ?)"), {lPattern});
}

tPartNoRec TLMRQuickSearchInterfaceGridView::ReadableOf(const QString& pKey) {
  const tPartNoRec lKey =
      tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(pKey),
                         tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(pKey), QString());
  vNormalizer->LoadNumber(lKey);
  return vNormalizer->ReadableNumber();
}

tPartNoRec TLMRQuickSearchInterfaceGridView::ReadableBaseOf(const tPartNoRec& pNormalized) {
  const tPartNoRec lBase =
      vSources.XDSAnalyzer ? vSources.XDSAnalyzer->FindBasePartNo(pNormalized) : tPartNoRec();
  if (!vNormalizer->LoadNumber(lBase)) return {};
  return vNormalizer->ReadableNumber();
}

TSQLCondition TLMRQuickSearchInterfaceGridView::GetSearchSQLWhere(const QString& pKey,
                                                                  const QString& pTablePrefix) {
  const tPartNoRec lS = ReadableOf(pKey);
  const tPartNoRec lN = vNormalizer->NormalizedNumber();
  const tPartNoRec lLoadedBase = ReadableBaseOf(lN);
  tPartNoRec lB = lLoadedBase;
  if (lB.GetCompleteNumber() != lS.GetCompleteNumber() &&
      lB.Value().size() != lS.NumberWithoutZOptionTag().size())
    lB = tPartNoRec();
  const QString lBComplete = lB.GetCompleteNumber();

  QStringList lTexts;
  QVariantList lValues;
  const auto Add = [&](const TLMRSearchFieldEntry& pEntry, const QString& pValue) {
    const TSQLCondition lCondition = GetSearchFieldCondition(pEntry, pValue, pTablePrefix);
    if (lCondition.IsEmpty()) return;
    lTexts << lCondition.Text;
    lValues += lCondition.Values;
  };
  for (const TLMRSearchFieldEntry& lEntry : vSearchFields) {
    QString lValue = pKey;
    if ((lEntry.Flags & sgfArticleNumberSearch) && !lLoadedBase.GetCompleteNumber().isEmpty()) {
      lValue = lS.Value();
      if (lS.HasZOptions() || lS.HasATGA()) lValue += lS.GetOptionsWithoutPlus();
    }
    Add(lEntry, lValue);
    if (lEntry.Flags & sgfBaseNumberSearch) {
      if (!lBComplete.isEmpty() && lBComplete != lValue) Add(lEntry, lBComplete);
      if (!pKey.isEmpty() && pKey != lBComplete) Add(lEntry, pKey.toUpper());
    }
  }
  if (lTexts.isEmpty()) return {};
  return TSQLCondition::Create(
      QStringLiteral("(") + lTexts.join(QStringLiteral(" OR ")) + QStringLiteral(")"), lValues);
}

bool TLMRQuickSearchInterfaceGridView::Search(const QString& pKey, const QString& pLangISO) {
  Q_UNUSED(pLangISO);
  const QString lKey = PrepareSearchKey(pKey);
  TLMRGridDataViewController* lGrid = vGridViewController;
  if (!lGrid || !lGrid->CurrentTree() || !lGrid->CurrentNode() || !GetActive() || vSearchFields.empty())
    return false;
  TLMRTreeType* lTree = lGrid->CurrentTree();
  const TSQLCondition lWhere = GetSearchSQLWhere(lKey, lTree->DataTablePrefix());
  const TLMRGridQuery lQuery = lGrid->GetSQLForPartNoGrid(lTree, lGrid->CurrentNode(), lWhere, srtSearch,
                                                          {tsaArticleTexts, tsaArticleCustomerNumber});
  if (lQuery.IsEmpty()) return false;
  if (lQuery.SQL.Text != vLastSearchSQL || lQuery.SQL.Values != vLastSearchValues || !vSearchDSOpen) {
    vSearchDS.clear();
    vSearchDSOpen = false;
    QElapsedTimer lTimer;
    lTimer.start();
    std::unique_ptr<tDBDataset> lDS = lQuery.DB->GetForwardDataset(lQuery.SQL.Text, dsSQL, lQuery.SQL.Values);
    if (lDS) {
      for (; !lDS->Eof(); lDS->Next())
        vSearchDS << lDS->AsString(QStringLiteral("PartNo")).value_or(QString());
    }
    if (!lDS || lDS->Failed()) {
      TLogInfo::AddLog(QStringLiteral("Error Opening Table: tDBHandler ") + lQuery.DB->LastErrorText());
      vSearchDS.clear();
      vLastSearchSQL.clear();
      vLastSearchValues.clear();
    } else {
      vSearchDSOpen = true;
      vLastSearchSQL = lQuery.SQL.Text;
      vLastSearchValues = lQuery.SQL.Values;
    }
    TLogInfo::AddLog(QStringLiteral("Quicksearch Articles: %1 msec").arg(lTimer.elapsed()));
  }
  if (!vSearchDSOpen || vSearchDS.isEmpty()) return false;

  // The first match after the focused row; the last one when none follows.
  const int lFocused = lGrid->FocusedRow();
  const QString lCurrent = lFocused >= 0 && lGrid->Rows()
                               ? lGrid->Rows()->Value(lFocused, QStringLiteral("PartNo")).toString()
                               : QString();
  qsizetype lIndex = 0;
  while (lIndex < vSearchDS.size() - 1 && vSearchDS[lIndex].compare(lCurrent, Qt::CaseInsensitive) <= 0)
    ++lIndex;
  return OnGotoData ? OnGotoData(vSearchDS[lIndex]) : false;
}

bool TLMRQuickSearchInterfaceGridViewEx::IsClassifiedPartNo(QString& pPartNo) {
  const tPartNoRec lS = ReadableOf(pPartNo);
  tPartNoPMDDataLoaderTpl* lLoader = vSources.ArticleLoader;
  if (lLoader && (lLoader->PartNoExistsInBaseData(lS.GetCompleteNumber()) ||
                  lLoader->PartNoExistsInBaseData(lS.GetValueWithOptions())))
    return false;
  const tPartNoRec lB = ReadableBaseOf(vNormalizer->NormalizedNumber());
  if (lS.GetNormByteKind() != 1 || lB.GetNormByteKind() != 1 ||
      lS.GetCompleteNumber() == lB.GetCompleteNumber() || lS.GetCompleteNumber().isEmpty())
    return false;
  pPartNo = lS.GetCompleteNumber();
  return true;
}

// ---- tree -----------------------------------------------------------------------------------

bool TLMRQuickSearchInterfaceTree::Search(const QString& pKey, const QString& pLangISO) {
  const QString lKey = PrepareSearchKey(pKey);
  if (!vTreeController) return false;
  TLMRTreeNodeItem* lCurrent = vTreeController->CurrentNode();
  TLMRTreeType* lTree = lCurrent ? lCurrent->TreeType() : nullptr;
  if (!lTree) return false;
  TLMRTreeNodeItem* lFound = lTree->FindNode(pLangISO, lCurrent, lKey);
  if (!lFound) return false;
  vTreeController->SetCurrentNode(lFound);
  return true;
}
