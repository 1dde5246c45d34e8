/*
 * Wraps the region frame in a dialog whose OK button follows the country combo box. Each index
 * change runs UpdateOK, which reads the ISO code back through the frame, and OK or Cancel ends the
 * dialog with the usual accept or reject result. A caller sets the text hook, then calls
 * SetLangstrings and FillData, and reads GetSelectedCountryISO after the dialog closes.
 */
#include "customers/ui/FoRegionSelector.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "customers/ui/FraRegionSelection.h"

TFoRegionSelector::TFoRegionSelector(QWidget* Owner) : QDialog(Owner) {
  setWindowTitle(QString());
  fraRegionSelection = new TfraRegionSelection(this);
  btOK = new QPushButton(this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  btOK->setEnabled(false);
  btCancel = new QPushButton(this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp = new QPushButton(this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(fraRegionSelection->coCountry, &QComboBox::currentIndexChanged, this, [this] { UpdateOK(); });
  auto* lButtons = new QHBoxLayout;
  lButtons->addStretch();
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  lButtons->addWidget(btHelp);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(fraRegionSelection);
  lLayout->addStretch();
  lLayout->addLayout(lButtons);
  // No hook can be set before the constructor ends, so this run uses the default texts; call
  // SetLangstrings again after SetOnGetLString.
  SetLangstrings();
  adjustSize();
  // Needs the final size from adjustSize: a 300 x 100 dialog on a free area of 1920 x 1040 at the
  // origin moves to (959 - 149, 519 - 49) = (810, 470).
  if (const QScreen* lScreen = QGuiApplication::primaryScreen())
    move(lScreen->availableGeometry().center() - rect().center());
}

QString TFoRegionSelector::GetLString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

void TFoRegionSelector::SetLangstrings() {
  btOK->setText(GetLString("IDBUTTON_OK", "Übernehmen"));
  btCancel->setText(GetLString("IDBUTTON_CANCEL", "Abbruch"));
  btHelp->setText(GetLString("IDBUTTON_HELP", "Hilfe"));
}

bool TFoRegionSelector::FillData(const QString&, const QString& pCurrentRegion,
                                 const QList<std::pair<QString, QString>>& pCountryList) {
  fraRegionSelection->FillData(pCountryList, pCurrentRegion,
                               GetLString("IDSETTINGS_RegionSelection_NONE", "[keine Ausgewählt]"));
  // setCurrentIndex emits nothing when the index stays the same, so the button is set here from
  // the final selection.
  UpdateOK();
  return !pCountryList.isEmpty();
}

QString TFoRegionSelector::GetSelectedCountryISO() const { return fraRegionSelection->SelectedRegion(); }

void TFoRegionSelector::UpdateOK() { btOK->setEnabled(!GetSelectedCountryISO().isEmpty()); }
