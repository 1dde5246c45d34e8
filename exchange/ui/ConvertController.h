#pragma once
// The article data export's controller: owns the wizard, fills its lists
// from the catalogue, restores and stores the choices under "Convert/",
// answers the step checks and runs the export job. The catalogue window's
// command creates it, calls Init with the composition root, ShowDialog when
// that worked, and frees it.
#include <QString>
#include <memory>

#include "exchange/articleexport/ConvertData.h"
#include "exchange/articleexport/ConvertSettings.h"
#include "foundation/text/LangStringHook.h"

class QWidget;
class TConvertCustomFieldsLoader;
class TConvertExport;
class TConvertRun;
class TFoConvert;
class TLMRBaseDataController;

class TConvertController {
 public:
  explicit TConvertController(QWidget* AOwner);
  ~TConvertController();
  TConvertController(const TConvertController&) = delete;
  TConvertController& operator=(const TConvertController&) = delete;

  // False (with a log line) when the field catalogue cannot be read.
  bool Init(TLMRBaseDataController* pBaseDataController);
  void ShowDialog();

  TFoConvert* Dialog() const { return m_dlg.get(); }
  const TConvertData& ExportData() const { return m_ExportData; }
  TConvertExport* ExportJob() const;

  TLangStringHookFunc OnGetLString;

 private:
  TConvertSettingsContext SettingsContext() const;
  void LoadSettings();
  void SaveSettings();
  bool CanGotoNextPage(int pPageIndex) const;
  void DoExport();
  void ShowMetalNotations();
  void ShowSettings();
  void NoMatchingRecords();

  QWidget* vOwner;
  TLMRBaseDataController* m_bdc = nullptr;
  std::unique_ptr<TConvertCustomFieldsLoader> m_CustFieldsLoader;
  std::unique_ptr<TFoConvert> m_dlg;
  std::unique_ptr<TConvertRun> vRun;
  TConvertData m_ExportData;
  QStringList vCurrencies;
  QStringList vCustomerNumbers;
};
