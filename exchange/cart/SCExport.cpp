/*
 * Writes the active article positions of a cart as table rows in three fixed layouts. Each
 * ExportData passes callbacks to ExportRows, which runs them on one converter in a set order:
 * declare the columns, start, write head rows if there are some, write one row per position, end.
 * The small helpers in front turn cart values into cells or texts and settle what an unassigned
 * value becomes. SetCart has to come before the run, since without a cart there are no positions
 * to write.
 */
#include "exchange/cart/SCExport.h"

#include <iterator>

#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCPositionList.h"

using DT = TExportDataType;
using FT = TCommonExportTargetFileType;

namespace {

// Cells never get the text of an unassigned value (or a NUL character):
// unassigned is Null.
QVariant textCell(const QString& pValue) {
  // Text without a NUL passes unchanged, and an empty text stays an empty text rather than Null.
  // "A", NUL, "B" becomes "AB".
  if (!pValue.contains(QChar(0))) return pValue;
  QString lText = pValue;
  lText.remove(QChar(0));
  return lText;
}

QVariant textCell(const TAtomarString& pValue) {
  // Keeps an unassigned value (Null) apart from an assigned empty one (empty text).
  if (!pValue.vAssigned) return VarNull();
  return textCell(pValue.vValue);
}

QVariant dateCell(const TAtomarDateTime& pValue) {
  return pValue.vAssigned ? QVariant(DateTimeToQDateTime(pValue.vValue)) : VarNull();
}

QVariant amountCell(const TAtomarCurrency& pValue) {
  // A price on request has no amount to show, so it becomes Null even when it is assigned; vValue
  // is not written.
  return pValue.vAssigned && !pValue.vOnRequest ? QVariant::fromValue(pValue.vValue) : VarNull();
}

// Two decimals, half away from zero, with the user's thousands separators.
QString amountText(const TAtomarCurrency& pValue) {
  // The text counterpart of amountCell: the same two cases give an empty text here, for a sheet
  // whose columns are all text.
  return pValue.vAssigned && !pValue.vOnRequest ? FormatCurrNumber(pValue.vValue, 2) : QString();
}

// Four decimals, a point, no thousands separators.
QString rebateText(const TAtomarFloat& pValue) {
  return pValue.vAssigned ? pValue.ValueAsStrF(4, QStringLiteral(".")) : QString();
}

QString dateText(const TAtomarDateTime& pValue) {
  return pValue.vAssigned ? DateToStr(pValue.vValue) : QString();
}

}  // namespace

TSCExport::TSCExport() = default;

void TSCExport::SetCart(TSCPositionGroup* pCart, const TSCExportCartHead& pHead) {
  // Only the pointer is kept, so the group must outlive the export; the head values are copied.
  vCart = pCart;
  vCartHead = pHead;
}

std::vector<TSCPositionArticle*> TSCExport::Positions() const {
  std::vector<TSCPositionArticle*> lPositions;
  if (!vCart) return lPositions;
  // The cast drops positions that are not articles, and inactive articles are left out as well.
  // The list is built anew on each call, so it follows changes in the cart.
  for (TSCPosition* lPosition : vCart->FlatList().AsVector())
    if (auto* lArticle = dynamic_cast<TSCPositionArticle*>(lPosition); lArticle && lArticle->GetActive())
      lPositions.push_back(lArticle);
  return lPositions;
}

// Matches the one StepProgress per position in ExportRows; both rest on Positions(), so the cart
// should not change during a run.
int TSCExport::GetExportCount() { return int(Positions().size()); }

bool TSCExport::RunExport() {
  // The captions are set before the base class takes over, so that they are in place when its run
  // begins.
  vProgressCaption =
      LString(QStringLiteral("IDEXPORT_EXPORTCARTHEADING"), QString(), QStringLiteral("Warenkorbexport"));
  vProgressDescription = LString(QStringLiteral("IDEXPORT_EXPORTINGCART"), QString(),
                                 QStringLiteral("Der Warenkorb wird exportiert. Bitte warten..."));
  return TCommonExport::RunExport();
}

