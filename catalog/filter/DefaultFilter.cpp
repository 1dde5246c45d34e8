/*
 * Turns a chosen filter field and a typed value into one SQL condition with the value bound. The
 * logical tables are resolved to physical ones, the column is named to suit the article query, and
 * the value becomes an equality or a LIKE pattern. An empty condition comes back as soon as one of
 * the names does not resolve.
 */
#include "catalog/filter/DefaultFilter.h"

#include "foundation/db/DBBackend.h"
#include "foundation/db/SQLTools.h"

namespace {

QString TableSuffix(TLMRDefaultFilterTable pTable) {
  return pTable == dftArticleTexts ? QStringLiteral("ArticleTexts") : QStringLiteral("ArticleData");
}

// Opens the database if needed and answers each failure with the same null info, so callers test
// only IsValid.
tDBPhysTableInfo Resolve(tDBBackend* pBackend, const QString& pLogical) {
  tDBPhysTableInfo lInfo = pBackend->GetPhysTableInfo(pLogical, 1);
  if (!lInfo.IsValid() || !lInfo.DBHandler) return tDBPhysTableInfo::Create(nullptr);
  if (!lInfo.DBHandler->DatabaseActive() && !lInfo.DBHandler->OpenDatabase())
    return tDBPhysTableInfo::Create(nullptr);
  return lInfo;
}

}  // namespace

QString TLMRDefaultFilterEntry::Key(const QString& pPrefix) const {
  // Needed because TableSuffix would give the article table for dftNone.
  if (vTable == dftNone) return {};
  return pPrefix + TableSuffix(vTable) + QLatin1Char('.') + vField;
}

const std::vector<TLMRDefaultFilterChoice>& DefaultFilterChoices() {
  static const std::vector<TLMRDefaultFilterChoice> kChoices{
      {"GRIDFILTER_DEFAULT_NONE", "[Komplett]", dftNone, "", dctEqual},
      {"GRIDFILTER_DEFAULT_PartNo", "Artikelnummer", dftArticleData, "PartNo", dctLikeLeft},
      {"GRIDFILTER_DEFAULT_EAN", "EAN", dftArticleData, "EAN", dctLikeLeft},
      {"GRIDFILTER_DEFAULT_LKZ", "Listenkennzeichen", dftArticleData, "ListCode", dctLikeLeft},
      {"GRIDFILTER_DEFAULT_PGR", "Preisgruppe", dftArticleData, "PriceGroup", dctEqual},
      {"GRIDFILTER_DEFAULT_FAGR", "Fabrikategruppe", dftArticleData, "ProductGroup", dctEqual},
      {"GRIDFILTER_DEFAULT_Description", "Artikelbeschreibung", dftArticleTexts, "DescriptionSearch",
       dctLikeMiddle}};
  return kChoices;
}

TSQLCondition DefaultFilterCondition(tDBBackend* pBackend, const QString& pPrefix,
                                     const TLMRDefaultFilterEntry& pEntry, const QString& pValue) {
  if (!pBackend || pEntry.Table() == dftNone || pValue.isEmpty()) return {};
  // Resolved for a text field as well, since the join reference below is formed from both tables.
  const tDBPhysTableInfo lArticles = Resolve(pBackend, pPrefix + TableSuffix(dftArticleData));
  if (!lArticles.IsValid()) return {};
  const tDBPhysTableInfo lTable =
      pEntry.Table() == dftArticleData ? lArticles : Resolve(pBackend, pPrefix + TableSuffix(pEntry.Table()));
  if (!lTable.IsValid()) return {};
  // Named as the article query names it: the texts through the article table's handle.
  const QString lRef = pEntry.Table() == dftArticleData ? SQLTools::QuoteIdentifier(lTable.TableName)
                                                        : pBackend->GetJoinTableRef(lArticles, lTable);
  const QString lField = lTable.DBHandler->QuotedFieldName(lTable.TableName, pEntry.Field());
  if (lRef.isEmpty() || lField.isEmpty()) return {};
  const QString lColumn = lRef + QLatin1Char('.') + lField;
  // Used by the equality only; a pattern comparison binds text whatever IsText says.
  const QVariant lValue = pEntry.IsText() ? QVariant(pValue) : QVariant(pValue.toLongLong());
  if (pEntry.CompareType() == dctEqual)
    return TSQLCondition::Create(lColumn + QStringLiteral(" = ?"), {lValue});
  // Escaping comes before "*" is replaced, otherwise the new wildcards would be escaped too. A
  // typed 10*5 becomes 10%5% with dctLikeLeft and %10%5% with dctLikeMiddle.
  QString lPattern = SQLTools::EscapeLikeText(pValue);
  lPattern.replace(QLatin1Char('*'), QLatin1Char('%'));
  lPattern =
      (pEntry.CompareType() == dctLikeMiddle ? QStringLiteral("%") : QString()) + lPattern + QLatin1Char('%');
  return TSQLCondition::Create(lColumn + QStringLiteral(" LIKE ? ESCAPE '\\'"), {lPattern});
}
