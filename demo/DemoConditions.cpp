#include "demo/DemoConditions.h"

#include "demo/DemoContent.h"

QByteArray DemoIntConditionFile(const TDemoCatalog& pCatalog, int pRows) {
  QByteArray lFile = "MLFB;KDNR;CURRENCY;RABATT1;STAFFEL1;LPREIS1;STAFFEL2;LPREIS2;STAFFEL3;LPREIS3\r\n";
  const int lArticles = std::max(pCatalog.articleCount(), 1);
  for (int i = 0; i < pRows; ++i) {
    const TDemoArticle lArticle = pCatalog.article(i % lArticles, false);
    // Net prices a little below the list price, falling with the quantity.
    const double lBase = lArticle.listPrice.empty() ? 10.0 : lArticle.listPrice.front().price;
    QByteArray lRow = DemoAnsi(lArticle.partNo) + ";4711;EUR;;";
    const int lScales = 1 + i % 3;
    for (int s = 0; s < 3; ++s) {
      if (s < lScales)
        lRow += QByteArray::number(s == 0 ? 1 : s * 10) + ';' +
                QByteArray::number(lBase * (0.9 - 0.05 * s), 'f', 2).replace('.', ',');
      else
        lRow += ';';
      if (s < 2) lRow += ';';
    }
    lFile += lRow + "\r\n";
  }
  return lFile;
}

bool DemoWriteConditionSample(TDemoContext& pCtx, const TDemoCatalog& pCatalog) {
  const QByteArray lFile = DemoIntConditionFile(pCatalog, 12);
  // Also in the release's data folder, where the conditions editor's demonstration file is looked up.
  return pCtx.writeFile(pCtx.layout.dataDir + QStringLiteral("/Conditions_INT_Sample.csv"), lFile) &&
         pCtx.writeFile(pCtx.layout.releaseDir + QStringLiteral("/Conditions_INT_Sample.csv"), lFile);
}
