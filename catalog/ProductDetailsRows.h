#pragma once
// What an article's details window shows, without the window: the rows of
// its base-data and price lists as the article details view lays them out,
// the minimum order quantity and the check of an entered quantity, the
// window's title, and where the next window goes.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "catalog/grid/PartNoDataViewDefinition.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/values/AtomarDataTypes.h"

class TDataViewFormatter;
class tPartNoPMDRawDataLMR;

// One row: caption, value and the index of the view column that made it.
struct TProductDetailsRow {
  QString Caption;
  QString Value;
  int Group = 0;
  bool operator==(const TProductDetailsRow&) const = default;
};

struct TProductDetailsRows {
  QList<TProductDetailsRow> BaseData;
  QList<TProductDetailsRow> PriceData;
};

class TProductDetailsRowBuilder {
 public:
  // Variables in field names and captions ("[*DATALANG*]").
  std::function<QString(const QString&)> OnParse;
  TLangStringHookFunc Lang;
  const TDataViewFormatter* Formatter = nullptr;
  // An amount from the article's currency into the shown one.
  std::function<TAtomarCurrency(const TAtomarCurrency&)> ToShown;
  // A calculated part's value for the article (the grid's calculated values).
  std::function<QVariant(const QString& pName)> OnCalcValue;

  // The rows of columns tagged "basedata" and "pricedata"; other tags add none.
  TProductDetailsRows Build(const tLMRViewDefinition& pView, const tPartNoPMDRawDataLMR& pData) const;
  // A caption as the view means it: a text key or the text itself, then parsed.
  QString Caption(const tLMRViewTextCaption& pCaption) const;
  // The group row's text of a column index.
  QString GroupCaption(const tLMRViewDefinition& pView, int pGroup) const;

 private:
  QString Parse(const QString& pText) const { return OnParse ? OnParse(pText) : pText; }
  QString ValueText(const tLMRViewTextDefinition& pPart, const tPartNoPMDRawDataLMR& pData) const;
};

// "OrderQtyMin" of the supplier "N001" when it has supplier data, else 1;
// never below 1.
int ProductDetailsMinimumQuantity(const tPartNoPMDRawDataLMR& pData);

// The entered quantity against the minimum.
struct TProductDetailsQuantity {
  enum TError { qeNone, qeNotMultiple, qeRange };
  bool CanOrder = false;
  TError Error = qeNone;
};
TProductDetailsQuantity CheckProductDetailsQuantity(const QString& pText, int pMinimum);
// The quantity the cart button puts in: the entered number, else the minimum.
int ProductDetailsOrderQuantity(const QString& pText, int pMinimum);

// The window's title: the complete order number, with the read-only mark
// for an article that cannot be ordered.
QString ProductDetailsTitle(const tPartNoPMDRawDataLMR& pData, const TLangStringHookFunc& pLang);

// Where the next details window goes: (100, 50) first, then one title-bar
// button right and down from the last activated window, back to x 100 or
// y 50 when the window would leave the work area.
QPoint NextProductDetailsPoint(const std::optional<QRect>& pLastActivated, QSize pTitleButton,
                               const QRect& pWorkArea);