bool TSCExport::ExportRows(
    const std::function<void(TExportTargetFormatConverter&)>& pAddColumns,
    const std::function<void(TExportTargetFormatConverter&, TSCPositionArticle&)>& pSetCells,
    const std::function<bool(TExportTargetFormatConverter&)>& pHeadRows) {
  TExportTargetFormatConverter* lBuilder = ExportBuilder();
  if (!lBuilder) return false;
  pAddColumns(*lBuilder);
  // The columns must be declared by now. When the start fails, the function leaves without calling
  // EndExport.
  if (!lBuilder->StartExport()) return false;
  // Without a head callback this step counts as successful.
  bool lResult = !pHeadRows || pHeadRows(*lBuilder);
  if (lResult) {
    for (TSCPositionArticle* lPosition : Positions()) {
      // Some callbacks set a cell only when there is a value; without clearing, such a cell could
      // repeat the previous position's content.
      lBuilder->ClearData();
      pSetCells(*lBuilder, *lPosition);
      lResult = lBuilder->WriteColData();
      // Steps also for the row whose writing failed, before the loop ends.
      StepProgress();
      if (!lResult) break;
    }
  }
  // The file gets its name only when every row went in.
  const bool lEnded = lBuilder->EndExport();
  return lResult && lEnded;
}

// ---- list file --------------------------------------------------------------

TCommonExportTargetFileTypes TSCExportListFile::GetValidFileTypes() const {
  return {FT::etfCSV, FT::etfTXT, FT::etfXLS, FT::etfMDB};
}

bool TSCExportListFile::ExportData() {
  return ExportRows(
      [](TExportTargetFormatConverter& b) {
        b.AddColumn("MLFB", "MLFB", "", DT::dtText);
        b.AddColumn("Qty", "Qty", "", DT::dtInteger);
        b.AddColumn("Freetext", "Freetext", "", DT::dtText);
      },
      [](TExportTargetFormatConverter& b, TSCPositionArticle& p) {
        // Cells are addressed by name here, so these names must match the ones declared above.
        b.SetData("MLFB", textCell(p.PartNo().GetCompleteNumber()));
        b.SetData("Qty", p.PosQty());
        b.SetData("Freetext", textCell(p.FreeText()));
      });
}

// ---- position list ----------------------------------------------------------

TCommonExportTargetFileTypes TSCExportPosList::GetValidFileTypes() const {
  return {FT::etfCSV, FT::etfTXT, FT::etfXLS, FT::etfMDB};
}

namespace {

// The position list's columns in their order; the cells are set by place.
enum TPosListColumn {
  // Counting starts at 0, so an enumerator is also the index of its entry in kPosListColumns:
  // plPosNo is 4, and the fifth entry is PosNo.
  plMLFB,
  plQty,
  plFreetext,
  plGrouping,
  plPosNo,
  plPartNoBase,
  plEAN,
  plCustPartNo,
  plPartNoSynonym,
  plMinOrderQty,
  plPriceQty,
  plQtyUnit,
  plPGR,
  plLKZ,
  plFAGR,
  plECCN,
  plAL,
  plCommodityCode,
  plDeliveryTime,
  plWeight,
  plWeightUnit,
  plRPProd,
  plRoHS,
  plDescription,
  plCurrencyISO,
  plListprice,
  plMetalSurcharge,
  plIsNetprice,
  plDiscount1,
  plDiscount2,
  plPosPrice,
  plReqDeliveryDate
};

// The order must follow TPosListColumn, because the cells are set by number and a shifted entry
// would put values under the wrong heading.
const std::pair<const char*, DT> kPosListColumns[] = {
    {"MLFB", DT::dtText},
    {"Qty", DT::dtInteger},
    {"Freetext", DT::dtText},
    {"Grouping", DT::dtText},
    {"PosNo", DT::dtInteger},
    {"PartNoBase", DT::dtText},
    {"EAN", DT::dtText},
    {"CustPartNo", DT::dtText},
    {"PartNoSynonym", DT::dtText},
    {"MinOrderQty", DT::dtInteger},
    {"PriceQty", DT::dtInteger},
    {"QtyUnit", DT::dtText},
    {"PGR", DT::dtText},
    {"LKZ", DT::dtText},
    {"FAGR", DT::dtText},
    {"ECCN", DT::dtText},
    {"AL", DT::dtText},
    {"CommodityCode", DT::dtText},
    {"DeliveryTime", DT::dtInteger},
    {"Weight", DT::dtFloat},
    {"WeightUnit", DT::dtText},
    {"RPProd", DT::dtText},
    {"RoHS", DT::dtDate},
    {"Description", DT::dtMemo},
    {"CurrencyISO", DT::dtText},
    {"Listprice", DT::dtCurrency},
    {"MetalSurcharge", DT::dtCurrency},
    {"IsNetprice", DT::dtInteger},
    {"Discount1", DT::dtFloat},
    {"Discount2", DT::dtFloat},
    {"PosPrice", DT::dtCurrency},
    {"ReqDeliveryDate", DT::dtDate},
};
// Compares the counts only: plReqDeliveryDate is 31, so 32 entries are needed. Two swapped entries
// would still pass, and a new column at the end has to be named here.
static_assert(std::size(kPosListColumns) == plReqDeliveryDate + 1);

}  // namespace

