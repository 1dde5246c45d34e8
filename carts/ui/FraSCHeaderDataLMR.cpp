/*
 * Builds the header form of a cart and keeps the form and the cart document in step. SCDataChange
 * picks the panels for the order type, FillHeaderData copies the document into the controls and
 * UpdateAccessMode switches them on or off. In the other direction the change handlers fetch the
 * document through Editable(), which yields none while loading, and write to it. The buttons work
 * through the replaceable functions in vDialogs and refill the form after a successful choice.
 * Init has to run before edits count, because without a load-mode callback the frame is treated as
 * loading.
 */
#include "carts/ui/FraSCHeaderDataLMR.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "articles/LMRCountryCurrencyController.h"
#include "carts/SCTemplate.h"
#include "customers/CustomerDataController.h"
#include "customers/KorvaneContactPartnerController.h"
#include "customers/ui/CustomerDataDialogs.h"
#include "customers/ui/FoSelectKorvaneContactPartnerDialog.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/values/ValueConversion.h"

namespace {

// The earliest date of the date edit stands for "no date".
const QDate kNoDate(1900, 1, 1);

// The parent widget owns the panel, so callers must not delete it.
QFrame* MakePanel(QWidget* pParent, const char* pName) {
  auto* lPanel = new QFrame(pParent);
  lPanel->setObjectName(QString::fromLatin1(pName));
  return lPanel;
}

// The address boxes are for display: a block changes through its button or a new customer number,
// and FillHeaderData then writes the new text here.
QPlainTextEdit* Memo(QWidget* pParent, const char* pName) {
  auto* lMemo = new QPlainTextEdit(pParent);
  lMemo->setObjectName(QString::fromLatin1(pName));
  lMemo->setReadOnly(true);
  lMemo->setMinimumHeight(90);
  return lMemo;
}

// An unassigned value gives an empty string, so the content of vValue is not shown as a date
// nobody entered.
QString DateText(const TAtomarDateTime& pValue) {
  return pValue.vAssigned ? DateToStr(pValue.vValue) : QString();
}

}  // namespace

// Each function captures the bare pRoot pointer, so the root has to outlive the returned struct
// and its copies. The controllers are looked up at each call, not here. Without a root all
// functions stay empty, and the Change handlers test for that before they call one.
TSCHeaderDialogs SCHeaderDialogsOf(TLMRBaseDataController* pRoot) {
  TSCHeaderDialogs lDialogs;
  if (!pRoot) return lDialogs;
  // A missing controller gives an empty number, which ChangeCustomerNumber treats just like a
  // cancelled dialog.
  lDialogs.SelectCustomerNumber = [pRoot](QPoint pAt) {
    return pRoot->CustomerDataController()
               ? DialogSelectCustomerNumber(*pRoot->CustomerDataController(), pAt.x(), pAt.y())
               : QString();
  };
  // Succeeds only when the controller, its customer data and the load itself are all there; the
  // caller must not use pData after false.
  lDialogs.LoadCustomerBasedata = [pRoot](const QString& pNumber, TLMRCustomerBaseData& pData) {
    TLMRCustomerDataController* lController = pRoot->CustomerDataController();
    return lController && lController->CustomerData() &&
           lController->CustomerData()->LoadCustomerBasedata(pNumber, pData);
  };
  lDialogs.SelectContact = [pRoot](QPoint pAt, const QString& pNumber, TCustomerContact& pData) {
    return pRoot->CustomerDataController() &&
           DialogSelectCustomerContact(*pRoot->CustomerDataController(), pAt.x(), pAt.y(), pNumber, pData);
  };
  lDialogs.SelectAddress = [pRoot](QPoint pAt, const QString& pNumber, tCustomerAddress& pData) {
    return pRoot->CustomerDataController() &&
           DialogSelectCustomerAddress(*pRoot->CustomerDataController(), pAt.x(), pAt.y(), pNumber, pData);
  };
  // Takes a parent widget instead of a screen position. A null result means that no contact was
  // chosen or that there is no controller to ask.
  lDialogs.SelectKorvaneContact = [pRoot](QWidget* pParent) -> TKorvaneContactPartner* {
    if (!pRoot->KorvaneContactPartnerController()) return nullptr;
    // The country code is derived from the current region; without a country controller it stays
    // empty and the dialog still opens.
    const QString lCountry =
        pRoot->LMRCountryCurrencyController()
            ? pRoot->LMRCountryCurrencyController()->GetLKZfromCountryISO(pRoot->CurrentRegion())
            : QString();
    return ContactDialog(*pRoot->KorvaneContactPartnerController(), pParent, lCountry, lCountry,
                         pRoot->CurrentDataLanguage(), pRoot->LStringHook());
  };
  return lDialogs;
}

