/*
 * Warms up the search by running its kinds of query one after the other with a fixed text. Each
 * step looks up its physical tables, gives up quietly when one is invalid, and otherwise hands
 * joins, columns, condition and parameters to RunPreloadQuery. Values reach the conditions through
 * ? marks, so each parameter list must match its condition in number and order. The article
 * queries return the same columns after A.*, with constants where a table is not joined.
 */
#include "foundation/catalog/LMRPreloadController.h"

#include <functional>

namespace {

const QString kArticleData = QStringLiteral("Data_ArticleData");
const QString kArticleTexts = QStringLiteral("Data_ArticleTexts");
const QString kArticleImages = QStringLiteral("Data_ArticleImageLinks");
const QString kCustomerPartNo = QStringLiteral("CustomerPartNo");
const QString kDocumentIndex = QStringLiteral("Tree_DocumentIndex");

// The part-number columns the full search compares with the start of the text.
const QString kPartNoCondition = QStringLiteral(
    "A.PartNo LIKE ? OR A.EAN LIKE ? OR C.CustPartNo LIKE ? OR A.PartNoSynonym1 LIKE ? OR "
    "A.PartNoSynonym2 LIKE ?");
// Must equal the number of ? marks in kPartNoCondition, as PartNoParams adds one value for each.
// Queries using that condition must give the article table the alias A and the customer part
// numbers C.
constexpr int kPartNoConditionParams = 5;

// Gives "AAA%", which matches values that begin with the search text; Contains gives "%AAA%",
// which matches it anywhere.
QString StartsWith() { return TLMRPreloadThread::kSearchText + QLatin1Char('%'); }
QString Contains() { return QLatin1Char('%') + TLMRPreloadThread::kSearchText + QLatin1Char('%'); }

QVariantList PartNoParams() {
  QVariantList lParams;
  for (int i = 0; i < kPartNoConditionParams; ++i) lParams.append(StartsWith());
  return lParams;
}

bool AllValid(std::initializer_list<const TPreloadTableInfo*> pTables) {
  for (const TPreloadTableInfo* lTable : pTables)
    if (!lTable->IsValid()) return false;
  return true;
}

}  // namespace

void TLMRPreloadThread::PreloadTables() {
  const std::function<void()> lSteps[] = {
      [this] { PreloadPartNumbers(); },
      [this] { PreloadArticleTexts(); },
      [this] { PreloadDocumentIndex(); },
      [this] {
        PreloadArticlesWithTexts(QStringLiteral("OldData_ArticleData"),
                                 QStringLiteral("OldData_ArticleTexts"), 0, true);
      },
      [this] {
        PreloadArticlesWithTexts(QStringLiteral("CustData_ArticleData"),
                                 QStringLiteral("CustData_ArticleTexts"), 1, false);
      },
  };
  // The end request is checked between steps only, so this loop does not break off a query that
  // has begun.
  for (const auto& lStep : lSteps) {
    if (Terminated()) return;
    try {
      lStep();
    } catch (...) {
      // The next query may still help.
    }
  }
}

void TLMRPreloadThread::PreloadPartNumbers() {
  const TPreloadTableInfo lA = GetFirstPhysTableInfo(kArticleData);
  const TPreloadTableInfo lI = GetFirstPhysTableInfo(kArticleImages);
  const TPreloadTableInfo lC = GetFirstPhysTableInfo(kCustomerPartNo);
  if (!AllValid({&lA, &lI, &lC})) return;
  // No text table is joined, so the description columns are empty strings that keep the row shape
  // of the other article queries.
  RunPreloadQuery(
      lA, QStringLiteral("A"),
      {{lI, QStringLiteral("I"), QStringLiteral("A.ImageLink = I.PKey")},
       {lC, QStringLiteral("C"), QStringLiteral("A.PartNo = C.PartNo")}},
      QStringLiteral("A.*, '' AS DescriptionLong, '' AS DescriptionShort, '' AS DescriptionSearch, "
                     "'' AS ImageSubtitle, I.Image, I.ImageSize, C.CustPartNo, "
                     "'' AS PartNoSuccessorType, '' AS PartNoSuccessor, 1 AS CanOrder"),
      kPartNoCondition, QStringLiteral("A.PartNo"), PartNoParams());
}

