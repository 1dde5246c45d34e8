/*
 * Builds a five-page export wizard in code and translates between its widgets and a
 * TConvertChoices value. User changes end in UpdateView, which takes a fresh snapshot from
 * Choices, lets ConvertWizardView decide what is visible and enabled, and applies the answer.
 * Entering the progress page starts the job through OnDoExport; the OnExport... methods then
 * report its course and move vPhase from running to ended. While vPhase is running and
 * m_bExportActive is set, the window refuses to close. The owner supplies the work and the step
 * checks through callbacks, which are tested before use.
 */
#include "exchange/ui/FoConvert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "exchange/articleexport/ConvertTarget.h"
#include "exchange/ui/FraExportArticleChoiceTreeList.h"
#include "exchange/ui/FraExportFieldsTreeList.h"
#include "exchange/ui/PCWorkflowPainter.h"
#include "foundation/files/HelpController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/values/ValueConversion.h"

namespace {

using namespace convertvalue;

// The own format's save dialog: filter index 1 to 3.
struct TSaveFilter {
  // The name is what the user reads; the mask holds one or more patterns separated by spaces, the
  // form Qt expects inside the brackets of a name filter.
  const char* name;
  const char* mask;
};
// The order is part of the contract: vFilterIndex is the position here plus 1, and it is stored
// with the choices as CustomFormatSelection. Inserting or moving an entry changes the meaning of
// stored values, and the bounds 1 and 3 used elsewhere must follow the number of entries.
constexpr TSaveFilter kSaveFilters[] = {
    {"MS Access 2000", "*.mdb"}, {"MS Excel", "*.xlsx"}, {"Text", "*.txt *.csv *.tab"}};

// Gives for example "MS Excel (*.xlsx)". ChooseTarget finds the selected type by comparing this
// text with what the dialog returns.
QString FilterText(const TSaveFilter& f) {
  return QStringLiteral("%1 (%2)").arg(QLatin1String(f.name), QLatin1String(f.mask));
}

// Takes the index counted from 1. A filter that was not found arrives as -1 + 1 = 0 and gives an
// empty extension. The masks are separated by semicolons for MaskExtension, so index 3 is passed
// on as "*.txt;*.csv;*.tab".
QString DefaultExtension(int pFilterIndex) {
  if (pFilterIndex < 1 || pFilterIndex > 3) return QString();
  return TConvertTarget::MaskExtension(
      QString::fromLatin1(kSaveFilters[pFilterIndex - 1].mask).replace(' ', ';'));
}

// Makes an empty label that wraps; SetLangStrings fills in its text later.
QLabel* Description(QWidget* pParent) {
  auto* l = new QLabel(pParent);
  l->setWordWrap(true);
  return l;
}

// Builds one radio button per value and gives it the value's position as id, so Group, Buttons and
// Values share one index. SetLangStrings labels the buttons by that same index, so reordering
// pValues also means reordering the captions there. With a null pLayout the box is created but not
// placed. The box belongs to pParent and owns the button group and the buttons.
void MakeRadioGroup(TConvertRadioGroup& g, QWidget* pParent, const QString& pName, const QStringList& pValues,
                    QBoxLayout* pLayout) {
  g.Box = new QGroupBox(pParent);
  g.Box->setObjectName(pName);
  g.Group = new QButtonGroup(g.Box);
  g.Values = pValues;
  auto* lLayout = new QVBoxLayout(g.Box);
  for (int i = 0; i < pValues.size(); ++i) {
    auto* b = new QRadioButton(g.Box);
    b->setObjectName(pName + QLatin1Char('_') + pValues[i]);
    g.Group->addButton(b, i);
    g.Buttons << b;
    lLayout->addWidget(b);
  }
  if (pLayout) pLayout->addWidget(g.Box);
}

QString LabelText(const QString& pText) { return pText + QLatin1Char(':'); }

}  // namespace

// Gives the value text that belongs to the checked button, or an empty string when no button is
// checked (id -1) or the group has not been built yet.
QString TConvertRadioGroup::Value() const {
  const int lId = Group ? Group->checkedId() : -1;
  return lId >= 0 && lId < Values.size() ? Values[lId] : QString();
}

// A value that is not in the list changes nothing, so an unknown or empty stored setting leaves
// the button that was checked before, such as the default from the constructor.
void TConvertRadioGroup::SetValue(const QString& pValue) {
  const int lIndex = Values.indexOf(pValue);
  if (lIndex >= 0) Buttons[lIndex]->setChecked(true);
}

// The order of the steps matters. The pages are added in step order, because the index in pcSteps
// is the step number and also the tab number. Defaults, debug labels, connections and texts touch
// widgets that the Create... methods make, so they follow them. Connect comes after the defaults,
// so that setting these does not run UpdateView on a half-prepared window.
TFoConvert::TFoConvert(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("FoConvert"));
  // A window of its own on the desktop's task bar.
  setWindowFlag(Qt::Window, true);
  setModal(true);
  resize(760, 600);
  // The helper asks for the window handle through this callback instead of receiving it now,
  // because the native window does not exist yet at this point. Until it does, the answer is 0.
  m_TaskbarProgress = std::make_unique<tTaskbarProgressExtended>([this]() -> quintptr {
    // Never forces the native window into being.
    return testAttribute(Qt::WA_WState_Created) ? quintptr(internalWinId()) : 0;
  });

  auto* lMain = new QVBoxLayout(this);
  pcStepsTabs = new TPCWorkflowPainter(this);
  for (int i = 0; i < kConvertStepCount; ++i) pcStepsTabs->addTab(QString());
  lMain->addWidget(pcStepsTabs);
  auto* lFrame = new QFrame(this);
  lFrame->setObjectName(QStringLiteral("pnlSteps"));
  // The selector names this one frame; without it the border would also be drawn around the
  // widgets inside it.
  lFrame->setStyleSheet(QStringLiteral("#pnlSteps { border: 1px solid #CCCCCC; background: white; }"));
  auto* lFrameLayout = new QVBoxLayout(lFrame);
  pcSteps = new QStackedWidget(lFrame);
  pcSteps->setObjectName(QStringLiteral("pcStepPages"));
  lFrameLayout->addWidget(pcSteps);
  lMain->addWidget(lFrame, 1);
  pcSteps->addWidget(CreateArticleChoicePage());
  pcSteps->addWidget(CreateFormatPage());
  pcSteps->addWidget(CreateColumnsPage());
  pcSteps->addWidget(CreateOptionsPage());
  pcSteps->addWidget(CreateProgressPage());
  lMain->addWidget(CreateButtons());

  // The window's own defaults; the controller's settings replace them.
  rbgExportFormat.SetValue(kDatanorm);
  rbgDatanormVersion.SetValue(kDatanorm4);
  rbgMetalDataPercent.SetValue(kAdjacentRange);
  rbgDatanormPriceOptions.SetValue(kListPrice);
  rbgDatanormRebateGroup.SetValue(kRebatePriceGroup);
  // One entry to start with, so that a currency is selected before SetCurrencies brings the list;
  // SetCurrencies then looks for this text again.
  cbbExportCurrency->addItem(QStringLiteral("EUR"));
  cbRebateByCustomerNo->setChecked(true);
  pbExportProgress->setRange(0, 100);
  pbExportProgress->setValue(0);
  SetDebugLabels(false);
  Connect();
  SetLangStrings();
}

// The task bar helper goes first, while the dialog is still whole, because its callback reads this
// window's attributes and handle.
TFoConvert::~TFoConvert() { m_TaskbarProgress.reset(); }

QString TFoConvert::L(const char* pKey, const char* pDefault) const {
  return LookupText(OnGetLString, pKey, pDefault);
}