TfraSCHeaderDataLMR::TfraSCHeaderDataLMR(QWidget* pParent) : QFrame(pParent) {
  setObjectName(QStringLiteral("fraSCHeaderDataLMR"));
  auto* lMain = new QVBoxLayout(this);
  // Registers the label with its key and default text so that SetLangStrings can translate it
  // later. vCaptions keeps the bare char pointers, so pass string literals or other text that
  // outlives the frame. A label made without this helper, such as the percent sign, is never
  // translated.
  auto Caption = [this](QWidget* pParent, const char* pKey, const char* pDefault) {
    auto* lLabel = new QLabel(QString::fromUtf8(pDefault), pParent);
    vCaptions.push_back({lLabel, {pKey, pDefault}});
    return lLabel;
  };

  paCustomerDataHeader = MakePanel(this, "paCustomerDataHeader");
  auto* lHeader = new QFormLayout(paCustomerDataHeader);
  edCustomerNumber = new QLineEdit(paCustomerDataHeader);
  edCustomerNumber->setObjectName(QStringLiteral("edCustomerNumber"));
  // The number can't be typed, because a new customer also brings base data that
  // ChangeCustomerNumber has to load and apply.
  edCustomerNumber->setReadOnly(true);
  btChangeCustomerNumber = new QPushButton(QStringLiteral("…"), paCustomerDataHeader);
  btChangeCustomerNumber->setObjectName(QStringLiteral("btChangeCustomerNumber"));
  auto* lNumberRow = new QHBoxLayout;
  lNumberRow->addWidget(edCustomerNumber);
  lNumberRow->addWidget(btChangeCustomerNumber);
  lHeader->addRow(Caption(paCustomerDataHeader, "IDSCHeadData_CustomerNumber", "Kundennummer"), lNumberRow);
  edCustomerPriceGroup = new QLineEdit(paCustomerDataHeader);
  edCustomerPriceGroup->setObjectName(QStringLiteral("edCustomerPriceGroup"));
  lHeader->addRow(Caption(paCustomerDataHeader, "IDSCHeadData_CustPriceGroup", "Kundenpreisgruppe"),
                  edCustomerPriceGroup);
  edProjectName = new QLineEdit(paCustomerDataHeader);
  edProjectName->setObjectName(QStringLiteral("edProjectName"));
  edProjectName->setMaxLength(10);
  lHeader->addRow(Caption(paCustomerDataHeader, "IDSCHeadData_ProjectName", "Projektkennzeichen"),
                  edProjectName);
  // This panel sits inside the customer panel, so it can be hidden alone, but it also disappears
  // or is disabled together with its parent.
  paProjectRebate = MakePanel(paCustomerDataHeader, "paProjectRebate");
  auto* lRebate = new QHBoxLayout(paProjectRebate);
  lRebate->setContentsMargins(0, 0, 0, 0);
  lRebate->addWidget(Caption(paProjectRebate, "IDSCHeadData_ProjectRebate", "Rabatt"));
  edProjectRebate = new QLineEdit(paProjectRebate);
  edProjectRebate->setObjectName(QStringLiteral("edProjectRebate"));
  edProjectRebate->setAlignment(Qt::AlignRight);
  edProjectRebate->setMaximumWidth(80);
  lRebate->addWidget(edProjectRebate);
  lRebate->addWidget(new QLabel(QStringLiteral("%"), paProjectRebate));
  LaProjectRebateError = new QLabel(paProjectRebate);
  LaProjectRebateError->setObjectName(QStringLiteral("LaProjectRebateError"));
  LaProjectRebateError->setStyleSheet(QStringLiteral("color: #990000"));
  // Stays hidden until ProjectRebateChanged rejects an input.
  LaProjectRebateError->hide();
  lRebate->addWidget(LaProjectRebateError);
  lRebate->addStretch();
  lHeader->addRow(paProjectRebate);
  lMain->addWidget(paCustomerDataHeader);

  // The state box has a panel of its own because it follows other rules than the order fields: it
  // is shown for offers too and stays enabled on a read-only cart.
  paCustomerDataOrderHeader2 = MakePanel(this, "paCustomerDataOrderHeader2");
  auto* lState = new QFormLayout(paCustomerDataOrderHeader2);
  CoOrderStatus = new QComboBox(paCustomerDataOrderHeader2);
  CoOrderStatus->setObjectName(QStringLiteral("CoOrderStatus"));
  lState->addRow(Caption(paCustomerDataOrderHeader2, "IDSCHeadData_OrderStatus", "Auftragsstatus"),
                 CoOrderStatus);
  lMain->addWidget(paCustomerDataOrderHeader2);

  paCustomerDataOrderHeader = MakePanel(this, "paCustomerDataOrderHeader");
  auto* lOrder = new QFormLayout(paCustomerDataOrderHeader);
  edOrderdate = new QLineEdit(paCustomerDataOrderHeader);
  edOrderdate->setObjectName(QStringLiteral("edOrderdate"));
  // Disabled for good: UpdateAccessMode leaves this field out of its list, and enabling the
  // surrounding panel does not undo an explicit disable.
  edOrderdate->setEnabled(false);
  lOrder->addRow(Caption(paCustomerDataOrderHeader, "IDSCHeadData_Orderdate", "Bestelldatum"), edOrderdate);
  edReqDeliverydate = new QDateEdit(paCustomerDataOrderHeader);
  edReqDeliverydate->setObjectName(QStringLiteral("edReqDeliverydate"));
  edReqDeliverydate->setCalendarPopup(true);
  // Qt shows the special text when the date equals the minimum, so the minimum must be kNoDate for
  // the field to look blank. The text is one space because an empty string would switch the
  // feature off and show 01.01.1900 or its local form.
  edReqDeliverydate->setMinimumDate(kNoDate);
  edReqDeliverydate->setSpecialValueText(QStringLiteral(" "));
  edReqDeliverydate->setDate(kNoDate);
  lOrder->addRow(Caption(paCustomerDataOrderHeader, "IDSCHeadData_ReqDeliverydate", "Wunschliefertermin"),
                 edReqDeliverydate);
  LaReqDeliverydateInfo = Caption(paCustomerDataOrderHeader, "IDSCHeadData_ReqDeliverydateInfo",
                                  "Falls Sie keinen Wunschliefertermin angeben, wird das Auftragsdatum + 2 "
                                  "Tage angenommen.");
  LaReqDeliverydateInfo->setObjectName(QStringLiteral("LaReqDeliverydateInfo"));
  LaReqDeliverydateInfo->setWordWrap(true);
  lOrder->addRow(LaReqDeliverydateInfo);
  lMain->addWidget(paCustomerDataOrderHeader);

  paCustomerDataOfferHeader = MakePanel(this, "paCustomerDataOfferHeader");
  auto* lOffer = new QFormLayout(paCustomerDataOfferHeader);
  edAdditionalCalculationFactor = new QLineEdit(paCustomerDataOfferHeader);
  edAdditionalCalculationFactor->setObjectName(QStringLiteral("edAdditionalCalculationFactor"));
  lOffer->addRow(Caption(paCustomerDataOfferHeader, "IDSCHeadData_AddCalcFactor", "Zuschlagsfaktor"),
                 edAdditionalCalculationFactor);
  lMain->addWidget(paCustomerDataOfferHeader);

  paCustomerDataAddresses = MakePanel(this, "paCustomerDataAddresses");
  auto* lAddresses = new QGridLayout(paCustomerDataAddresses);
  meCompanyAddress = Memo(paCustomerDataAddresses, "meCompanyAddress");
  meCustomerContact = Memo(paCustomerDataAddresses, "meCustomerContact");
  meDeliveryAddress = Memo(paCustomerDataAddresses, "meDeliveryAddress");
  meKorvaneContact = Memo(paCustomerDataAddresses, "meKorvaneContact");
  btChangeCustomerContact = new QPushButton(QStringLiteral("…"), paCustomerDataAddresses);
  btChangeCustomerContact->setObjectName(QStringLiteral("btChangeCustomerContact"));
  btChangeKorvaneContact = new QPushButton(QStringLiteral("…"), paCustomerDataAddresses);
  btChangeKorvaneContact->setObjectName(QStringLiteral("btChangeKorvaneContact"));
  btChangeDeliveryAddress = new QPushButton(QStringLiteral("…"), paCustomerDataAddresses);
  btChangeDeliveryAddress->setObjectName(QStringLiteral("btChangeDeliveryAddress"));
  // Ties each caption to its memo and button. The company address has no button, since it isn't
  // chosen separately here.
  struct TBlock {
    const char* Key;
    const char* Default;
    QPlainTextEdit* Memo;
    QPushButton* Button;
  };
  const TBlock lBlocks[] = {
      {"IDSCHeadData_BuyerAddress", "Firmenanschrift", meCompanyAddress, nullptr},
      {"IDSCHeadData_CustomerContact", "Kundenkontakt", meCustomerContact, btChangeCustomerContact},
      {"IDSCHeadData_DeliveryAddress", "Lieferadresse", meDeliveryAddress, btChangeDeliveryAddress},
      {"IDSCHeadData_KorvaneContact", "Korvane-Ansprechpartner", meKorvaneContact, btChangeKorvaneContact}};
  // Lays the blocks out in two columns, with the title on an even row and the memo on the row
  // below. For example, i = 3 gives (3 / 2) * 2 = 2, so its title goes to row 2, its memo to row
  // 3, both in column 1. The loop bound has to match the length of lBlocks.
  for (int i = 0; i < 4; ++i) {
    const TBlock& lBlock = lBlocks[i];
    auto* lTitle = new QHBoxLayout;
    lTitle->addWidget(Caption(paCustomerDataAddresses, lBlock.Key, lBlock.Default));
    lTitle->addStretch();
    if (lBlock.Button) lTitle->addWidget(lBlock.Button);
    lAddresses->addLayout(lTitle, (i / 2) * 2, i % 2);
    lAddresses->addWidget(lBlock.Memo, (i / 2) * 2 + 1, i % 2);
  }
  lMain->addWidget(paCustomerDataAddresses);
  lMain->addStretch();

  // The signal activated comes only from a user's choice, so refilling the list in FillHeaderData
  // does not call StateChosen. The item text is passed on, not the index, because the entries
  // depend on the document.
  connect(CoOrderStatus, &QComboBox::activated, this,
          [this](int pIndex) { StateChosen(CoOrderStatus->itemText(pIndex)); });
  // Factor and rebate are taken over on editingFinished, so that half-typed numbers are neither
  // checked nor recalculated. Price group and project name use textEdited and reach the document
  // with every keystroke; setText does not emit that signal.
  connect(edAdditionalCalculationFactor, &QLineEdit::editingFinished, this,
          &TfraSCHeaderDataLMR::AdditionalCalculationFactorChanged);
  connect(edCustomerPriceGroup, &QLineEdit::textEdited, this,
          &TfraSCHeaderDataLMR::CustomerPriceGroupChanged);
  connect(edProjectName, &QLineEdit::textEdited, this, &TfraSCHeaderDataLMR::ProjectNameChanged);
  connect(edProjectRebate, &QLineEdit::editingFinished, this, &TfraSCHeaderDataLMR::ProjectRebateChanged);
  // Unlike textEdited, dateChanged is also emitted when code sets the date, which is why
  // FillHeaderData blocks it.
  connect(edReqDeliverydate, &QDateEdit::dateChanged, this, &TfraSCHeaderDataLMR::ReqDeliverydateChanged);
  connect(btChangeCustomerNumber, &QPushButton::clicked, this, &TfraSCHeaderDataLMR::ChangeCustomerNumber);
  connect(btChangeCustomerContact, &QPushButton::clicked, this, &TfraSCHeaderDataLMR::ChangeCustomerContact);
  connect(btChangeDeliveryAddress, &QPushButton::clicked, this, &TfraSCHeaderDataLMR::ChangeDeliveryAddress);
  connect(btChangeKorvaneContact, &QPushButton::clicked, this, &TfraSCHeaderDataLMR::ChangeKorvaneContact);
}

