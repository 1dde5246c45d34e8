/*
 * Shows a compact summary of one cart: state, customer number, contact, positions and sum. Init
 * keeps the hooks, starts the position list and, if that succeeds, makes the first fill. FillData
 * fetches the document through the hook on each call and holds no pointer to it afterwards, so it
 * has to be called again whenever the cart or its data change.
 */
#include "carts/ui/FraSCDataAreaPreview.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "foundation/root/LMRBaseDataController.h"

TFraSCDataAreaPreview::TFraSCDataAreaPreview(QWidget* pParent) : QFrame(pParent) {
  setObjectName(QStringLiteral("FraSCDataAreaPreview"));
  setMinimumSize(330, 200);
  setMaximumWidth(340);
  // The object name equals the member name, which lets style sheets and findChild reach the
  // widget; the same holds for the edits below.
  auto lLabel = [this](const char* pName) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(pName));
    return l;
  };
  auto lEdit = [this](const char* pName) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(pName));
    // The fields only display the document; nothing typed could find its way back to it.
    e->setReadOnly(true);
    return e;
  };
  LaPreview = lLabel("LaPreview");
  LaCartState = lLabel("LaCartState");
  LaCustomerNumber = lLabel("LaCustomerNumber");
  LaCustomerContact = lLabel("LaCustomerContact");
  LaPositions = lLabel("LaPositions");
  LaSum = lLabel("LaSum");
  edCartState = lEdit("edCartState");
  edCustomerNumber = lEdit("edCustomerNumber");
  edCustomerContact = lEdit("edCustomerContact");
  FraSCPositionsDataLMRPreview = new TFraSCPositionsDataLMRPreview(this);
  QFont lBold = LaPreview->font();
  lBold.setBold(true);
  LaPreview->setFont(lBold);

  auto* lFields = new QFormLayout;
  lFields->addRow(LaCartState, edCartState);
  lFields->addRow(LaCustomerNumber, edCustomerNumber);
  lFields->addRow(LaCustomerContact, edCustomerContact);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->addWidget(LaPreview);
  lLayout->addLayout(lFields);
  lLayout->addWidget(LaPositions);
  // Only the list stretches, so extra height goes to the positions and not to the fields.
  lLayout->addWidget(FraSCPositionsDataLMRPreview, 1);
  lLayout->addWidget(LaSum);
  // Stays hidden until FillData has a document to show.
  FraSCPositionsDataLMRPreview->hide();
}

bool TFraSCDataAreaPreview::Init(TLMRBaseDataController* pBaseDataController,
                                 TDataViewFormatter* pDataViewFormatter,
                                 TFraSCPositionsData::TGetSCData pOnGetSCData,
                                 TLangStringHookFunc pOnGetLString) {
  vBaseDataController = pBaseDataController;
  vDataViewFormatter = pDataViewFormatter;
  // Copied here, since the originals are moved into the list frame further down; FillData and the
  // text lookup need their own.
  FOnGetSCData = pOnGetSCData;
  FOnGetLString = pOnGetLString;
  // Captions are set before the list frame starts, so they are in place even if its Init fails.
  SetLangstrings();
  show();
  const bool lResult = FraSCPositionsDataLMRPreview->Init(
      std::move(pOnGetSCData), std::move(pOnGetLString),
      vBaseDataController ? vBaseDataController->LMRCountryCurrencyController() : nullptr,
      vDataViewFormatter);
  if (lResult) {
    SetLangstrings();
    // The list's captions and the first fill wait for a successful Init, as FillData uses the list
    // frame for both the sum text and the tree.
    FraSCPositionsDataLMRPreview->SetLangStrings();
    FillData();
  }
  return lResult;
}

// LaSum is left out: its caption and amount form one text, written by FillData. After a language
// change FillData must therefore run as well.
void TFraSCDataAreaPreview::SetLangstrings() {
  LaPreview->setText(LString("IDCARTPREVIEW_TITLE", "Warenkorbvorschau"));
  LaCartState->setText(LString("IDSCHeadData_OrderStatus", "Auftragsstatus"));
  LaCustomerNumber->setText(LString("IDSCHeadData_CustomerNumber", "Kundennummer"));
  LaCustomerContact->setText(LString("IDSCHeadData_CustomerContact", "Kundenkontakt"));
  LaPositions->setText(LString("IDCARTPREVIEW_POSLISTTITLE", "Positionen"));
}

void TFraSCDataAreaPreview::FillData() {
  // Hidden first, so that without a document the list stays out of sight, and with one it
  // reappears only after the reload.
  FraSCPositionsDataLMRPreview->hide();
  TSCTemplate* lDocument = FOnGetSCData ? FOnGetSCData() : nullptr;
  if (!lDocument) return;
  TSCPositionGroup* lRoot = lDocument->Positions();
  TAtomarCurrency lSum = lRoot->GetPrice(12, 2);
  // A sum of 0 over priced positions is 0.00; only an empty cart has no sum.
  if (lRoot->PosCount() == 0) lSum.vOnRequest = true;
  // The list frame formats the amount, in the currency of the root group. An empty cart passes
  // through here too, with its sum marked vOnRequest.
  LaSum->setText(LString("IDCARTPREVIEW_POSPRICESUM", "Summe: ") +
                 FraSCPositionsDataLMRPreview->PriceText(lSum, lRoot->GetPriceCurrencyISO()));
  edCustomerNumber->setText(lDocument->Header()->CustomerNumber.vValue);
  edCartState->setText(lDocument->Header()->State->asString());
  // Offers and templates have no customer contact here; the field never
  // keeps the previous cart's.
  if (lDocument->OrderType() == kSCTypeOrder) {
    // The static cast is valid only because the order type was checked just above; for another
    // document it would read a header that is not there.
    const TCustomerContact& lContact = static_cast<TSCOrder*>(lDocument)->OrderHeader()->CustomerContact;
    // Trimming removes the joining blank when a name is missing: an empty first name with "Berg"
    // gives "Berg", and two empty names give an empty field.
    edCustomerContact->setText((lContact.Firstname + QLatin1Char(' ') + lContact.Lastname).trimmed());
  } else {
    edCustomerContact->clear();
  }
  // The tree is rebuilt while still hidden, so the previous cart's positions do not show up in
  // between.
  FraSCPositionsDataLMRPreview->ReloadPositionTree();
  FraSCPositionsDataLMRPreview->show();
  FraSCPositionsDataLMRPreview->update();
}

// These accessors return the text on display, not the document's present values, so they are as
// old as the last FillData.
QString TFraSCDataAreaPreview::SumText() const { return LaSum->text(); }
QString TFraSCDataAreaPreview::CartStateText() const { return edCartState->text(); }
QString TFraSCDataAreaPreview::CustomerNumberText() const { return edCustomerNumber->text(); }
QString TFraSCDataAreaPreview::CustomerContactText() const { return edCustomerContact->text(); }
