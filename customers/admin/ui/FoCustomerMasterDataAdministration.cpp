/*
 * Builds the customer window and keeps its panes in step with the current customer held by
 * TCustomerMasterDataActions. Input arrives from the toolbar menus, the three choice boxes and the
 * contact button; it changes data through vActions or the customer controller, and RefreshDisplay
 * then redraws the panes from vActions->Current(). In the other direction Hooks() lends vActions
 * the edit dialogs and message boxes, all parented to this window. Init makes the menus and
 * belongs before Show, which fills the list and blocks until the window closes.
 */
#include "customers/admin/ui/FoCustomerMasterDataAdministration.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "customers/KorvaneContactPartnerController.h"
#include "customers/admin/ui/FoEditCustomerContact.h"
#include "customers/admin/ui/FoEditSupplierContact.h"
#include "foundation/log/LogInfo.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/MenuController.h"

namespace {

// Read-only because the text is composed from the current customer on each refresh; changes go
// through the edit dialogs in Hooks().
QPlainTextEdit* Memo(QWidget* pOwner, const char* pName) {
  auto* lMemo = new QPlainTextEdit(pOwner);
  lMemo->setObjectName(QLatin1String(pName));
  lMemo->setReadOnly(true);
  return lMemo;
}

QComboBox* Choice(QWidget* pOwner, const char* pName) {
  auto* lBox = new QComboBox(pOwner);
  lBox->setObjectName(QLatin1String(pName));
  return lBox;
}

}  // namespace

// Every child widget is owned by its Qt parent, so the raw pointers need no cleanup. The menus are
// still missing after construction; Init makes them.
TFoCustomerMasterDataAdministration::TFoCustomerMasterDataAdministration(
    QWidget* pOwner, TCustomerMasterDataWindowServices pServices)
    : QDialog(pOwner), vServices(std::move(pServices)) {
  setObjectName(QStringLiteral("FoCustomerMasterDataAdministration"));
  setWindowFlag(Qt::Tool, true);
  resize(717, 464);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  vToolBar = new QToolBar(this);
  vToolBar->setObjectName(QStringLiteral("advTBMnuMain"));
  lLayout->addWidget(vToolBar);

  paCustomerNumberSelection = new QWidget(this);
  paCustomerNumberSelection->setObjectName(QStringLiteral("paCustomerNumberSelection"));
  auto* lSelection = new QGridLayout(paCustomerNumberSelection);
  vTitleCustomer = new QLabel(paCustomerNumberSelection);
  CoCustomerNumberSelection = Choice(paCustomerNumberSelection, "CoCustomerNumberSelection");
  vTitleGroup = new QLabel(paCustomerNumberSelection);
  edCustomerPriceGroup = new QLineEdit(paCustomerNumberSelection);
  edCustomerPriceGroup->setObjectName(QStringLiteral("edCustomerPriceGroup"));
  edCustomerPriceGroup->setReadOnly(true);
  lSelection->addWidget(vTitleCustomer, 0, 0);
  lSelection->addWidget(CoCustomerNumberSelection, 0, 1);
  lSelection->addWidget(vTitleGroup, 0, 2);
  lSelection->addWidget(edCustomerPriceGroup, 0, 3);
  lLayout->addWidget(paCustomerNumberSelection);

  paClientArea = new QWidget(this);
  paClientArea->setObjectName(QStringLiteral("paClientArea"));
  // Two columns of panes: a heading, choice box or button in rows 0 and 2, its text below in rows
  // 1 and 3. The info link spans both columns in row 4.
  auto* lClient = new QGridLayout(paClientArea);
  vTitleCompany = new QLabel(paClientArea);
  meCompanyAddress = Memo(paClientArea, "meCompanyAddress");
  coSelectCurrentDeliveryAddress = Choice(paClientArea, "coSelectCurrentDeliveryAddress");
  meDeliveryAddress = Memo(paClientArea, "meDeliveryAddress");
  CoSelectCustomercontact = Choice(paClientArea, "CoSelectCustomercontact");
  meCustomerContact = Memo(paClientArea, "meCustomerContact");
  btSetKorvaneContact = new QPushButton(paClientArea);
  btSetKorvaneContact->setObjectName(QStringLiteral("btSetKorvaneContact"));
  meKorvaneContact = Memo(paClientArea, "meKorvaneContact");
  HLaInfoLink = new QLabel(paClientArea);
  HLaInfoLink->setObjectName(QStringLiteral("HLaInfoLink"));
  HLaInfoLink->setTextFormat(Qt::RichText);
  // With this off the label emits linkActivated instead of opening the address itself, so every
  // click passes the scheme check in OpenLink.
  HLaInfoLink->setOpenExternalLinks(false);
  HLaInfoLink->setWordWrap(true);
  lClient->addWidget(vTitleCompany, 0, 0);
  lClient->addWidget(meCompanyAddress, 1, 0);
  lClient->addWidget(coSelectCurrentDeliveryAddress, 0, 1);
  lClient->addWidget(meDeliveryAddress, 1, 1);
  lClient->addWidget(CoSelectCustomercontact, 2, 0);
  lClient->addWidget(meCustomerContact, 3, 0);
  lClient->addWidget(btSetKorvaneContact, 2, 1);
  lClient->addWidget(meKorvaneContact, 3, 1);
  lClient->addWidget(HLaInfoLink, 4, 0, 1, 2);
  lLayout->addWidget(paClientArea, 1);

  // Hooks() copies functions out of vServices, so the services must already be in place here.
  vActions = std::make_unique<TCustomerMasterDataActions>(vServices.Customers, vServices.Contacts, Hooks());

  // activated fires for the user's choice only, not for setCurrentIndex, so filling the list in
  // code never switches the customer.
  connect(CoCustomerNumberSelection, &QComboBox::activated, this, [this](int pIndex) {
    if (pIndex >= 0 &&
        vServices.Customers->SetActiveCustomerNumber(CoCustomerNumberSelection->itemText(pIndex)))
      RefreshDisplay();
  });
  // Row 0 is no choice, and the rows after it are shifted by one: picking row 3 calls
  // ChooseDeliveryAddress(2). The box goes back to row 0 afterwards, even when the choice was
  // refused.
  connect(coSelectCurrentDeliveryAddress, &QComboBox::activated, this, [this](int pIndex) {
    if (pIndex > 0 && vActions->ChooseDeliveryAddress(pIndex - 1)) RefreshDisplay();
    coSelectCurrentDeliveryAddress->setCurrentIndex(0);
  });
  // Same shift by one as for the delivery addresses.
  connect(CoSelectCustomercontact, &QComboBox::activated, this, [this](int pIndex) {
    if (pIndex > 0 && vActions->ChooseContact(pIndex - 1)) RefreshDisplay();
    CoSelectCustomercontact->setCurrentIndex(0);
  });
  // Takes the menu's route, so the changed flag and the refresh are handled in one place.
  connect(btSetKorvaneContact, &QPushButton::clicked, this,
          [this] { DoMenuAction(QStringLiteral("MNUCBD_Customer_KorvaneContact")); });
  connect(HLaInfoLink, &QLabel::linkActivated, this, &TFoCustomerMasterDataAdministration::OpenLink);
}

