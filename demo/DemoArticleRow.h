#pragma once
// The columns of Data_ArticleData that every case article of the demo fills;
// a writer sets its own further columns on the same row and inserts it.
#include <QString>

class TDemoInserter;

struct TDemoArticleRow {
  const char* partNo;
  const char* partNoGroup;
  const char* priceGroup;  // also the head office's
  const char* listCode;
  const char* productGroup;
  const char* gck;
  const char* unit;  // of counting and of the price quantity
  int priceQtyCode;
  int minOrderQty;
  int packingQty;
  const char* commodityCode;
  const char* deliveryClass;
  double weight;
  double grossWeight;
  QString weightUnit;    // empty: none
  QString largePicture;  // empty: none
  QString ean12;         // the EAN without its check digit
};

// Sets the row's columns (made in Germany, no export control, the demo's
// timestamp); the row is not inserted yet.
void DemoSetArticleRow(TDemoInserter& pIns, const TDemoArticleRow& pRow);