// Only stores the callbacks and shows nothing yet. Most may be empty: no settings count as 0, no
// document getter means no document, and no recalculation hook means no call. An empty load-mode
// callback, however, keeps all edits out of the document.
bool TfraSCHeaderDataLMR::Init(TSCHeaderDialogs pDialogs, TNotify pOnStateChanged,
                               TGetLoadMode pOnGetLoadMode, TNotify pOnRecalcDataChanged,
                               TGetSCData pOnGetSCData, TSCGetCartSettingsFunc pOnGetSettings,
                               TLangStringHookFunc pOnGetLString) {
  vDialogs = std::move(pDialogs);
  FOnStateChanged = std::move(pOnStateChanged);
  FOnGetLoadMode = std::move(pOnGetLoadMode);
  FOnRecalcDataChanged = std::move(pOnRecalcDataChanged);
  FOnGetSCData = std::move(pOnGetSCData);
  FOnGetSettings = std::move(pOnGetSettings);
  FOnGetLString = std::move(pOnGetLString);
  return true;
}

// Can be repeated after a change of language, since each text is looked up again from its key and
// not from the label's current text.
void TfraSCHeaderDataLMR::SetLangStrings() {
  for (const auto& [lLabel, lText] : vCaptions) lLabel->setText(LString(lText.first, lText.second));
}

