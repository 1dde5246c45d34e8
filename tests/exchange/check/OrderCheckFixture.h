#pragma once
// Order carts for the order check tests: a header with every field the
// check asks for, positions with chosen quantities, minimums, delivery
// times and dates, a fixed clock, and a document hook that records every
// recalculation. Order numbers are invented.
#include <QDate>
#include <memory>
#include <vector>

#include "carts/SCPositionArticle.h"
#include "carts/SCTemplate.h"
#include "exchange/check/OrderCheckAssistant.h"
#include "tests/carts/CartTestSupport.h"

namespace checktest {

using carttest::Day;

// Monday, 2 March 2026, 10:00.
inline TDateTime FixedNow() { return Day(2026, 3, 2) + 10.0 / 24.0; }

struct TRecalcRecord {
  qint32 PosNumber;
  quint8 Flags;
};

struct TCheckCart {
  std::unique_ptr<TSCOrder> Order;
  std::vector<TRecalcRecord> Recalcs;

  TCheckCart() : Order(MakeSCDocument<TSCOrder>()) {
    Order->OnGetDataLangISO = [] { return QStringLiteral("DE"); };
    Order->CurrentCatID = QStringLiteral("REL-A");
    Order->CurrentCatVersion = 2.0;
    Order->OnRecalcData = [this](TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) {
      Recalcs.push_back({pPosition->PosNumber(), pFlags.AsByte()});
      return true;
    };
    TSCOrderHeader* lHeader = Order->OrderHeader();
    lHeader->CustomerNumber.SetValue(QStringLiteral("K-40711"));
    lHeader->CompanyAddress.Company1 = QStringLiteral("Vendrell Antriebe GmbH");
    lHeader->DeliveryAddress.Company1 = QStringLiteral("Vendrell Werk 2");
    lHeader->CustomerContact.Lastname = QStringLiteral("Aldinger");
    lHeader->KorvaneContact.OrgID = QStringLiteral("AV12345678");
    Order->SetDataMode(cdmWork);
  }

  // A position of pNumber with quantity and minimum (0: none), delivery
  // time 5 days and no date of its own.
  TSCPositionArticle* Add(qint32 pNumber, qint32 pQty, qint32 pMin,
                          const char* pPartNo = "7QX2 214-1KG40-0XB0", const char* pFreeText = "") {
    auto lPosition = carttest::Article(*carttest::PlainRecord(pPartNo), pNumber, 1);
    lPosition->SetMinOrderQty(pMin > 0 ? TAtomarInteger::Create(pMin) : TAtomarInteger());
    lPosition->SetDeliveryTime(TAtomarInteger::Create(5));
    if (*pFreeText) lPosition->SetFreeText(TAtomarString::Create(pFreeText));
    TSCPositionArticle* lAdded = lPosition.get();
    Order->Positions()->Append(std::move(lPosition));
    lAdded->SetPosQty(pQty);
    Recalcs.clear();
    return lAdded;
  }

  TSCPositionArticle* At(qint32 pNumber) const {
    return Order->Positions()->FindPositionFromPosNumber(pNumber);
  }

  TOrderCheckContext Context(bool pEDI = true, const char* pProjectNameIsNeeded = "0") const {
    TOrderCheckContext lContext;
    lContext.Order = Order.get();
    lContext.CheckForEDI = pEDI;
    lContext.ProjectNameIsNeeded = QString::fromLatin1(pProjectNameIsNeeded);
    lContext.Now = FixedNow;
    lContext.DataLangISO = QStringLiteral("DE");
    return lContext;
  }

  TOrderCheckResult Analyse(bool pEDI = true) const {
    TOrderCheckResult lResult;
    EXPECT_TRUE(AnalyseOrder(Context(pEDI), lResult));
    return lResult;
  }
};

}  // namespace checktest
