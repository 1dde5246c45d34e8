#pragma once
// Carts for the print tests: the demo carts read from a written demo
// installation, and small orders and offers made in place from article
// positions with known prices and weights. Order numbers are invented.
#include <QDate>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "carts/SCTemplate.h"
#include "carts/ShoppingCart.h"
#include "demo/DemoCarts.h"
#include "demo/DemoLayout.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace printtest {

inline TSCCartServices Services() {
  TSCCartServices lServices;
  lServices.DataLanguage = [] { return QStringLiteral("DE"); };
  lServices.CurrentCatID = [] { return QString::fromLatin1(kDemoRelease); };
  lServices.CurrentCatVersion = [] { return 1.0; };
  return lServices;
}

// "R" stands for a price on request; pCurrency for the price types' one.
inline std::unique_ptr<TSCPositionArticle> Position(const char* pNumber, const char* pText, qint32 pQty,
                                                    const char* pListPrice, const char* pCustomerPrice,
                                                    double pWeightKG = 0, const char* pCurrency = "EUR") {
  tPartNoPMDRawDataLMR lRecord(QString::fromLatin1(pNumber), pmdtPartNo);
  lRecord.PartNoType = lmrPartNoSimple;
  lRecord.PartNo = tPartNoRec::Create(QString::fromLatin1(pNumber), QStringLiteral("T1"));
  lRecord.BasePartNo = lRecord.PartNo;
  lRecord.PriceQty = TAtomarInteger::Create(1);
  lRecord.PriceQtyUnit = TAtomarString::Create("ST");
  lRecord.Sales().Texts().CreateText(QStringLiteral("0001"), QStringLiteral("DE"), QString::fromUtf8(pText),
                                     DateToDateTime(QDate(2025, 1, 1)));
  if (pWeightKG > 0)
    lRecord.NetWeight().LoadFromSource(TAtomarFloat::Create(pWeightKG), TAtomarString::Create("KG"));
  auto lPosition = std::make_unique<TSCPositionArticle>();
  lPosition->LoadFrom(lRecord, true);
  const bool lOnRequest = qstrcmp(pListPrice, "R") == 0;
  const auto lAmount = [](const char* p) { return TAtomarCurrency::Create(QString::fromLatin1(p), "."); };
  const TAtomarCurrency lList = lOnRequest ? TAtomarCurrency::Create(VarNull()) : lAmount(pListPrice);
  const TAtomarCurrency lCustomer = lOnRequest ? lList : lAmount(pCustomerPrice);
  for (const auto& [lTag, lPrice] : {std::pair{"LP2", lList}, {"CP", lCustomer}, {"CPMS", lCustomer}}) {
    TPartNoPriceTypeLMR* lType = lPosition->Prices().CreatePriceType(QString::fromLatin1(lTag));
    lType->PCur = TAtomarString::Create(pCurrency);
    lType->PriceQty = TAtomarInteger::Create(1);
    lType->QtyUnit = TAtomarString::Create("ST");
    lType->CreatePriceScale(TAtomarInteger::Create(1), lPrice);
  }
  lPosition->SetLPriceTypeTag(QStringLiteral("LP2"));
  lPosition->SetPosQty(pQty);
  return lPosition;
}

// A cart document of the type, named, in the state, with pCount plain
// positions of 12,50 (list) and 10,00 (customer price) each.
template <class T>
std::unique_ptr<T> SmallCart(const char* pName, TSCCartStateType pState, int pCount = 2,
                             double pWeightKG = 0) {
  auto lCart = MakeSCDocument<T>();
  lCart->Name.SetValue(QString::fromUtf8(pName));
  lCart->OnGetDataLangISO = [] { return QStringLiteral("DE"); };
  for (int i = 0; i < pCount; ++i) {
    const QByteArray lNumber = QByteArray("7QX5 300-") + QByteArray::number(1000 + i) + "-0AA0";
    lCart->Positions()->Append(Position(lNumber.constData(), "Klemme", 2, "12.50", "10.00", pWeightKG));
  }
  lCart->Header()->State->SetValue(pState);
  return lCart;
}

// The demo installation's carts, written into a scratch folder.
struct TDemoCarts {
  QTemporaryDir Dir;
  std::unique_ptr<TDemoContext> Ctx;
  QString Error;

  bool Write() {
    Ctx = std::make_unique<TDemoContext>(Dir.filePath("demo"), TDemoOptions{});
    if (!DemoWriteCarts(*Ctx)) Error = Ctx->error();
    return Error.isEmpty();
  }
  QString OrderFile() const { return DemoCartsFolder(*Ctx, "Orders") + QStringLiteral("/Halle Süd.order"); }
  QString OfferFile() const {
    return DemoCartsFolder(*Ctx, "Offers") + QStringLiteral("/Projekte/Angebot Pumpwerk.offer");
  }
};

}  // namespace printtest
