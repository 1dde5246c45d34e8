/*
 * Shows a titled combo box whose index 0 stands for no region. Each entry carries its ISO code as
 * item data, so the displayed names have no influence on what SelectedRegion returns. FillData
 * rebuilds the list and chooses the entry in one go.
 */
#include "customers/ui/FraRegionSelection.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

TfraRegionSelection::TfraRegionSelection(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("fraRegionSelection"));
  laTitle = new QLabel(QStringLiteral("Bitte geben Sie Ihre Region ein"), this);
  laTitle->setObjectName(QStringLiteral("laTitle"));
  coCountry = new QComboBox(this);
  coCountry->setObjectName(QStringLiteral("coCountry"));
  coCountry->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  laTitle->setBuddy(coCountry);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->addWidget(laTitle);
  lLayout->addWidget(coCountry, 0, Qt::AlignLeft);
}

void TfraRegionSelection::FillData(const QList<std::pair<QString, QString>>& pCountries,
                                   const QString& pCurrentRegion, const QString& pNoneText) {
  coCountry->clear();
  coCountry->addItem(pNoneText, QString());
  int lSelected = 0;
  for (const auto& [lISO, lName] : pCountries) {
    coCountry->addItem(lName, lISO);
    // Index 0 also means "not found yet", so the first match wins. For AT, DE, CH and the region
    // "de", DE is the third item and gets index 3 - 1 = 2.
    if (lSelected == 0 && !pCurrentRegion.isEmpty() && lISO.compare(pCurrentRegion, Qt::CaseInsensitive) == 0)
      lSelected = coCountry->count() - 1;
  }
  coCountry->setCurrentIndex(lSelected);
}

void TfraRegionSelection::SetTitle(const QString& pTitle) { laTitle->setText(pTitle); }

bool TfraRegionSelection::HasSelection() const { return coCountry->currentIndex() >= 0; }

QString TfraRegionSelection::SelectedRegion() const {
  // Excludes both -1 for an empty list and 0 for the no-region entry.
  return coCountry->currentIndex() > 0 ? coCountry->currentData().toString() : QString();
}
