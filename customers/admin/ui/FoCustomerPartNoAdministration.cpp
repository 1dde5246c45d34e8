/*
 * Shows the customer's part numbers in a read-only grid and runs the menu actions on them. Changes
 * go through vServices.Controller, never through the model; SetDataset then reopens the model, so
 * the grid shows what is stored. Init checks the permission, builds the menus and loads the first
 * rows; DeInit undoes this. Where an optional service for a dialog or message is set it is used,
 * otherwise the window brings its own.
 */
#include "customers/admin/ui/FoCustomerPartNoAdministration.h"

#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "customers/admin/CustomerPartNoExport.h"
#include "customers/admin/CustomerPartNoImport.h"
#include "customers/admin/CustomerPartNoTableModel.h"
#include "customers/admin/ui/LMRImportProgressFrame.h"
#include "exchange/ui/FoCommonExportUi.h"
#include "exchange/ui/FoCommonImportUi.h"
#include "foundation/files/HelpController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FraProgress.h"
#include "foundation/ui/MenuController.h"
#include "foundation/values/ToolFunctions.h"

// The model is attached here but stays unopened; SetDataset opens it once Init has checked the
// permission.
TFoCustomerPartNoAdministration::TFoCustomerPartNoAdministration(
    QWidget* pParent, TCustomerPartNoAdministrationServices pServices)
    : QDialog(pParent),
      vServices(std::move(pServices)),
      vModel(std::make_unique<TLMRCustomerPartNoTableModel>()) {
  setObjectName(QStringLiteral("FoCustomerPartNoAdministration"));
  // A task bar button of its own.
  setWindowFlag(Qt::Window, true);
  resize(594, 376);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  vToolBar = new QToolBar(this);
  vToolBar->setObjectName(QStringLiteral("advTBMnuMain"));
  lLayout->addWidget(vToolBar);
  vGrid = new QTableView(this);
  vGrid->setObjectName(QStringLiteral("gtvCustomerPartNo"));
  vGrid->setModel(vModel.get());
  // Cells are not edited in place, which leaves the double click free to open the edit dialog.
  vGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With a single whole row selected, SelectedEntry can take the current index as the selection.
  vGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  vGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The header in the grid's look: framed left, top and right, its bottom
  // line in the grid lines' grey.
  vGrid->setStyleSheet(
      QStringLiteral("QTableView { gridline-color: #CCCCCC; }"
                     "QHeaderView::section { border-style: solid; border-width: 1px 1px 1px 1px;"
                     " border-color: palette(mid) palette(mid) #CCCCCC palette(mid); padding: 2px; }"));
  // Has to follow setModel: the header ignores widths for columns it does not have yet.
  for (int i = 0; i < TLMRCustomerPartNoTableModel::kColumnCount; ++i) vGrid->setColumnWidth(i, kColumnWidth);
  lLayout->addWidget(vGrid, 1);
  vStatusBar = new QStatusBar(this);
  lLayout->addWidget(vStatusBar);
  // Not part of the layout, so it floats over the grid; CenterProgress places it. vProgress hands
  // it to the import.
  vProgressFrame = new TfraProgress(this);
  vProgressFrame->setObjectName(QStringLiteral("fraProgress"));
  vProgressFrame->hide();
  vProgress = std::make_unique<TLMRImportProgressFrame>(this, vProgressFrame);
  // The position is relative to the viewport, not to the grid with its headers, hence the mapping
  // through the viewport. Without Init there is no popup and the click does nothing.
  connect(vGrid, &QTableView::customContextMenuRequested, this, [this](const QPoint& pPos) {
    if (vPopup) vPopup->popup(vGrid->viewport()->mapToGlobal(pPos));
  });
  // The clicked row is already current at this point, so EditEntry needs no index.
  connect(vGrid, &QTableView::doubleClicked, this, [this] { EditEntry(); });
}

TFoCustomerPartNoAdministration::~TFoCustomerPartNoAdministration() {
  DeInit();
  // The grid is a child widget and is deleted by the base class, after the member vModel is gone.
  // Detaching it first keeps it from holding a dead model.
  vGrid->setModel(nullptr);
}

QString TFoCustomerPartNoAdministration::Text(const char* pKey, const char* pDefault) const {
  return HookText(vServices.LString, pKey, pDefault);
}