// Builds the first page: a list of selection criteria above a stack with one page per criterion.
// The list's index is used directly as the stack's index, so the pages must be added in the order
// of the captions in SetLangStrings: price group, list code, product group, file, complete, net
// price, customer number.
QWidget* TFoConvert::CreateArticleChoicePage() {
  auto* lPage = new QWidget(this);
  lPage->setObjectName(QStringLiteral("tsArticleChoice"));
  auto* l = new QVBoxLayout(lPage);
  lblArticleChoice = Description(lPage);
  l->addWidget(lblArticleChoice);
  cbbArticleChoiceCrit = new QComboBox(lPage);
  cbbArticleChoiceCrit->setObjectName(QStringLiteral("cbbArticleChoiceCrit"));
  // The items are added without text to fix their number and index; SetLangStrings writes the
  // captions into them.
  for (int i = 0; i < kConvertArticleChoiceCount; ++i) cbbArticleChoiceCrit->addItem(QString());
  l->addWidget(cbbArticleChoiceCrit);
  pcArticleChoice = new QStackedWidget(lPage);
  pcArticleChoice->setObjectName(QStringLiteral("pcArticleChoice"));
  FraPriceGroup = new TFraExportArticleChoiceTreeList(
      "IDCONVERT_PRICEGROUP_DESCRIPTION",
      "Bitte wählen Sie die zu exportierenden Artikel über ihre Preisgruppen aus:",
      "IDCONVERT_COLUMN_PRICEGROUP", "Preisgruppe", pcArticleChoice);
  FraPriceGroup->setObjectName(QStringLiteral("FraPriceGroup"));
  FraListCode = new TFraExportArticleChoiceTreeList(
      "IDCONVERT_LISTCODE_DESCRIPTION",
      "Bitte wählen Sie die zu exportierenden Artikel über ihre Listenkennzeichen aus:",
      "IDCONVERT_COLUMN_LISTCODE", "Listenkennzeichen", pcArticleChoice);
  FraListCode->setObjectName(QStringLiteral("FraListCode"));
  FraProductGroup = new TFraExportArticleChoiceTreeList(
      "IDCONVERT_PRODUCTGROUP_DESCRIPTION",
      "Bitte wählen Sie die zu exportierenden Artikel über ihre Fabrikategruppen aus:",
      "IDCONVERT_COLUMN_PRODUCTGROUP", "Fabrikategruppe", pcArticleChoice);
  FraProductGroup->setObjectName(QStringLiteral("FraProductGroup"));
  for (TFraExportArticleChoiceTreeList* f : {FraPriceGroup, FraListCode, FraProductGroup}) {
    f->FillFieldList({}, f == FraPriceGroup);
    pcArticleChoice->addWidget(f);
  }
  auto* lFile = new QWidget(pcArticleChoice);
  lFile->setObjectName(QStringLiteral("tsArticleChoiceFile"));
  auto* lFileLayout = new QVBoxLayout(lFile);
  lblImportFileDescription = Description(lFile);
  lFileLayout->addWidget(lblImportFileDescription);
  gbImportFile = new QGroupBox(lFile);
  auto* lg = new QHBoxLayout(gbImportFile);
  lblImportFile = new QLabel(gbImportFile);
  beImportTargetFileName = new QLineEdit(gbImportFile);
  beImportTargetFileName->setObjectName(QStringLiteral("beImportTargetFileName"));
  // The path cannot be typed. It comes from TakeImportFile or SetChoices, which set
  // vImportFileFolder along with it.
  beImportTargetFileName->setReadOnly(true);
  btnImportTargetFileName = new QToolButton(gbImportFile);
  btnImportTargetFileName->setText(QStringLiteral("…"));
  lg->addWidget(lblImportFile);
  lg->addWidget(beImportTargetFileName, 1);
  lg->addWidget(btnImportTargetFileName);
  lFileLayout->addWidget(gbImportFile);
  lFileLayout->addStretch();
  pcArticleChoice->addWidget(lFile);
  // These three criteria need no further input, but their empty pages must exist so that indexes
  // 4, 5 and 6 of the list lead to a page of the stack.
  for (const char* lName :
       {"tsArticleChoiceComplete", "tsArticleChoiceWithNetConditions", "tsArticleChoiceWithCustomerNo"}) {
    auto* p = new QWidget(pcArticleChoice);
    p->setObjectName(QLatin1String(lName));
    pcArticleChoice->addWidget(p);
  }
  l->addWidget(pcArticleChoice, 1);
  return lPage;
}

QWidget* TFoConvert::CreateFormatPage() {
  auto* lPage = new QWidget(this);
  lPage->setObjectName(QStringLiteral("tsExportFormat"));
  auto* l = new QVBoxLayout(lPage);
  lblExportFormat = Description(lPage);
  l->addWidget(lblExportFormat);
  auto* lTop = new QHBoxLayout();
  // Own format is button 0 and DATANORM button 1; the captions rely on that.
  MakeRadioGroup(rbgExportFormat, lPage, QStringLiteral("rbgExportFormat"), {kOwnFormat, kDatanorm}, lTop);
  btnRawMaterialListings = new QPushButton(lPage);
  btnRawMaterialListings->setObjectName(QStringLiteral("btnRawMaterialListings"));
  lTop->addWidget(btnRawMaterialListings, 0, Qt::AlignTop);
  l->addLayout(lTop);

  gbDatanormSettings = new QGroupBox(lPage);
  gbDatanormSettings->setObjectName(QStringLiteral("gbDatanormSettings"));
  auto* g = new QGridLayout(gbDatanormSettings);
  cbDatanormConformArticleField = new QCheckBox(gbDatanormSettings);
  g->addWidget(cbDatanormConformArticleField, 0, 0, 1, 2);
  auto* lVersion = new QVBoxLayout();
  MakeRadioGroup(rbgDatanormVersion, gbDatanormSettings, QStringLiteral("rbgDatanormVersion"),
                 {kDatanorm4, kDatanorm5}, lVersion);
  // Both check boxes sit inside the version box below the radio buttons, but they are not in its
  // button group, so they can be ticked independently of the version.
  cbDatanorm5WithImages = new QCheckBox(rbgDatanormVersion.Box);
  cbDatanormChangeSupply = new QCheckBox(rbgDatanormVersion.Box);
  rbgDatanormVersion.Box->layout()->addWidget(cbDatanorm5WithImages);
  rbgDatanormVersion.Box->layout()->addWidget(cbDatanormChangeSupply);
  g->addLayout(lVersion, 1, 0);
  auto* lPrice = new QVBoxLayout();
  MakeRadioGroup(rbgDatanormPriceOptions, gbDatanormSettings, QStringLiteral("rbgDatanormPriceOptions"),
                 {kListPrice, kCustomerPrice}, lPrice);
  cbCustomerPriceIncludesRawMatPrice = new QCheckBox(rbgDatanormPriceOptions.Box);
  rbgDatanormPriceOptions.Box->layout()->addWidget(cbCustomerPriceIncludesRawMatPrice);
  // The panel wraps the rebate group's radio buttons together with the check box below them, so
  // UpdateView can hide both in one call. The check box has a visibility of its own as well, which
  // takes effect while the panel is shown.
  pnlDatanormRebateGroup = new QWidget(rbgDatanormPriceOptions.Box);
  auto* lRebate = new QVBoxLayout(pnlDatanormRebateGroup);
  lRebate->setContentsMargins(0, 0, 0, 0);
  MakeRadioGroup(rbgDatanormRebateGroup, pnlDatanormRebateGroup, QStringLiteral("rbgDatanormRebateGroup"),
                 {kRebatePriceGroup, kRebateListCode, kRebateMLFBBody}, lRebate);
  cbCompleteRebateList = new QCheckBox(pnlDatanormRebateGroup);
  lRebate->addWidget(cbCompleteRebateList);
  rbgDatanormPriceOptions.Box->layout()->addWidget(pnlDatanormRebateGroup);
  g->addLayout(lPrice, 1, 1);
  pnlMetalDataOptions = new QGroupBox(gbDatanormSettings);
  pnlMetalDataOptions->setObjectName(QStringLiteral("pnlMetalDataOptions"));
  auto* lMetal = new QVBoxLayout(pnlMetalDataOptions);
  cbDatanormWithMetalData = new QCheckBox(pnlMetalDataOptions);
  cbDatanormWithRareEarthElements = new QCheckBox(pnlMetalDataOptions);
  cbDatanormSetPriceTagInMetalData = new QCheckBox(pnlMetalDataOptions);
  lMetal->addWidget(cbDatanormWithMetalData);
  lMetal->addWidget(cbDatanormWithRareEarthElements);
  lMetal->addWidget(cbDatanormSetPriceTagInMetalData);
  MakeRadioGroup(rbgMetalDataPercent, pnlMetalDataOptions, QStringLiteral("rbgMetalDataPercent"),
                 {kAdjacentRange, kComplete}, lMetal);
  g->addWidget(pnlMetalDataOptions, 2, 0, 1, 2);
  l->addWidget(gbDatanormSettings);
  l->addStretch();
  return lPage;
}

