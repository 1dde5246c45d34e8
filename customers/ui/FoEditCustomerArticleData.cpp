/*
 * Moves one customer article between a data record and the controls of a modal form. Start runs
 * the sequence: Prepare notes whether the article is new, sets the texts and fills the controls,
 * the form is shown, and SaveToData writes the entries back after acceptance. The save button is
 * enabled by UpdateOK and closes the form only if NumberAccepted agrees. CustomerArticleDialog
 * wraps all this in a function object that creates a new form for each call and centres it over
 * the parent. Both hooks must be set before Start, because Prepare already looks up texts.
 */
#include "customers/ui/FoEditCustomerArticleData.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "articles/PartNoDataToolClasses.h"
#include "foundation/files/HelpController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FormTools.h"

namespace {
constexpr int kHelpContext = 3013;

QLabel* MandatoryMark(QWidget* pParent) {
  auto* lMark = new QLabel(QStringLiteral("*"), pParent);
  lMark->setStyleSheet(QStringLiteral("color: red"));
  return lMark;
}

QLineEdit* NamedEdit(QWidget* pParent, const char* pName) {
  auto* lEdit = new QLineEdit(pParent);
  lEdit->setObjectName(QString::fromLatin1(pName));
  return lEdit;
}
}  // namespace

// Creates the controls with German texts as placeholders; SetLangstrings replaces most of them
// when Prepare runs. The widgets are children of the dialog, which deletes them, so the member
// pointers need no cleanup.
TFoEditCustomerArticleData::TFoEditCustomerArticleData(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoEditCustomerArticleData"));
  SetWhiteBackground(this);
  setWindowTitle(QStringLiteral("Kundenartikel bearbeiten"));

  vLaArticleNumber = new QLabel(QStringLiteral("Artikelnummer"), this);
  vEdArticleNumber = NamedEdit(this, "edArticleNumber");
  vLaListprice = new QLabel(QStringLiteral("Einzelpreis"), this);
  vEdListprice = NamedEdit(this, "edListprice");
  vEdListprice->setAlignment(Qt::AlignRight);
  vLaCurrency = new QLabel(this);
  vLaCurrency->setObjectName(QStringLiteral("LaCurrency"));
  vLaMEPE = new QLabel(QStringLiteral("Einheit"), this);
  vCoPriceQty = new QComboBox(this);
  vCoPriceQty->setObjectName(QStringLiteral("CoPriceQty"));
  // Editable, so that quantities other than the four presets can be typed and also shown by
  // Prepare.
  vCoPriceQty->setEditable(true);
  vCoPriceQty->addItems(
      {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")});
  vCoQtyUnit = new QComboBox(this);
  vCoQtyUnit->setObjectName(QStringLiteral("CoQtyUnit"));
  vLaECCN = new QLabel(QStringLiteral("ECCN"), this);
  vEdECCN = NamedEdit(this, "edECCN");
  vLaAL = new QLabel(QStringLiteral("AL"), this);
  vEdAL = NamedEdit(this, "edAL");
  vLaPricegroup = new QLabel(QStringLiteral("Preisgruppe"), this);
  vEdPricegroup = NamedEdit(this, "edPricegroup");
  vLaProductGroup = new QLabel(QStringLiteral("Fabrikategruppe"), this);
  vEdProductGroup = NamedEdit(this, "edProductGroup");
  vLaListcode = new QLabel(QStringLiteral("Listenkennzeichen"), this);
  vEdListcode = NamedEdit(this, "edListcode");
  vLaDescription = new QLabel(QStringLiteral("Beschreibung"), this);
  vEdDescription = new QPlainTextEdit(this);
  vEdDescription->setObjectName(QStringLiteral("edDescription"));
  vLaEditInfo = new QLabel(QStringLiteral("mit * gekennzeichnete Felder sind Pflichtfelder"), this);
  vLaEditInfo->setObjectName(QStringLiteral("LaEditInfo"));
  vBtOK = new QPushButton(QStringLiteral("Speichern"), this);
  vBtOK->setObjectName(QStringLiteral("btOK"));
  vBtOK->setDefault(true);
  vBtOK->setEnabled(false);
  vBtCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  vBtCancel->setObjectName(QStringLiteral("btCancel"));
  vBtHelp = new QPushButton(QStringLiteral("?"), this);
  vBtHelp->setObjectName(QStringLiteral("btHelp"));

  auto* lGrid = new QGridLayout(this);
  int lRow = 0;
  lGrid->addWidget(vLaArticleNumber, lRow, 0);
  lGrid->addWidget(vEdArticleNumber, lRow, 1, 1, 2);
  // The row counter is raised by the last widget of a row. A widget added to a row later must
  // therefore go before the one carrying the increment.
  lGrid->addWidget(MandatoryMark(this), lRow++, 3);
  lGrid->addWidget(vLaListprice, lRow, 0);
  lGrid->addWidget(vEdListprice, lRow, 1, 1, 2);
  lGrid->addWidget(vLaCurrency, lRow++, 3);
  lGrid->addWidget(vLaMEPE, lRow, 0);
  lGrid->addWidget(vCoPriceQty, lRow, 1);
  lGrid->addWidget(vCoQtyUnit, lRow++, 2);
  for (auto [lLabel, lEdit] :
       {std::pair{vLaECCN, vEdECCN}, std::pair{vLaAL, vEdAL}, std::pair{vLaPricegroup, vEdPricegroup},
        std::pair{vLaProductGroup, vEdProductGroup}, std::pair{vLaListcode, vEdListcode}}) {
    lGrid->addWidget(lLabel, lRow, 0);
    lGrid->addWidget(lEdit, lRow++, 1, 1, 2);
  }
  // The description takes all four columns: the label column, the two field columns and the narrow
  // one for the mark or the currency.
  lGrid->addWidget(vLaDescription, lRow++, 0, 1, 4);
  lGrid->addWidget(vEdDescription, lRow++, 0, 1, 4);
  lGrid->addWidget(vLaEditInfo, lRow++, 0, 1, 4);
  auto* lButtons = new QHBoxLayout;
  lButtons->addStretch();
  lButtons->addWidget(vBtOK);
  lButtons->addWidget(vBtCancel);
  lButtons->addWidget(vBtHelp);
  lGrid->addLayout(lButtons, lRow, 0, 1, 4);

  connect(vEdArticleNumber, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  // Not connected to accept directly, so a refused number leaves the form open with the entries
  // intact.
  connect(vBtOK, &QPushButton::clicked, this, [this] {
    if (NumberAccepted()) accept();
  });
  connect(vBtCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(vBtHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
}

QString TFoEditCustomerArticleData::GetLString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

// Spaces alone do not count as a number. SaveToData trims in the same way, so what is judged here
// is what gets stored.
void TFoEditCustomerArticleData::UpdateOK() {
  vBtOK->setEnabled(!vEdArticleNumber->text().trimmed().isEmpty());
}

// The hook returns true for a number that already exists. An existing article skips the check,
// since its own number would be found, and without a hook any number is accepted.
bool TFoEditCustomerArticleData::NumberAccepted() {
  if (!vNewArticle || !FOnCheckCustArticleData ||
      !FOnCheckCustArticleData(vEdArticleNumber->text().trimmed()))
    return true;
  ShowMessageBox(this, GetLString("IDCADE_NumberExists", "Diese Artikelnummer existiert bereits im TQ 55!"),
                 QString(), mbtOK, {GetLString("IDBUTTON_OK", "OK")});
  vEdArticleNumber->setFocus();
  return false;
}

// Needs vNewArticle to be set already, as the title depends on it. It also refills the unit list
// and so discards the current selection; a caller that uses it on a filled form has to select the
// unit again.
void TFoEditCustomerArticleData::SetLangstrings() {
  setWindowTitle(vNewArticle ? GetLString("IDCADE_Title_Add", "Kundenartikel")
                             : GetLString("IDCADE_Title_Edit", "Kundenartikel"));
  vLaArticleNumber->setText(GetLString("IDCADE_PartNo", "Artikelnummer"));
  vLaListprice->setText(GetLString("IDCADE_Listprice", "Einzelpreis"));
  vLaMEPE->setText(GetLString("IDCADE_MEPE", "Einheit"));
  vLaECCN->setText(GetLString("IDCADE_ECCN", "ECCN"));
  vLaAL->setText(GetLString("IDCADE_AL", "AL"));
  vLaPricegroup->setText(GetLString("IDCADE_Pricegroup", "Preisgruppe"));
  vLaProductGroup->setText(GetLString("IDCADE_ProductGroup", "Fabrikategruppe"));
  vLaListcode->setText(GetLString("IDCADE_ListCode", "Listenkennzeichen"));
  vLaDescription->setText(GetLString("IDCADE_Description", "Beschreibung"));
  vLaEditInfo->setText(GetLString("IDCADE_INFO", "mit * gekennzeichnete Felder sind Pflichtfelder"));
  vBtOK->setText(GetLString("IDBUTTON_SAVE", "Speichern"));
  vBtCancel->setText(GetLString("IDBUTTON_CANCEL", "Abbrechen"));
  vCoQtyUnit->clear();
  tQtyUnit lUnit(FOnGetLString);
  for (int i = 0; i < tQtyUnit::QUnitCount(); ++i) {
    // The translated text is shown while the unit code is kept as item data. Prepare and
    // SaveToData work with the code, so the stored value does not depend on the language.
    lUnit.SetQUnitAsNumber(i);
    vCoQtyUnit->addItem(lUnit.QUnitLangText(), lUnit.QUnitCode());
  }
}

// Fills the form from pData without changing it. The new-article flag comes first because the
// texts depend on it, and the texts come before the values because setting them rebuilds the unit
// list.
bool TFoEditCustomerArticleData::Prepare(const tPartNoPMDRawDataLMR& pData, const QString& pDataLangISO,
                                         const QString& pCurrencyISO) {
  // An empty number is the only sign of a new article. It leaves the number field writable and
  // turns on the existence check.
  vNewArticle = pData.PartNo.Value().isEmpty();
  SetLangstrings();
  vEdArticleNumber->setText(pData.PartNo.Value());
  vEdArticleNumber->setReadOnly(!vNewArticle);
  vEdPricegroup->setText(pData.Sales().PriceGroupRegional().vValue);
  vEdProductGroup->setText(pData.Sales().SalesFAGR.vValue);
  vEdListcode->setText(pData.Sales().ListCodes[0].vValue);
  QString lPrice;
  if (const tPartNoPriceType* lType =
          pData.Sales().PriceTypes().GetPartNoPriceType(TLMRCustomerArticleController::kListPriceType)) {
    // Only the price of scale 1 is shown. A missing price and one on request both leave the field
    // blank, which SaveToData turns into a price on request.
    const TAtomarCurrency lValue = lType->GetPriceForScaleNo(1).Price;
    if (lValue.vAssigned && !lValue.vOnRequest) lPrice = FormatCurrNumber(lValue.vValue, 2);
  }
  vEdListprice->setText(lPrice);
  vLaCurrency->setText(pCurrencyISO);
  // The export codes are taken from the first supplier country only; with no country both fields
  // stay empty.
  const tPartNoPMDSupplierCountry* lCountry =
      pData.Logistics().SupplierCountryCount() > 0 ? pData.Logistics().GetSupplierCountryNr(0) : nullptr;
  vEdECCN->setText(lCountry ? lCountry->ECCN.vValue : QString());
  vEdAL->setText(lCountry ? lCountry->AL.vValue : QString());
  QString lDescription;
  // The description is the text under the controller's sales text key in the data language. If
  // either the key or the language is missing, the field is cleared, so nothing remains from an
  // earlier Prepare.
  if (const tPartNoSalesText* lText =
          pData.Sales().Texts().GetPartNoSalesText(TLMRCustomerArticleController::kSalesTextKey))
    if (const TLangText* lEntry = lText->Text().GetAsLangText(pDataLangISO))
      lDescription = lEntry->Text().vValue;
  vEdDescription->setPlainText(lDescription);
  vCoQtyUnit->setCurrentIndex(0);
  if (!pData.PriceQtyUnit.vValue.isEmpty()) {
    // A code that is not in the list leaves the first unit selected.
    const int lIndex = vCoQtyUnit->findData(pData.PriceQtyUnit.vValue);
    if (lIndex >= 0) vCoQtyUnit->setCurrentIndex(lIndex);
  }
  vCoPriceQty->setCurrentIndex(0);
  // A quantity of 50 is not among the presets, but the editable box shows it as text, and
  // SaveToData reads that text rather than the list index.
  if (pData.PriceQty.vAssigned) vCoPriceQty->setCurrentText(QString::number(pData.PriceQty.vValue));
  // Called explicitly because setting an unchanged text sends no signal: a new article goes from
  // empty to empty, and the button state would not be refreshed.
  UpdateOK();
  return true;
}

// Writes the entries into pData, reusing the price type, country and text that exist and creating
// those that do not. The result is false only when no list price type can be created.
bool TFoEditCustomerArticleData::SaveToData(tPartNoPMDRawDataLMR& pData, const QString& pDataLangISO) const {
  pData.PartNo = tPartNoRec::Create(vEdArticleNumber->text().trimmed());
  pData.Sales().SetPriceGroupRegional(TAtomarString::Create(vEdPricegroup->text()));
  pData.Sales().SalesFAGR = TAtomarString::Create(vEdProductGroup->text());
  pData.Sales().ListCodes[0] = TAtomarString::Create(vEdListcode->text());
  tPartNoPriceType* lType =
      pData.Sales().PriceTypes().GetPartNoPriceType(TLMRCustomerArticleController::kListPriceType);
  if (!lType)
    lType = pData.Sales().PriceTypes().CreatePriceType(TLMRCustomerArticleController::kListPriceType);
  if (!lType) return false;
  Currency lPrice;
  TAtomarCurrency lValue;
  // Thousand separators are removed before parsing: with a dot as separator, "1.234,50" is parsed
  // as "1234,50". Text that cannot be read as an amount is stored as on request.
  if (TryStrToCurr(QString(vEdListprice->text()).remove(FormatSettings().ThousandSeparator), lPrice))
    lValue = TAtomarCurrency::Create(lPrice);
  else
    lValue.vOnRequest = true;
  // Earlier scales are dropped, so the list price ends up with the single scale starting at
  // quantity 1, the one Prepare reads.
  lType->ClearPriceScales();
  lType->CreatePriceScale(1, TAtomarInteger::Create(qint32(1)), lValue);
  // The codes are stored on a country entry, so one with an empty country is added when the
  // article has none.
  if (pData.Logistics().SupplierCountryCount() == 0)
    pData.Logistics().AddSupplierCountry(TAtomarString::Create(QString()));
  if (tPartNoPMDSupplierCountry* lCountry = pData.Logistics().GetSupplierCountryNr(0)) {
    lCountry->ECCN = TAtomarString::Create(vEdECCN->text());
    lCountry->AL = TAtomarString::Create(vEdAL->text());
  }
  tPartNoSalesTexts& lTexts = pData.Sales().Texts();
  // The text must exist before the next statement, which uses the looked-up entry without a null
  // check.
  if (!lTexts.PartNoSalesTextKeyExists(TLMRCustomerArticleController::kSalesTextKey))
    lTexts.CreateText(TLMRCustomerArticleController::kSalesTextKey, pDataLangISO, QString(),
                      QDateTimeToDateTime(QDateTime::currentDateTime()));
  lTexts.GetPartNoSalesText(TLMRCustomerArticleController::kSalesTextKey)
      ->Text()
      .SetLangText(pDataLangISO, vEdDescription->toPlainText());
  pData.PriceQtyUnit = TAtomarString::Create(vCoQtyUnit->currentData().toString());
  bool lOk = false;
  const int lQty = vCoPriceQty->currentText().trimmed().toInt(&lOk);
  // Only a whole number is stored: " 100 " gives 100, while "10 Stk" or an empty box gives a
  // default TAtomarInteger.
  pData.PriceQty = lOk ? TAtomarInteger::Create(qint32(lQty)) : TAtomarInteger();
  return true;
}

// A negative coordinate skips the move and leaves placement to Qt. When the user cancels, pData is
// left as it was.
bool TFoEditCustomerArticleData::Start(int pX, int pY, tPartNoPMDRawDataLMR& pData,
                                       const QString& pDataLangISO, const QString& pCurrencyISO) {
  if (!Prepare(pData, pDataLangISO, pCurrencyISO)) return false;
  if (pX >= 0 && pY >= 0) move(pX, pY);
  if (exec() != QDialog::Accepted) return false;
  return SaveToData(pData, pDataLangISO);
}

// The returned function keeps only the pointer to the parent, so the parent must still exist when
// it is called. The form lives for one call and takes over that call's hooks.
TEditCustomerArticleDialogFunc CustomerArticleDialog(QWidget* pParentForm) {
  return
      [pParentForm](tPartNoPMDRawDataLMR& pData, const QString& pLangISO, const QString& pCurrencyISO,
                    const TLangStringHookFunc& pTexts, const TCheckCustArticleNumberHookFunc& pCheckNumber) {
        TFoEditCustomerArticleData lDialog(pParentForm);
        lDialog.SetOnGetLString(pTexts);
        lDialog.SetOnCheckCustArticleData(pCheckNumber);
        int lX = -1;
        int lY = -1;
        if (pParentForm) {
          // The size has to be settled before the centre is computed, because a form not yet shown
          // has no laid-out size. With a parent centred at x 600 and a form 400 wide, the left
          // edge becomes 400.
          lDialog.adjustSize();
          const QPoint lCentre = pParentForm->geometry().center();
          lX = lCentre.x() - lDialog.width() / 2;
          lY = lCentre.y() - lDialog.height() / 2;
        }
        return lDialog.Start(lX, lY, pData, pLangISO, pCurrencyISO);
      };
}
