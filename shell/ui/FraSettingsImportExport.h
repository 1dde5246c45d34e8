#pragma once
// The import and export page: text quote, field divider, header line and
// decimal separator of text files and of CSV files. Field divider and
// decimal separator of a group never stay equal: the entry just changed is
// refused and replaced.
#include <QString>

#include "shell/SettingsPageValues.h"
#include "shell/ui/FraSettingsTemplate.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

class TFraSettingsImportExport : public TfraSettingsTemplate {
  Q_OBJECT

 public:
  explicit TFraSettingsImportExport(QWidget* pParent = nullptr);

  bool Init(TLMRSettingsController* pData);
  void SetLangstrings() override;
  // The locale's decimal separator, the read default of both groups.
  const QString& LocaleDecimalSeparator() const { return vDecimalSeparator; }

  struct TGroup {
    QGroupBox* vBox;
    QLabel* laTextDelimiter;
    QComboBox* coTextDelimiter;
    QLabel* laFieldDivider;
    QComboBox* coFieldDivider;
    QLabel* laDecimalSeparator;
    QComboBox* coDecimalSeparator;
    QCheckBox* ckShowHeader;
  };
  TGroup grText;
  TGroup grCSV;

 protected:
  void LoadSettings() override;
  bool SaveSettings() override;

 private:
  TGroup MakeGroup(const char* pName);
  void FillLists(TGroup& pGroup);
  void LoadGroup(TGroup& pGroup, const TSettingsTextFormatValues& pValues);
  TSettingsTextFormatValues GroupValues(const TGroup& pGroup) const;
  void CheckSeparators(TGroup& pGroup, bool pDividerChanged);

  QString vDecimalSeparator;
  bool vLoading = false;
};
