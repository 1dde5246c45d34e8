/*
 * Finds the next match for a typed key, in the article grid or in the tree, and moves the
 * selection there. The grid search turns the key into article number forms, joins a condition per
 * registered field with OR, runs the grid's own query with it and keeps the resulting part
 * numbers, so that a repeated search only steps on from the focused row. The normalizer is shared
 * state: ReadableOf and ReadableBaseOf both load it, and its normalized number must be read
 * between them. The tree search leaves the matching to the tree and makes the found node current.
 */
#include "catalog/search/LMRQuickSearchInterface.h"

#include <QElapsedTimer>
#include <algorithm>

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
      vDataLanguage(pSources.DataLanguage),
      vNormalizer(std::make_unique<tPartNoNormalizer>()) {}

TLMRQuickSearchInterfaceGridView::~TLMRQuickSearchInterfaceGridView() = default;

bool TLMRQuickSearchInterfaceGridView::Init() {
  // The field list is emptied here, so fields must be added after Init; Search finds nothing while
  // the list is empty.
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

// The flags choose the comparison in GetSearchFieldCondition and the extra values in
// GetSearchSQLWhere. Where the third argument is false, the table is looked up without the tree's
// table prefix.
void TLMRQuickSearchInterfaceGridView::AddArticleGridFields() {
  AddSearchfield(QStringLiteral("ArticleData"), QStringLiteral("PartNo"), true, 98);
  AddSearchfield(QStringLiteral("ArticleData"), QStringLiteral("EAN"), true, 18);
  AddSearchfield(QStringLiteral("CustomerPartNo"), QStringLiteral("CustPartNo"), false, 18);
  AddSearchfield(QStringLiteral("ArticleData"), QStringLiteral("PartNoSynonym1"), true, 18);
  AddSearchfield(QStringLiteral("ArticleData"), QStringLiteral("PartNoSynonym2"), true, 18);
  AddSearchfield(QStringLiteral("ArticleTexts"), QStringLiteral("DescriptionSearch"), true, 20);
}

namespace {

const QString kArticleTable = QStringLiteral("ArticleData");
const QString kPartNoField = QStringLiteral("PartNo");
const QString kSubqueryAlias = QStringLiteral("s");

// The bounds of the texts that begin with pPrefix under the folding
// collation of the key columns: [folded prefix, folded prefix with its last
// character raised by one). False when the raised character would fold to
// another one (the bound would no longer hold).
bool PrefixRange(const QString& pPrefix, QString& pLow, QString& pHigh) {
  // Working on code points instead of UTF-16 units means that raising the last one cannot break a
  // surrogate pair.
  QList<uint> lCodes = pPrefix.toUcs4();
  for (uint& c : lCodes) c = QChar::toCaseFolded(char32_t(c));
  if (lCodes.isEmpty()) return false;
  // For "AB" the bounds are "ab" and "ac". For a prefix ending in "@" the next character is "A",
  // which folds to "a", so there is no range and the caller falls back to LIKE alone.
  const char32_t lNext = char32_t(lCodes.last() + 1);
  if (lNext > 0x10FFFF || (lNext >= 0xD800 && lNext <= 0xDFFF) || QChar::toCaseFolded(lNext) != lNext)
    return false;
  pLow = QString::fromUcs4(reinterpret_cast<const char32_t*>(lCodes.constData()), lCodes.size());
  lCodes.last() = lNext;
  pHigh = QString::fromUcs4(reinterpret_cast<const char32_t*>(lCodes.constData()), lCodes.size());
  return true;
}

// "column LIKE pattern"; with a literal start the pattern also gets the
// range of that start, which the key columns' indexes can answer and which
// rules out most rows without calling LIKE.
TSQLCondition LikeCondition(const QString& pColumn, const QString& pPattern) {
  const TSQLCondition lLike = TSQLCondition::Create(pColumn + QStringLiteral(" LIKE ?"), {pPattern});
  qsizetype lEnd = 0;
  // "AB1%" has the literal start "AB1" and gets the range "ab1" to "ab2"; "%AB1%" has none, so a
  // search for text anywhere in the column gets the plain LIKE.
  while (lEnd < pPattern.size() && pPattern[lEnd] != QLatin1Char('%') && pPattern[lEnd] != QLatin1Char('_'))
    ++lEnd;
  QString lLow, lHigh;
  if (lEnd == 0 || !PrefixRange(pPattern.left(lEnd), lLow, lHigh)) return lLike;
  // The collation named, as LIKE ignores case also on columns declared without it.
  return TSQLCondition::Create(pColumn + QStringLiteral(" >= ? COLLATE NOCASEU AND ") + pColumn +
                                   QStringLiteral(" < ? COLLATE NOCASEU AND ") + lLike.Text,
                               {lLow, lHigh, pPattern});
}

}  // namespace

// Builds the condition of one field for one value. An empty condition means that the field cannot
// be searched, because its table or column is missing or the value does not suit it;
// GetSearchSQLWhere passes over it, and the remaining fields are still searched.
TSQLCondition TLMRQuickSearchInterfaceGridView::GetSearchFieldCondition(const TLMRSearchFieldEntry& pEntry,
                                                                        const QString& pValue,
                                                                        const QString& pTablePrefix) const {
  tDBBackend* lBackend = vSources.DBBackend;
  if (!lBackend) return {};
  const QString lLogical = pEntry.UsePrefix ? pTablePrefix + pEntry.TableName : pEntry.TableName;
  const tDBPhysTableInfo lTable = lBackend->GetPhysTableInfo(lLogical, 1);
  if (!lTable.IsValid() || !lTable.DBHandler) return {};
  // A column the release lacks would fail the whole query.
  const QString lField = lTable.DBHandler->QuotedFieldName(lTable.TableName, pEntry.FieldName, false);
  if (lField.isEmpty()) return {};
  const QString lWildcard = lTable.DBHandler->GetSpecialSQLChar(sstWildcardMulti);
  QString lValue = pValue;
  // With "%" as the handler's wildcard, a typed "12*4" becomes "12%4"; the search from the start
  // then uses "12%4%", whose literal start "12" still gives a range in LikeCondition.
  lValue.replace(QLatin1Char('*'), lWildcard);

  const tDBPhysTableInfo lArticles = lBackend->GetPhysTableInfo(pTablePrefix + kArticleTable, 1);
  const bool lOwnTable = pEntry.TableName.compare(kArticleTable, Qt::CaseInsensitive) == 0;
  // A joined table's condition asks for the article numbers it holds, so
  // that the article rows are ruled out before any join is made.
  const bool lSubquery = vWholeCatalogue && !lOwnTable && lArticles.IsValid() && lArticles.DBHandler &&
                         lTable.DBHandler->QuotedFieldName(lTable.TableName, kPartNoField, false).size() > 0;
  // The column is named in one of three ways: bare, through the subquery's alias, or through the
  // table reference of the join when sgfUseTablenameInField is set. An empty reference drops the
  // field, as the name would not be valid SQL.
  QString lColumn = lField;
  QString lRef;
  if (lSubquery) {
    lRef = lBackend->GetJoinTableRef(lArticles, lTable);
    if (lRef.isEmpty()) return {};
    lColumn = kSubqueryAlias + QLatin1Char('.') + lField;
  } else if (pEntry.Flags & sgfUseTablenameInField) {
    // The article query names the table as its join does.
    lRef = lArticles.IsValid() && lArticles.DBHandler ? lBackend->GetJoinTableRef(lArticles, lTable)
                                                      : SQLTools::QuoteIdentifier(lTable.TableName);
    if (lRef.isEmpty()) return {};
    lColumn = lRef + QLatin1Char('.') + lField;
  }
  TSQLCondition lCondition;
  // The tests run from the narrowest comparison to the widest, and the first flag found wins when
  // several are set. An entry with none of them gives no condition.
  if (pEntry.Flags & sgfEqual) {
    if (pEntry.Flags & sgfNeedTextDelimiter) {
      lCondition = TSQLCondition::Create(lColumn + QStringLiteral(" = ?"), {lValue});
    } else {
      bool lNumber = false;
      const double lNumberValue = lValue.toDouble(&lNumber);
      if (!lNumber) return {};
      lCondition = TSQLCondition::Create(lColumn + QStringLiteral(" = ?"), {lNumberValue});
    }
  } else if (pEntry.Flags & sgfLikeFromStart) {
    lCondition = LikeCondition(lColumn, lValue + lWildcard);
  } else if (pEntry.Flags & sgfLike) {
    lCondition = LikeCondition(lColumn, lWildcard + lValue + lWildcard);
  } else {
    return {};
  }
  if (lSubquery) {
    // A text table holds a row per language; only the shown language's counts.
    const QString lLang =
        lTable.DBHandler->QuotedFieldName(lTable.TableName, QStringLiteral("LangISO"), false);
    // Tables without a LangISO column are searched whole.
    if (!lLang.isEmpty()) {
      TSQLCondition lInLanguage = TSQLCondition::Create(
          kSubqueryAlias + QLatin1Char('.') + lLang + QStringLiteral(" = ?"), {vDataLanguage});
      lCondition = lInLanguage.AddAnd(lCondition);
    }
    // The result has the form articles.PartNo IN (SELECT s.PartNo FROM table AS s WHERE s.LangISO
    // = ? AND s.field LIKE ?). The alias keeps the inner columns apart from those of the outer
    // query, and the values move along unchanged because the wrapping adds no placeholder.
    lCondition = TSQLCondition::Create(
        SQLTools::QuoteIdentifier(lArticles.TableName) + QLatin1Char('.') +
            SQLTools::QuoteIdentifier(kPartNoField) + QStringLiteral(" IN (SELECT ") + kSubqueryAlias +
            QLatin1Char('.') + SQLTools::QuoteIdentifier(kPartNoField) + QStringLiteral(" FROM ") + lRef +
            QStringLiteral(" AS ") + kSubqueryAlias + QStringLiteral(" WHERE ") + lCondition.Text +
            QLatin1Char(')'),
        lCondition.Values);
  }
  return lCondition.Enclosed();
}

// Splits the key into number and options and returns the readable form. It leaves the key loaded
// in vNormalizer, and callers rely on that when they ask for NormalizedNumber next.
tPartNoRec TLMRQuickSearchInterfaceGridView::ReadableOf(const QString& pKey) {
  const tPartNoRec lKey =
      tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(pKey),
                         tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(pKey), QString());
  vNormalizer->LoadNumber(lKey);
  return vNormalizer->ReadableNumber();
}

