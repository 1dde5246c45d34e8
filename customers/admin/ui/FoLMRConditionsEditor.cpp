/*
 * Runs the window in which the customer conditions are edited in a grid, deleted, imported and
 * personalised. Init stores the database and table name, builds the tool bar and reads the table;
 * from then on each tool bar action arrives in DoMenuAction. Edits collect in the model and are
 * written by Post when the user leaves the row, before an import or a personalisation, and when
 * the window closes. Actions that change the table as a whole end in SetDataset, which reads it
 * again. Most outside services are optional functions, with a standard dialog, a log entry or no
 * action in their place.
 */
#include "customers/admin/ui/FoLMRConditionsEditor.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "customers/admin/ConditionsDemoFile.h"
#include "customers/admin/LMRConditionsTableModel.h"
#include "customers/admin/ui/LMRImportProgressFrame.h"
#include "foundation/log/LogInfo.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FraProgress.h"
#include "foundation/ui/MenuController.h"

TFoLMRConditionsEditor::TFoLMRConditionsEditor(QWidget* pParent, TLMRConditionsEditorServices pServices)
    : QDialog(pParent),
      vServices(std::move(pServices)),
      vModel(std::make_unique<TLMRConditionsTableModel>()) {
  setObjectName(QStringLiteral("FoLMRConditionsEditor"));
  // A task bar button of its own.
  setWindowFlag(Qt::Window, true);
  resize(900, 520);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  vToolBar = new QToolBar(this);
  vToolBar->setObjectName(QStringLiteral("advTBMnuMain"));
  lLayout->addWidget(vToolBar);
  vGrid = new QTableView(this);
  vGrid->setObjectName(QStringLiteral("cxGrid"));
  // setModel also creates the selection model to which the connection below belongs. Setting
  // another model later would leave that connection on the old one, and rows would no longer be
  // written on leaving.
  vGrid->setModel(vModel.get());
  vGrid->setSortingEnabled(true);
  vGrid->horizontalHeader()->setSortIndicatorShown(true);
  // Section -1 means that no column carries the sort mark at the start.
  vGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  vGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  vGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  lLayout->addWidget(vGrid, 1);
  vStatusBar = new QStatusBar(this);
  lLayout->addWidget(vStatusBar);
  vProgressFrame = new TfraProgress(this);
  vProgressFrame->setObjectName(QStringLiteral("fraProgress"));
  vProgressFrame->hide();
  vProgress = std::make_unique<TLMRImportProgressFrame>(this, vProgressFrame);
  vModel->SetLocale(QLocale());
  // A row is written when the user leaves it.
  connect(vGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& pCurrent, const QModelIndex& pPrevious) {
            // An invalid index has row -1, so going from row 3 to no row at all also writes the
            // edit.
            if (pCurrent.row() != pPrevious.row()) vModel->Post();
          });
}

// The grid is a child widget and is deleted after the members, the model among them. It is
// detached here so that it does not hold a model that is gone.
TFoLMRConditionsEditor::~TFoLMRConditionsEditor() {
  DeInit();
  vGrid->setModel(nullptr);
}

QString TFoLMRConditionsEditor::Text(const char* pKey, const char* pDefault) const {
  return HookText(vServices.LString, pKey, pDefault);
}

// The order matters: the text hook is set before the tool bar is filled, and an entry is enabled
// or disabled once the bar exists. When the bar cannot be filled, the result is false and the
// table is not read.
bool TFoLMRConditionsEditor::Init(tDBHandler* pCondDB, const QString& pCondTableName) {
  vCondDB = pCondDB;
  vCondTableName = pCondTableName;
  vMenus = std::make_unique<TLMRMenuController>(vServices.MenuData);
  vMenus->SetONLangISOHook(vServices.LString);
  // Each action counts as done, even one that DoMenuAction ignores.
  vMenus->SetOnMenuAction([this](QObject*, const QString& pKey, bool& pDone) {
    DoMenuAction(pKey);
    pDone = true;
  });
  SetLangStrings();
  CenterProgress();
  if (!vMenus->FillToolbar(QStringLiteral("CONDITIONS_MAIN"), vToolBar)) return false;
  vMenus->SetMenueEnabled(QStringLiteral("MNUMAIN_Customer_Personalize"),
                          vServices.InternetAccess && vServices.InternetAccess());
  return SetDataset();
}

// Also called by the destructor, so it can run a second time after the caller's own call.
void TFoLMRConditionsEditor::DeInit() {
  vMenus.reset();
  if (vModel) vModel->Close();
}

void TFoLMRConditionsEditor::SetLangStrings() {
  setWindowTitle(Text("IDCOND_Title", "Kundenkonditionen verwalten"));
  vModel->SetCaptions(vServices.LString);
}

// vDSCreation turns away a call that arrives while the table is being read; such a call returns
// false and changes nothing. Without a database the model is closed, and the result is false as
// well.
bool TFoLMRConditionsEditor::SetDataset() {
  if (vDSCreation) return false;
  vDSCreation = true;
  bool lResult = false;
  if (vCondDB) {
    lResult = vModel->Open(vCondDB, vCondTableName, vServices.BaseCurrency);
    // Done after the read, because the widths come from the contents.
    if (lResult) vGrid->resizeColumnsToContents();
  } else {
    vModel->Close();
  }
  vDSCreation = false;
  return lResult;
}

