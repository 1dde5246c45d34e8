/*
 * Edits the catalogue options, the internet access mode and, where the settings allow it, the
 * user's region. Init needs the base data controller to find the default for the VEXEL box and to
 * fill the region list, and does both before StartWith. The option values travel through
 * TSettingsCatalogValues in LoadSettings and SaveSettings, while the region is read from and
 * written to the base data controller directly. The position in the access mode box doubles as the
 * enum value, which ties the item order to the hints and the stored setting.
 */
#include "shell/ui/FraSettingsCatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "customers/ui/FraRegionSelection.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

TFraSettingsCatalog::TFraSettingsCatalog(QWidget* pParent) : TfraSettingsTemplate(pParent) {
  setObjectName(QStringLiteral("FraSettingsCatalog"));
  auto lBox = [this](const char* pName) {
    auto* lCheck = new QCheckBox(this);
    lCheck->setObjectName(QString::fromLatin1(pName));
    return lCheck;
  };
  ckVexelDeactivated = lBox("ckVexelDeactivated");
  ckUseDefaultTree = lBox("ckUseDefaultTree");
  ckTreeFilterActivationType = lBox("ckTreeFilterActivationType");
  ckShowBanner = lBox("ckShowBanner");
  ckZOptRepeatedSelectionOK = lBox("ckZOptRepeatedSelectionOK");
  laInternetAccessMode = new QLabel(this);
  coInternetAccessMode = new QComboBox(this);
  coInternetAccessMode->setObjectName(QStringLiteral("coInternetAccessMode"));
  coInternetAccessMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  laInternetAccessMode->setBuddy(coInternetAccessMode);
  laInternetAccessModeHint = new QLabel(this);
  laInternetAccessModeHint->setObjectName(QStringLiteral("laInternetAccessModeHint"));
  fraRegionSelection = new TfraRegionSelection(this);
  // Stays hidden until Init has found that a region can be chosen.
  fraRegionSelection->hide();

  auto* lLayout = new QVBoxLayout(this);
  for (QCheckBox* lCheck : {ckVexelDeactivated, ckUseDefaultTree, ckTreeFilterActivationType, ckShowBanner,
                            ckZOptRepeatedSelectionOK})
    lLayout->addWidget(lCheck);
  lLayout->addSpacing(12);
  lLayout->addWidget(laInternetAccessMode);
  lLayout->addWidget(coInternetAccessMode, 0, Qt::AlignLeft);
  lLayout->addWidget(laInternetAccessModeHint);
  lLayout->addSpacing(12);
  lLayout->addWidget(fraRegionSelection);
  lLayout->addStretch(1);
  // Fires for changes made by code too, so the hint follows the mode when LoadSettings sets it and
  // while SetLangstrings rebuilds the list.
  connect(coInternetAccessMode, &QComboBox::currentIndexChanged, this, [this] { ShowAccessModeHint(); });
}

bool TFraSettingsCatalog::Init(TLMRSettingsController* pData, TLMRBaseDataController* pBasedataController) {
  vBasedataController = pBasedataController;
  SetLangstrings();
  // Without a controller this is false, and LoadSettings passes it on as the default for the VEXEL
  // box.
  vDefaultVexelDeactive = pBasedataController && pBasedataController->PathController()->IsNetworkStart();
  // Both pointers are tested before use. A true result also guarantees that vBasedataController is
  // set, which SaveSettings relies on when it writes the region.
  vRegionSelectable = pData && pBasedataController && TSettingsCatalogValues::RegionSelectable(*pData);
  fraRegionSelection->setVisible(vRegionSelectable);
  if (vRegionSelectable) {
    const TLMRCountryCurrencyHooks& lHooks = pBasedataController->CountryCurrencyHooks();
    // The country hook may be unset; the list is then filled without countries instead of calling
    // an empty function.
    fraRegionSelection->FillData(lHooks.Countries
                                     ? lHooks.Countries(pBasedataController->CurrentDataLanguage())
                                     : QList<std::pair<QString, QString>>(),
                                 pBasedataController->CurrentRegion(),
                                 GetLString("IDSETTINGS_RegionSelection_NONE", "[keine Ausgewählt]"));
  }
  StartWith(pData);
  return true;
}

