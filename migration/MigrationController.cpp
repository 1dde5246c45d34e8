/*
 * Runs the transfer of carts and customer data from an old database, standing between the dialog,
 * the loader and the cart tree. Init must succeed first, since loading and migrating are refused
 * until then. When the dialog shows, PreselectKDBFile looks for a database in the old
 * installation; each chosen file goes through KDBFileChanged, which loads it, fills the tree and
 * offers the groups that have data. DoMigration then carries out what is ticked, with the loader's
 * callback moving the progress bar, and reports failures gathered in vFailures.
 */
#include "migration/MigrationController.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/log/LogInfo.h"
#include "foundation/settings/RegistryIni.h"
#include "migration/OldInstallation.h"

namespace {

const QString kKDBName = QStringLiteral("kdb.mdb");

// Brings a folder path into the form used throughout here: forward slashes and one at the end. An
// empty path stays empty, as a lone "/" would mean the root directory.
QString WithSlash(QString pPath) {
  pPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!pPath.isEmpty() && !pPath.endsWith(QLatin1Char('/'))) pPath += QLatin1Char('/');
  return pPath;
}

// The path with its longest existing part resolved (links followed), the
// rest taken as it stands after "." and ".." are folded.
QString CanonicalPath(const QString& pPath) {
  QString lPath = QDir::cleanPath(pPath);
  QString lRest;
  // Cuts components off the end until something exists and collects them in lRest. If /data/carts
  // is a link to /srv/c and has no Orders, "/data/carts/Orders/new" leaves "/Orders/new" as the
  // rest and yields "/srv/c/Orders/new".
  while (!lPath.isEmpty() && !QFileInfo::exists(lPath)) {
    const qsizetype lCut = lPath.lastIndexOf(QLatin1Char('/'));
    // A relative path of which no part exists has nothing to resolve and is returned merely
    // cleaned.
    if (lCut < 0) return QDir::cleanPath(pPath);
    lRest = lPath.mid(lCut) + lRest;
    lPath = lPath.left(lCut);
  }
  const QString lKnown = lPath.isEmpty() ? QString() : QFileInfo(lPath).canonicalFilePath();
  return QDir::cleanPath(lKnown + lRest);
}

}  // namespace

TMigrationController::TMigrationController(std::unique_ptr<TMigrationDialogView> pDialog)
    : vDialog(std::move(pDialog)) {
  // The hooks capture this controller, so it must stay at its address while loader and dialog can
  // call them.
  vLoader.SetOnProgress([this](TMigrationKDBLoader*) { ProgressStep(); });
  vDialog->SetCartModel(&vCarts);
  vDialog->OnShow = [this] { PreselectKDBFile(); };
  vDialog->OnKDBFileChange = [this] { KDBFileChanged(); };
  vDialog->OnCanProceed = [this] { return CanProceed(); };
  vDialog->OnDoMigration = [this] { DoMigration(); };
  vDialog->OnCloseQuery = [this] { return CloseQuery(); };
  vDialog->OnClose = [this] {
    // Checked at call time, so the owner may set or remove its handler after construction.
    if (OnMigrationDialogClose) OnMigrationDialogClose();
  };
}

TMigrationController::~TMigrationController() {
  // The dialog goes first: its hooks reach this controller.
  vDialog.reset();
}

// Looks up a text in the current language, with the built-in German wording as fallback when no
// lookup function was supplied.
QString TMigrationController::Text(const char* pKey, const char* pDefault) const {
  const QString lDefault = QString::fromUtf8(pDefault);
  return vEnv.KDB.OnGetLString ? vEnv.KDB.OnGetLString(QString::fromLatin1(pKey), QString(), lDefault)
                               : lDefault;
}

bool TMigrationController::Init(const TMigrationEnvironment& pEnvironment) {
  vEnv = pEnvironment;
  // FindPath compares text exactly and CartTargetFolder's results end in a slash, so the base
  // folder is put into the same form once, here.
  vEnv.CartsFolder = WithSlash(vEnv.CartsFolder);
  vInitialized = vLoader.Init(vEnv.KDB);
  // After a failed start the dialog keeps its texts, and vInitialized blocks both LoadKDB and
  // DoMigration.
  if (vInitialized) vDialog->SetLangStrings(vEnv.KDB.OnGetLString);
  return vInitialized;
}