void TFoLMRConditionsEditor::DoMenuAction(const QString& pAction) {
  // Upper case makes the comparison independent of spelling: mnuCond_Import becomes
  // MNUCOND_IMPORT. The names compared below must therefore be written in capitals.
  const QString lAction = pAction.toUpper();
  if (lAction == QLatin1String("MNUCOND_CLEAR")) {
    DeleteAllConditions();
  } else if (lAction == QLatin1String("MNUCOND_IMPORT")) {
    ImportFile();
  } else if (lAction == QLatin1String("MNUCOND_CLOSE")) {
    accept();
  } else if (lAction == QLatin1String("MNU_HELP_CONTEXT")) {
    if (vServices.ShowHelp) vServices.ShowHelp(kHelpContext);
  } else if (lAction == QLatin1String("MNUMAIN_CUSTOMER_PERSONALIZE")) {
    // Asked again because the access can have changed since Init set the state of the menu entry.
    if (!(vServices.InternetAccess && vServices.InternetAccess())) return;
    if (!vServices.Personalize) {
      TLogInfo::AddLog(QStringLiteral("Conditions: the personalisation is not available here"));
      return;
    }
    // The open row is written first, so that the personalisation works on the current table.
    // SetDataset then shows what it left behind.
    vModel->Post();
    vServices.Personalize(this);
    SetDataset();
  } else if (lAction == QLatin1String("MNUCOND_DEMOFILE")) {
    OpenDemoFile();
  }
}

// Nothing is deleted unless the user answers yes; closing the question in another way counts as
// no.
void TFoLMRConditionsEditor::DeleteAllConditions() {
  const QString lText = Text("IDCOND_AskDelete", "Möchten Sie wirklich alle Kundenkonditionen löschen?");
  const QString lYes = Text("IDBUTTON_YES", "Ja");
  const QString lNo = Text("IDBUTTON_NO", "Nein");
  const bool lYesChosen =
      vServices.AskYesNo ? vServices.AskYesNo(this, lText, windowTitle(), lYes, lNo)
                         : ShowMessageBox(this, lText, windowTitle(), mbtYes | mbtNo, {lYes, lNo}) == mrYes;
  if (!lYesChosen) return;
  vModel->DeleteAll();
  SetDataset();
}

void TFoLMRConditionsEditor::ImportFile() {
  // Writes the open row before the import works on the same table.
  vModel->Post();
  const QString lKey = QStringLiteral("Conditions/Import/LastPath");
  const QString lFolder = vServices.ReadSetting ? vServices.ReadSetting(lKey, QString()) : QString();
  // Workbooks of either kind are read.
  const QString lFilter = QStringLiteral("Text (*.txt *.csv);;Excel (*.xls *.xlsx)");
  const QString lFile = vServices.ChooseFile
                            ? vServices.ChooseFile(this, lFolder, lFilter)
                            : QFileDialog::getOpenFileName(this, QString(), lFolder, lFilter);
  // A cancelled choice ends here, before the folder is stored or the table read again.
  if (lFile.isEmpty()) return;
  {
    // The block ends the life of the import controller before SetDataset reads the table.
    TLMRConditionsImportController lImport(
        vCondDB, vCondTableName, false,
        vServices.ImportServices ? vServices.ImportServices() : TLMRConditionsImportServices{},
        vProgress.get());
    if (!lImport.Import(lFile)) {
      // The message names the file without its folder.
      const QString lText = Text("IDCOND_NoConditionFile", "Die Datei \"%s\" ist keine Konditionsdatei.")
                                .replace(QStringLiteral("%s"), QFileInfo(lFile).fileName());
      if (vServices.ShowMessage)
        vServices.ShowMessage(this, lText, windowTitle());
      else
        ShowMessageBox(this, lText, windowTitle(), mbtOK, {Text("IDBUTTON_OK", "OK")});
    }
  }
  // Reached after a refused file too, so the next import starts in the same folder. For
  // C:/Daten/kond.csv, C:/Daten is stored.
  if (vServices.WriteAllUsersSetting) vServices.WriteAllUsersSetting(lKey, QFileInfo(lFile).absolutePath());
  SetDataset();
}

void TFoLMRConditionsEditor::OpenDemoFile() {
  const QString lName = vServices.ReadSetting
                            ? vServices.ReadSetting(QStringLiteral("Conditions/Demofile1"), QString())
                            : QString();
  const QString lPath = ConditionsDemoFilePath(lName, vServices.DataFolder);
  // Without a path there is nothing to open, and the action ends silently. A file that cannot be
  // opened is only logged.
  if (lPath.isEmpty()) return;
  if (!vServices.OpenDocument || !vServices.OpenDocument(lPath))
    TLogInfo::AddLog(QStringLiteral("Conditions: the demonstration file %1 could not be opened").arg(lPath));
}

// accept, reject and the close button of the window all lead here, so one override covers each way
// out. Edits are written whatever the result is.
void TFoLMRConditionsEditor::done(int pResult) {
  // A pending edit is written before the window goes.
  if (vModel) {
    vGrid->setCurrentIndex(QModelIndex());  // commits an open cell editor
    vModel->Post();
  }
  QDialog::done(pResult);
}

// Qt holds back resize events until a hidden window is shown, so the resize in the constructor
// does not get here before vProgressFrame exists.
void TFoLMRConditionsEditor::resizeEvent(QResizeEvent* pEvent) {
  QDialog::resizeEvent(pEvent);
  CenterProgress();
}

void TFoLMRConditionsEditor::CenterProgress() {
  // Half of the free space goes to each side: in a window of 900 x 520, a frame of 300 x 100 is
  // placed at (300, 210).
  vProgressFrame->move((width() - vProgressFrame->width()) / 2, (height() - vProgressFrame->height()) / 2);
}
