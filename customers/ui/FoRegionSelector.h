#pragma once
// The country choice of a worldwide installation before a personalisation:
// the region frame, OK (enabled only while a country other than the first
// entry is chosen), Cancel and Help. Centred on the screen, no title.
#include <QDialog>
#include <QList>
#include <QString>
#include <utility>

#include "foundation/text/LangStringHook.h"

class QPushButton;
class TfraRegionSelection;

class TFoRegionSelector : public QDialog {
  Q_OBJECT

 public:
  explicit TFoRegionSelector(QWidget* Owner = nullptr);

  void SetOnGetLString(TLangStringHookFunc p) { FOnGetLString = std::move(p); }
  // The countries as (ISO code, name in pLangISO), pCurrentRegion chosen
  // when listed; false without countries.
  bool FillData(const QString& pLangISO, const QString& pCurrentRegion,
                const QList<std::pair<QString, QString>>& pCountryList);
  void SetLangstrings();
  // The chosen country's ISO code; empty for the first entry.
  QString GetSelectedCountryISO() const;

  TfraRegionSelection* fraRegionSelection;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* btHelp;

 private:
  QString GetLString(const char* pKey, const char* pDefault) const;
  void UpdateOK();

  TLangStringHookFunc FOnGetLString;
};
