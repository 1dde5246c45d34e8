#pragma once
// The result types of the complete search and the order in which the
// search worker runs them.
#include <array>

enum TSearchResultType {
  rtNONE,
  rtArticles,
  rtArticlesDescriptions,
  rtArticlesOld,
  rtCustomerArticles,
  rtDocuments,
  rtTreeNodes
};

// The tree nodes come third: they need no query and show early.
inline constexpr std::array<TSearchResultType, 6> kSearchResultTypeOrder = {
    rtArticles, rtArticlesDescriptions, rtTreeNodes, rtDocuments, rtArticlesOld, rtCustomerArticles};