QWidget* TFoConvert::CreateColumnsPage() {
  auto* lPage = new QWidget(this);
  lPage->setObjectName(QStringLiteral("tsExportColumns"));
  auto* l = new QVBoxLayout(lPage);
  FraExportFields = new TFraExportFieldsTreeList(lPage);
  FraExportFields->setObjectName(QStringLiteral("FraExportFields"));
  l->addWidget(FraExportFields, 1);
  cbExportAllPriceRanges = new QCheckBox(lPage);
  l->addWidget(cbExportAllPriceRanges);
  return lPage;
}

// Builds the page with currency, rebate, article number extensions and target file. The edits next
// to the rebate and extension check boxes are enabled or disabled in UpdateView, following their
// check boxes, not by a direct connection here.
QWidget* TFoConvert::CreateOptionsPage() {
  auto* lPage = new QWidget(this);
  lPage->setObjectName(QStringLiteral("tsOptions"));
  auto* l = new QVBoxLayout(lPage);
  lblOptions = Description(lPage);
  l->addWidget(lblOptions);

  gbExportSettingsCommon = new QGroupBox(lPage);
  auto* lc = new QGridLayout(gbExportSettingsCommon);
  lblExportCurrency = new QLabel(gbExportSettingsCommon);
  cbbExportCurrency = new QComboBox(gbExportSettingsCommon);
  cbbExportCurrency->setObjectName(QStringLiteral("cbbExportCurrency"));
  cbExportWithArticlePart = new QCheckBox(gbExportSettingsCommon);
  lc->addWidget(lblExportCurrency, 0, 0);
  lc->addWidget(cbbExportCurrency, 0, 1);
  lc->addWidget(cbExportWithArticlePart, 1, 0, 1, 2);
  l->addWidget(gbExportSettingsCommon);

  gbRebate = new QGroupBox(lPage);
  auto* lr = new QGridLayout(gbRebate);
  cbRebateByCustomerNo = new QCheckBox(gbRebate);
  cbbRebateByCustomerNo = new QComboBox(gbRebate);
  cbbRebateByCustomerNo->setObjectName(QStringLiteral("cbbRebateByCustomerNo"));
  cbRebateByCustomerPriceGroup = new QCheckBox(gbRebate);
  txtRebateByCustomerPriceGroup = new QLineEdit(gbRebate);
  lr->addWidget(cbRebateByCustomerNo, 0, 0);
  lr->addWidget(cbbRebateByCustomerNo, 0, 1);
  lr->addWidget(cbRebateByCustomerPriceGroup, 1, 0);
  lr->addWidget(txtRebateByCustomerPriceGroup, 1, 1);
  l->addWidget(gbRebate);

  gbArticleNoExtensions = new QGroupBox(lPage);
  auto* le = new QGridLayout(gbArticleNoExtensions);
  cbArticleNoPrefix = new QCheckBox(gbArticleNoExtensions);
  txtArticleNoPrefix = new QLineEdit(gbArticleNoExtensions);
  cbArticleNoPostfix = new QCheckBox(gbArticleNoExtensions);
  txtArticleNoPostfix = new QLineEdit(gbArticleNoExtensions);
  le->addWidget(cbArticleNoPrefix, 0, 0);
  le->addWidget(txtArticleNoPrefix, 0, 1);
  le->addWidget(cbArticleNoPostfix, 1, 0);
  le->addWidget(txtArticleNoPostfix, 1, 1);
  l->addWidget(gbArticleNoExtensions);

  gbExportFile = new QGroupBox(lPage);
  auto* lf = new QGridLayout(gbExportFile);
  lblTargetFileName = new QLabel(gbExportFile);
  beExportTargetFileName = new QLineEdit(gbExportFile);
  beExportTargetFileName->setObjectName(QStringLiteral("beExportTargetFileName"));
  // Read-only like the import file: the name comes from a chosen file or folder, and the members
  // with the folders are kept in step with it.
  beExportTargetFileName->setReadOnly(true);
  btnExportTargetFileName = new QToolButton(gbExportFile);
  btnExportTargetFileName->setText(QStringLiteral("…"));
  lblTargetFormat = new QLabel(gbExportFile);
  cbbExportFormat = new QComboBox(gbExportFile);
  cbbExportFormat->setObjectName(QStringLiteral("cbbExportFormat"));
  // Runs up to and including ctkDatanorm5, so that the item index equals the target kind and the
  // constants can be used as indexes.
  for (int i = 0; i <= ctkDatanorm5; ++i) cbbExportFormat->addItem(QString());
  // The list only displays the target kind. UpdateView selects the item that follows from the
  // other choices, and the user cannot change it here.
  cbbExportFormat->setEnabled(false);
  btnSettings = new QPushButton(gbExportFile);
  btnSettings->setObjectName(QStringLiteral("btnSettings"));
  cbExportCreateInfoFile = new QCheckBox(gbExportFile);
  lf->addWidget(lblTargetFileName, 0, 0);
  lf->addWidget(beExportTargetFileName, 0, 1);
  lf->addWidget(btnExportTargetFileName, 0, 2);
  lf->addWidget(lblTargetFormat, 1, 0);
  lf->addWidget(cbbExportFormat, 1, 1);
  lf->addWidget(btnSettings, 1, 2);
  lf->addWidget(cbExportCreateInfoFile, 2, 0, 1, 3);
  l->addWidget(gbExportFile);
  l->addStretch();
  return lPage;
}

QWidget* TFoConvert::CreateProgressPage() {
  auto* lPage = new QWidget(this);
  lPage->setObjectName(QStringLiteral("tsExportProgress"));
  auto* l = new QVBoxLayout(lPage);
  lblProgressDescription = Description(lPage);
  l->addWidget(lblProgressDescription);
  lblProgressHeading = new QLabel(lPage);
  l->addWidget(lblProgressHeading);
  pbExportProgress = new QProgressBar(lPage);
  pbExportProgress->setObjectName(QStringLiteral("pbExportProgress"));
  l->addWidget(pbExportProgress);
  auto* g = new QGridLayout();
  // Creates a caption and its value label in one grid row. The pointers are passed by reference,
  // so the dialog's own members receive the new labels.
  auto pair = [&](QLabel*& pCaption, QLabel*& pValue, const char* pName, int pRow) {
    pCaption = new QLabel(lPage);
    pValue = new QLabel(lPage);
    pValue->setObjectName(QLatin1String(pName));
    pValue->setWordWrap(true);
    g->addWidget(pCaption, pRow, 0, Qt::AlignTop);
    g->addWidget(pValue, pRow, 1);
  };
  pair(lblLapsedTimeCaption, lblLapsedTime, "lblLapsedTime", 0);
  pair(lblStatusCaption, lblStatus, "lblStatus", 1);
  pair(lblDetailsCaption, lblDetails, "lblDetails", 2);
  pair(lblRecsPerSecAvgCaption, lblRecsPerSecAvg, "lblRecsPerSecAvg", 3);
  pair(lblRecsPerSecCaption, lblRecsPerSec, "lblRecsPerSec", 4);
  g->setColumnStretch(1, 1);
  l->addLayout(g);
  l->addStretch();
  return lPage;
}

// Creates the whole button row at once. Which of the buttons are shown depends on step and phase
// and is decided in UpdateView; the help button stands apart at the right edge behind the stretch.
QWidget* TFoConvert::CreateButtons() {
  auto* lPanel = new QWidget(this);
  auto* l = new QHBoxLayout(lPanel);
  l->setContentsMargins(0, 0, 0, 0);
  auto make = [&](const char* pName) {
    auto* b = new QPushButton(lPanel);
    b->setObjectName(QLatin1String(pName));
    // QDialog makes push buttons react to Enter by default. With this off, Enter in one of the
    // edits does not trigger a wizard button.
    b->setAutoDefault(false);
    l->addWidget(b);
    return b;
  };
  btnCancel = make("btnCancel");
  btnBack = make("btnBack");
  btnNext = make("btnNext");
  btnStart = make("btnStart");
  btnNewExport = make("btnNewExport");
  btnClose = make("btnClose");
  l->addStretch();
  btnHelp = make("btnHelp");
  btnHelp->setText(QStringLiteral("?"));
  return lPanel;
}

// Switches the two rows with the record rates. OnExportProgress keeps writing to them while they
// are hidden, so they can be shown during a run.
void TFoConvert::SetDebugLabels(bool pVisible) {
  for (QLabel* lLabel : {lblRecsPerSecAvgCaption, lblRecsPerSecAvg, lblRecsPerSecCaption, lblRecsPerSec})
    lLabel->setVisible(pVisible);
}

