#pragma once
// A product group of its own ("F8X") whose articles hold what the article
// data export has to get right: texts with typographic quotes, accents, the
// euro sign, ";" and line breaks, a long dashed word and one of more than a
// hundred lines; a list price of many decimals, a net price, a price on
// request and no price at all; every quantity unit and price quantity; a
// weight without unit; the five metals with a percent key of width 0 and an
// article the surcharge rules exclude; a picture name with underscores, a
// ".jpeg" and an article without picture; numbers that differ by a dash
// only and article parts with ".", "+" and "%". Its price groups have names
// (one over 40 characters, one with ";") and rebate conditions.
// The numbers are invented ("8KX…") and no family produces them.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class TDemoInserter;

inline constexpr char kDemoExportProductGroup[] = "F8X";
// Two numbers alike once their dashes are gone.
inline constexpr char kDemoExportCaseFirst[] = "8KX1 100-0AA00";
inline constexpr char kDemoExportCaseDashTwin[] = "8KX1 1000-AA00";
// The percent key of width 0 (notation step 0) the neodymium data uses.
inline constexpr int kDemoExportWidthZeroKey = 4;

int DemoExportCaseArticleCount();
// Rows of Data_ArticleData, Data_ArticleTexts and the first price table.
void DemoWriteExportArticles(TDemoInserter& pIns);
void DemoWriteExportTexts(TDemoInserter& pIns);
void DemoWriteExportPrices(TDemoInserter& pIns);
// The names of the group's price groups in Init_PGNames.
void DemoWriteExportPriceGroupNames(TDemoInserter& pIns);
// The pictures the group's articles name, for the product picture archive.
std::vector<std::pair<QString, QByteArray>> DemoExportCasePictures();
// Rebate conditions of the group's price groups, for everyone:
// price group, first and second rebate (negative: none).
struct TDemoExportRebate {
  const char* priceGroup;
  double first;
  double second;
};
const std::vector<TDemoExportRebate>& DemoExportRebates();