void TMigrationController::ShowMigrationDialog() { vDialog->ShowDialog(); }

QString TMigrationController::GetOldVersionInstallPath() const {
  const TRegistryIni lRegistry =
      vEnv.RegistryFile.isEmpty() ? TRegistryIni() : TRegistryIni(vEnv.RegistryFile);
  return ::OldVersionInstallPath(lRegistry,
                                 vEnv.KDB.OnGetDataLangISO ? vEnv.KDB.OnGetDataLangISO() : QString(),
                                 vEnv.OnGetRegion ? vEnv.OnGetRegion() : QString());
}

void TMigrationController::PreselectKDBFile() {
  const QString lFolder = GetOldVersionInstallPath();
  vDialog->SetOpenFolder(lFolder);
  // Everything from a former showing is cleared first, so that without an old installation the
  // dialog starts with no file and an empty tree.
  vDialog->SetKDBFile(QString());
  vDialog->SetKDBType(0);
  vCarts.Clear();
  if (!lFolder.isEmpty()) {
    // Joined without a separator: the file is found only if lFolder ends in a slash.
    const QString lFile = lFolder + kKDBName;
    if (QFileInfo(lFile).isFile()) {
      vDialog->SetKDBFile(lFile);
      KDBFileChanged();
    }
  }
  vDialog->UpdateStart();
  if (OnMigrationDialogShow) OnMigrationDialogShow();
}

// Returns false before touching the loader if there is no such file or Init hasn't succeeded.
// After that the result is true whatever the file held, and the caller goes by KDBType and the
// counts.
bool TMigrationController::LoadKDB(const QString& strFileName) {
  if (strFileName.isEmpty() || !QFileInfo(strFileName).isFile() || !vInitialized) return false;
  // A file without carts still offers its customer data.
  vLoader.OpenKDB(strFileName);
  FillCartTree();
  FillCustomerNumberList();
  return true;
}

// Works out where a cart is to be stored, or returns an empty text if that place isn't below the
// carts folder. With "/data/carts/", an order from an archive and subfolder "2019\Mai", the result
// is "/data/carts/Orders/Backup/2019/Mai/". Callers must treat the empty text as a refusal.
QString TMigrationController::CartTargetFolder(const QString& pCartsFolder, qint32 pType, bool pArchive,
                                               const QString& pSubfolder) {
  static const QRegularExpression kDrive(QStringLiteral("^[A-Za-z]:"));
  const QString lSub = QString(pSubfolder).replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Old folders are relative; an absolute one never names a place below the carts folder.
  if (lSub.startsWith(QLatin1Char('/')) || kDrive.match(lSub).hasMatch()) return QString();
  const QString lCarts = WithSlash(pCartsFolder);
  if (lCarts.isEmpty()) return QString();
  QString lPath = lCarts;
  if (pType == motOrder) lPath += QStringLiteral("Orders/");
  if (pType == motOffer) lPath += QStringLiteral("Offers/");
  if (pType == motTemplate) lPath += QStringLiteral("Templates/");
  if (pArchive) lPath += QStringLiteral("Backup/");
  if (!lSub.isEmpty()) lPath += lSub;
  // Compared by components, after links and "..": the target must stay below the carts folder.
  const QString lBase = CanonicalPath(lCarts);
  const QString lTarget = CanonicalPath(lPath);
  // The slash after the base matters: without it "/data/carts2" would pass as lying in
  // "/data/carts". For an order, the subfolder "../../x" resolves to "/data/x" and is refused,
  // while "../x" stays inside and is accepted.
  if (lTarget != lBase && !lTarget.startsWith(WithSlash(lBase))) return QString();
  // The part below the base is put back onto the folder as configured, not onto its resolved form,
  // because GetFolderNode cuts off that very prefix by length.
  return WithSlash(lCarts + lTarget.mid(lBase.size() + 1));
}