// Sets visibility only; values come from FillHeaderData. An order shows the order panel, an offer
// the factor panel, and both show state and addresses. A template is left with the customer panel.
// Without a document the panels stay as they are.
void TfraSCHeaderDataLMR::SCDataChange() {
  TSCTemplate* lData = Data();
  if (!lData) return;
  const qint32 lType = lData->OrderType();
  paCustomerDataOfferHeader->setVisible(lType == kSCTypeOffer);
  paCustomerDataOrderHeader->setVisible(lType == kSCTypeOrder);
  paCustomerDataOrderHeader2->setVisible(lType != kSCTypeTemplate);
  paCustomerDataAddresses->setVisible(lType != kSCTypeTemplate);
  paCustomerDataHeader->setVisible(true);
  // The rebate row needs both the settings bit and an order; without a settings callback the bit
  // is missing and the row is hidden.
  const TSCCartSettings lSettings = FOnGetSettings ? FOnGetSettings() : 0;
  paProjectRebate->setVisible((lSettings & csAllowProjectRebates) && lType == kSCTypeOrder);
}

// Also runs outside load mode, after a choice in one of the dialogs, so filling a control must not
// trigger its change handler. Without a document the old contents stay.
void TfraSCHeaderDataLMR::FillHeaderData() {
  TSCTemplate* lData = Data();
  if (!lData) return;
  TSCHeader* lHeader = lData->Header();
  try {
    // The casts below rely on the order type: orders and offers have a header with addresses, a
    // template does not. Keep this test ahead of them.
    if (lData->OrderType() == kSCTypeOrder || lData->OrderType() == kSCTypeOffer) {
      QString lCurrent;
      const QStringList lEntries = SCStateEntries(lData, lCurrent);
      CoOrderStatus->clear();
      CoOrderStatus->addItems(lEntries);
      // SCStateEntries returns the list and puts the current entry into lCurrent. If that text is
      // not in the list, findText gives -1 and the box shows no selection.
      CoOrderStatus->setCurrentIndex(CoOrderStatus->findText(lCurrent));
      auto* lWith = static_cast<TSCHeaderWithAdresses*>(lHeader);
      meCompanyAddress->setPlainText(lWith->CompanyAddress.CompleteText());
      meCustomerContact->setPlainText(lWith->CustomerContact.CompleteText());
      meDeliveryAddress->setPlainText(lWith->DeliveryAddress.CompleteText());
      meKorvaneContact->setPlainText(lWith->KorvaneContact.CompleteText(false));
    }
    if (lData->OrderType() == kSCTypeOrder) {
      TSCOrderHeader* lOrder = static_cast<TSCOrder*>(lData)->OrderHeader();
      edOrderdate->setText(DateText(lOrder->OrderDate));
      // Without the blocker, setDate would call ReqDeliverydateChanged, which would write the date
      // back and mark the cart as modified merely for being shown.
      const QSignalBlocker lBlock(edReqDeliverydate);
      edReqDeliverydate->setDate(
          lOrder->ReqDeliveryDate.vAssigned ? DateTimeToQDate(lOrder->ReqDeliveryDate.vValue) : kNoDate);
    } else if (lData->OrderType() == kSCTypeOffer) {
      const TAtomarFloat& lFactor = static_cast<TSCOffer*>(lData)->OfferHeader()->AdditionalCalculationFactor;
      edAdditionalCalculationFactor->setText(lFactor.vAssigned ? FormatFloatNumber(lFactor.vValue, 2)
                                                               : QString());
    }
  } catch (...) {
    // A broken part of the header leaves the rest shown.
  }
  // From here on the fields are those of the common header, so they are filled for templates as
  // well.
  edCustomerNumber->setText(lHeader->CustomerNumber.vValue);
  edProjectName->setText(lHeader->ProjectID.vValue);
  // An unassigned rebate is shown as zero with two decimals, just as ProjectRebateChanged reads an
  // empty field as zero.
  edProjectRebate->setText(
      FormatCurrNumber(lHeader->ProjectRebate.vAssigned ? lHeader->ProjectRebate.vValue : Currency(), 2));
  // The field shows the stored rebate again, so an earlier error message no longer applies.
  LaProjectRebateError->hide();
  edCustomerPriceGroup->setText(lHeader->CustomerPriceGroup.vValue);
  // The dialogs for these three blocks make sense only for a chosen customer. UpdateAccessMode
  // sets the same buttons, so the later of the two calls decides; while the address panel is
  // disabled they can't be used either way.
  const bool lHasCustomer = !edCustomerNumber->text().isEmpty();
  for (QPushButton* lButton : {btChangeDeliveryAddress, btChangeKorvaneContact, btChangeCustomerContact})
    lButton->setEnabled(lHasCustomer);
}

