#include "exchange/cart/SCExport.h"

#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCPositionList.h"

using DT = TExportDataType;
using FT = TCommonExportTargetFileType;

namespace {

// Cells never get the text of an unassigned value (or a NUL character):
// unassigned is Null.
QVariant textCell(const QString& pValue) {
  if (!pValue.contains(QChar(0))) return pValue;
  QString lText = pValue;
  lText.remove(QChar(0));
  return lText;
}

QVariant textCell(const TAtomarString& pValue) {
  if (!pValue.vAssigned) return VarNull();
  return textCell(pValue.vValue);
}

QVariant dateCell(const TAtomarDateTime& pValue) {
  return pValue.vAssigned ? QVariant(DateTimeToQDateTime(pValue.vValue)) : VarNull();
}

QVariant amountCell(const TAtomarCurrency& pValue) {
  return pValue.vAssigned && !pValue.vOnRequest ? QVariant::fromValue(pValue.vValue) : VarNull();
}

// Two decimals, half away from zero, with the user's thousands separators.
QString amountText(const TAtomarCurrency& pValue) {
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
  vCart = pCart;
  vCartHead = pHead;
}

std::vector<TSCPositionArticle*> TSCExport::Positions() const {
  std::vector<TSCPositionArticle*> lPositions;
  if (!vCart) return lPositions;
  for (TSCPosition* lPosition : vCart->FlatList().AsVector())
    if (auto* lArticle = dynamic_cast<TSCPositionArticle*>(lPosition); lArticle && lArticle->GetActive())
      lPositions.push_back(lArticle);
  return lPositions;
}

int TSCExport::GetExportCount() { return int(Positions().size()); }

bool TSCExport::RunExport() {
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
  if (!lBuilder->StartExport()) return false;
  bool lResult = !pHeadRows || pHeadRows(*lBuilder);
  if (lResult) {
    for (TSCPositionArticle* lPosition : Positions()) {
      lBuilder->ClearData();
      pSetCells(*lBuilder, *lPosition);
      lResult = lBuilder->WriteColData();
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
        b.SetData("MLFB", textCell(p.PartNo().GetCompleteNumber()));
        b.SetData("Qty", p.PosQty());
        b.SetData("Freetext", textCell(p.FreeText()));
      });
}

// ---- position list ----------------------------------------------------------

TCommonExportTargetFileTypes TSCExportPosList::GetValidFileTypes() const {
  return {FT::etfCSV, FT::etfTXT, FT::etfXLS, FT::etfMDB};
}

bool TSCExportPosList::ExportData() {
  static const std::pair<const char*, DT> kColumns[] = {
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
  const QString lLanguage = DataLanguageISO();
  return ExportRows(
      [](TExportTargetFormatConverter& b) {
        for (const auto& [lName, lType] : kColumns) b.AddColumn(lName, lName, "", lType);
      },
      [&lLanguage](TExportTargetFormatConverter& b, TSCPositionArticle& p) {
        b.SetData("MLFB", textCell(p.PartNo().GetCompleteNumber()));
        b.SetData("Qty", p.PosQty());
        b.SetData("Freetext", textCell(p.FreeText()));
        b.SetData("Grouping", QString());
        b.SetData("PosNo", p.GetPosNumber());
        b.SetData("PartNoBase", textCell(p.PartNoBase().GetCompleteNumber()));
        b.SetData("EAN", textCell(p.EAN()));
        b.SetData("CustPartNo", textCell(p.CustPartNo()));
        b.SetData("PartNoSynonym", textCell(p.PartNoSynonym()));
        b.SetData("MinOrderQty", p.MinOrderQty().vValue);
        b.SetData("PriceQty", p.GetPriceQty(2));
        b.SetData("QtyUnit", textCell(p.GetPosQtyUnit()));
        b.SetData("PGR", textCell(p.PriceGroup()));
        b.SetData("LKZ", textCell(p.ListCode()));
        b.SetData("FAGR", textCell(p.ProductGroup()));
        b.SetData("ECCN", textCell(p.ECCN()));
        b.SetData("AL", textCell(p.AL()));
        b.SetData("CommodityCode", textCell(p.CommodityCode()));
        b.SetData("DeliveryTime", p.DeliveryTime().vValue);
        if (p.Weight().Value().vAssigned) b.SetData("Weight", p.Weight().Value().vValue);
        if (p.Weight().WUnit().vAssigned) b.SetData("WeightUnit", textCell(p.Weight().WUnit()));
        b.SetData("RPProd", textCell(p.RPProd()));
        b.SetData("RoHS", dateCell(p.RoHS()));
        const TLangText* lText = p.Description().GetAsLangText(lLanguage);
        b.SetData("Description", lText ? textCell(lText->Text()) : QVariant(QString()));
        TPartNoPriceTypeLMR* lList = p.GetPriceType(2);
        if (lList) {
          b.SetData("CurrencyISO", textCell(lList->PCur));
          b.SetData("Listprice", amountCell(lList->GetPriceForScaleQty(1).Price));
        }
        b.SetData("MetalSurcharge", amountCell(p.GetPrice(8, 0)));
        const TLMRConditionData lCondition = p.CurrentCondition();
        const bool lNet = lCondition.IsNetprice();
        b.SetData("IsNetprice", lNet ? 1 : 0);
        if (!lNet) {
          b.SetData("Discount1", lCondition.Condition1.vValue);
          b.SetData("Discount2", lCondition.Condition2.vValue);
        }
        b.SetData("PosPrice", amountCell(p.GetPrice(11, 2)));
        b.SetData("ReqDeliveryDate", dateCell(p.ReqDeliveryDate()));
      });
}

// ---- VSR sheet --------------------------------------------------------------

TCommonExportTargetFileTypes TSCExportVSR::GetValidFileTypes() const { return {FT::etfXLS}; }

bool TSCExportVSR::ExportData() {
  const TSCExportCartHead& lHead = CartHead();
  auto lWriteRow = [](TExportTargetFormatConverter& b, const QStringList& pCells) {
    b.ClearData();
    for (int i = 0; i < pCells.size(); ++i) b.SetData(QStringLiteral("F%1").arg(i + 1), pCells[i]);
    return b.WriteColData();
  };
  return ExportRows(
      [](TExportTargetFormatConverter& b) {
        for (int i = 1; i <= 13; ++i)
          b.AddColumn(QStringLiteral("F%1").arg(i),
                      i == 1 ? QStringLiteral("Kopf") : QStringLiteral("F%1").arg(i), QString(), DT::dtText);
      },
      [](TExportTargetFormatConverter& b, TSCPositionArticle& p) {
        const TLMRConditionData lCondition = p.CurrentCondition();
        TPartNoPriceTypeLMR* lList = p.GetPriceType(2);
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
          lText.remove(QChar(0));
          b.SetData(QStringLiteral("F%1").arg(i + 1), lText);
        }
      },
      [&lHead, &lWriteRow](TExportTargetFormatConverter& b) {
        return lWriteRow(b, {"Erst.-Datum", "Kundennr.", "Projektbez", "Wunschlieferdatum"}) &&
               lWriteRow(b, {"Position"}) &&
               lWriteRow(b,
                         {"Pos-nr", "KD-MatNr", "Fab", "Fremdmat", "E-Text", "Kurzangabe", "Menge",
                          "Einzelpreis", "Kundenpreis", "Währung", "Rabatt 1", "Rabatt 2", "Wunschlief"}) &&
               lWriteRow(b, {dateText(lHead.CreationDate), lHead.CustomerNumber, lHead.CartName,
                             lHead.IsOrder ? dateText(lHead.RequestedDeliveryDate) : QString()});
      });
}