// Returns an empty record when the normalizer cannot load the base number. The call replaces what
// ReadableOf left in vNormalizer.
tPartNoRec TLMRQuickSearchInterfaceGridView::ReadableBaseOf(const tPartNoRec& pNormalized) {
  const tPartNoRec lBase =
      vSources.XDSAnalyzer ? vSources.XDSAnalyzer->FindBasePartNo(pNormalized) : tPartNoRec();
  if (!vNormalizer->LoadNumber(lBase)) return {};
  return vNormalizer->ReadableNumber();
}

TSQLCondition TLMRQuickSearchInterfaceGridView::GetSearchSQLWhere(const QString& pKey,
                                                                  const QString& pTablePrefix) {
  const tPartNoRec lS = ReadableOf(pKey);
  // Must be read before ReadableBaseOf, which loads the base number into the same normalizer.
  const tPartNoRec lN = vNormalizer->NormalizedNumber();
  const tPartNoRec lLoadedBase = ReadableBaseOf(lN);
  // The base number is searched only if it equals the typed number or is as long as that number
  // without its Z option tag; a base of 16 characters against 18 is cleared. lLoadedBase keeps the
  // uncleared result, since the choice of lValue below depends on whether a base was found at all.
  tPartNoRec lB = lLoadedBase;
  if (lB.GetCompleteNumber() != lS.GetCompleteNumber() &&
      lB.Value().size() != lS.NumberWithoutZOptionTag().size())
    lB = tPartNoRec();
  const QString lBComplete = lB.GetCompleteNumber();

  QStringList lTexts;
  QVariantList lValues;
  std::vector<TSQLCondition> lAdded;
  const auto Add = [&](const TLMRSearchFieldEntry& pEntry, const QString& pValue) {
    const TSQLCondition lCondition = GetSearchFieldCondition(pEntry, pValue, pTablePrefix);
    // The same condition twice (the typed text is often the readable number) costs a second test per row.
    if (lCondition.IsEmpty() || std::find(lAdded.begin(), lAdded.end(), lCondition) != lAdded.end()) return;
    lAdded.push_back(lCondition);
    // Texts and values grow together, because the placeholders are matched to the values by
    // position.
    lTexts << lCondition.Text;
    lValues += lCondition.Values;
  };
  for (const TLMRSearchFieldEntry& lEntry : vSearchFields) {
    QString lValue = pKey;
    // With a base number found, the key counts as an article number and these fields are compared
    // with its readable form; otherwise the typed text is used as it is. Options are appended only
    // for numbers with Z options or ATGA.
    if ((lEntry.Flags & sgfArticleNumberSearch) && !lLoadedBase.GetCompleteNumber().isEmpty()) {
      lValue = lS.Value();
      if (lS.HasZOptions() || lS.HasATGA()) lValue += lS.GetOptionsWithoutPlus();
    }
    Add(lEntry, lValue);
    // Such a field can give three alternatives: with the readable value "ABC-1", the base "ABC-0"
    // and the typed "abc1", it is searched for "ABC-1", "ABC-0" and "ABC1". Values that lead to
    // the same condition are dropped by Add.
    if (lEntry.Flags & sgfBaseNumberSearch) {
      if (!lBComplete.isEmpty() && lBComplete != lValue) Add(lEntry, lBComplete);
      if (!pKey.isEmpty() && pKey != lBComplete) Add(lEntry, pKey.toUpper());
    }
  }
  if (lTexts.isEmpty()) return {};
  // The outer parentheses hold the OR list together when it is combined with further conditions by
  // AND.
  return TSQLCondition::Create(
      QStringLiteral("(") + lTexts.join(QStringLiteral(" OR ")) + QStringLiteral(")"), lValues);
}