// Read-only carts are protected here, through disabled controls: Editable() checks for loading and
// for a document, not for IsReadonly(). A new input control therefore has to be covered by this
// list or by a panel in it.
void TfraSCHeaderDataLMR::UpdateAccessMode() {
  TSCTemplate* lData = Data();
  const bool lEnabled = lData && !lData->IsReadonly();
  // The state box stays usable: choosing a state is how a read-only cart
  // becomes editable again.
  for (QWidget* lWidget : std::initializer_list<QWidget*>{
           paCustomerDataOfferHeader, paCustomerDataAddresses, paCustomerDataOrderHeader,
           paCustomerDataHeader, edCustomerNumber, edCustomerPriceGroup, edAdditionalCalculationFactor,
           edReqDeliverydate, edProjectName, edProjectRebate, meCompanyAddress, meCustomerContact,
           meDeliveryAddress, meKorvaneContact, btChangeCustomerNumber, btChangeCustomerContact,
           btChangeKorvaneContact, btChangeDeliveryAddress})
    lWidget->setEnabled(lEnabled);
  paCustomerDataOrderHeader2->setEnabled(lData != nullptr);
}

// Works on a read-only cart too. If SCApplyStateText refuses the text, nothing is announced. After
// a change the owner's callback takes over; only without one does the frame refresh its own access
// mode.
void TfraSCHeaderDataLMR::StateChosen(const QString& pText) {
  TSCTemplate* lData = Editable();
  if (!lData || !SCApplyStateText(lData, pText)) return;
  if (FOnStateChanged)
    FOnStateChanged();
  else
    UpdateAccessMode();
}