// Returns false before building anything when the controller is missing or customer part numbers
// are not allowed.
bool TFoCustomerPartNoAdministration::Init() {
  if (!vServices.Controller || !vServices.Controller->CustomerPartNoAllowed()) return false;
  vMenus = std::make_unique<TLMRMenuController>(vServices.MenuData);
  vMenus->SetONLangISOHook(vServices.LString);
  vMenus->SetOnMenuAction([this](QObject*, const QString& pKey, bool& pDone) {
    DoMenuAction(pKey);
    pDone = true;
  });
  SetLangStrings();
  CenterProgress();
  vPopup = vMenus->CreatePopup(QStringLiteral("CUSTPARTNO_POPUP"), vGrid);
  // The result is kept so that the rows are loaded even when the toolbar could not be filled; Init
  // succeeds only if both did.
  const bool lToolbar = vMenus->FillToolbar(QStringLiteral("CUSTPARTNO_MAIN"), vToolBar);
  return SetDataset() && lToolbar;
}

// The destructor calls this too, even if Init failed or never ran, so each step has to cope with
// nothing being open.
void TFoCustomerPartNoAdministration::DeInit() {
  vPopup = nullptr;
  vMenus.reset();
  if (vModel) vModel->Close();
}

void TFoCustomerPartNoAdministration::SetLangStrings() {
  setWindowTitle(Text("IDCUSTPARTNO_Title", "Kundenerzeugnisnummern"));
  vModel->SetCaptions(vServices.LString);
}

// Reopens the model after every change. True means it could be opened, also when it has no rows; a
// nested call returns false.
bool TFoCustomerPartNoAdministration::SetDataset() {
  if (vDSCreation || !vServices.Controller) return false;
  vDSCreation = true;
  const bool lResult = vModel->Open(*vServices.Controller);
  // Gives Edit and Delete an entry to work on at once. The earlier selection is not restored, so
  // after an edit the first row is current again.
  if (lResult && vModel->rowCount() > 0) vGrid->selectRow(0);
  vDSCreation = false;
  return lResult;
}

// Keys are matched in upper case and unknown ones are ignored. In the help branch the void cast
// gives both sides of the conditional the same type.
void TFoCustomerPartNoAdministration::DoMenuAction(const QString& pAction) {
  const QString lAction = pAction.toUpper();
  if (lAction == QLatin1String("MNUCPN_NEW"))
    NewEntry();
  else if (lAction == QLatin1String("MNUCPN_EDIT"))
    EditEntry();
  else if (lAction == QLatin1String("MNUCPN_DELETE"))
    DeleteEntry();
  else if (lAction == QLatin1String("MNUCPN_CLEAR"))
    ClearAll();
  else if (lAction == QLatin1String("MNUCPN_IMPORT"))
    ImportFile();
  else if (lAction == QLatin1String("MNUCPN_EXPORT"))
    ExportFile();
  else if (lAction == QLatin1String("MNUCPN_CLOSE"))
    accept();
  else if (lAction == QLatin1String("MNU_HELP_CONTEXT"))
    vServices.ShowHelp ? vServices.ShowHelp(kHelpContext) : void(tHelpController::ShowHelp(kHelpContext));
}

// Any answer of the built-in box other than mrYes counts as No.
bool TFoCustomerPartNoAdministration::AskYesNo(const QString& pText) {
  const QString lYes = Text("IDBUTTON_Yes", "Ja");
  const QString lNo = Text("IDBUTTON_No", "Nein");
  if (vServices.AskYesNo) return vServices.AskYesNo(this, pText, windowTitle(), lYes, lNo);
  return ShowMessageBox(this, pText, windowTitle(), mbtYes | mbtNo, {lYes, lNo}) == mrYes;
}

// Without a current row an empty entry comes back; callers recognise this by its empty numbers.
TLMRCustomerPartNo TFoCustomerPartNoAdministration::SelectedEntry() const {
  const QModelIndex lCurrent =
      vGrid->selectionModel() ? vGrid->selectionModel()->currentIndex() : QModelIndex();
  return lCurrent.isValid() ? vModel->Entry(lCurrent.row()) : TLMRCustomerPartNo();
}

// Two empty numbers start the editor without an existing pair. The pointer to lUi is null when no
// EditUi is bound, so the default-constructed object is never taken for a real one. The grid is
// reloaded only if the editor reports success.
void TFoCustomerPartNoAdministration::NewEntry() {
  const TCustomerPartNoEditUI lUi = vServices.EditUi ? vServices.EditUi(this) : TCustomerPartNoEditUI();
  if (EditCustomerPartNo(*vServices.Controller, this, QString(), QString(), vServices.PartNoExists,
                         vServices.EditUi ? &lUi : nullptr))
    SetDataset();
}