bool TLMRQuickSearchInterfaceGridView::Search(const QString& pKey, const QString& pLangISO) {
  // The language must be set before the condition is built, which binds it in the subquery on text
  // tables. An empty argument keeps the language of the last call.
  if (!pLangISO.isEmpty()) vDataLanguage = pLangISO;
  const QString lKey = PrepareSearchKey(pKey);
  TLMRGridDataViewController* lGrid = vGridViewController;
  if (!lGrid || !lGrid->CurrentTree() || !lGrid->CurrentNode() || !GetActive() || vSearchFields.empty())
    return false;
  TLMRTreeType* lTree = lGrid->CurrentTree();
  const TSQLCondition lWhere = GetSearchSQLWhere(lKey, lTree->DataTablePrefix());
  const TLMRGridQuery lQuery = lGrid->GetSQLForPartNoGrid(lTree, lGrid->CurrentNode(), lWhere, srtSearch,
                                                          {tsaArticleTexts, tsaArticleCustomerNumber});
  if (lQuery.IsEmpty()) return false;
  // The same statement with the same values reuses the loaded list, so searching again only moves
  // to the next match. After a failed load vSearchDSOpen is false and the query runs again.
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
    // Failure is tested after the loop as well, since reading can break off between rows; a partly
    // filled list is thrown away.
    if (!lDS || lDS->Failed()) {
      TLogInfo::AddLog(QStringLiteral("Error Opening Table: tDBHandler ") + lQuery.DB->LastErrorText());
      vSearchDS.clear();
      vLastSearchSQL.clear();
      vLastSearchValues.clear();
    } else {
      // A result without rows counts as loaded too, so repeating a search without matches does not
      // run the query again.
      vSearchDSOpen = true;
      vLastSearchSQL = lQuery.SQL.Text;
      vLastSearchValues = lQuery.SQL.Values;
    }
    TLogInfo::AddLog(QStringLiteral("Quicksearch Articles: %1 msec").arg(lTimer.elapsed()));
  }
  if (!vSearchDSOpen || vSearchDS.isEmpty()) return false;

  // The first match after the focused row; the last one when none follows.
  const int lFocused = lGrid->FocusedRow();
  // Without a focused row the text is empty, part numbers sort after it, and the search starts
  // with the first match.
  const QString lCurrent = lFocused >= 0 && lGrid->Rows()
                               ? lGrid->Rows()->Value(lFocused, QStringLiteral("PartNo")).toString()
                               : QString();
  qsizetype lIndex = 0;
  // With A1, A3, A5 and the focus on A3, the loop passes A1 and A3 and stops at A5; with the focus
  // on A9 it stops at the last index, which keeps lIndex valid. This needs the query to return the
  // part numbers in ascending order.
  while (lIndex < vSearchDS.size() - 1 && vSearchDS[lIndex].compare(lCurrent, Qt::CaseInsensitive) <= 0)
    ++lIndex;
  // Without a handler the search reports false even though a match was found.
  return OnGotoData ? OnGotoData(vSearchDS[lIndex]) : false;
}