void TfraSCHeaderDataLMR::AdditionalCalculationFactorChanged() {
  TSCTemplate* lData = Editable();
  if (!lData || lData->OrderType() != kSCTypeOffer) return;
  TAtomarFloat& lFactor = static_cast<TSCOffer*>(lData)->OfferHeader()->AdditionalCalculationFactor;
  const TAtomarFloat lNew = TAtomarFloat::Create(edAdditionalCalculationFactor->text());
  // The signal editingFinished also comes when the field merely loses focus, so an equal value
  // must not mark the cart as modified. Two unassigned factors count as equal whatever their
  // vValue holds; an emptied field against a stored factor counts as a change.
  if (lNew.vAssigned == lFactor.vAssigned && (!lNew.vAssigned || lNew.vValue == lFactor.vValue)) return;
  lFactor = lNew;
  RecalcDataChanged();
  lData->SetModified(true);
}

void TfraSCHeaderDataLMR::CustomerPriceGroupChanged() {
  TSCTemplate* lData = Editable();
  if (!lData) return;
  lData->Header()->CustomerPriceGroup = TAtomarString::Create(edCustomerPriceGroup->text());
  lData->SetModified(true);
}

void TfraSCHeaderDataLMR::ProjectNameChanged() {
  TSCTemplate* lData = Editable();
  if (!lData) return;
  lData->Header()->ProjectID = TAtomarString::Create(edProjectName->text());
  lData->SetModified(true);
}

