#pragma once
// The currency page shows how the catalogue's prices are converted: base
// currency, factor, shown currency. It holds no settings.
#include <QString>
#include <QWidget>

class QLabel;

class TfraSettingsCurrency : public QWidget {
  Q_OBJECT

 public:
  explicit TfraSettingsCurrency(QWidget* pParent = nullptr);

  // The factor is shown with four decimals in the user's number format.
  bool Init(const QString& pTitle, const QString& pBaseCurrency, double pFactor,
            const QString& pShownCurrency);

  QLabel* laTitle;
  QLabel* laBaseCurrency;
  QLabel* laFactor;
  QLabel* laShownCurrency;
};
