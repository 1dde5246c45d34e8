/*
 * Implements the migration dialog with widgets and keeps the decisions out of it: what the user
 * does goes to the owner through hooks, and the owner sets the state through the view's methods.
 * The constructor builds the controls, registers groups and boxes under their enum keys and
 * connects the signals; the other methods reach them through those maps. Changes that may affect
 * the Start button end in UpdateStart, which asks OnCanProceed. A close request passes
 * OnCloseQuery before the window goes away and OnClose is called.
 */
#include "migration/ui/FoMigrationDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"
#include "foundation/ui/FoMessageBox.h"
#include "migration/MigrationCartTreeModel.h"

namespace {

// Without a hook the built-in default is the text. Defaults are read as UTF-8 because they hold
// umlauts; the keys are plain ASCII.
QString Lookup(const TLangStringHookFunc& pTexts, const char* pKey, const char* pDefault) {
  const QString lDefault = QString::fromUtf8(pDefault);
  return pTexts ? pTexts(QString::fromLatin1(pKey), QString(), lDefault) : lDefault;
}

}  // namespace

TFoMigrationDialog::TFoMigrationDialog(QWidget* pParent) : QDialog(pParent) {
  setObjectName(QStringLiteral("FoMigrationDialog"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(602, 602);
  QPalette lPalette = palette();
  lPalette.setColor(QPalette::Window, Qt::white);
  setPalette(lPalette);
  setAutoFillBackground(true);

  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(7, 0, 7, 0);
  lLayout->setSpacing(8);
  // Creates a group, registers it and appends it to the layout, so the order of the calls is the
  // order on screen. Each enum value needs its group here, because the accessors use the map entry
  // without a check.
  const auto lGroup = [&](TMigrationGroup pKey, const char* pName) {
    auto* lBox = new QGroupBox(this);
    lBox->setObjectName(QString::fromLatin1(pName));
    vGroups.insert(pKey, lBox);
    lLayout->addWidget(lBox);
    return lBox;
  };
  // Registers a box under its key but leaves placing it to the caller. As with the groups, Checked
  // and SetChecked rely on an entry for each key.
  const auto lCheck = [&](TMigrationBox pKey, const char* pName, QWidget* pParent2) {
    auto* lBox = new QCheckBox(pParent2);
    lBox->setObjectName(QString::fromLatin1(pName));
    vBoxes.insert(pKey, lBox);
    return lBox;
  };

  // The file and its kind.
  QGroupBox* lFile = lGroup(TMigrationGroup::KDBFile, "gbKDBFile");
  auto* lFileGrid = new QGridLayout(lFile);
  lblKDBFile = new QLabel(lFile);
  beKDBFile = new QLineEdit(lFile);
  beKDBFile->setObjectName(QStringLiteral("beKDBFile"));
  // The user cannot type here, so the text changes only through ChooseFile and SetKDBFile.
  beKDBFile->setReadOnly(true);
  beKDBFileButton = new QPushButton(QStringLiteral("…"), lFile);
  beKDBFileButton->setObjectName(QStringLiteral("beKDBFileButton"));
  lblKDBType = new QLabel(lFile);
  cbbKDBType = new QComboBox(lFile);
  cbbKDBType->setObjectName(QStringLiteral("cbbKDBType"));
  // Three empty entries hold the places for the kinds 0 to 2; SetLangStrings only replaces their
  // texts. The box is disabled because the kind is set by the owner, not by the user.
  cbbKDBType->addItems({QString(), QString(), QString()});
  cbbKDBType->setEnabled(false);
  lFileGrid->addWidget(lblKDBFile, 0, 0);
  lFileGrid->addWidget(beKDBFile, 0, 1);
  lFileGrid->addWidget(beKDBFileButton, 0, 2);
  lFileGrid->addWidget(lblKDBType, 1, 0);
  lFileGrid->addWidget(cbbKDBType, 1, 1, 1, 2);

  // The carts.
  QGroupBox* lCarts = lGroup(TMigrationGroup::Carts, "gbCarts");
  lCarts->setFixedHeight(200);
  auto* lCartsLayout = new QVBoxLayout(lCarts);
  tlCarts = new QTreeView(lCarts);
  tlCarts->setObjectName(QStringLiteral("tlCarts"));
  tlCarts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tlCarts->setSortingEnabled(false);
  tlCarts->header()->setSectionsMovable(false);
  tlCarts->header()->setStyleSheet(
      QStringLiteral("QHeaderView::section { font-family: Tahoma; font-weight: bold; background: #e0e0e0; "
                     "border: 1px solid #a0a0a0; }"));
  cbCartsRenameIfExists = lCheck(TMigrationBox::CartsRenameIfExists, "cbCartsRenameIfExists", lCarts);
  lCartsLayout->addWidget(tlCarts);
  lCartsLayout->addWidget(cbCartsRenameIfExists);

  // The kinds of customer data: a box to take them over and one to overwrite.
  const auto lPair = [&](TMigrationGroup pGroup, const char* pGroupName, TMigrationBox pMigrate,
                         const char* pMigrateName, TMigrationBox pOverwrite, const char* pOverwriteName) {
    QGroupBox* lBox = lGroup(pGroup, pGroupName);
    auto* lRow = new QHBoxLayout(lBox);
    lRow->addWidget(lCheck(pMigrate, pMigrateName, lBox));
    lRow->addWidget(lCheck(pOverwrite, pOverwriteName, lBox));
    return lBox;
  };
  // The pair hands back its group so that this one can start hidden; it appears only when
  // SetGroupVisible asks for it.
  lPair(TMigrationGroup::CustomerNumbers, "gbCustomerNumbers", TMigrationBox::MigrateCustNos,
        "cbMigrateCustNos", TMigrationBox::CustNosOverwriteExisting, "cbCustNosOverwriteExisting")
      ->setVisible(false);
  lPair(TMigrationGroup::CustomerPartNumbers, "gbCustomerPartNumbers", TMigrationBox::MigrateCustPartNos,
        "cbMigrateCustPartNos", TMigrationBox::CustPartNosOverwriteExisting,
        "cbCustPartNosOverwriteExisting");
  lPair(TMigrationGroup::CustomerArticles, "gbCustomerArticles", TMigrationBox::MigrateCustArticles,
        "cbMigrateCustArticles", TMigrationBox::CustArticlesOverwriteExisting,
        "cbCustArticlesOverwriteExisting");

  QGroupBox* lAddresses = lGroup(TMigrationGroup::DeliveryAddresses, "gbDeliveryAddresses");
  lAddresses->setVisible(false);
  auto* lAddressLayout = new QVBoxLayout(lAddresses);
  // The hint and the panel below share this group, and SetDeliveryAddressPanelVisible shows one in
  // place of the other. Until its first call neither is hidden by itself, but the whole group is.
  lblDeliveryAddressHint = new QLabel(lAddresses);
  lblDeliveryAddressHint->setObjectName(QStringLiteral("lblDeliveryAddressHint"));
  lblDeliveryAddressHint->setWordWrap(true);
  pnlDeliveryAddress = new QWidget(lAddresses);
  pnlDeliveryAddress->setObjectName(QStringLiteral("pnlDeliveryAddress"));
  auto* lPanel = new QGridLayout(pnlDeliveryAddress);
  lPanel->setContentsMargins(0, 0, 0, 0);
  lPanel->addWidget(
      lCheck(TMigrationBox::MigrateDeliveryAddresses, "cbMigrateDeliveryAddresses", pnlDeliveryAddress), 0,
      0);
  lPanel->addWidget(lCheck(TMigrationBox::DeliveryAddressesOverwriteExisting,
                           "cbDeliveryAddressesOverwriteExisting", pnlDeliveryAddress),
                    0, 1);
  lblCustomerNumber = new QLabel(pnlDeliveryAddress);
  cbbCustNoList = new QComboBox(pnlDeliveryAddress);
  cbbCustNoList->setObjectName(QStringLiteral("cbbCustNoList"));
  lPanel->addWidget(lblCustomerNumber, 1, 0);
  lPanel->addWidget(cbbCustNoList, 1, 1);
  lAddressLayout->addWidget(lblDeliveryAddressHint);
  lAddressLayout->addWidget(pnlDeliveryAddress);

  QGroupBox* lProgress = lGroup(TMigrationGroup::Progress, "gbProgress");
  lProgress->setVisible(false);
  auto* lProgressLayout = new QVBoxLayout(lProgress);
  pbProgress = new QProgressBar(lProgress);
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  lProgressLayout->addWidget(pbProgress);
  // Takes up the room that hidden groups leave, so the button row stays at the bottom of the
  // fixed-size window.
  lLayout->addStretch(1);

  auto* lButtons = new QWidget(this);
  lButtons->setObjectName(QStringLiteral("pnlButtons"));
  lButtons->setFixedHeight(32);
  auto* lButtonRow = new QHBoxLayout(lButtons);
  lButtonRow->setContentsMargins(0, 0, 0, 0);
  btnStart = new QPushButton(lButtons);
  btnStart->setObjectName(QStringLiteral("btnStart"));
  btnStart->setFixedWidth(120);
  btnClose = new QPushButton(lButtons);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setFixedWidth(100);
  btnHelp = new QPushButton(lButtons);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  lButtonRow->addWidget(btnStart);
  lButtonRow->addWidget(btnClose);
  lButtonRow->addStretch(1);
  lButtonRow->addWidget(btnHelp);
  lLayout->addWidget(lButtons);

  connect(beKDBFileButton, &QPushButton::clicked, this, &TFoMigrationDialog::ChooseFile);
  // A chosen file is first handed to the owner, and only then is Start checked, so that the check
  // sees the result of loading. Text set by SetKDBFile is left out through vSettingFile.
  connect(beKDBFile, &QLineEdit::textChanged, this, [this] {
    if (vSettingFile) return;
    if (OnKDBFileChange) OnKDBFileChange();
    UpdateStart();
  });
  // Only the boxes that choose data are connected; the overwrite and rename boxes do not trigger a
  // Start check.
  for (TMigrationBox lBox : {TMigrationBox::MigrateCustNos, TMigrationBox::MigrateCustPartNos,
                             TMigrationBox::MigrateCustArticles, TMigrationBox::MigrateDeliveryAddresses})
    connect(vBoxes[lBox], &QCheckBox::toggled, this, [this] { UpdateStart(); });
  connect(cbbCustNoList, &QComboBox::currentIndexChanged, this, [this] { UpdateStart(); });
  // The model is told what the user opens and closes, so that it knows the state shown. The cast
  // gives null while no cart model is set, and the signal is then dropped.
  connect(tlCarts, &QTreeView::expanded, this, [this](const QModelIndex& pIndex) {
    if (auto* lModel = qobject_cast<TMigrationCartTreeModel*>(tlCarts->model()))
      lModel->SetExpanded(pIndex, true);
  });
  connect(tlCarts, &QTreeView::collapsed, this, [this](const QModelIndex& pIndex) {
    if (auto* lModel = qobject_cast<TMigrationCartTreeModel*>(tlCarts->model()))
      lModel->SetExpanded(pIndex, false);
  });
  connect(btnStart, &QPushButton::clicked, this, [this] {
    if (OnDoMigration) OnDoMigration();
  });
  // Closing goes through closeEvent and from there to reject, so the button takes the same path as
  // the close box.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(btnHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  // Fills in the default texts until the owner passes its own hook. It must come last, as it
  // touches nearly all the controls made above.
  SetLangStrings({});
}

TFoMigrationDialog::~TFoMigrationDialog() = default;

// The model is not owned here and must stay alive while the view shows it. Call this once per
// model, since each call connects the signals again.
void TFoMigrationDialog::SetCartModel(TMigrationCartTreeModel* pModel) {
  tlCarts->setModel(pModel);
  tlCarts->setColumnHidden(TMigrationCartTreeModel::colPath, true);
  tlCarts->setColumnHidden(TMigrationCartTreeModel::colCartType, true);
  if (!pModel) return;
  connect(pModel, &TMigrationCartTreeModel::CheckChanged, this, [this] { UpdateStart(); });
  // A reset sets up the header's sections anew, so the two internal columns are hidden again. This
  // connection is made after setModel, so the view has handled the reset before it runs.
  connect(pModel, &QAbstractItemModel::modelReset, this, [this] {
    tlCarts->setColumnHidden(TMigrationCartTreeModel::colPath, true);
    tlCarts->setColumnHidden(TMigrationCartTreeModel::colCartType, true);
  });
  // Keeps carts in newly added folders visible and widens the name column to fit them.
  connect(pModel, &QAbstractItemModel::rowsInserted, this, [this] {
    tlCarts->expandAll();
    tlCarts->resizeColumnToContents(TMigrationCartTreeModel::colName);
  });
}

QString TFoMigrationDialog::KDBFile() const { return beKDBFile->text(); }

// setText emits textChanged before it returns, so the flag only has to cover this one call.
// Neither the change hook nor the Start check runs, so a caller that needs the check calls
// UpdateStart itself.
void TFoMigrationDialog::SetKDBFile(const QString& pFile) {
  vSettingFile = true;
  beKDBFile->setText(pFile);
  vSettingFile = false;
}

// OnChooseFile, when set, takes the place of the file dialog. An empty result means cancelled and
// changes nothing. A different file only needs setText, because the textChanged connection then
// calls the owner and checks Start; doing it here as well would load the file twice.
void TFoMigrationDialog::ChooseFile() {
  const QString lFile = OnChooseFile ? OnChooseFile(vOpenFolder) : ChooseFileInDialog(vOpenFolder);
  if (lFile.isEmpty()) return;
  if (lFile != beKDBFile->text()) {
    beKDBFile->setText(lFile);
    return;
  }
  // The same file again is loaded anew.
  if (OnKDBFileChange) OnKDBFileChange();
  UpdateStart();
}

QString TFoMigrationDialog::ChooseFileInDialog(const QString& pFolder) {
  QFileDialog lDialog(this, QString(), pFolder);
  lDialog.setFileMode(QFileDialog::ExistingFile);
  lDialog.setNameFilters({QStringLiteral("TQ55 KDB (kdb.mdb)"),
                          QStringLiteral("TQ55 ARCH_KDB (arch_kdb.mdb)"),
                          QStringLiteral("MS Access (*.mdb)")});
  lDialog.setOption(QFileDialog::ReadOnly, true);
  // Cancelling and an empty selection both give an empty string, which ChooseFile takes as no
  // choice.
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return QString();
  return lDialog.selectedFiles().first();
}

void TFoMigrationDialog::SetKDBType(int pIndex) { cbbKDBType->setCurrentIndex(pIndex); }

bool TFoMigrationDialog::GroupVisible(TMigrationGroup pGroup) const {
  // The state asked for, also while the window itself is hidden.
  return !vGroups[pGroup]->isHidden();
}

void TFoMigrationDialog::SetGroupVisible(TMigrationGroup pGroup, bool pVisible) {
  vGroups[pGroup]->setVisible(pVisible);
}

bool TFoMigrationDialog::Checked(TMigrationBox pBox) const { return vBoxes[pBox]->isChecked(); }

// When this changes one of the boxes that choose data, its toggled signal runs the Start check at
// once, just as a click would.
void TFoMigrationDialog::SetChecked(TMigrationBox pBox, bool pChecked) { vBoxes[pBox]->setChecked(pChecked); }

void TFoMigrationDialog::SetDeliveryAddressPanelVisible(bool pVisible) {
  pnlDeliveryAddress->setVisible(pVisible);
  lblDeliveryAddressHint->setVisible(!pVisible);
}

// Clearing and filling can change the current index and so run the Start check before the final
// number is selected; OnCanProceed must cope with that.
void TFoMigrationDialog::SetCustomerNumbers(const QStringList& pNumbers, const QString& pCurrent) {
  cbbCustNoList->clear();
  cbbCustNoList->addItems(pNumbers);
  // A number that is not in the list gives index -1, which is raised to 0, the first entry. With
  // an empty list nothing is selected and CustomerNumber returns an empty string.
  cbbCustNoList->setCurrentIndex(std::max(0, int(pNumbers.indexOf(pCurrent))));
}

QString TFoMigrationDialog::CustomerNumber() const { return cbbCustNoList->currentText(); }

void TFoMigrationDialog::SetProgress(int pPosition, int pMaximum) {
  // A maximum of 0 would turn the bar into a busy indicator, so it is at least 1. The maximum is
  // set first because the value is capped by it: position 7 of 5 shows 5, where Qt would ignore a
  // value out of range.
  pbProgress->setMaximum(std::max(pMaximum, 1));
  pbProgress->setValue(std::min(pPosition, pbProgress->maximum()));
}

int TFoMigrationDialog::ProgressPosition() const { return pbProgress->value(); }

// Sets Start without asking OnCanProceed. UpdateStart in turn does not know of a lock set here, so
// the later of the two calls decides.
void TFoMigrationDialog::SetButtonsEnabled(bool pEnabled) {
  btnStart->setEnabled(pEnabled);
  btnClose->setEnabled(pEnabled);
}

void TFoMigrationDialog::UpdateStart() {
  // Without the hook the button keeps its state.
  if (OnCanProceed) btnStart->setEnabled(OnCanProceed());
}

// Paints at once and then handles the events that are waiting. These include user input, so a
// click or a close request can arrive in the middle of a run; OnCloseQuery is what can refuse the
// closing.
void TFoMigrationDialog::Repaint() {
  repaint();
  QApplication::processEvents();
}

void TFoMigrationDialog::ShowMessage(const QString& pTitle, const QString& pText, const QString& pButton) {
  ShowMessageBox(this, pText, pTitle, mbtOK, {pButton});
}

// Can be called again at any time, as it only replaces texts. A new control with a text needs its
// line here, or it stays blank.
void TFoMigrationDialog::SetLangStrings(const TLangStringHookFunc& pTexts) {
  const auto t = [&](const char* pKey, const char* pDefault) { return Lookup(pTexts, pKey, pDefault); };
  setWindowTitle(t("IDMIGRATION_DIALOG_TITLE", "Datenübernahme aus Vorversion"));
  vGroups[TMigrationGroup::KDBFile]->setTitle(t("IDMIGRATION_GROUP_KDB", "Kundendaten-Datei"));
  lblKDBFile->setText(t("IDMIGRATION_KDBFILE", "KDB-Datei") + QLatin1Char(':'));
  lblKDBType->setText(t("IDMIGRATION_KDBTYPE", "Dateityp") + QLatin1Char(':'));
  // Texts are replaced in place, so the selected kind survives a change of language.
  cbbKDBType->setItemText(0, t("IDMIGRATION_KDBTYPE_UNKNOWN", "Unbekannt"));
  cbbKDBType->setItemText(1, t("IDMIGRATION_KDBTYPE_KDB", "Kundendaten"));
  cbbKDBType->setItemText(2, t("IDMIGRATION_KDBTYPE_ARCHKDB", "Kundendaten-Archiv"));
  vGroups[TMigrationGroup::Carts]->setTitle(t("IDMIGRATION_GROUP_CARTS", "Warenkörbe"));
  // The header text belongs to the model, so it is set only if SetCartModel was called before;
  // otherwise this text is skipped.
  if (auto* lModel = qobject_cast<TMigrationCartTreeModel*>(tlCarts->model()))
    lModel->SetNameHeader(t("IDMIGRATION_COLUMN_NAME", "Name"));
  cbCartsRenameIfExists->setText(
      t("IDMIGRATION_CHECKBOX_CARTSRENAMEIFEXIST", "Neuen Warenkorb bei gleichem Namen umbenennen"));
  vGroups[TMigrationGroup::CustomerNumbers]->setTitle(
      t("IDMIGRATION_GROUP_CUSTOMERNUMBERS", "Kundennummern"));
  vBoxes[TMigrationBox::MigrateCustNos]->setText(
      t("IDMIGRATION_CHECKBOX_CUSTOMERNUMBERS", "Kundennummern übernehmen"));
  // One text serves the four overwrite boxes, so it is looked up once.
  const QString lOverwrite = t("IDMIGRATION_CHECKBOX_OVERWRITEEXISTING", "bestehende Einträge überschreiben");
  for (TMigrationBox lBox :
       {TMigrationBox::CustNosOverwriteExisting, TMigrationBox::CustPartNosOverwriteExisting,
        TMigrationBox::CustArticlesOverwriteExisting, TMigrationBox::DeliveryAddressesOverwriteExisting})
    vBoxes[lBox]->setText(lOverwrite);
  vGroups[TMigrationGroup::CustomerPartNumbers]->setTitle(
      t("IDMIGRATION_GROUP_CUSTOMERPARTNUMBERS", "Kundenerzeugnisnummern"));
  vBoxes[TMigrationBox::MigrateCustPartNos]->setText(
      t("IDMIGRATION_CHECKBOX_CUSTOMERPARTNUMBERS", "Kundenerzeugnisnummern übernehmen"));
  vGroups[TMigrationGroup::CustomerArticles]->setTitle(
      t("IDMIGRATION_GROUP_CUSTOMERARTICLES", "Kundenartikel"));
  vBoxes[TMigrationBox::MigrateCustArticles]->setText(
      t("IDMIGRATION_CHECKBOX_CUSTOMERARTICLES", "Kundenartikel übernehmen"));
  vGroups[TMigrationGroup::DeliveryAddresses]->setTitle(
      t("IDMIGRATION_GROUP_DELIVERYADDRESSES", "Lieferadressen"));
  vBoxes[TMigrationBox::MigrateDeliveryAddresses]->setText(
      t("IDMIGRATION_CHECKBOX_DELIVERYADDRESSES", "Lieferadressen übernehmen"));
  lblCustomerNumber->setText(t("IDMIGRATION_CUSTOMERNUMBER", "Adressen zu folgender Kundennummer zuordnen:"));
  lblDeliveryAddressHint->setText(
      t("IDMIGRATION_DELIVERYADDRESS_HINT",
        "Um Adressen übernehmen zu können, muss mindestens eine Kundennummer im TQ 55 "
        "angelegt sein."));
  vGroups[TMigrationGroup::Progress]->setTitle(t("IDMIGRATION_GROUP_PROGRESS", "Fortschritt"));
  btnStart->setText(t("IDMIGRATION_BTN_START", "Daten übernehmen"));
  btnClose->setText(t("IDMIGRATION_BTN_CLOSE", "Schließen"));
}

// Does not wait for the dialog to close. The first show() runs showEvent and with it OnShow before
// this returns.
void TFoMigrationDialog::ShowDialog() {
  show();
  raise();
}

void TFoMigrationDialog::showEvent(QShowEvent* pEvent) {
  QDialog::showEvent(pEvent);
  // Qt sends a show event each time the window is shown again, but OnShow is meant for the first
  // time only. The flag is set before the call, so that a further show event during OnShow does
  // not run it a second time.
  if (vShownOnce) return;
  vShownOnce = true;
  if (OnShow) OnShow();
}

void TFoMigrationDialog::closeEvent(QCloseEvent* pEvent) {
  // A refused close must be ignored here, or the event would go on to close the window. When it is
  // allowed, reject() asks once more, so the hook's answer should not depend on how often it is
  // called.
  if (OnCloseQuery && !OnCloseQuery()) {
    pEvent->ignore();
    return;
  }
  // Goes through reject().
  QDialog::closeEvent(pEvent);
}

void TFoMigrationDialog::reject() {
  // The close box, Escape and Close all ask the owner first.
  if (OnCloseQuery && !OnCloseQuery()) return;
  // The dialog is hidden before OnClose runs, because the owner may end the program there. OnClose
  // comes only after a close that was allowed.
  QDialog::reject();
  if (OnClose) OnClose();
}
