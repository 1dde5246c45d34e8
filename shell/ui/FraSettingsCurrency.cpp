/*
 * Shows a price conversion as a row of labels, for example "EUR x 1,9558 = DEM", under a bold
 * title. The constructor creates the labels empty and Init fills them in one go; no values are
 * kept apart from the label texts.
 */
#include "shell/ui/FraSettingsCurrency.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

TfraSettingsCurrency::TfraSettingsCurrency(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("fraSettingsCurrency"));
  laTitle = new QLabel(this);
  QFont lBold = laTitle->font();
  lBold.setBold(true);
  laTitle->setFont(lBold);
  laBaseCurrency = new QLabel(this);
  laFactor = new QLabel(this);
  laFactor->setObjectName(QStringLiteral("laFactor"));
  laShownCurrency = new QLabel(this);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(laTitle);
  auto* lRow = new QHBoxLayout();
  lRow->addWidget(laBaseCurrency);
  lRow->addWidget(laFactor);
  lRow->addWidget(laShownCurrency);
  lRow->addStretch(1);
  lLayout->addLayout(lRow);
  lLayout->addStretch(1);
}

bool TfraSettingsCurrency::Init(const QString& pTitle, const QString& pBaseCurrency, double pFactor,
                                const QString& pShownCurrency) {
  laTitle->setText(pTitle);
  laBaseCurrency->setText(pBaseCurrency + QStringLiteral(" x"));
  // The default locale sets the decimal sign and the text is rounded to four places: under a
  // German locale 1.95583 shows as 1,9558 and 2 as 2,0000.
  laFactor->setText(QLocale().toString(pFactor, 'f', 4));
  laShownCurrency->setText(QStringLiteral("= ") + pShownCurrency);
  return true;
}