// Defined here because the header only forward-declares TLMRMenuController, and unique_ptr needs
// the complete type to delete it.
TFoCustomerMasterDataAdministration::~TFoCustomerMasterDataAdministration() = default;

QString TFoCustomerMasterDataAdministration::Text(const char* pKey, const char* pDefault) const {
  return HookText(vServices.LString, pKey, pDefault);
}

// The lambdas hold this and look up vServices when called; that works because the window owns
// vActions and outlives it. Each edit hook lets the dialog work on its own object and writes back
// only after Edit returned true, so Cancel leaves the caller's data untouched.
TCustomerMasterDataHooks TFoCustomerMasterDataAdministration::Hooks() {
  TCustomerMasterDataHooks h;
  h.LString = vServices.LString;
  h.WriteSetting = vServices.WriteSetting;
  h.EditAddress = [this](TCustomerNumber& pNumber, tCustomerAddress& pAddress, tCustomerAddressType pType,
                         const TCustomerNumberCheck& pNumberOK) {
    TFoEditCustomerAddress lDialog(this, vServices.States);
    lDialog.OnGetLString = vServices.LString;
    lDialog.OnFillCountryCombo = vServices.FillCountryCombo;
    lDialog.OnCustomerNumberOK = pNumberOK;
    lDialog.OnShowError = vServices.ShowError;
    lDialog.Number() = pNumber;
    lDialog.Address().LoadFrom(&pAddress);
    if (!lDialog.Edit(pType, this)) return false;
    pNumber = lDialog.Number();
    pAddress.LoadFrom(&lDialog.Address());
    return true;
  };
  // Unlike EditAddress, only the contact is written back; pNumber keeps its value whatever the
  // dialog holds.
  h.EditContact = [this](TCustomerNumber& pNumber, TCustomerContact& pContact) {
    TFoEditCustomerContact lDialog(this);
    lDialog.OnGetLString = vServices.LString;
    lDialog.Number() = pNumber;
    lDialog.Contact().LoadFrom(&pContact);
    if (!lDialog.Edit(this)) return false;
    pContact.LoadFrom(&lDialog.Contact());
    return true;
  };
  h.EditSupplierContact = [this](TKorvaneContactPartner& pContact) {
    TFoEditSupplierContact lDialog(this, vServices.States);
    lDialog.OnGetLString = vServices.LString;
    lDialog.OnFillCountryCombo = vServices.FillCountryCombo;
    lDialog.Contact().LoadFrom(&pContact);
    if (!lDialog.Edit(this)) return false;
    pContact.LoadFrom(&lDialog.Contact());
    return true;
  };
  // Null when no chooser is bound, so the receiver has to cope with a missing contact.
  h.ChooseKorvaneContact = [this](const QString& pPreset) -> TKorvaneContactPartner* {
    return vServices.ChooseKorvaneContact ? vServices.ChooseKorvaneContact(this, pPreset) : nullptr;
  };
  // In the fallback box the two captions replace Yes and No in that order, and any result other
  // than mrYes counts as a refusal.
  h.AskDelete = [this](const QString& pTitle, const QString& pText, const QString& pDelete,
                       const QString& pCancel) {
    if (vServices.AskDelete) return vServices.AskDelete(this, pTitle, pText, pDelete, pCancel);
    return ShowMessageBox(this, pText, pTitle, mbtYes | mbtNo, {pDelete, pCancel}) == mrYes;
  };
  h.ShowError = [this](const QString& pText) {
    if (vServices.ShowError)
      vServices.ShowError(this, pText);
    else
      ShowMessageBox(this, pText, windowTitle(), mbtOK, {QStringLiteral("OK")});
  };
  return h;
}

