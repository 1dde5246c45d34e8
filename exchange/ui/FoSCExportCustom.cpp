/*
 * Lets the user pick export fields and end, load or save that choice. The dialog starts with its
 * button row only; SetFieldModel puts the field frame above it, so code that touches the frame
 * checks for null first. Loading and saving are passed on to hooks, while the two file questions
 * and the error message are services that can be called back on the dialog. Texts come from
 * OnGetLString, which is handed on to the frame whenever the texts are set.
 */
#include "exchange/ui/FoSCExportCustom.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "exchange/ui/FoCommonImportUi.h"
#include "exchange/ui/FraExportFieldsTreeList.h"
#include "foundation/files/HelpController.h"
#include "foundation/ui/FoMessageBox.h"

TFoSCExportCustom::TFoSCExportCustom(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoSCExportCustom"));
  resize(564, 341);
  setAutoFillBackground(true);
  QPalette lPalette = palette();
  lPalette.setColor(QPalette::Window, Qt::white);
  setPalette(lPalette);

  btnOk = new QPushButton(this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnLoadSettings = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QString(), this);
  btnLoadSettings->setObjectName(QStringLiteral("btnLoadSettings"));
  btnSaveSettings = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
  btnSaveSettings->setObjectName(QStringLiteral("btnSaveSettings"));
  btnHelp = new QPushButton(this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));

  auto* lButtons = new QHBoxLayout();
  lButtons->addWidget(btnOk);
  lButtons->addWidget(btnCancel);
  lButtons->addStretch(1);
  lButtons->addWidget(btnLoadSettings);
  lButtons->addWidget(btnSaveSettings);
  lButtons->addWidget(btnHelp);
  // SetFieldModel later inserts the frame at index 0 of this layout, so the button row has to be
  // its own entry in it.
  vLayout = new QVBoxLayout(this);
  vLayout->setContentsMargins(4, 4, 4, 8);
  vLayout->addLayout(lButtons);

  connect(btnOk, &QPushButton::clicked, this, [this] { Finish(QDialog::Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { Finish(QDialog::Rejected); });
  connect(btnHelp, &QPushButton::clicked, this,
          [] { tHelpController::ShowHelp(TSCExportCustom::kHelpContext); });
  // An unset hook makes the button do nothing.
  connect(btnLoadSettings, &QPushButton::clicked, this, [this] {
    if (OnLoadCustomSettings) OnLoadCustomSettings(QString());
  });
  connect(btnSaveSettings, &QPushButton::clicked, this, [this] {
    // An edit still open in the field list is posted first, so that the hook saves the choice as
    // the user sees it.
    if (FraExportFields) FraExportFields->PostEditor();
    if (OnSaveCustomSettings) OnSaveCustomSettings(QString());
  });
  // Uses whatever hook is set at this moment. One assigned after construction takes effect only
  // with another SetLangStrings call.
  SetLangStrings();
}

TFoSCExportCustom::~TFoSCExportCustom() = default;

QString TFoSCExportCustom::LString(const char* pKey, const char* pDefault) const {
  return LookupText(OnGetLString, pKey, pDefault);
}

// Can be called again: the previous frame is deleted, which also takes it out of the layout, and
// on the first call the delete meets null and does nothing. The dialog owns the new frame as its
// Qt parent. Its stretch of 1 gives it the spare height, leaving the buttons at the bottom.
void TFoSCExportCustom::SetFieldModel(TExportFieldsTreeModel* pModel) {
  delete FraExportFields;
  FraExportFields = new TFraExportFieldsTreeList(this, pModel);
  FraExportFields->setObjectName(QStringLiteral("FraExportFields"));
  vLayout->insertWidget(0, FraExportFields, 1);
  // The hook has to be in place before the frame fetches its texts on the next line.
  FraExportFields->SetOnGetLString(OnGetLString);
  FraExportFields->SetLangStrings();
}

void TFoSCExportCustom::SetLangStrings() {
  setWindowTitle(LString("IDSCEXPORTCUSTOM_DIALOGCAPTION", "Benutzerdefinierter Export"));
  btnCancel->setText(LString("IDBUTTON_CANCEL", "Abbrechen"));
  btnOk->setText(LString("IDBUTTON_OK", "Ok"));
  btnLoadSettings->setToolTip(
      LString("IDSCEXPORTCUSTOM_BTNLOADSETTINGS", "Einstellungen aus Datei laden..."));
  btnSaveSettings->setToolTip(
      LString("IDSCEXPORTCUSTOM_BTNSAVESETTINGS", "Einstellungen in Datei speichern..."));
  btnHelp->setText(LString("IDBUTTON_HELP", "Hilfe"));
  if (FraExportFields) {
    FraExportFields->SetOnGetLString(OnGetLString);
    FraExportFields->SetLangStrings();
  }
}

// Cancel comes through here too, so a pending edit is posted for either result. Escape and the
// window's close button go to QDialog::reject instead and skip this step.
void TFoSCExportCustom::Finish(int pResult) {
  if (FraExportFields) FraExportFields->PostEditor();
  done(pResult);
}

bool TFoSCExportCustom::Execute() { return exec() == QDialog::Accepted; }

// Returns false when cancelled or when nothing is selected, and pPath then keeps its old value.
bool TFoSCExportCustom::AskOpenSettingsFile(const QString& pFilter, const QString& pFolder,
                                            const QString& pFileName, QString& pPath) {
  QFileDialog lDialog(this);
  lDialog.setObjectName(QStringLiteral("dlgOpenSettings"));
  // Qt expects this option before the other dialog properties are changed, so it comes first.
  lDialog.setOption(QFileDialog::DontUseNativeDialog);
  lDialog.setAcceptMode(QFileDialog::AcceptOpen);
  lDialog.setFileMode(QFileDialog::ExistingFile);
  lDialog.setNameFilters(TFoCommonImportUi::NameFilters(pFilter));
  lDialog.setDefaultSuffix(QStringLiteral("XML"));
  // The folder is set before the file, because a bare file name is looked up in the dialog's
  // current directory.
  if (!pFolder.isEmpty()) lDialog.setDirectory(pFolder);
  if (!pFileName.isEmpty()) lDialog.selectFile(pFileName);
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return false;
  pPath = lDialog.selectedFiles().constFirst();
  return true;
}

// Same contract as the open question, but the file need not exist. Qt asks before an existing one
// is chosen, since that confirmation is not switched off.
bool TFoSCExportCustom::AskSaveSettingsFile(const QString& pFilter, const QString& pFolder,
                                            const QString& pFileName, QString& pPath) {
  QFileDialog lDialog(this);
  lDialog.setObjectName(QStringLiteral("dlgSaveSettings"));
  lDialog.setOption(QFileDialog::DontUseNativeDialog);
  lDialog.setAcceptMode(QFileDialog::AcceptSave);
  lDialog.setFileMode(QFileDialog::AnyFile);
  lDialog.setNameFilters(TFoCommonImportUi::NameFilters(pFilter, true));
  // Added when the typed name has no suffix: "Felder" becomes "Felder.XML".
  lDialog.setDefaultSuffix(QStringLiteral("XML"));
  if (!pFolder.isEmpty()) lDialog.setDirectory(pFolder);
  lDialog.selectFile(pFileName);
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return false;
  pPath = lDialog.selectedFiles().constFirst();
  return true;
}

void TFoSCExportCustom::ShowSettingsError(const QString& pMessage) {
  ShowMessageBox(this, pMessage, QString(), mbtOK, {LString("IDBUTTON_OK", "Ok")});
}