void TLMRPreloadThread::PreloadArticleTexts() {
  const TPreloadTableInfo lA = GetFirstPhysTableInfo(kArticleData);
  const TPreloadTableInfo lT = GetFirstPhysTableInfo(kArticleTexts);
  const TPreloadTableInfo lI = GetFirstPhysTableInfo(kArticleImages);
  if (!AllValid({&lA, &lT, &lI})) return;
  // The parameters follow the ? marks: the language first, then "%AAA%".
  RunPreloadQuery(
      lA, QStringLiteral("A"),
      {{lT, QStringLiteral("T"), QStringLiteral("A.PartNo = T.PartNo")},
       {lI, QStringLiteral("I"), QStringLiteral("A.ImageLink = I.PKey")}},
      QStringLiteral("A.*, T.DescriptionLong, T.DescriptionShort, T.DescriptionSearch, T.ImageSubtitle, "
                     "I.Image, I.ImageSize, '' AS CustPartNo, '' AS PartNoSuccessorType, "
                     "'' AS PartNoSuccessor, 1 AS CanOrder"),
      QStringLiteral("T.LangISO = ? AND T.DescriptionSearch LIKE ?"), QStringLiteral("A.PartNo"),
      {DataLanguage(), Contains()});
}

void TLMRPreloadThread::PreloadDocumentIndex() {
  const TPreloadTableInfo lD = GetFirstPhysTableInfo(kDocumentIndex);
  if (!lD.IsValid()) return;
  // The column holds the first 250 characters of the text and ends in "..." even when the text is
  // shorter.
  RunPreloadQuery(
      lD, QStringLiteral("D"), {},
      QStringLiteral("D.TreeType, D.Version, D.NodeID, substr(D.Text, 1, 250) || '...' AS DocTextStart"),
      QStringLiteral("D.Text LIKE ?"), QStringLiteral("D.Text"), {Contains()});
}

void TLMRPreloadThread::PreloadArticlesWithTexts(const QString& pArticleTable, const QString& pTextTable,
                                                 int pCanOrder, bool pWithShortTexts) {
  const TPreloadTableInfo lA = GetFirstPhysTableInfo(pArticleTable);
  const TPreloadTableInfo lT = GetFirstPhysTableInfo(pTextTable);
  const TPreloadTableInfo lC = GetFirstPhysTableInfo(kCustomerPartNo);
  if (!AllValid({&lA, &lT, &lC})) return;
  // Seven values in the order of the ? marks: the language, five times "AAA%" for the part-number
  // columns, then "%AAA%" for DescriptionSearch.
  QVariantList lParams{DataLanguage()};
  lParams += PartNoParams();
  lParams.append(Contains());
  // The first arg call fills %1, the lowest number, and leaves %2 and %3 to the second. With
  // pCanOrder 1 and pWithShortTexts false the columns read NULL AS DescriptionShort, NULL AS
  // ImageSubtitle and 1 AS CanOrder. The parentheses in the condition are needed because AND binds
  // tighter than OR: without them a part-number match would ignore the language.
  RunPreloadQuery(
      lA, QStringLiteral("A"),
      {{lT, QStringLiteral("T"), QStringLiteral("A.PartNo = T.PartNo")},
       {lC, QStringLiteral("C"), QStringLiteral("A.PartNo = C.PartNo")}},
      QStringLiteral(
          "A.*, T.DescriptionLong, %2 AS DescriptionShort, T.DescriptionSearch, %3 AS ImageSubtitle, "
          "'' AS Image, 0 AS ImageSize, C.CustPartNo, '' AS PartNoSuccessorType, "
          "'' AS PartNoSuccessor, %1 AS CanOrder")
          .arg(pCanOrder)
          .arg(pWithShortTexts ? QStringLiteral("T.DescriptionShort") : QStringLiteral("NULL"),
               pWithShortTexts ? QStringLiteral("T.ImageSubtitle") : QStringLiteral("NULL")),
      QStringLiteral("T.LangISO = ? AND (") + kPartNoCondition +
          QStringLiteral(" OR T.DescriptionSearch LIKE ?)"),
      QStringLiteral("A.PartNo"), lParams);
}

std::unique_ptr<TPreloadThread> TLMRPreloadController::CreatePreloadThread() {
  return std::make_unique<TLMRPreloadThread>();
}