// The language hook and the action handler are set before the toolbar is filled. Returns false
// when the toolbar could not be filled.
bool TFoCustomerMasterDataAdministration::Init() {
  vMenus = std::make_unique<TLMRMenuController>(vServices.MenuData);
  vMenus->SetONLangISOHook(vServices.LString);
  vMenus->SetOnMenuAction([this](QObject*, const QString& pKey, bool& pDone) {
    DoMenuAction(pKey);
    // Set for every key, also for those DoMenuAction does nothing with.
    pDone = true;
  });
  SetLangStrings();
  return vMenus->FillToolbar(QStringLiteral("CUSTOMERBASEDATA_MAIN"), vToolBar);
}

void TFoCustomerMasterDataAdministration::SetLangStrings() {
  setWindowTitle(Text("IDCBDA_Title", "Kundendaten Administration"));
  vTitleCustomer->setText(Text("IDCBDA_CustomerSelection", "Kunde"));
  vTitleGroup->setText(Text("IDCBDA_CustomerGroup", "Kundengruppe"));
  vTitleCompany->setText(Text("IDCBDA_CompanyAddress", "Firmenanschrift"));
  btSetKorvaneContact->setText(Text("IDCBDA_ButtonSetKorvaneContact", "Korvane Ansprechpartner wählen"));
}

// Sets the texts again, so a language changed since Init is picked up.
void TFoCustomerMasterDataAdministration::Show(QWidget* pParent) {
  SetLangStrings();
  FillCustomerList();
  // Centre minus half the own size gives the top left corner. A top-level parent at (100, 100)
  // sized 1000 x 800 has its centre at (599, 499); with this window at 717 x 464 its own centre is
  // (358, 231), so it moves to (241, 268).
  if (pParent) move(pParent->geometry().center() - rect().center());
  if (CoCustomerNumberSelection->count() == 0) {
    // Nothing to show yet: the first customer is made right away, over the shown window.
    QTimer::singleShot(0, this, [this] { DoMenuAction(QStringLiteral("MNUCBD_Customer_New")); });
  }
  // Blocks until the window is closed. The zero timer above can fire only once this event loop
  // runs.
  exec();
}

// Needed whenever a customer may have been added, removed or renumbered; for other changes
// RefreshDisplay is enough, and it is called at the end here too.
void TFoCustomerMasterDataAdministration::FillCustomerList() {
  QStringList lNumbers;
  vServices.Customers->FillCustomerNumberStringList(lNumbers);
  CoCustomerNumberSelection->clear();
  CoCustomerNumberSelection->addItems(lNumbers);
  // Adding items to an empty box selects the first one, so the index is set explicitly. A current
  // number missing from the list gives -1, which leaves the box without a selection.
  CoCustomerNumberSelection->setCurrentIndex(lNumbers.indexOf(vActions->Current().Number().Number()));
  paCustomerNumberSelection->setVisible(!lNumbers.isEmpty());
  RefreshDisplay();
}

