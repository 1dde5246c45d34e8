/*
 * Lets the user choose how articles enter a cart, whether a project name is required, and which
 * view shows each of three cart kinds. The constructor builds the controls without texts; Init
 * supplies the texts and then the store, and taking the store loads the values into the controls.
 * The radio buttons stand for the numbers 0 to 2 through AddPosButton, which loading and saving
 * share. Each combo box item carries a pointer to its view, and only the view's key is written.
 * LoadSettings and SaveSettings dereference vSettings, so the base class calls them only while a
 * store is set.
 */
#include "shell/ui/FraSettingsShoppingCart.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/catalog/TreeListViews.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/TreeListViewCombo.h"
#include "shell/SettingsPageValues.h"

namespace {

// A combo box without a current item gives an invalid variant, which converts to a null pointer
// and so to an empty key.
QString ChosenView(const QComboBox* pCombo) {
  const auto* lView = pCombo->currentData().value<tTreeListViewData*>();
  return lView ? lView->Key() : QString();
}

}  // namespace

TfraSettingsShoppingCart::TfraSettingsShoppingCart(QWidget* pParent) : TfraSettingsTemplate(pParent) {
  setObjectName(QStringLiteral("fraSettingsShoppingCart"));
  laCartTitle = new QLabel(this);
  rbPosSetQty = new QRadioButton(this);
  rbPosAddAlwaysNew = new QRadioButton(this);
  rbPosAskAlways = new QRadioButton(this);
  // The page owns the group as its parent. LoadSettings reaches it again through
  // rbPosSetQty->group(), so that button has to stay a member.
  auto* lGroup = new QButtonGroup(this);
  lGroup->setObjectName(QStringLiteral("grAddPos"));
  for (QRadioButton* lRadio : {rbPosSetQty, rbPosAddAlwaysNew, rbPosAskAlways}) lGroup->addButton(lRadio);
  laOptionalEDIChecks = new QLabel(this);
  ckProjectNameIsNeeded = new QCheckBox(this);
  ckProjectNameIsNeeded->setObjectName(QStringLiteral("ckProjectNameIsNeeded"));
  auto lCombo = [this](const char* pName) {
    auto* lCombo = new QComboBox(this);
    lCombo->setObjectName(QString::fromLatin1(pName));
    lCombo->setMinimumWidth(220);
    return lCombo;
  };
  laOrderCartTemplate = new QLabel(this);
  coOrderCartTemplate = lCombo("coOrderCartTemplate");
  laOfferCartTemplate = new QLabel(this);
  coOfferCartTemplate = lCombo("coOfferCartTemplate");
  laTemplateCartTemplate = new QLabel(this);
  coTemplateCartTemplate = lCombo("coTemplateCartTemplate");

  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(laCartTitle);
  for (QRadioButton* lRadio : {rbPosSetQty, rbPosAddAlwaysNew, rbPosAskAlways}) lLayout->addWidget(lRadio);
  lLayout->addSpacing(12);
  lLayout->addWidget(laOptionalEDIChecks);
  lLayout->addWidget(ckProjectNameIsNeeded);
  lLayout->addSpacing(12);
  auto* lViews = new QGridLayout();
  int lRow = 0;
  // The row number advances only with the second addWidget, so a label and its box share a row: 0,
  // 1 and 2 for order, offer and template.
  for (const auto& [lLabel, lBox] : {std::pair{laOrderCartTemplate, coOrderCartTemplate},
                                     std::pair{laOfferCartTemplate, coOfferCartTemplate},
                                     std::pair{laTemplateCartTemplate, coTemplateCartTemplate}}) {
    lLabel->setBuddy(lBox);
    lViews->addWidget(lLabel, lRow, 0);
    lViews->addWidget(lBox, lRow++, 1);
  }
  // The empty third column takes the spare width, which keeps the boxes next to their labels.
  lViews->setColumnStretch(2, 1);
  lLayout->addLayout(lViews);
  lLayout->addStretch(1);
}

