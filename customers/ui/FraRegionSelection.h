#pragma once
// The region choice: a title and the country list, first an entry for no
// region, then the countries. It serves the catalogue page of the settings
// dialog and the region window of the customer data, so it sits here, below
// the application shell, where both reach it.
#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class QComboBox;
class QLabel;

class TfraRegionSelection : public QWidget {
  Q_OBJECT

 public:
  explicit TfraRegionSelection(QWidget* pParent = nullptr);

  // pNoneText first, then the countries as (ISO code, name) in the order
  // given; the country whose code equals pCurrentRegion (any letter case) is
  // selected, else the first entry.
  void FillData(const QList<std::pair<QString, QString>>& pCountries, const QString& pCurrentRegion,
                const QString& pNoneText);
  void SetTitle(const QString& pTitle);

  // Whether an entry is selected (never while the list is empty).
  bool HasSelection() const;
  // The selected country's ISO code; empty for the first entry.
  QString SelectedRegion() const;

  QLabel* laTitle;
  QComboBox* coCountry;
};