// Returns the tree node for a target folder, adding the levels that are missing. The target must
// begin with vEnv.CartsFolder. "/data/carts/Orders/2019/" gives three nested nodes: the carts
// folder, Orders and 2019; a second cart with that target finds them again.
QModelIndex TMigrationController::GetFolderNode(const QString& pTargetFolder) {
  const QString lCarts = vEnv.CartsFolder;
  QModelIndex lNode = vCarts.FindPath(lCarts);
  if (!lNode.isValid())
    lNode = vCarts.AddNode({}, QDir(lCarts).dirName(), lCarts, TMigrationCartTreeModel::kFolderType);
  QString lPath = lCarts;
  for (const QString& lElement :
       pTargetFolder.mid(lCarts.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    // The slash is part of the stored path, and FindPath would miss the node without it.
    lPath += lElement + QLatin1Char('/');
    QModelIndex lChild = vCarts.FindPath(lPath);
    if (!lChild.isValid())
      lChild = vCarts.AddNode(lNode, lElement, lPath, TMigrationCartTreeModel::kFolderType);
    lNode = lChild;
  }
  return lNode;
}

void TMigrationController::FillCartTree() {
  const QString lCarts = vEnv.CartsFolder;
  if (!lCarts.isEmpty()) {
    // The three standard folders are made on disk as soon as a file is loaded, even if nothing is
    // migrated afterwards.
    for (const char* lSub : {"Orders", "Offers", "Templates"}) QDir().mkpath(lCarts + QLatin1String(lSub));
  }
  // Emptied before the type is tested, so an unrecognised database shows no carts from the
  // previous one.
  vCarts.Clear();
  if (vLoader.KDBType() == mktUnknown || lCarts.isEmpty()) return;
  const bool lArchive = vLoader.KDBType() == mktKDBArchive;
  for (const auto& lItem : vLoader.CartInfo()) {
    const QString lTarget = CartTargetFolder(lCarts, lItem->CartType, lArchive, lItem->CartSubfolder);
    if (lTarget.isEmpty()) {
      TLogInfo::AddLog(
          QStringLiteral("Migration: cart \"%1\" in folder \"%2\" lies outside the carts folder, "
                         "not shown")
              .arg(lItem->CartName, lItem->CartSubfolder));
      continue;
    }
    // The cart node gets its target folder as path; Run later creates and saves into exactly that
    // folder.
    vCarts.AddNode(GetFolderNode(lTarget), lItem->CartName, lTarget, lItem->CartType);
  }
}

void TMigrationController::FillCustomerNumberList() {
  QStringList lNumbers;
  if (vEnv.CustomerNumbers)
    for (const QString& lNumber : vEnv.CustomerNumbers())
      if (!lNumber.isEmpty()) lNumbers << lNumber;
  QString lCurrent = vEnv.CurrentCustomerNumber ? vEnv.CurrentCustomerNumber() : QString();
  // A current number that isn't in the list is replaced by the first one, or by the empty text if
  // the list is empty. The empty text in turn rules out delivery addresses.
  if (!lNumbers.contains(lCurrent)) lCurrent = lNumbers.value(0);
  vDialog->SetCustomerNumbers(lNumbers, lCurrent);
}

// Sets up the dialog for the chosen file. Carts are offered for any recognised kind, the other
// data only for a full database and only where there is at least one record. What is offered also
// starts out ticked, with delivery addresses needing a customer number as well.
void TMigrationController::KDBFileChanged() {
  if (!LoadKDB(vDialog->KDBFile())) {
    vDialog->UpdateStart();
    return;
  }
  const TMigrationKDBType lKind = vLoader.KDBType();
  const bool lFull = lKind == mktKDB;
  vDialog->SetKDBType(int(lKind));
  const bool lCarts = lKind != mktUnknown && !vLoader.CartInfo().empty();
  vDialog->SetGroupVisible(TMigrationGroup::Carts, lCarts);
  if (lCarts) vCarts.SetAllChecked(true);
  vDialog->SetGroupVisible(TMigrationGroup::CustomerNumbers, false);
  vDialog->SetChecked(TMigrationBox::MigrateCustNos, false);
  const bool lPartNos = lFull && vLoader.CustomerPartNumbersCount() >= 1;
  vDialog->SetGroupVisible(TMigrationGroup::CustomerPartNumbers, lPartNos);
  vDialog->SetChecked(TMigrationBox::MigrateCustPartNos, lPartNos);
  const bool lArticles = lFull && vLoader.CustomerArticleCount() >= 1;
  vDialog->SetGroupVisible(TMigrationGroup::CustomerArticles, lArticles);
  vDialog->SetChecked(TMigrationBox::MigrateCustArticles, lArticles);
  const bool lAddresses = lFull && vLoader.DeliveryAddressCount() >= 1;
  vDialog->SetGroupVisible(TMigrationGroup::DeliveryAddresses, lAddresses);
  // Relies on LoadKDB having already filled the customer number list, since the selected number is
  // read back from the dialog.
  const bool lAddressesTicked = lAddresses && !vDialog->CustomerNumber().isEmpty();
  vDialog->SetChecked(TMigrationBox::MigrateDeliveryAddresses, lAddressesTicked);
  vDialog->SetDeliveryAddressPanelVisible(lAddressesTicked);
  vDialog->UpdateStart();
}

// Tests the count along with the box, so a tick on data the file doesn't contain can't enable the
// start.
bool TMigrationController::Offered(TMigrationBox pBox, qint32 pCount) const {
  return pCount > 0 && vDialog->Checked(pBox);
}

bool TMigrationController::CanProceed() const {
  if (!vInitialized) return false;
  return vCarts.CheckedCartCount() > 0 ||
         Offered(TMigrationBox::MigrateCustPartNos, vLoader.CustomerPartNumbersCount()) ||
         Offered(TMigrationBox::MigrateCustArticles, vLoader.CustomerArticleCount()) ||
         (Offered(TMigrationBox::MigrateDeliveryAddresses, vLoader.DeliveryAddressCount()) &&
          !vDialog->CustomerNumber().isEmpty());
}

// Adds up the steps of the coming run: 3 ticked carts and 10 part numbers make 13. The conditions
// must stay in line with those in DoMigration, or the bar stops short or overruns.
int TMigrationController::ProgressMaximum() const {
  int lMaximum = 0;
  if (vDialog->GroupVisible(TMigrationGroup::Carts)) lMaximum += vCarts.CheckedCartCount();
  if (vDialog->Checked(TMigrationBox::MigrateCustPartNos)) lMaximum += vLoader.CustomerPartNumbersCount();
  if (vDialog->Checked(TMigrationBox::MigrateCustArticles)) lMaximum += vLoader.CustomerArticleCount();
  if (vDialog->Checked(TMigrationBox::MigrateDeliveryAddresses) && !vDialog->CustomerNumber().isEmpty())
    lMaximum += vLoader.DeliveryAddressCount();
  return lMaximum;
}

bool TMigrationController::CloseQuery() const {
  // Closing mid-run would free the dialog the run works on.
  if (vRunning) return false;
  return !OnMigrationDialogCloseQuery || OnMigrationDialogCloseQuery();
}

void TMigrationController::ProgressStep() {
  // The position lives in the dialog; a run begins by setting it to 0.
  vDialog->SetProgress(vDialog->ProgressPosition() + 1, vProgressMaximum);
  vDialog->Repaint();
}

void TMigrationController::DoMigration() {
  if (vRunning || !vInitialized) return;
  // lVisible is filled in this order and Run depends on lVisible[1] being the Carts group, so a
  // new entry must not be put before it.
  static const TMigrationGroup kGroups[] = {
      TMigrationGroup::KDBFile,          TMigrationGroup::Carts,
      TMigrationGroup::CustomerNumbers,  TMigrationGroup::CustomerPartNumbers,
      TMigrationGroup::CustomerArticles, TMigrationGroup::DeliveryAddresses};
  QList<bool> lVisible;
  for (TMigrationGroup lGroup : kGroups) lVisible << vDialog->GroupVisible(lGroup);
  // Has to come before the groups are hidden: ProgressMaximum counts carts only while their group
  // is visible.
  vProgressMaximum = ProgressMaximum();
  vFailures = {};
  // From here until the end CloseQuery refuses to close and a second start returns at once.
  vRunning = true;
  vDialog->SetProgress(0, vProgressMaximum);
  for (TMigrationGroup lGroup : kGroups) vDialog->SetGroupVisible(lGroup, false);
  vDialog->SetGroupVisible(TMigrationGroup::Progress, true);
  vDialog->SetButtonsEnabled(false);
  vDialog->Repaint();
  try {
    if (lVisible[1]) Run();
    if (vDialog->Checked(TMigrationBox::MigrateCustPartNos))
      vFailures.CustomerPartNumbers =
          !vLoader.MigrateCustomerPartNumbers(vDialog->Checked(TMigrationBox::CustPartNosOverwriteExisting));
    if (vDialog->Checked(TMigrationBox::MigrateCustArticles))
      vFailures.CustomerArticles =
          !vLoader.MigrateCustomerArticles(vDialog->Checked(TMigrationBox::CustArticlesOverwriteExisting));
    const QString lNumber = vDialog->CustomerNumber();
    if (vDialog->Checked(TMigrationBox::MigrateDeliveryAddresses) && !lNumber.isEmpty())
      vFailures.DeliveryAddresses = !vLoader.MigrateDeliveryAddresses(
          vDialog->Checked(TMigrationBox::DeliveryAddressesOverwriteExisting), lNumber);
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Migration: run stopped: ") + QString::fromLocal8Bit(e.what()));
    // Whichever step threw, the stop is entered as one failed cart. Failures noted before it
    // remain, and the steps after it are skipped.
    ++vFailures.Carts;
  }
  // Shown while vRunning is still set, so the dialog can't be closed underneath the message.
  vDialog->ShowMessage(Text("IDMIGRATION_DIALOG_TITLE", "Datenübernahme aus Vorversion"),
                       FinalMessage(vFailures), Text("STDBUTTON_OK", "OK"));
  vDialog->SetGroupVisible(TMigrationGroup::Progress, false);
  // Restores what was visible before the run instead of working it out anew, which leaves the
  // user's choices alone.
  for (int i = 0; i < lVisible.size(); ++i) vDialog->SetGroupVisible(kGroups[i], lVisible[i]);
  vDialog->SetButtonsEnabled(true);
  vRunning = false;
  vDialog->UpdateStart();
  vDialog->Repaint();
}

void TMigrationController::Run() {
  const bool lRename = vDialog->Checked(TMigrationBox::CartsRenameIfExists);
  for (const TMigrationCartTreeModel::TCartNode& lNode : vCarts.CheckedCarts()) {
    std::unique_ptr<TMigrationCartDocument> lDocument;
    // A cart read part-way is saved all the same, and counted.
    bool lOk = vLoader.MigrateCart(lNode.CartType, lNode.Name, lDocument);
    // With no document there is nothing to save. The bar is moved on here so that the cart still
    // uses up its step of the maximum.
    if (!lDocument) {
      ++vFailures.Carts;
      ProgressStep();
      continue;
    }
    if (!QDir().mkpath(lNode.Path)) {
      TLogInfo::AddLog(QStringLiteral("Migration: folder %1 could not be made").arg(lNode.Path));
      lOk = false;
    }
    // SaveCart stands on the left so that it runs even when lOk is already false; the other way
    // round, && would skip saving a partly read cart.
    lOk = vLoader.SaveCart(lDocument.get(), lNode.Path, lRename) && lOk;
    // Several faults in one cart add up to a single count, so the number in the final message is
    // one of carts.
    if (!lOk) ++vFailures.Carts;
  }
}

// Builds the closing text: one sentence if all went well, otherwise a heading, a line for each
// kind of data that failed and, if a log file is known, a pointer to it.
QString TMigrationController::FinalMessage(const TMigrationFailures& pFailures) const {
  if (!pFailures.Any())
    return Text("IDMIGRATION_MESSAGE_MIGRATIONDONE", "Die gewählten Daten wurden übernommen.");
  QStringList lLines;
  lLines << Text("IDMIGRATION_MESSAGE_MIGRATIONFAILED", "Nicht alle gewählten Daten wurden übernommen:");
  if (pFailures.Carts > 0)
    lLines << Text("IDMIGRATION_MESSAGE_FAILEDCARTS", "Warenkörbe mit Fehlern: %1").arg(pFailures.Carts);
  if (pFailures.CustomerPartNumbers)
    lLines << Text("IDMIGRATION_GROUP_CUSTOMERPARTNUMBERS", "Kundenerzeugnisnummern");
  if (pFailures.CustomerArticles) lLines << Text("IDMIGRATION_GROUP_CUSTOMERARTICLES", "Kundenartikel");
  if (pFailures.DeliveryAddresses) lLines << Text("IDMIGRATION_GROUP_DELIVERYADDRESSES", "Lieferadressen");
  const QString lLog = vEnv.OnGetLogFile ? vEnv.OnGetLogFile() : QString();
  if (!lLog.isEmpty())
    lLines << QString()
           << Text("IDMIGRATION_MESSAGE_SEELOG", "Einzelheiten stehen im Protokoll: %1").arg(lLog);
  return lLines.join(QLatin1Char('\n'));
}