// The base data controller is kept first because both the text lookup and LoadSettings use it. A
// null controller leaves the page without a store: StartWith then loads nothing, and the texts
// come from the lookup or the German defaults.
bool TfraSettingsShoppingCart::Init(TLMRBaseDataController* pBasedataController) {
  vBasedataController = pBasedataController;
  SetLangstrings();
  StartWith(pBasedataController ? pBasedataController->SettingsController() : nullptr);
  return true;
}

void TfraSettingsShoppingCart::SetLangstrings() {
  laCartTitle->setText(GetLString("IDSETTINGS_SCCartTitle", "Artikel in den Warenkorb legen"));
  rbPosAddAlwaysNew->setText(
      GetLString("IDSETTINGS_SCCartPosAddAlwaysNew", "immer als neue Positionen anfügen"));
  rbPosSetQty->setText(
      GetLString("IDSETTINGS_SCCartPosSetQty", "wenn möglich die Menge von existierende Positionen erhöhen"));
  rbPosAskAlways->setText(GetLString("IDSETTINGS_SCCartPosAskAlyway", "immer nachfragen"));
  laOptionalEDIChecks->setText(
      GetLString("IDSettings_SCCartOptionalEDIChecksLabel", "zusätzliche Prüfungen vor EDI-Versand"));
  ckProjectNameIsNeeded->setText(
      GetLString("IDSettings_SCCartProjectNameIsNeededTitle", "Projektkennzeichen als Pflichtfeld"));
  laOrderCartTemplate->setText(
      GetLString("IDSettings_OrderCartTemplateTitle", "Anzeige-Template für Bestellwarenkörbe"));
  laOfferCartTemplate->setText(
      GetLString("IDSettings_OfferCartTemplateTitle", "Anzeige-Template für Angebotswarenkörbe"));
  laTemplateCartTemplate->setText(
      GetLString("IDSettings_TemplateCartTemplateTitle", "Anzeige-Template für Vorlagenwarenkörbe"));
}

// Any number outside 0 to 2 gives null. Both callers dereference the result, so their loops have
// to stay within that range.
QRadioButton* TfraSettingsShoppingCart::AddPosButton(int pValue) const {
  switch (pValue) {
    case 0:
      return rbPosSetQty;
    case 1:
      return rbPosAddAlwaysNew;
    case 2:
      return rbPosAskAlways;
    default:
      return nullptr;
  }
}

void TfraSettingsShoppingCart::LoadSettings() {
  TSettingsShoppingCartValues lValues;
  lValues.Load(*vSettings);
  auto* lGroup = rbPosSetQty->group();
  // An exclusive group refuses to uncheck its checked button. With exclusivity off, a stored 1
  // checks only rbPosAddAlwaysNew, and a value such as 7 leaves all three unchecked.
  lGroup->setExclusive(false);
  for (int i = 0; i <= 2; ++i) AddPosButton(i)->setChecked(i == lValues.vAddPosAsNew);
  lGroup->setExclusive(true);
  ckProjectNameIsNeeded->setChecked(lValues.vProjectNameIsNeeded);
  if (vBasedataController && vBasedataController->TreeListViewsData()) {
    const tTreeListViews& lViews = *vBasedataController->TreeListViewsData();
    FillTreeListViewCombo(lViews, coOrderCartTemplate, lValues.vOrderCartTemplate);
    FillTreeListViewCombo(lViews, coOfferCartTemplate, lValues.vOfferCartTemplate);
    FillTreeListViewCombo(lViews, coTemplateCartTemplate, lValues.vTemplateCartTemplate);
  }
}

bool TfraSettingsShoppingCart::SaveSettings() {
  TSettingsShoppingCartValues lValues;
  // -1 remains when no button is checked, the state LoadSettings leaves for a number outside 0 to
  // 2.
  lValues.vAddPosAsNew = -1;
  for (int i = 0; i <= 2; ++i)
    if (AddPosButton(i)->isChecked()) lValues.vAddPosAsNew = i;
  lValues.vProjectNameIsNeeded = ckProjectNameIsNeeded->isChecked();
  lValues.vOrderCartTemplate = ChosenView(coOrderCartTemplate);
  lValues.vOfferCartTemplate = ChosenView(coOfferCartTemplate);
  lValues.vTemplateCartTemplate = ChosenView(coTemplateCartTemplate);
  return lValues.Save(*vSettings);
}