void TFraSettingsCatalog::SetLangstrings() {
  ckVexelDeactivated->setText(GetLString("IDSETTINGS_VexelDeactivated", "Deaktiviere VEXEL Konfiguratoren"));
  ckUseDefaultTree->setText(
      GetLString("IDSETTINGS_Catalog_UseDefaultTree", "TQ 55 immer mit Standardbaum-Ansicht starten"));
  ckTreeFilterActivationType->setText(GetLString("IDSETTINGS_Catalog_TreeFilterActivationType",
                                                 "Filterung durch Produktselektoren manuell aktualisieren"));
  ckShowBanner->setText(
      GetLString("IDSETTINGS_Catalog_ShowBanner", "TQ 55 Banner im Katalogfenster anzeigen"));
  ckZOptRepeatedSelectionOK->setText(
      GetLString("IDSETTINGS_Catalog_ZOptRepeatedSelectionOK",
                 "Artikelklassifizierung: Erlaube Mehrfachauswahl von Z-Optionen"));
  laInternetAccessMode->setText(GetLString("IDSETTINGS_Catalog_TitleInternetAccessMode", "Internetzugriff"));
  // Rebuilding the items would lose the choice, so its index is kept and restored. With Offline
  // chosen, 2 is saved, clear() drops the index to -1, and 2 is set again at the end. On the first
  // call the box is empty and gives -1, which becomes 0, the automatic mode.
  const int lIndex = coInternetAccessMode->currentIndex();
  coInternetAccessMode->clear();
  // The three items must stay in the order of iamAutomatic, iamOnline and iamOffline, because the
  // index is used directly as the mode.
  coInternetAccessMode->addItem(
      GetLString("IDSETTINGS_Catalog_InternetAccessModeAUTO", "Automatisch (empfohlen)"));
  coInternetAccessMode->addItem(GetLString("IDSETTINGS_Catalog_InternetAccessModeOnline", "Online"));
  coInternetAccessMode->addItem(GetLString("IDSETTINGS_Catalog_InternetAccessModeOffline", "Offline"));
  coInternetAccessMode->setCurrentIndex(lIndex < 0 ? 0 : lIndex);
  fraRegionSelection->SetTitle(
      GetLString("IDSETTINGS_RegionSelection_Title", "Bitte geben Sie Ihre Region ein"));
  // Called once more because setCurrentIndex emits nothing if the index is already right, and the
  // hint has to match the final choice and language.
  ShowAccessModeHint();
}

void TFraSettingsCatalog::ShowAccessModeHint() {
  QString lHint;
  switch (coInternetAccessMode->currentIndex()) {
    case iamAutomatic:
      lHint = GetLString("IDSETTINGS_Catalog_InternetAccessModeAUTO_Hint",
                         "Automatische Erkennung einer Internetverbindung");
      break;
    case iamOnline:
      lHint = GetLString("IDSETTINGS_Catalog_InternetAccessModeOnline_Hint",
                         "Internetzugriff des TQ 55 aktivieren");
      break;
    case iamOffline:
      lHint = GetLString("IDSETTINGS_Catalog_InternetAccessModeOffline_Hint",
                         "Internetzugriff des TQ 55 deaktivieren");
      break;
    default:
      break;
  }
  // An index outside the three modes, such as -1 while the list is being rebuilt, leaves the hint
  // empty, and then no bare brackets are shown.
  laInternetAccessModeHint->setText(lHint.isEmpty() ? QString()
                                                    : QStringLiteral("(") + lHint + QStringLiteral(")"));
}

void TFraSettingsCatalog::LoadSettings() {
  TSettingsCatalogValues lValues;
  lValues.Load(*vSettings, vDefaultVexelDeactive);
  ckVexelDeactivated->setChecked(lValues.vVexelDeactivated);
  ckUseDefaultTree->setChecked(lValues.vUseDefaultTree);
  ckTreeFilterActivationType->setChecked(lValues.vManualFilterSettings);
  ckShowBanner->setChecked(lValues.vShowBanner);
  ckZOptRepeatedSelectionOK->setChecked(lValues.vZOptRepeatedSelectionOK);
  coInternetAccessMode->setCurrentIndex(lValues.vInternetAccess);
}

bool TFraSettingsCatalog::SaveSettings() {
  TSettingsCatalogValues lValues;
  lValues.vVexelDeactivated = ckVexelDeactivated->isChecked();
  lValues.vUseDefaultTree = ckUseDefaultTree->isChecked();
  lValues.vManualFilterSettings = ckTreeFilterActivationType->isChecked();
  lValues.vShowBanner = ckShowBanner->isChecked();
  lValues.vZOptRepeatedSelectionOK = ckZOptRepeatedSelectionOK->isChecked();
  // Keeps the value within the enum's range: an empty selection of -1 is stored as 0, automatic,
  // and 2 stays offline.
  lValues.vInternetAccess = TInternetAccessMode(qBound(0, coInternetAccessMode->currentIndex(), 2));
  // The returned result covers these values alone. The region is set afterwards even if this save
  // fails, and its outcome is not reported.
  const bool lResult = lValues.Save(*vSettings);
  // With the list hidden the region stays as it is.
  if (vRegionSelectable && fraRegionSelection->HasSelection())
    vBasedataController->SetCurrentRegion(fraRegionSelection->SelectedRegion());
  return lResult;
}