// Checks before it writes, so the document never receives a rebate that SCProjectRebateValid
// refuses. A refused text stays in the field beside the message while the document keeps its old
// value.
void TfraSCHeaderDataLMR::ProjectRebateChanged() {
  TSCTemplate* lData = Editable();
  if (!lData) return;
  TAtomarCurrency& lRebate = lData->Header()->ProjectRebate;
  const QString lText = edProjectRebate->text().trimmed();
  // An empty field means a rebate of zero and is stored as an assigned value; text that can't be
  // converted stays unassigned and is refused below.
  const TAtomarCurrency lNew =
      lText.isEmpty() ? TAtomarCurrency::Create(Currency()) : TAtomarCurrency::Create(lText);
  if (!lNew.vAssigned || !SCProjectRebateValid(lNew.vValue.ToDouble())) {
    LaProjectRebateError->setText(
        LString("IDSCHeadData_ProjectRebateRange", "Der Rabatt muss mindestens 0 und unter 100 % liegen."));
    LaProjectRebateError->show();
    return;
  }
  LaProjectRebateError->hide();
  // Leaving the field without a change ends here and causes no recalculation. Only an assigned
  // rebate counts as equal, since an unassigned one has no value to compare.
  if (lRebate.vAssigned && lRebate.vValue == lNew.vValue) return;
  lRebate = lNew;
  lData->SetModified(true);
  RecalcDataChanged();
}