bool TSCExportPosList::ExportData() {
  const QString lLanguage = DataLanguageISO();
  return ExportRows(
      [](TExportTargetFormatConverter& b) {
        // The name serves as both the first and second argument, and the order of these calls
        // gives the places SetDataAt uses.
        for (const auto& [lName, lType] : kPosListColumns) b.AddColumn(lName, lName, "", lType);
      },
      [&lLanguage](TExportTargetFormatConverter& b, TSCPositionArticle& p) {
        b.SetDataAt(plMLFB, textCell(p.PartNo().GetCompleteNumber()));
        b.SetDataAt(plQty, p.PosQty());
        b.SetDataAt(plFreetext, textCell(p.FreeText()));
        // Written as an empty text for every position, not as Null.
        b.SetDataAt(plGrouping, QString());
        b.SetDataAt(plPosNo, p.GetPosNumber());
        b.SetDataAt(plPartNoBase, textCell(p.PartNoBase().GetCompleteNumber()));
        b.SetDataAt(plEAN, textCell(p.EAN()));
        b.SetDataAt(plCustPartNo, textCell(p.CustPartNo()));
        b.SetDataAt(plPartNoSynonym, textCell(p.PartNoSynonym()));
        b.SetDataAt(plMinOrderQty, p.MinOrderQty().vValue);
        b.SetDataAt(plPriceQty, p.GetPriceQty(2));
        b.SetDataAt(plQtyUnit, textCell(p.GetPosQtyUnit()));
        b.SetDataAt(plPGR, textCell(p.PriceGroup()));
        b.SetDataAt(plLKZ, textCell(p.ListCode()));
        b.SetDataAt(plFAGR, textCell(p.ProductGroup()));
        b.SetDataAt(plECCN, textCell(p.ECCN()));
        b.SetDataAt(plAL, textCell(p.AL()));
        b.SetDataAt(plCommodityCode, textCell(p.CommodityCode()));
        b.SetDataAt(plDeliveryTime, p.DeliveryTime().vValue);
        // Weight and unit are tested separately, so one can be filled while the other stays
        // cleared.
        if (p.Weight().Value().vAssigned) b.SetDataAt(plWeight, p.Weight().Value().vValue);
        if (p.Weight().WUnit().vAssigned) b.SetDataAt(plWeightUnit, textCell(p.Weight().WUnit()));
        b.SetDataAt(plRPProd, textCell(p.RPProd()));
        b.SetDataAt(plRoHS, dateCell(p.RoHS()));
        const TLangText* lText = p.Description().GetAsLangText(lLanguage);
        // An article without a text in the data language gets an empty description, not Null.
        b.SetDataAt(plDescription, lText ? textCell(lText->Text()) : QVariant(QString()));
        // Without this price type, currency and list price both stay cleared. Otherwise the price
        // is the one for a scale quantity of 1.
        if (TPartNoPriceTypeLMR* lList = p.GetPriceType(2)) {
          b.SetDataAt(plCurrencyISO, textCell(lList->PCur));
          b.SetDataAt(plListprice, amountCell(lList->GetPriceForScaleQty(1).Price));
        }
        b.SetDataAt(plMetalSurcharge, amountCell(p.GetPrice(8, 0)));
        const TLMRConditionData lCondition = p.CurrentCondition();
        const bool lNet = lCondition.IsNetprice();
        b.SetDataAt(plIsNetprice, lNet ? 1 : 0);
        // With a net price the discount cells stay cleared, which differs from a discount of 0.
        if (!lNet) {
          b.SetDataAt(plDiscount1, lCondition.Condition1.vValue);
          b.SetDataAt(plDiscount2, lCondition.Condition2.vValue);
        }
        b.SetDataAt(plPosPrice, amountCell(p.GetPrice(11, 2)));
        b.SetDataAt(plReqDeliveryDate, dateCell(p.ReqDeliveryDate()));
      });
}

