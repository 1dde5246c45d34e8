#pragma once
// The catalogue's search warm-up: five queries shaped like those of the full
// search (part numbers, article texts, document index, old articles,
// customer articles) with the search text "AAA".
#include <memory>

#include "foundation/catalog/PreloadController.h"

class TLMRPreloadThread : public TPreloadThread {
 public:
  static inline const QString kSearchText = QStringLiteral("AAA");

 protected:
  // The five queries in order, each skipped when one of its tables is
  // missing; none after the thread was asked to end.
  void PreloadTables() override;

 private:
  void PreloadPartNumbers();
  void PreloadArticleTexts();
  void PreloadDocumentIndex();
  // Old articles (pCanOrder 0) or customer articles (1), with their texts.
  // Customer article texts have no short text or picture subtitle.
  void PreloadArticlesWithTexts(const QString& pArticleTable, const QString& pTextTable, int pCanOrder,
                                bool pWithShortTexts);
};

class TLMRPreloadController : public TPreloadController {
 public:
  using TPreloadController::TPreloadController;

 protected:
  std::unique_ptr<TPreloadThread> CreatePreloadThread() override;
};
