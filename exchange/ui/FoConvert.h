#pragma once
// The article data export wizard: article choice, export format, field
// choice (own format only), options and target, and the running export
// with its progress, as steps drawn as a chain of arrows. It holds no
// export logic: the controller binds its hooks, answers whether a step may
// be left and runs the job, whose events the window shows, also on the task
// bar button. What is visible, enabled and reachable follows one rule over
// the choices (exchange/articleexport/ConvertWizardRules.h).
#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

#include "exchange/articleexport/ConvertWizardRules.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/values/TaskbarProgressW7.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TPCWorkflowPainter;
class TFraExportArticleChoiceTreeList;
class TFraExportFieldsTreeList;
class TConvertExport;

// A radio group whose buttons carry the values the settings hold.
class TConvertRadioGroup {
 public:
  QGroupBox* Box = nullptr;
  QButtonGroup* Group = nullptr;
  QList<QRadioButton*> Buttons;
  QStringList Values;

  QString Value() const;
  void SetValue(const QString& pValue);
};

class TFoConvert : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3004;

  explicit TFoConvert(QWidget* AOwner = nullptr);
  ~TFoConvert() override;

  void SetLangStrings();
  // The controls as a record, and back.
  TConvertChoices Choices() const;
  void SetChoices(const TConvertChoices& pChoices);
  void SetCurrencies(const QStringList& pCurrencies);
  // An empty first entry is added.
  void SetCustomerNumbers(const QStringList& pNumbers);
  void SetDebugLabels(bool pVisible);

  // The targets as the dialogs give them. An own-format name gets the
  // filter's extension when it has none; a Datanorm folder that holds a set
  // asks whether to replace it (removed only when the export starts).
  void TakeOwnFormatTarget(const QString& pFileName, int pFilterIndex);
  void TakeDatanormFolder(const QString& pFolder);
  void TakeImportFile(const QString& pFileName);
  // The user agreed to replace the Datanorm set of the chosen folder.
  bool ReplaceDatanormSet() const { return vReplaceDatanormSet; }

  int ActiveStep() const;
  TConvertExportPhase Phase() const { return vPhase; }
  // Applies the rules to the controls.
  void UpdateView();
  // The steps, as the buttons go.
  void GotoStep(int pStep);

  // The job's events.
  void OnExportStart(TConvertExport* Sender);
  void OnExportProgress(TConvertExport* Sender, double ProgressMax, double ProgressVal);
  void OnExportCancelled(TConvertExport* Sender);
  void OnExportFinished(TConvertExport* Sender, qint32 RecordsWritten);
  void OnExportError(TConvertExport* Sender, const QString& ErrorClassName, const QString& ErrorMessage);

  tTaskbarProgressExtended* TaskbarProgress() const { return m_TaskbarProgress.get(); }

  std::function<void(TFoConvert*)> OnFormShow;
  std::function<void(TFoConvert*)> OnFormClose;
  std::function<void()> OnShowMetalNotationsDialog;
  std::function<void()> OnShowSettings;
  TLangStringHookFunc OnGetLString;
  std::function<bool(TFoConvert*, int pCurrentPageIndex)> OnCanGotoNextPage;
  std::function<void()> OnDoExport;
  std::function<void()> OnCancelExport;

  // Steps.
  TPCWorkflowPainter* pcStepsTabs;
  QStackedWidget* pcSteps;
  // Article choice.
  QLabel* lblArticleChoice;
  QComboBox* cbbArticleChoiceCrit;
  QStackedWidget* pcArticleChoice;
  TFraExportArticleChoiceTreeList* FraPriceGroup;
  TFraExportArticleChoiceTreeList* FraListCode;
  TFraExportArticleChoiceTreeList* FraProductGroup;
  QLabel* lblImportFileDescription;
  QGroupBox* gbImportFile;
  QLabel* lblImportFile;
  QLineEdit* beImportTargetFileName;
  QToolButton* btnImportTargetFileName;
  // Export format.
  QLabel* lblExportFormat;
  TConvertRadioGroup rbgExportFormat;
  QPushButton* btnRawMaterialListings;
  QGroupBox* gbDatanormSettings;
  QCheckBox* cbDatanormConformArticleField;
  TConvertRadioGroup rbgDatanormVersion;
  QCheckBox* cbDatanorm5WithImages;
  QCheckBox* cbDatanormChangeSupply;
  TConvertRadioGroup rbgDatanormPriceOptions;
  QCheckBox* cbCustomerPriceIncludesRawMatPrice;
  QWidget* pnlDatanormRebateGroup;
  TConvertRadioGroup rbgDatanormRebateGroup;
  QCheckBox* cbCompleteRebateList;
  QCheckBox* cbDatanormSetPriceTagInMetalData;
  QGroupBox* pnlMetalDataOptions;
  QCheckBox* cbDatanormWithMetalData;
  QCheckBox* cbDatanormWithRareEarthElements;
  TConvertRadioGroup rbgMetalDataPercent;
  // Field choice.
  TFraExportFieldsTreeList* FraExportFields;
  QCheckBox* cbExportAllPriceRanges;
  // Options.
  QLabel* lblOptions;
  QGroupBox* gbExportSettingsCommon;
  QLabel* lblExportCurrency;
  QComboBox* cbbExportCurrency;
  QCheckBox* cbExportWithArticlePart;
  QGroupBox* gbRebate;
  QCheckBox* cbRebateByCustomerNo;
  QComboBox* cbbRebateByCustomerNo;
  QCheckBox* cbRebateByCustomerPriceGroup;
  QLineEdit* txtRebateByCustomerPriceGroup;
  QGroupBox* gbArticleNoExtensions;
  QCheckBox* cbArticleNoPrefix;
  QLineEdit* txtArticleNoPrefix;
  QCheckBox* cbArticleNoPostfix;
  QLineEdit* txtArticleNoPostfix;
  QGroupBox* gbExportFile;
  QLabel* lblTargetFileName;
  QLineEdit* beExportTargetFileName;
  QToolButton* btnExportTargetFileName;
  QLabel* lblTargetFormat;
  QComboBox* cbbExportFormat;
  QPushButton* btnSettings;
  QCheckBox* cbExportCreateInfoFile;
  // Progress.
  QLabel* lblProgressDescription;
  QLabel* lblProgressHeading;
  QProgressBar* pbExportProgress;
  QLabel* lblLapsedTimeCaption;
  QLabel* lblLapsedTime;
  QLabel* lblStatusCaption;
  QLabel* lblStatus;
  QLabel* lblDetailsCaption;
  QLabel* lblDetails;
  QLabel* lblRecsPerSecAvgCaption;
  QLabel* lblRecsPerSecAvg;
  QLabel* lblRecsPerSecCaption;
  QLabel* lblRecsPerSec;
  // Buttons.
  QPushButton* btnCancel;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnStart;
  QPushButton* btnNewExport;
  QPushButton* btnClose;
  QPushButton* btnHelp;

 protected:
  void showEvent(QShowEvent* pEvent) override;
  void closeEvent(QCloseEvent* pEvent) override;
  void reject() override;
  void done(int pResult) override;

 private:
  QString L(const char* pKey, const char* pDefault) const;
  QWidget* CreateArticleChoicePage();
  QWidget* CreateFormatPage();
  QWidget* CreateColumnsPage();
  QWidget* CreateOptionsPage();
  QWidget* CreateProgressPage();
  QWidget* CreateButtons();
  void Connect();
  bool CanGo(int pPage);
  void StepChanged();
  void StartTimerFired();
  void CancelClicked();
  void NewExportClicked();
  void ChooseImportFile();
  void ChooseTarget();
  void ShowElapsed();
  void EndedButtons();

  std::unique_ptr<tTaskbarProgressExtended> m_TaskbarProgress;
  bool m_bExportActive = false;
  QDateTime m_StartTime;
  QDateTime m_LastTime;
  TConvertExportPhase vPhase = cepIdle;
  bool vUpdating = false;
  bool vShown = false;
  QString vImportFileFolder, vCustomFormatFolder, vDatanormFolder;
  int vFilterIndex = ctkAccess;
  bool vReplaceDatanormSet = false;
};