// True for a number that the base data does not hold, neither in its complete form nor with
// options, and that has a different base number, both of norm kind 1. pPartNo is replaced by the
// readable complete number only then. Without a loader the lookup in the base data is left out.
bool TLMRQuickSearchInterfaceGridViewEx::IsClassifiedPartNo(QString& pPartNo) {
  const tPartNoRec lS = ReadableOf(pPartNo);
  tPartNoPMDDataLoaderTpl* lLoader = vSources.ArticleLoader;
  if (lLoader && (lLoader->PartNoExistsInBaseData(lS.GetCompleteNumber()) ||
                  lLoader->PartNoExistsInBaseData(lS.GetValueWithOptions())))
    return false;
  // Uses the number that ReadableOf loaded above, so nothing in between may load vNormalizer.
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
  // The search stays within the tree of the current node; without a current node there is no tree
  // to search and the result is false.
  TLMRTreeNodeItem* lCurrent = vTreeController->CurrentNode();
  TLMRTreeType* lTree = lCurrent ? lCurrent->TreeType() : nullptr;
  if (!lTree) return false;
  TLMRTreeNodeItem* lFound = lTree->FindNode(pLangISO, lCurrent, lKey);
  if (!lFound) return false;
  // The found node becomes the current one and is therefore what the next search passes to
  // FindNode.
  vTreeController->SetCurrentNode(lFound);
  return true;
}