void TFoCustomerPartNoAdministration::EditEntry() {
  const TLMRCustomerPartNo lEntry = SelectedEntry();
  // Gives up only when both numbers are empty, meaning no row. A row with just one of them can
  // still be edited, though DeleteEntry refuses it.
  if (lEntry.PartNo.isEmpty() && lEntry.CustomerPartNo.isEmpty()) return;
  const TCustomerPartNoEditUI lUi = vServices.EditUi ? vServices.EditUi(this) : TCustomerPartNoEditUI();
  if (EditCustomerPartNo(*vServices.Controller, this, lEntry.PartNo, lEntry.CustomerPartNo,
                         vServices.PartNoExists, vServices.EditUi ? &lUi : nullptr))
    SetDataset();
}

void TFoCustomerPartNoAdministration::DeleteEntry() {
  const TLMRCustomerPartNo lEntry = SelectedEntry();
  // Without both numbers the remove would match more than the row.
  if (lEntry.PartNo.isEmpty() || lEntry.CustomerPartNo.isEmpty()) return;
  const QString lText = FillPlaceholders(
      Text("IDCUSTPARTNO_AskClearNumber", "Möchten die Kundenerzeugnisnummer %s wirklich löschen?"),
      {lEntry.CustomerPartNo});
  if (!AskYesNo(lText)) return;
  // If the remove fails, the grid and its selection stay as they are.
  if (vServices.Controller->RemoveCustomerPartNo(lEntry.PartNo, lEntry.CustomerPartNo)) SetDataset();
}

void TFoCustomerPartNoAdministration::ClearAll() {
  if (!AskYesNo(
          Text("IDCUSTPARTNO_AskClearAll", "Möchten Sie wirklich alle Kundenerzeugnisnummern löschen?")))
    return;
  // Two empty numbers match every row, which is the case DeleteEntry guards against. The reload
  // follows whatever the result, so the grid shows what is really left.
  vServices.Controller->RemoveCustomerPartNo(QString(), QString());
  SetDataset();
}

void TFoCustomerPartNoAdministration::ImportFile() {
  // Declared outside the block because the import object and its dialogs are gone before the
  // message appears.
  int lRead = 0;
  int lAdded = 0;
  int lFailed = 0;
  {
    TCustomerPartNoImport lImport(vServices.Controller, vProgress.get());
    lImport.OnGetLString = vServices.LString;
    lImport.OnGetSettings = vServices.GetSettings;
    TFoCommonImportUi lDialogs(this);
    lImport.GO(vServices.ImportUi ? *vServices.ImportUi : lDialogs);
    // The counters fill the placeholders in this order: with 120 lines read, 117 added and 3
    // failed, the text reports 120, 117 and 3.
    lRead = lImport.LinesRead();
    lAdded = lImport.LinesAdded();
    lFailed = lImport.LinesError();
  }
  // Also after a cancelled file choice: the user sees that nothing was read.
  const QString lText =
      FillPlaceholders(Text("IDCUSTPARTNO_IMPORT_TEXT",
                            "Es wurden %s Zeilen gelesen,\r\ndavon konnten %s Zeilen importiert werden.\r\n"
                            "%s Zeilen wurden wegen Fehlern ignoriert."),
                       {QString::number(lRead), QString::number(lAdded), QString::number(lFailed)});
  const QString lTitle = Text("IDCUSTPARTNO_IMPORT_TITLE", "Kundenerzeugnisnummern importieren");
  const QString lOK = Text("IDBUTTON_OK", "OK");
  if (vServices.ShowMessage)
    vServices.ShowMessage(this, lText, lTitle, lOK);
  else
    ShowMessageBox(this, lText, lTitle, mbtOK, {lOK});
  // Runs once the message is closed; until then the grid still shows the rows from before the
  // import.
  SetDataset();
}

// All callbacks must be set before GO, which runs the whole export. Unlike the import it also gets
// a way to write settings, and no reload follows.
void TFoCustomerPartNoAdministration::ExportFile() {
  TCustomerPartNoExport lExport(vServices.Controller);
  lExport.OnGetLString = vServices.LString;
  lExport.OnGetSettings = vServices.GetSettings;
  lExport.OnSetSettings = vServices.SetSettings;
  lExport.OnParse = vServices.Parse;
  TFoCommonExportUi lDialogs(this);
  lExport.GO(vServices.ExportUi ? *vServices.ExportUi : lDialogs);
}

// The layout does not move the progress frame, so it is centred again after each change of size.
void TFoCustomerPartNoAdministration::resizeEvent(QResizeEvent* pEvent) {
  QDialog::resizeEvent(pEvent);
  CenterProgress();
}

// Half of the spare room on each side: a 300 x 60 frame in a 594 x 376 window goes to (147, 158).
// A frame larger than the window gets negative offsets and overhangs evenly.
void TFoCustomerPartNoAdministration::CenterProgress() {
  vProgressFrame->move((width() - vProgressFrame->width()) / 2, (height() - vProgressFrame->height()) / 2);
}