void TFoConvert::Connect() {
  // The common reaction to a changed widget. It stays silent while vUpdating is set, because
  // SetChoices and UpdateView change widgets themselves and would otherwise set off refreshes from
  // half-applied values.
  auto changed = [this] {
    if (!vUpdating) UpdateView();
  };
  // The page switch is made even while vUpdating is set; just the refresh is held back. An index
  // of -1, when nothing is selected, shows page 0.
  connect(cbbArticleChoiceCrit, &QComboBox::currentIndexChanged, this, [this, changed](int pIndex) {
    pcArticleChoice->setCurrentIndex(qMax(0, pIndex));
    changed();
  });
  for (TConvertRadioGroup* g : {&rbgExportFormat, &rbgDatanormVersion, &rbgDatanormPriceOptions,
                                &rbgDatanormRebateGroup, &rbgMetalDataPercent})
    connect(g->Group, &QButtonGroup::idToggled, this, [changed](int, bool pOn) {
      // Changing a radio button reports twice, once for the button going off and once for the one
      // coming on. Reacting to the second avoids a refresh with no button checked.
      if (pOn) changed();
    });
  // These are the check boxes whose change refreshes the view at once. The others are simply read
  // by Choices the next time it is called. A new check box that affects visibility or the step
  // checks has to be added here.
  for (QCheckBox* c :
       {cbDatanormWithMetalData, cbCustomerPriceIncludesRawMatPrice, cbDatanorm5WithImages,
        cbRebateByCustomerNo, cbRebateByCustomerPriceGroup, cbArticleNoPrefix, cbArticleNoPostfix})
    connect(c, &QCheckBox::toggled, this, changed);
  connect(cbbExportCurrency, &QComboBox::currentIndexChanged, this, changed);
  for (TFraExportTreeListBase* f : std::initializer_list<TFraExportTreeListBase*>{
           FraPriceGroup, FraListCode, FraProductGroup, FraExportFields})
    connect(f->Model(), &TExportTreeListModel::CheckStatesChanged, this, changed);
  // Listens to clicks and not to changes of the current tab, because UpdateView sets the current
  // tab itself and would end up here again. A click beside the tabs reports index -1, which is
  // ignored.
  connect(pcStepsTabs, &QTabBar::tabBarClicked, this, [this](int pIndex) {
    if (pIndex >= 0 && pcStepsTabs->isTabEnabled(pIndex) && pIndex != ActiveStep()) GotoStep(pIndex);
  });
  connect(btnNext, &QPushButton::clicked, this,
          [this] { GotoStep(ConvertNextStep(Choices(), ActiveStep())); });
  // Start moves on exactly as Next does. The export begins because StepChanged sees that the
  // progress page has been entered.
  connect(btnStart, &QPushButton::clicked, this,
          [this] { GotoStep(ConvertNextStep(Choices(), ActiveStep())); });
  connect(btnBack, &QPushButton::clicked, this,
          [this] { GotoStep(ConvertPriorStep(Choices(), ActiveStep())); });
  connect(btnCancel, &QPushButton::clicked, this, &TFoConvert::CancelClicked);
  // Closes with Accepted and does not pass through reject, so the test for a running export there
  // does not apply to this button.
  connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(btnNewExport, &QPushButton::clicked, this, &TFoConvert::NewExportClicked);
  // The callback is looked up at the moment of the click, so the owner may set it after the dialog
  // has been built.
  connect(btnRawMaterialListings, &QPushButton::clicked, this, [this] {
    if (OnShowMetalNotationsDialog) OnShowMetalNotationsDialog();
  });
  connect(btnSettings, &QPushButton::clicked, this, [this] {
    if (OnShowSettings) OnShowSettings();
  });
  connect(btnHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  connect(btnImportTargetFileName, &QToolButton::clicked, this, &TFoConvert::ChooseImportFile);
  connect(btnExportTargetFileName, &QToolButton::clicked, this, &TFoConvert::ChooseTarget);
}

// Writes the captions and changes no choice, so it can be repeated. The constructor calls it
// before an owner can have set OnGetLString; for texts from that hook it has to be called again
// afterwards.
void TFoConvert::SetLangStrings() {
  setWindowTitle(L("IDCONVERT_DIALOG_TITLE", "Artikeldatenexport"));
  // In step order. The key numbers do not match the index: index 2 uses STEP3A and index 3 uses
  // STEP3.
  const char* kSteps[][2] = {{"IDCONVERT_WORKFLOW_STEP1", "Artikelauswahl"},
                             {"IDCONVERT_WORKFLOW_STEP2", "Exportformat"},
                             {"IDCONVERT_WORKFLOW_STEP3A", "Feldauswahl"},
                             {"IDCONVERT_WORKFLOW_STEP3", "Exportoptionen"},
                             {"IDCONVERT_WORKFLOW_STEP4", "Export"}};
  for (int i = 0; i < kConvertStepCount; ++i) pcStepsTabs->setTabText(i, L(kSteps[i][0], kSteps[i][1]));
  btnCancel->setText(L("IDCONVERT_BTN_CANCEL", "Abbrechen"));
  btnBack->setText(L("IDCONVERT_BTN_BACK", "Zurück"));
  btnNext->setText(L("IDCONVERT_BTN_NEXT", "Weiter"));
  btnStart->setText(L("IDCONVERT_BTN_STARTEXPORT", "Export starten"));
  btnClose->setText(L("IDCONVERT_BTN_CLOSE", "Schließen"));
  btnNewExport->setText(L("IDCONVERT_BTN_NewExport", "Neuer Export"));

  lblArticleChoice->setText(
      L("IDCONVERT_ARTICLECHOICE_HEADING", "Bitte wählen Sie, welche Artikel Sie exportieren wollen:"));
  // In the order of the stacked pages built in CreateArticleChoicePage, since the position in this
  // table becomes the list's index.
  const char* kSources[][2] = {{"IDCONVERT_DROPDOWN_PRICEGROUP", "Preisgruppe"},
                               {"IDCONVERT_DROPDOWN_LISTCODE", "Listenkennzeichen"},
                               {"IDCONVERT_DROPDOWN_FABRICATEGROUP", "Fabrikategruppe"},
                               {"IDCONVERT_DROPDOWN_IMPORTFILE", "Importdatei"},
                               {"IDCONVERT_DROPDOWN_COMPLETE", "Komplettexport"},
                               {"IDCONVERT_DROPDOWN_WITHNETCONDITION", "Artikel mit Nettopreis"},
                               {"IDCONVERT_DROPDOWN_WITHCUSTNO", "Artikel mit Kundenerzeugnisnummer"}};
  for (int i = 0; i < kConvertArticleChoiceCount; ++i)
    cbbArticleChoiceCrit->setItemText(i, L(kSources[i][0], kSources[i][1]));
  for (TFraExportArticleChoiceTreeList* f : {FraPriceGroup, FraListCode, FraProductGroup}) {
    // The hook is handed on before the frame's texts are set, so that the frame already looks them
    // up through it.
    f->SetOnGetLString(OnGetLString);
    f->SetLangStrings();
  }
  lblImportFileDescription->setText(
      L("IDCONVERT_IMPORTFILE_DESCRIPTION",
        "Bitte wählen Sie Ihre Importdatei mit der zu exportierenden Artikelliste aus:"));
  gbImportFile->setTitle(L("IDCONVERT_IMPORTFILE_HEADING", "Artikelliste"));
  lblImportFile->setText(LabelText(L("IDCONVERT_IMPORTFILE", "Importdatei")));

  lblExportFormat->setText(
      L("IDCONVERT_EXPORTFORMAT_HEADING", "Bitte wählen Sie das gewünschte Exportformat:"));
  rbgExportFormat.Box->setTitle(L("IDCONVERT_EXPORTFORMAT", "Exportformat"));
  rbgExportFormat.Buttons[0]->setText(L("IDCONVERT_EXPORTFORMAT_OWNFORMAT", "Eigenes Exportformat"));
  rbgExportFormat.Buttons[1]->setText(L("IDCONVERT_EXPORTFORMAT_DATANORM", "DATANORM-Export"));
  cbCustomerPriceIncludesRawMatPrice->setText(
      L("IDCONVERT_CHECKBOX_PRICEINCLUDESMETALDATA", "Kundenpreis enthält Metallzuschläge"));
  btnRawMaterialListings->setText(L("IDCAT_MENUMAIN_EXTRASMETALDATA", "Metallnotierungen"));
  gbDatanormSettings->setTitle(L("IDCONVERT_DATANORM_SETTINGS", "DATANORM-Einstellungen"));
  rbgDatanormVersion.Box->setTitle(L("IDCONVERT_DATANORM_VERSION", "DATANORM-Version"));
  rbgDatanormVersion.Buttons[0]->setText(L("IDCONVERT_DATANORM_4", "DATANORM 4"));
  rbgDatanormVersion.Buttons[1]->setText(L("IDCONVERT_DATANORM_5", "DATANORM 5"));
  cbDatanormChangeSupply->setText(
      L("IDCONVERT_CHECKBOX_DATANORM_CHANGESUPPLY", "Änderungsversorgung (nicht DATANORM-konform)"));
  cbDatanorm5WithImages->setText(
      L("IDCONVERT_CHECKBOX_DATANORM5_WITHIMAGES", "Grafikanbindungssätze mit Artikelbildern exportieren"));
  cbDatanormWithMetalData->setText(
      L("IDCONVERT_CHECKBOX_DATANORM_WITHMETALDATA", "Metallzuschläge als Z-Sätze mit exportieren"));
  cbDatanormWithRareEarthElements->setText(
      L("IDCONVERT_CHECKBOX_DATANORM_WITHRAREEARTHELEMENTS", "inkl. Seltene Erden (nicht DATANORM-konform)"));
  rbgMetalDataPercent.Box->setTitle(
      L("IDCONVERT_METALDATAPERCENT", "Export von Z-Sätzen bei Prozent-Methode"));
  rbgMetalDataPercent.Buttons[0]->setText(
      L("IDCONVERT_METALDATAPERCENT_ADJACENTRANGE", "nur angrenzender Wertebereich"));
  rbgMetalDataPercent.Buttons[1]->setText(L("IDCONVERT_METALDATAPERCENT_COMPLETE", "alle"));
  rbgDatanormPriceOptions.Box->setTitle(L("IDCONVERT_DATANORM_PRICESETTINGS", "Preis-Einstellungen"));
  rbgDatanormPriceOptions.Buttons[0]->setText(L("IDCONVERT_DATANORM_WITHLISTPRICE", "mit Einzelpreisen"));
  rbgDatanormPriceOptions.Buttons[1]->setText(L("IDCONVERT_DATANORM_WITHCUSTOMERPRICE", "mit Kundenpreisen"));
  rbgDatanormRebateGroup.Box->setTitle(L("IDCONVERT_REBATEGROUP", "Rabattgruppe"));
  rbgDatanormRebateGroup.Buttons[0]->setText(L("IDCONVERT_REBATEGROUP_PRICEGROUP", "Preisgruppe"));
  rbgDatanormRebateGroup.Buttons[1]->setText(L("IDCONVERT_REBATEGROUP_LISTCODE", "Listenkennzeichen"));
  rbgDatanormRebateGroup.Buttons[2]->setText(L("IDCONVERT_REBATEGROUP_MLFBBODY", "MLFB-Rumpf"));
  cbCompleteRebateList->setText(L("IDCONVERT_COMPLETEREBATEGROUP", "komplette Rabattliste erzeugen"));
  cbDatanormConformArticleField->setText(
      L("IDCONVERT_DATANORMCONFORMARTICLEFIELD", "DATANORM-konformes Artikelfeld"));
  cbDatanormSetPriceTagInMetalData->setText(
      L("IDCONVERT_DATANORMSETPRICETAGINMETALDATA", "Preiskennzeichen im Rohstoffsatz immer setzen"));
  pnlMetalDataOptions->setTitle(L("IDCONVERT_DATANORM_METALDATA", "Metallzuschläge"));

  FraExportFields->SetOnGetLString(OnGetLString);
  FraExportFields->SetLangStrings();
  cbExportAllPriceRanges->setText(L("IDCONVERT_EXPORTALLPRICERANGES", "Alle Preisstaffeln exportieren"));

  lblOptions->setText(L("IDCONVERT_OPTIONS_HEADING", "Bitte wählen Sie Ihre gewünschten Exportoptionen:"));
  gbExportSettingsCommon->setTitle(L("IDCONVERT_OPTIONSCOMMON_TEXT", "Allgemeine Exporteinstellungen"));
  lblExportCurrency->setText(L("IDCONVERT_EXPORTCURRENCY", "Ausgabewährung"));
  cbExportWithArticlePart->setText(L("IDCONVERT_EXPORTWITHARTICLEPART", "Export mit Rumpfartikeln"));
  gbRebate->setTitle(L("IDCONVERT_REBATEBY", "Rabattierung erfolgt über"));
  cbRebateByCustomerNo->setText(L("IDCONVERT_REBATEBY_CUSTOMERNO", "Kundennummer"));
  cbRebateByCustomerPriceGroup->setText(L("IDCONVERT_RBATEBY_CUSTOMERPRICEGROUP", "Kundenpreisgruppe"));
  gbArticleNoExtensions->setTitle(L("IDCONVERT_ARTICLENO_EXTENSIONS", "Artikelnummer-Erweiterungen"));
  cbArticleNoPrefix->setText(L("IDCONVERT_ARTICLENO_PREFIX", "Artikel-Präfix"));
  cbArticleNoPostfix->setText(L("IDCONVERT_ARTICLENO_POSTFIX", "Artikel-Postfix"));
  gbExportFile->setTitle(L("IDCONVERT_TARGETFILE", "Zieldatei"));
  btnSettings->setText(L("IDCAT_MENUMAIN_EXTRASSETTINGS", "Einstellungen"));
  lblTargetFormat->setText(LabelText(L("IDCONVERT_TARGETFORMAT", "Zielformat")));
  // From here on the items are addressed by target kind, which works because CreateOptionsPage
  // added one item for each index up to ctkDatanorm5.
  cbbExportFormat->setItemText(
      ctkPleaseChoose, QLatin1Char('[') + L("IDCONVERT_PLEASECHOOSE", "bitte wählen") + QLatin1Char(']'));
  cbbExportFormat->setItemText(ctkAccess, L("IDCONVERT_ACCESS2000", "MS Access 2000"));
  cbbExportFormat->setItemText(ctkExcel, L("IDCONVERT_EXCEL000", "MS Excel 2000"));
  cbbExportFormat->setItemText(ctkText, L("IDCONVERT_TEXTFILE", "Textdatei"));
  cbbExportFormat->setItemText(ctkDatanorm4, L("IDCONVERT_DATANORM_4", "DATANORM 4"));
  cbbExportFormat->setItemText(ctkDatanorm5, L("IDCONVERT_DATANORM_5", "DATANORM 5"));
  cbExportCreateInfoFile->setText(L("IDCONVERT_CREATEINFOFILE", "Erzeuge Info-Datei"));
  lblTargetFileName->setText(LabelText(L("IDCONVERT_TARGETFILENAME", "Ziel-Dateiname")));

  lblProgressDescription->setText(
      L("IDCONVERT_PROGRESS_HEADING",
        "Die ausgewählten Artikel werden exportiert. Dieser Vorgang kann einige Zeit dauern."));
  lblProgressHeading->setText(LabelText(L("IDCONVERT_PROGRESS", "Fortschritt")));
  lblLapsedTimeCaption->setText(LabelText(L("IDCONVERT_LAPSED_TIME", "Abgelaufene Zeit")));
  lblStatusCaption->setText(LabelText(L("IDCONVERT_STATUS", "Status")));
  lblDetailsCaption->setText(LabelText(L("IDCONVERT_PROGRESSDETAIL", "Details")));
  lblRecsPerSecAvgCaption->setText(QStringLiteral("Records/sec avg."));
  lblRecsPerSecCaption->setText(QStringLiteral("Records/sec"));
}

// Takes a complete snapshot of the wizard. Hidden and disabled widgets are read as well, so a
// choice that does not apply at the moment is kept and not lost. Folders and the filter index have
// no widget and come from members. vReplaceDatanormSet is not included, so the answer about
// replacing files does not travel with the choices.
TConvertChoices TFoConvert::Choices() const {
  TConvertChoices c;
  c.ArticleChoice = qMax(0, cbbArticleChoiceCrit->currentIndex());
  c.PriceGroups = FraPriceGroup->GetCheckedItems();
  c.ListCodes = FraListCode->GetCheckedItems();
  c.ProductGroups = FraProductGroup->GetCheckedItems();
  c.ImportFileFolder = vImportFileFolder;
  c.ImportFileName = beImportTargetFileName->text();
  c.ExportFormat = rbgExportFormat.Value();
  c.CustomerPriceIncludesRawMatPrice = cbCustomerPriceIncludesRawMatPrice->isChecked();
  c.DatanormVersion = rbgDatanormVersion.Value();
  c.DatanormChangeSupply = cbDatanormChangeSupply->isChecked();
  c.Datanorm5WithImages = cbDatanorm5WithImages->isChecked();
  c.DatanormWithMetalData = cbDatanormWithMetalData->isChecked();
  c.DatanormWithRareEarthElements = cbDatanormWithRareEarthElements->isChecked();
  c.MetalDataPercent = rbgMetalDataPercent.Value();
  c.PriceOptions = rbgDatanormPriceOptions.Value();
  c.RebateGroup = rbgDatanormRebateGroup.Value();
  c.CompleteRebateList = cbCompleteRebateList->isChecked();
  c.ConformArticleField = cbDatanormConformArticleField->isChecked();
  c.SetPriceTagInMetalData = cbDatanormSetPriceTagInMetalData->isChecked();
  c.SelectedFields = FraExportFields->GetCheckedItems();
  c.RenamedFieldNames = FraExportFields->GetChangedItemNames();
  c.RenamedFieldValues = FraExportFields->GetChangedItemValues();
  c.ExportAllPriceRanges = cbExportAllPriceRanges->isChecked();
  c.ExportCurrency = cbbExportCurrency->currentText();
  c.ExportWithArticlePart = cbExportWithArticlePart->isChecked();
  c.RebateByCustomerNoEnabled = cbRebateByCustomerNo->isChecked();
  c.RebateByCustomerNo = cbbRebateByCustomerNo->currentText();
  c.RebateByCustomerPriceGroupEnabled = cbRebateByCustomerPriceGroup->isChecked();
  c.RebateByCustomerPriceGroup = txtRebateByCustomerPriceGroup->text();
  c.PrefixEnabled = cbArticleNoPrefix->isChecked();
  c.PrefixText = txtArticleNoPrefix->text();
  c.PostfixEnabled = cbArticleNoPostfix->isChecked();
  c.PostfixText = txtArticleNoPostfix->text();
  c.CustomFormatSelection = vFilterIndex;
  c.CustomFormatFolder = vCustomFormatFolder;
  c.DatanormFolder = vDatanormFolder;
  c.CreateInfoFile = cbExportCreateInfoFile->isChecked();
  c.ExportTargetFileName = beExportTargetFileName->text();
  return c;
}

// The counterpart of Choices. The selection lists, currencies and customer numbers must be filled
// before this call, because a stored entry that is not on offer cannot be selected. vUpdating
// mutes the change handlers until the last widget is set, and a single UpdateView follows. The
// flag is a plain bool and UpdateView clears it at its end, so UpdateView must not be called in
// between.
void TFoConvert::SetChoices(const TConvertChoices& c) {
  vUpdating = true;
  cbbArticleChoiceCrit->setCurrentIndex(c.ArticleChoice);
  // Set explicitly, since the list sends no signal when its index stays the same.
  pcArticleChoice->setCurrentIndex(c.ArticleChoice);
  // Clearing first makes the result depend on the stored items alone and not on what was ticked
  // before.
  FraPriceGroup->Model()->UncheckAll();
  FraPriceGroup->SetCheckedItems(c.PriceGroups);
  FraListCode->Model()->UncheckAll();
  FraListCode->SetCheckedItems(c.ListCodes);
  FraProductGroup->Model()->UncheckAll();
  FraProductGroup->SetCheckedItems(c.ProductGroups);
  vImportFileFolder = c.ImportFileFolder;
  beImportTargetFileName->setText(c.ImportFileName);
  rbgExportFormat.SetValue(c.ExportFormat);
  cbCustomerPriceIncludesRawMatPrice->setChecked(c.CustomerPriceIncludesRawMatPrice);
  rbgDatanormVersion.SetValue(c.DatanormVersion);
  cbDatanormChangeSupply->setChecked(c.DatanormChangeSupply);
  cbDatanorm5WithImages->setChecked(c.Datanorm5WithImages);
  cbDatanormWithMetalData->setChecked(c.DatanormWithMetalData);
  cbDatanormWithRareEarthElements->setChecked(c.DatanormWithRareEarthElements);
  rbgMetalDataPercent.SetValue(c.MetalDataPercent);
  rbgDatanormPriceOptions.SetValue(c.PriceOptions);
  rbgDatanormRebateGroup.SetValue(c.RebateGroup);
  cbCompleteRebateList->setChecked(c.CompleteRebateList);
  cbDatanormConformArticleField->setChecked(c.ConformArticleField);
  cbDatanormSetPriceTagInMetalData->setChecked(c.SetPriceTagInMetalData);
  // A stored selection replaces the catalogue's defaults; fixed fields stay.
  FraExportFields->ResetToDefault();
  // An empty selection means that nothing was stored, so the defaults just restored remain.
  if (!c.SelectedFields.isEmpty()) {
    TExportTreeListModel* lFields = FraExportFields->Model();
    lFields->ForEachRow([lFields](const QModelIndex& pRow) {
      // Rows with children are groups and are skipped. A disabled row keeps its tick, because the
      // user could not set it again. Example: of three enabled fields ticked by default and one
      // stored, the stored one alone is ticked afterwards, along with any disabled row that was
      // ticked.
      if (lFields->rowCount(pRow) == 0 && lFields->IsEnabled(pRow)) lFields->SetChecked(pRow, false);
    });
    FraExportFields->SetCheckedItems(c.SelectedFields);
  }
  FraExportFields->SetChangedItemValues(c.RenamedFieldNames, c.RenamedFieldValues);
  cbExportAllPriceRanges->setChecked(c.ExportAllPriceRanges);
  // A currency that is not in the list gives -1 and leaves the box without a selection; Choices
  // then returns an empty currency.
  cbbExportCurrency->setCurrentIndex(cbbExportCurrency->findText(c.ExportCurrency));
  cbExportWithArticlePart->setChecked(c.ExportWithArticlePart);
  cbRebateByCustomerNo->setChecked(c.RebateByCustomerNoEnabled);
  // Unlike the currency, an unknown customer number falls back to entry 0, the blank one that
  // SetCustomerNumbers puts first.
  cbbRebateByCustomerNo->setCurrentIndex(qMax(0, cbbRebateByCustomerNo->findText(c.RebateByCustomerNo)));
  cbRebateByCustomerPriceGroup->setChecked(c.RebateByCustomerPriceGroupEnabled);
  txtRebateByCustomerPriceGroup->setText(c.RebateByCustomerPriceGroup);
  cbArticleNoPrefix->setChecked(c.PrefixEnabled);
  txtArticleNoPrefix->setText(c.PrefixText);
  cbArticleNoPostfix->setChecked(c.PostfixEnabled);
  txtArticleNoPostfix->setText(c.PostfixText);
  vFilterIndex = c.CustomFormatSelection;
  vCustomFormatFolder = c.CustomFormatFolder;
  vDatanormFolder = c.DatanormFolder;
  cbExportCreateInfoFile->setChecked(c.CreateInfoFile);
  beExportTargetFileName->setText(c.ExportTargetFileName);
  vUpdating = false;
  UpdateView();
}

// Replaces the list but keeps the selected currency by its text, because its position may differ
// in the new list. If it is missing there, no currency is selected.
void TFoConvert::SetCurrencies(const QStringList& pCurrencies) {
  const QString lCurrent = cbbExportCurrency->currentText();
  cbbExportCurrency->clear();
  cbbExportCurrency->addItems(pCurrencies);
  cbbExportCurrency->setCurrentIndex(cbbExportCurrency->findText(lCurrent));
}

// The blank first entry stands for no customer number. The earlier selection is not kept here, so
// this has to run before SetChoices restores a stored number.
void TFoConvert::SetCustomerNumbers(const QStringList& pNumbers) {
  cbbRebateByCustomerNo->clear();
  cbbRebateByCustomerNo->addItem(QString());
  cbbRebateByCustomerNo->addItems(pNumbers);
}

int TFoConvert::ActiveStep() const { return pcSteps->currentIndex(); }

// The owner's check, when set, takes the place of the built-in one; the two are not combined.
bool TFoConvert::CanGo(int pPage) {
  return OnCanGotoNextPage ? OnCanGotoNextPage(this, pPage) : ConvertCanGotoNextPage(Choices(), pPage);
}

// Computes the wizard's whole state from the current choices, step and phase and then applies it,
// so no widget's visibility depends on the order of earlier events. The state is worked out before
// vUpdating is set, and the step checks may call back into the owner during that time.
void TFoConvert::UpdateView() {
  const TConvertChoices c = Choices();
  const TConvertWizardView v =
      ConvertWizardView(c, ActiveStep(), vPhase, [this](int pPage) { return CanGo(pPage); });
  vUpdating = true;
  gbDatanormSettings->setVisible(v.DatanormSettings);
  cbDatanorm5WithImages->setVisible(v.Datanorm5WithImages);
  cbCustomerPriceIncludesRawMatPrice->setVisible(v.CustomerPriceIncludesRawMatPrice);
  pnlMetalDataOptions->setVisible(v.MetalDataOptions);
  cbDatanormWithRareEarthElements->setVisible(v.RareEarthElements);
  cbDatanormSetPriceTagInMetalData->setVisible(v.SetPriceTagInMetalData);
  rbgMetalDataPercent.Box->setVisible(v.MetalDataPercent);
  pnlDatanormRebateGroup->setVisible(v.DatanormRebateGroup);
  cbCompleteRebateList->setVisible(v.CompleteRebateList);
  cbExportWithArticlePart->setVisible(v.ExportWithArticlePart);
  gbArticleNoExtensions->setVisible(v.ArticleNoExtensions);
  cbbExportFormat->setCurrentIndex(v.TargetKindItem);
  btnSettings->setVisible(v.SettingsButton);
  cbbRebateByCustomerNo->setEnabled(v.RebateByCustomerNoEdit);
  txtRebateByCustomerPriceGroup->setEnabled(v.RebateByCustomerPriceGroupEdit);
  txtArticleNoPrefix->setEnabled(v.PrefixEdit);
  txtArticleNoPostfix->setEnabled(v.PostfixEdit);
  for (int i = 0; i < kConvertStepCount; ++i) {
    pcStepsTabs->setTabVisible(i, v.StepVisible[i]);
    pcStepsTabs->setTabEnabled(i, v.StepEnabled[i]);
  }
  // After the loop, because QTabBar can move its current tab when that tab is hidden or disabled.
  // Setting it here brings the tabs back in line with the page shown.
  pcStepsTabs->setCurrentIndex(ActiveStep());
  // The number of visible tabs may have changed, and with it the size the bar asks for.
  pcStepsTabs->updateGeometry();
  btnCancel->setVisible(v.CancelVisible);
  btnBack->setVisible(v.BackVisible);
  btnNext->setVisible(v.NextVisible);
  btnStart->setVisible(v.StartVisible);
  btnNewExport->setVisible(v.NewExportVisible);
  btnClose->setVisible(v.CloseVisible);
  btnNext->setEnabled(v.NextEnabled);
  btnStart->setEnabled(v.StartEnabled);
  vUpdating = false;
  pcStepsTabs->update();
}

// Changes the page without asking CanGo; the gate is the enabled state of buttons and tabs. A step
// outside the range is ignored, and so is the current one, which keeps a repeated call for the
// progress page from starting a second export.
void TFoConvert::GotoStep(int pStep) {
  if (pStep < 0 || pStep >= kConvertStepCount || pStep == ActiveStep()) return;
  pcSteps->setCurrentIndex(pStep);
  StepChanged();
}

void TFoConvert::StepChanged() {
  // Called before the choices are read below, so that a field value still being edited can be part
  // of them.
  FraExportFields->PostEditor();
  // The phase is set to running before the job exists, so the window cannot be closed in the gap
  // before the timer fires. The labels are cleared because they may still show the result of an
  // earlier run.
  if (ActiveStep() == cstExportProgress) {
    m_bExportActive = true;
    vPhase = cepRunning;
    pbExportProgress->setValue(0);
    lblStatus->clear();
    lblDetails->clear();
    lblLapsedTime->clear();
    // The short delay returns to the event loop first, so the progress page can be painted before
    // OnDoExport begins work that may occupy this thread.
    QTimer::singleShot(10, this, &TFoConvert::StartTimerFired);
  }
  UpdateView();
}

// The clock starts here and not on entering the page, so the timer's delay is not counted. Both
// times are equal at first and must be set before OnDoExport, since the progress reports calculate
// with them.
void TFoConvert::StartTimerFired() {
  m_StartTime = m_LastTime = QDateTime::currentDateTime();
  if (OnDoExport) OnDoExport();
}

void TFoConvert::ShowElapsed() {
  const qint64 lMs = m_StartTime.msecsTo(QDateTime::currentDateTime());
  // A day has 86,400,000 milliseconds and TimeToStr is given a fraction of a day: 21,600,000 ms
  // become 0.25, which is six hours.
  lblLapsedTime->setText(TimeToStr(double(lMs) / 86400000.0));
}

// The common end of a cancelled, finished or failed export. Phase and flag change before
// UpdateView, because the phase decides which buttons appear; from then on reject and closeEvent
// let the window close.
void TFoConvert::EndedButtons() {
  vPhase = cepEnded;
  m_bExportActive = false;
  UpdateView();
}

void TFoConvert::OnExportStart(TConvertExport*) {
  vPhase = cepRunning;
  UpdateView();
  lblStatus->setText(L("IDCONVERT_STATUS_EXPORTING", "Exportiere..."));
  m_TaskbarProgress->SetActive(true);
  m_TaskbarProgress->SetState(TBPF_NORMAL);
}

void TFoConvert::OnExportProgress(TConvertExport*, double ProgressMax, double ProgressVal) {
  // Limits the value to what fits an int: 2e9 is below 2,147,483,647, and converting a larger
  // double would be undefined. The maximum is set before the value because QProgressBar ignores a
  // value outside its range. A maximum of 0 makes the bar show a busy indicator.
  pbExportProgress->setMaximum(int(qBound(0.0, ProgressMax, 2e9)));
  pbExportProgress->setValue(int(qBound(0.0, ProgressVal, 2e9)));
  m_TaskbarProgress->SetTotal(qRound64(ProgressMax));
  m_TaskbarProgress->SetCompleted(qRound64(ProgressVal));
  ShowElapsed();
  // The text holds the same placeholder twice, first for the current article and then for the
  // total. Once the first is replaced, the next search finds the second: 3 and 10 give "Verarbeite
  // Artikel 3 von 10". A translation without the second placeholder just omits the total.
  QString lDetails = L("IDCONVERT_STATUS_PROCESSINGARTICLE", "Verarbeite Artikel %.0n von %.0n");
  lDetails.replace(lDetails.indexOf(QLatin1String("%.0n")), 4, FormatFloatNumber(ProgressVal, 0));
  const int lSecond = lDetails.indexOf(QLatin1String("%.0n"));
  if (lSecond >= 0) lDetails.replace(lSecond, 4, FormatFloatNumber(ProgressMax, 0));
  lblDetails->setText(lDetails);
  const QDateTime lNow = QDateTime::currentDateTime();
  // Two rates from two time spans in seconds. The average divides the progress so far by the time
  // since the start: 500 after 20 s gives 25. The other counts one record per call and uses the
  // time since the previous call: 0.04 s also gives 25.
  const double lSinceStart = m_StartTime.msecsTo(lNow) / 1000.0;
  const double lSinceLast = m_LastTime.msecsTo(lNow) / 1000.0;
  // No rate before the first measurable time has passed.
  if (lSinceStart > 0) lblRecsPerSecAvg->setText(FormatFloatNumber(ProgressVal / lSinceStart, 2));
  if (lSinceLast > 0) lblRecsPerSec->setText(FormatFloatNumber(1 / lSinceLast, 2));
  // Updated even when no rate was shown, so the next span starts at this call.
  m_LastTime = lNow;
}

void TFoConvert::OnExportCancelled(TConvertExport*) {
  lblStatus->setText(L("IDCONVERT_STATUS_CANCELLED", "Abgebrochen"));
  lblDetails->setText(L("IDCONVERT_STATUS_CANCELLEDDETAIL", "Der Export wurde vom Benutzer abgebrochen"));
  // The paused state stays visible on the task bar after the end. It goes when the window is
  // closed or the next export sets the normal state.
  m_TaskbarProgress->SetState(TBPF_PAUSED);
  EndedButtons();
}

// Refreshes the elapsed time once more, so the label shows the full duration and not that of the
// last progress report. The count is written as plain digits.
void TFoConvert::OnExportFinished(TConvertExport*, qint32 RecordsWritten) {
  ShowElapsed();
  lblStatus->setText(L("IDCONVERT_STATUS_FINISHED", "Abgeschlossen"));
  QString lDetails = L("IDCONVERT_STATUS_NUMRECORDSEXPORTED", "%.0d Datensätze exportiert");
  lDetails.replace(QLatin1String("%.0d"), QString::number(RecordsWritten));
  lblDetails->setText(lDetails);
  m_TaskbarProgress->SetState(TBPF_NOPROGRESS);
  EndedButtons();
}

// Both texts are optional. Without a class name the status is the general sentence alone, and
// without a message the details are cleared, so no progress line from the run remains. The error
// state stays on the task bar like the paused one.
void TFoConvert::OnExportError(TConvertExport*, const QString& ErrorClassName, const QString& ErrorMessage) {
  m_TaskbarProgress->SetState(TBPF_ERROR);
  QString lStatus = L("IDCONVERT_STATUS_ERROR", "Es ist ein Fehler aufgetreten");
  if (!ErrorClassName.isEmpty()) lStatus += QStringLiteral(": ") + ErrorClassName;
  lblStatus->setText(lStatus);
  lblDetails->setText(ErrorMessage.isEmpty() ? QString()
                                             : L("IDCONVERT_STATUS_ERRORMESSAGE", "Fehlermeldung") +
                                                   QStringLiteral(": ") + ErrorMessage);
  EndedButtons();
}

// During a run this merely asks the owner to cancel. The wizard stays open and in the running
// phase until the job reports its end through one of the OnExport... methods. In other phases the
// button closes the dialog.
void TFoConvert::CancelClicked() {
  if (vPhase == cepRunning && ActiveStep() == cstExportProgress) {
    if (OnCancelExport) OnCancelExport();
    return;
  }
  reject();
}

// QDialog::reject ends in the virtual done, so OnFormClose is raised on this way out too.
void TFoConvert::reject() {
  // Escape or the window's close button do not end a running export.
  if (m_bExportActive && vPhase == cepRunning) return;
  QDialog::reject();
}

// Returns to the first page after an export and keeps most choices for the next one. The target
// name is cleared so that a target has to be chosen again, and the consent to replace a DATANORM
// set is withdrawn because it applied to the earlier folder.
void TFoConvert::NewExportClicked() {
  m_bExportActive = false;
  vPhase = cepIdle;
  vReplaceDatanormSet = false;
  beExportTargetFileName->clear();
  pcSteps->setCurrentIndex(cstArticleChoice);
  cbbArticleChoiceCrit->setCurrentIndex(0);
  UpdateView();
}

// A cancelled dialog returns an empty name, and the file chosen before stays.
void TFoConvert::ChooseImportFile() {
  const QString lName = QFileDialog::getOpenFileName(this, QString(), vImportFileFolder);
  if (!lName.isEmpty()) TakeImportFile(lName);
}

// Works without a dialog, so a path from elsewhere can be passed in. The folder is remembered as
// the starting point for the next selection.
void TFoConvert::TakeImportFile(const QString& pFileName) {
  beImportTargetFileName->setText(pFileName);
  vImportFileFolder = QFileInfo(pFileName).absolutePath();
  UpdateView();
}

// The own format asks for a file and its type, DATANORM for a folder. In both cases a cancelled
// dialog leaves the earlier target in place.
void TFoConvert::ChooseTarget() {
  if (Choices().OwnFormat()) {
    QFileDialog lDialog(this, QString(), vCustomFormatFolder);
    lDialog.setObjectName(QStringLiteral("dlgSave"));
    lDialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList lFilters;
    for (const TSaveFilter& f : kSaveFilters) lFilters << FilterText(f);
    lDialog.setNameFilters(lFilters);
    // A stored index may lie outside the table; 0 becomes 1 and 7 becomes 3, so the access below
    // stays within the three filters.
    const int lIndex = qBound(1, vFilterIndex, 3);
    lDialog.selectNameFilter(lFilters[lIndex - 1]);
    // Set once for the type selected at the start; the connection below changes it when the user
    // picks another type.
    lDialog.setDefaultSuffix(DefaultExtension(lIndex));
    connect(&lDialog, &QFileDialog::filterSelected, &lDialog, [&lDialog, lFilters](const QString& pFilter) {
      lDialog.setDefaultSuffix(DefaultExtension(int(lFilters.indexOf(pFilter)) + 1));
    });
    if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return;
    // Should the dialog return an unknown filter, the index passed is -1 + 1 = 0, and
    // TakeOwnFormatTarget turns that into 1.
    TakeOwnFormatTarget(lDialog.selectedFiles().first(),
                        int(lFilters.indexOf(lDialog.selectedNameFilter())) + 1);
    return;
  }
  const QString lFolder = QFileDialog::getExistingDirectory(this, QString(), vDatanormFolder);
  if (!lFolder.isEmpty()) TakeDatanormFolder(lFolder);
}

// The index is limited first, because both the stored choice and the extension for the file name
// depend on it. The folder is taken from the completed name and becomes the starting folder of the
// next save dialog.
void TFoConvert::TakeOwnFormatTarget(const QString& pFileName, int pFilterIndex) {
  vFilterIndex = qBound(1, pFilterIndex, 3);
  // Kept until the export starts: leaving the wizard keeps the old file.
  const QString lName = TConvertTarget::WithDefaultExtension(pFileName, DefaultExtension(vFilterIndex));
  beExportTargetFileName->setText(lName);
  vCustomFormatFolder = QFileInfo(lName).absolutePath();
  UpdateView();
}

// Remembers the folder before asking, so after a No the next folder dialog opens there, while
// target name and replace flag keep their earlier values. A folder without DATANORM data sets the
// flag to false and so also cancels a Yes given for another folder.
void TFoConvert::TakeDatanormFolder(const QString& pFolder) {
  vDatanormFolder = pFolder;
  bool lReplace = false;
  if (TConvertTarget::HoldsDatanormData(pFolder)) {
    QString lText = L("IDCONVERT_CONFIRMDELETEDATANORMFILES",
                      "%s enthält bereits Datanorm-Dateien.\r\nMöchten Sie sie ersetzen?");
    // The text may carry Windows line ends, which are reduced to the plain newline for the message
    // box.
    lText.replace(QLatin1String("%s"), pFolder).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (ShowMessageBox(this, lText, L("IDCONVERT_SAVEAS", "Speichern unter"), mbtYes | mbtNo,
                       {L("IDBUTTON_YES", "Ja"), L("IDBUTTON_NO", "Nein")}) != mrYes)
      return;
    lReplace = true;
  }
  // The old set goes only when the export starts.
  vReplaceDatanormSet = lReplace;
  beExportTargetFileName->setText(TConvertTarget::DatanormTargetName(pFolder));
  UpdateView();
}

// Qt also sends this event when a minimised window is restored. vShown limits the preparation to
// the first time, otherwise restoring would throw the user back to the first page. The start
// values are set before OnFormShow, so choices the owner loads there are not overwritten, and the
// closing UpdateView takes them in.
void TFoConvert::showEvent(QShowEvent* pEvent) {
  QDialog::showEvent(pEvent);
  if (vShown) return;
  vShown = true;
  m_bExportActive = false;
  vPhase = cepIdle;
  pcSteps->setCurrentIndex(cstArticleChoice);
  cbbArticleChoiceCrit->setCurrentIndex(0);
  if (OnFormShow) OnFormShow(this);
  UpdateView();
}

// Uses the same condition as reject but stops the event here, so the base class does not begin to
// close the window. Otherwise QDialog::closeEvent calls reject, and the path leads on to done.
void TFoConvert::closeEvent(QCloseEvent* pEvent) {
  if (m_bExportActive && vPhase == cepRunning) {
    pEvent->ignore();
    return;
  }
  QDialog::closeEvent(pEvent);
}

// The exits by Close, Cancel, Escape and the window's close button meet here. The visibility test
// keeps OnFormClose from being raised again for a dialog that is already hidden. It has to come
// before QDialog::done, which hides the window.
void TFoConvert::done(int pResult) {
  if (isVisible()) {
    m_TaskbarProgress->SetState(TBPF_NOPROGRESS);
    if (OnFormClose) OnFormClose(this);
  }
  QDialog::done(pResult);
}
