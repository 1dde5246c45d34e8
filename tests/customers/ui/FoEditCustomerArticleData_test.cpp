// The customer article dialog offscreen: save needs a number, an existing
// article's number is fixed, a number the check reports is refused, and the
// entries go back into the record.
#include "customers/ui/FoEditCustomerArticleData.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ModalHelper.h"
#include "TestSupport.h"

namespace {

// A new record in EUR and German with the single price type LP2, under which the tests set and
// read the price.
std::unique_ptr<tPartNoPMDRawDataLMR> NewArticle() {
  return TLMRCustomerArticleController::CreateEmptyDataObject(QStringLiteral("EUR"), QStringLiteral("de"),
                                                              {QStringLiteral("LP2")});
}

TEST(FoEditCustomerArticleData, SaveNeedsANumberAndAnExistingNumberIsFixed) {
  TFoEditCustomerArticleData lDialog;
  auto lData = NewArticle();
  ASSERT_TRUE(lDialog.Prepare(*lData, QStringLiteral("de"), QStringLiteral("EUR")));
  EXPECT_FALSE(lDialog.BtOK()->isEnabled());
  EXPECT_FALSE(lDialog.EdArticleNumber()->isReadOnly());
  EXPECT_EQ(lDialog.EdListprice()->text(), "");
  EXPECT_EQ(lDialog.CoQtyUnit()->count(), 5);
  // Blanks alone do not count as a number, so save stays disabled.
  lDialog.EdArticleNumber()->setText(QStringLiteral("   "));
  EXPECT_FALSE(lDialog.BtOK()->isEnabled());
  lDialog.EdArticleNumber()->setText(QStringLiteral("KA-7"));
  EXPECT_TRUE(lDialog.BtOK()->isEnabled());

  // The record now carries a number, and that is what makes the next Prepare treat the article as
  // an existing one.
  lData->PartNo = tPartNoRec::Create(QStringLiteral("KA-7"));
  lData->PriceQty = TAtomarInteger::Create(qint32(100));
  lData->PriceQtyUnit = TAtomarString::Create("M");
  // The price goes into scale 1, from a quantity of 1. The test below only checks that the list
  // price field is filled, not how the amount is written.
  lData->Sales()
      .PriceTypes()
      .GetPartNoPriceType(QStringLiteral("LP2"))
      ->CreatePriceScale(1, TAtomarInteger::Create(qint32(1)),
                         TAtomarCurrency::Create(Currency::FromScaled(12345678)));
  // The same dialog is prepared a second time, so Prepare has to replace what the first call and
  // the typing left behind. The currency label follows the argument, CHF, although the record was
  // made with EUR.
  ASSERT_TRUE(lDialog.Prepare(*lData, QStringLiteral("de"), QStringLiteral("CHF")));
  EXPECT_TRUE(lDialog.EdArticleNumber()->isReadOnly());
  EXPECT_EQ(lDialog.CoPriceQty()->currentText(), "100");
  EXPECT_EQ(lDialog.CoQtyUnit()->currentData().toString(), "M");
  EXPECT_EQ(lDialog.findChild<QLabel*>(QStringLiteral("LaCurrency"))->text(), "CHF");
  EXPECT_FALSE(lDialog.EdListprice()->text().isEmpty());
}

TEST(FoEditCustomerArticleData, EntriesGoBackIntoTheRecord) {
  auto lData = NewArticle();
  QStringList lChecked;
  QString lRefusal;
  TFoEditCustomerArticleData lDialog;
  // True from this check means that the number is already taken. The numbers asked for are kept in
  // order.
  lDialog.SetOnCheckCustArticleData([&](const QString& pNumber) {
    lChecked << pNumber;
    return pNumber == QLatin1String("7QX2 214-1KG40");
  });
  WhenModal([&](QDialog* pDialog) {
    auto* d = qobject_cast<TFoEditCustomerArticleData*>(pDialog);
    ASSERT_NE(d, nullptr);
    d->EdArticleNumber()->setText(QStringLiteral("7QX2 214-1KG40"));
    d->EdListprice()->setText(QStringLiteral("1.234,5"));
    d->CoPriceQty()->setCurrentText(QStringLiteral("10"));
    // The unit is found by its stored code, not by its position or visible text; the same code
    // "PK" is expected in the record.
    d->CoQtyUnit()->setCurrentIndex(d->CoQtyUnit()->findData(QStringLiteral("PK")));
    d->EdECCN()->setText(QStringLiteral("EAR99"));
    d->EdPricegroup()->setText(QStringLiteral("P3"));
    d->EdDescription()->setPlainText(QStringLiteral("Schaltschrankleuchte"));
    EXPECT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoEditCustomerArticleData.png"));
    // The taken number is refused with a message; the dialog stays open.
    WhenModal([&](QDialog* pBox) {
      // The message box blocks the click that opens it, so its handler has to be set beforehand.
      // It collects the text of all labels, then closes the box to let the click return.
      for (QLabel* lLabel : pBox->findChildren<QLabel*>()) lRefusal += lLabel->text();
      pBox->accept();
    });
    d->BtOK()->click();
    EXPECT_TRUE(d->isVisible());
    // Only the number is changed after the refusal. The other entries must have survived it, as
    // they are checked in the record below.
    d->EdArticleNumber()->setText(QStringLiteral("KA-8"));
    d->BtOK()->click();
  });
  ASSERT_TRUE(lDialog.Start(50, 50, *lData, QStringLiteral("de"), QStringLiteral("EUR")));
  // The check runs once for each click on save: the first number is refused, the second accepted.
  EXPECT_EQ(lChecked, QStringList({"7QX2 214-1KG40", "KA-8"}));
  EXPECT_TRUE(lRefusal.contains(QLatin1String("existiert bereits")));
  EXPECT_EQ(lData->PartNo.Value(), "KA-8");
  EXPECT_EQ(lData->PriceQty.vValue, 10);
  EXPECT_EQ(lData->PriceQtyUnit.vValue, "PK");
  EXPECT_EQ(lData->Sales().PriceGroupRegional().vValue, "P3");
  // The list price is written to scale 1 of LP2. "1.234,5" must be read as a price above zero and
  // not as one on request.
  const TAtomarCurrency lPrice =
      lData->Sales().PriceTypes().GetPartNoPriceType(QStringLiteral("LP2"))->GetPriceForScaleNo(1).Price;
  EXPECT_FALSE(lPrice.vOnRequest);
  EXPECT_GT(lPrice.vValue.Scaled(), 0);
  // The ECCN is kept on a supplier country, which the new record gets exactly one of.
  ASSERT_EQ(lData->Logistics().SupplierCountryCount(), 1);
  EXPECT_EQ(lData->Logistics().GetSupplierCountryNr(0)->ECCN.vValue, "EAR99");
  // The description is stored as sales text "0001" in the language given to Start.
  EXPECT_EQ(lData->Sales().Texts().GetPartNoSalesText("0001")->Text().GetAsLangText("de")->Text().vValue,
            "Schaltschrankleuchte");

  // Cancel changes nothing.
  WhenModal([](QDialog* pDialog) {
    qobject_cast<TFoEditCustomerArticleData*>(pDialog)->EdPricegroup()->setText(QStringLiteral("X"));
    pDialog->reject();
  });
  // This runs on the same dialog and record as the saved showing. The "X" typed before the cancel
  // must not reach the record, so the price group stays P3.
  EXPECT_FALSE(lDialog.Start(-1, -1, *lData, QStringLiteral("de"), QStringLiteral("EUR")));
  EXPECT_EQ(lData->Sales().PriceGroupRegional().vValue, "P3");
}

}  // namespace