// Translates the placeholder back: kNoDate becomes an unassigned value, so 1900-01-01 is not
// stored as a requested date. Any other date is stored as picked.
void TfraSCHeaderDataLMR::ReqDeliverydateChanged() {
  TSCTemplate* lData = Editable();
  if (!lData || lData->OrderType() != kSCTypeOrder) return;
  const QDate lDate = edReqDeliverydate->date();
  static_cast<TSCOrder*>(lData)->OrderHeader()->ReqDeliveryDate =
      lDate == kNoDate ? TAtomarDateTime() : TAtomarDateTime::Create(DateToDateTime(lDate));
  lData->SetModified(true);
}

// The button's top left corner in screen coordinates, where the dialogs open.
QPoint TfraSCHeaderDataLMR::DialogPos(QWidget* pButton) const { return pButton->mapToGlobal(QPoint(0, 0)); }

void TfraSCHeaderDataLMR::RecalcDataChanged() {
  if (FOnRecalcDataChanged) FOnRecalcDataChanged();
}

// Nothing is written until a number has been chosen and its base data loaded, so a cancelled
// dialog or a failed load leaves the old customer whole. The form is refilled last, because
// SCApplyCustomer changes the document and not the controls.
void TfraSCHeaderDataLMR::ChangeCustomerNumber() {
  TSCTemplate* lData = Editable();
  if (!lData || !vDialogs.SelectCustomerNumber) return;
  const QString lNumber = vDialogs.SelectCustomerNumber(DialogPos(btChangeCustomerNumber));
  if (lNumber.isEmpty()) return;
  TLMRCustomerBaseData lBase;
  if (!vDialogs.LoadCustomerBasedata || !vDialogs.LoadCustomerBasedata(lNumber, lBase)) return;
  SCApplyCustomer(lData, lBase);
  RecalcDataChanged();
  FillHeaderData();
}

// Templates are turned away before the cast, as their header has no address blocks. The dialog
// gets the cart's customer number, and the header is touched only if it reports a choice.
void TfraSCHeaderDataLMR::ChangeCustomerContact() {
  TSCTemplate* lData = Editable();
  if (!lData || lData->OrderType() == kSCTypeTemplate || !vDialogs.SelectContact) return;
  auto* lHeader = static_cast<TSCHeaderWithAdresses*>(lData->Header());
  TCustomerContact lContact;
  if (!vDialogs.SelectContact(DialogPos(btChangeCustomerContact), lHeader->CustomerNumber.vValue, lContact))
    return;
  lHeader->CustomerContact.LoadFrom(&lContact);
  lHeader->SetModified(true);
  FillHeaderData();
}

void TfraSCHeaderDataLMR::ChangeDeliveryAddress() {
  TSCTemplate* lData = Editable();
  if (!lData || lData->OrderType() == kSCTypeTemplate || !vDialogs.SelectAddress) return;
  auto* lHeader = static_cast<TSCHeaderWithAdresses*>(lData->Header());
  // Starts as an empty address of the delivery type, which the dialog then fills.
  tCustomerAddress lAddress(QString(), QString(), catDeliveryAddress);
  if (!vDialogs.SelectAddress(DialogPos(btChangeDeliveryAddress), lHeader->CustomerNumber.vValue, lAddress))
    return;
  lHeader->DeliveryAddress.LoadFrom(&lAddress);
  lHeader->SetModified(true);
  FillHeaderData();
}

// The returned contact is not owned by this frame: read it, but don't delete it. Null means
// nothing was chosen and leaves the header alone.
void TfraSCHeaderDataLMR::ChangeKorvaneContact() {
  TSCTemplate* lData = Editable();
  if (!lData || lData->OrderType() == kSCTypeTemplate || !vDialogs.SelectKorvaneContact) return;
  TKorvaneContactPartner* lContact = vDialogs.SelectKorvaneContact(window());
  if (!lContact) return;
  auto* lHeader = static_cast<TSCHeaderWithAdresses*>(lData->Header());
  lHeader->KorvaneContact.LoadFrom(lContact);
  lHeader->SetModified(true);
  FillHeaderData();
}