// ---- VSR sheet --------------------------------------------------------------

TCommonExportTargetFileTypes TSCExportVSR::GetValidFileTypes() const { return {FT::etfXLS}; }

bool TSCExportVSR::ExportData() {
  const TSCExportCartHead& lHead = CartHead();
  auto lWriteRow = [](TExportTargetFormatConverter& b, const QStringList& pCells) {
    b.ClearData();
    // Index 0 goes to F1. Cells beyond the end of pCells stay cleared, so a row with one text
    // fills only F1.
    for (int i = 0; i < pCells.size(); ++i) b.SetData(QStringLiteral("F%1").arg(i + 1), pCells[i]);
    return b.WriteColData();
  };
  return ExportRows(
      [](TExportTargetFormatConverter& b) {
        // The thirteen columns are named F1 to F13. The first carries "Kopf" as its second
        // argument, but its cells are still set through F1.
        for (int i = 1; i <= 13; ++i)
          b.AddColumn(QStringLiteral("F%1").arg(i),
                      i == 1 ? QStringLiteral("Kopf") : QStringLiteral("F%1").arg(i), QString(), DT::dtText);
      },
      [](TExportTargetFormatConverter& b, TSCPositionArticle& p) {
        const TLMRConditionData lCondition = p.CurrentCondition();
        TPartNoPriceTypeLMR* lList = p.GetPriceType(2);
        // The order is the layout: entry 0 lands in F1 and entry 12 in F13, under the headings of
        // the third head row. The empty second entry leaves "KD-MatNr" blank, so the customer's
        // part number stands under "Fremdmat".
        const QStringList lCells = {
            QString::number(p.GetPosNumber()),
            QString(),
            p.PartNo().Value(),
            textCell(p.CustPartNo()).toString(),
            textCell(p.FreeText()).toString(),
            p.PartNo().Options(),
            QString::number(p.PosQty()),
            amountText(p.GetPrice(2, 0)),
            amountText(p.GetPrice(9, 0)),
            lList ? textCell(lList->PCur).toString() : QString(),
            rebateText(lCondition.Condition1),
            rebateText(lCondition.Condition2),
            dateText(p.ReqDeliveryDate()),
        };
        for (int i = 0; i < lCells.size(); ++i) {
          QString lText = lCells[i];
          // Needed for the entries that did not pass through textCell, such as the part number and
          // its options.
          lText.remove(QChar(0));
          b.SetData(QStringLiteral("F%1").arg(i + 1), lText);
        }
      },
      [&lHead, &lWriteRow](TExportTargetFormatConverter& b) {
        // The && chain stops at the first row that fails, and ExportRows then writes no positions.
        // The fourth row holds the values for the labels of the first, so both must keep the same
        // order; the delivery date is blank unless the cart is an order.
        return lWriteRow(b, {"Erst.-Datum", "Kundennr.", "Projektbez", "Wunschlieferdatum"}) &&
               lWriteRow(b, {"Position"}) &&
               lWriteRow(b,
                         {"Pos-nr", "KD-MatNr", "Fab", "Fremdmat", "E-Text", "Kurzangabe", "Menge",
                          "Einzelpreis", "Kundenpreis", "Währung", "Rabatt 1", "Rabatt 2", "Wunschlief"}) &&
               lWriteRow(b, {dateText(lHead.CreationDate), lHead.CustomerNumber, lHead.CartName,
                             lHead.IsOrder ? dateText(lHead.RequestedDeliveryDate) : QString()});
      });
}