// The panes are filled even while hidden, so Current() has to return a usable object when there is
// no customer.
void TFoCustomerMasterDataAdministration::RefreshDisplay() {
  // Keeps a refresh that is triggered from within a refresh from starting over on half-filled
  // boxes.
  if (vRefreshing) return;
  vRefreshing = true;
  TLMRCustomerBaseData& lCurrent = vActions->Current();
  paClientArea->setVisible(vActions->HasCustomer());
  edCustomerPriceGroup->setText(lCurrent.Number().PriceGroup());
  meCompanyAddress->setPlainText(lCurrent.Company().CompleteText());
  meDeliveryAddress->setPlainText(lCurrent.DeliveryAddress().CompleteText());
  meCustomerContact->setPlainText(lCurrent.Contact().CompleteText());
  meKorvaneContact->setPlainText(lCurrent.KorvaneContact().CompleteText(false));
  HLaInfoLink->setText(lCurrent.KorvaneContact().Info);
  QStringList lEntries;
  coSelectCurrentDeliveryAddress->clear();
  if (vActions->DeliveryAddressEntries(lEntries)) {
    coSelectCurrentDeliveryAddress->addItems(lEntries);
    coSelectCurrentDeliveryAddress->setCurrentIndex(0);
  }
  // One entry alone is just row 0, which cannot be chosen; with three entries there are two real
  // choices.
  coSelectCurrentDeliveryAddress->setEnabled(lEntries.size() > 1);
  // The list is shared by both boxes. Left-over addresses could otherwise show up among the
  // contacts or enable an empty box.
  lEntries.clear();
  CoSelectCustomercontact->clear();
  if (vActions->ContactEntries(lEntries)) {
    CoSelectCustomercontact->addItems(lEntries);
    CoSelectCustomercontact->setCurrentIndex(0);
  }
  CoSelectCustomercontact->setEnabled(lEntries.size() > 1);
  SetMenuStates();
  vRefreshing = false;
}

// Before Init there are no menus; the call then changes nothing, the button included.
void TFoCustomerMasterDataAdministration::SetMenuStates() {
  if (!vMenus) return;
  for (const auto& [lKey, lEnabled] : vActions->MenuStates()) vMenus->SetMenueEnabled(lKey, lEnabled);
  btSetKorvaneContact->setEnabled(vActions->HasCustomer());
}

void TFoCustomerMasterDataAdministration::DoMenuAction(const QString& pAction) {
  // Keys are compared in upper case, so the mixed-case keys used by the button and by Show match
  // as well.
  const QString lAction = pAction.toUpper();
  if (lAction == QLatin1String("MNUCBD_CLOSE")) {
    accept();
    return;
  }
  if (lAction == QLatin1String("MNU_HELP_CONTEXT") || lAction == QLatin1String("MNU_HELP_CONTENT")) {
    // The context entry passes kHelpContext (3005), the content entry 0.
    if (vServices.ShowHelp)
      vServices.ShowHelp(lAction == QLatin1String("MNU_HELP_CONTEXT") ? kHelpContext : 0);
    return;
  }
  bool lChanged = false;
  // Both are needed: the action succeeded and it changed data. An edit that was cancelled leaves
  // the display and vChanged alone.
  if (!vActions->DoAction(lAction, &lChanged) || !lChanged) return;
  // Stays set until the window is destroyed, so Changed() covers all menu actions of the session.
  vChanged = true;
  // Customer actions can alter the number list, so it is rebuilt. The maker's contact key shares
  // the prefix but leaves the list as it is: MNUCBD_CUSTOMER_NEW refills,
  // MNUCBD_CUSTOMER_KORVANECONTACT only redraws.
  if (lAction.startsWith(QLatin1String("MNUCBD_CUSTOMER_")) &&
      lAction != QLatin1String("MNUCBD_CUSTOMER_KORVANECONTACT"))
    FillCustomerList();
  else
    RefreshDisplay();
}

// The links come from the contact partner's info text. Schemes other than http and https, such as
// mailto, never reach the opener; they are logged, as is a missing or failing opener.
void TFoCustomerMasterDataAdministration::OpenLink(const QString& pURL) {
  const QString lScheme = QUrl(pURL).scheme().toLower();
  if ((lScheme != QLatin1String("http") && lScheme != QLatin1String("https")) || !vServices.OpenURL ||
      !vServices.OpenURL(pURL))
    TLogInfo::AddLog(QStringLiteral("Customers: the link %1 was not opened").arg(pURL));
}
