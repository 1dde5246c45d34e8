/*
 * Creates the customer database as a copy of the template or, when the file exists, adds what the
 * template has and it lacks. Init picks one of the two paths and stores the path controller from
 * which the file names are derived, so it has to run before AddToDBBackend, which otherwise finds
 * no path. The structure update runs in one transaction on the customer database and opens the
 * template for reading only. Failures in these steps are mostly logged and reported as false.
 */
#include "customers/CustomerDataController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "customers/ADOXTools.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/db/SQLTools.h"

namespace {

const QString kTableDefinitions = QStringLiteral("TableDefinitions");
// CopyMissingTableDefinitions reads these by position: 0 is OrigTableName, 1 is sCount. Its loop
// bound and its placeholders both rely on there being seven columns.
const QString kDefinitionColumns =
    QStringLiteral("OrigTableName, sCount, PhysTableName, PhysTableDBPath, DBType, LinkToMainDB, DataKeys");

void Log(const QString& pText) { TLogInfo::AddLog(QStringLiteral("Customer database: ") + pText); }

// Appends the template's TableDefinitions rows whose OrigTableName and
// sCount (compared exactly) the customer database lacks; a row that the
// database refuses is skipped.
void CopyMissingTableDefinitions(tDBHandler& pTemplate, tDBHandler& pCustomerDB) {
  auto rows = pTemplate.GetForwardDataset(QStringLiteral("SELECT ") + kDefinitionColumns +
                                              QStringLiteral(" FROM \"TableDefinitions\" ORDER BY rowid"),
                                          dsSQL);
  if (!rows) return;
  const QString target = pCustomerDB.QuotedTableName(kTableDefinitions);
  if (target.isEmpty()) return;
  for (; !rows->Eof(); rows->Next()) {
    const QVariant name = rows->Value(0);
    const QVariant count = rows->Value(1);
    // IS also matches NULL with NULL, which = would not, so a row without sCount is recognised and
    // not added again. COLLATE BINARY keeps names that differ only in case apart.
    auto existing =
        pCustomerDB.GetDataset(QStringLiteral("SELECT 1 FROM ") + target +
                                   QStringLiteral(" WHERE OrigTableName = ? COLLATE BINARY AND sCount IS ?"),
                               dsSQL, {name, count});
    if (existing && !existing->IsEmpty()) continue;
    QVariantList values;
    for (int i = 0; i < 7; ++i) values << rows->Value(i);
    if (!pCustomerDB.SQLExecute(QStringLiteral("INSERT INTO ") + target + QStringLiteral(" (") +
                                    kDefinitionColumns + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                values))
      Log(QStringLiteral("TableDefinitions row not copied: ") + name.toString());
  }
}

}  // namespace

// The part number controller gets a lambda that reads FOnGetLString at call time, so a hook set
// after construction still takes effect. The lambda holds this, which ties it to the lifetime of
// this object.
TLMRCustomerDataController::TLMRCustomerDataController(tDBBackend* pDBBackend) : vDBBackend(pDBBackend) {
  vCustomerPartNoController = std::make_unique<TLMRCustomerPartNoController>(pDBBackend);
  vCustomerPartNoController->SetOnGetLString(
      [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
        return GetLString(pKey, pLangISO, pDefault);
      });
  // A virtual call in a constructor runs this class's version, even when a subclass overrides it.
  CreateCustomerBaseDataController();
}

TLMRCustomerDataController::~TLMRCustomerDataController() { DeInit(); }

void TLMRCustomerDataController::CreateCustomerBaseDataController() {
  vCustomerData = std::make_unique<TLMRCustomerBaseDataController>(vDBBackend);
}

// Without a hook the caller's default text comes back unchanged.
QString TLMRCustomerDataController::GetLString(const QString& pKey, const QString& pLangISO,
                                               const QString& pDefault) const {
  return FOnGetLString ? FOnGetLString(pKey, pLangISO, pDefault) : pDefault;
}

// The file name is appended without a separator, so AllUsersPath has to end in one.
QString TLMRCustomerDataController::GetCustomerDBFileName() const {
  if (!vPathController) return {};
  return vPathController->AllUsersPath() + kCustomerDBFileName;
}

QString TLMRCustomerDataController::CustomerDBPath() const {
  const QString name = GetCustomerDBFileName();
  return !name.isEmpty() && QFileInfo(name).isFile() ? name : QString();
}

// The lookup ignores case in the file name. If nothing is found, the path is still built, so
// callers test for the file themselves and can name it in the log.
QString TLMRCustomerDataController::GetTemplatePath() const {
  if (!vPathController) return {};
  const QString found = ResolveFileNoCase(vPathController->ProgramPath(), kTemplateSubPath);
  return found.isEmpty() ? vPathController->ProgramPath() + NormalizePathSeparators(kTemplateSubPath) : found;
}

// The path controller is kept as a plain pointer and used by later calls, so it has to outlive
// them. A standard exception from either path ends as a logged false.
bool TLMRCustomerDataController::Init(TLMRPathController* pPathController) {
  vPathController = pPathController;
  try {
    // A freshly created file needs no structure update, since it is a copy of the template.
    const bool ok = CustomerDBPath().isEmpty() ? CreateCustomerDatabase() : UpdateCustomerDatabaseStructure();
    if (!ok) Log(QStringLiteral("Init failed: ") + GetCustomerDBFileName());
    return ok;
  } catch (const std::exception& e) {
    Log(QStringLiteral("Init failed: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

bool TLMRCustomerDataController::CreateCustomerDatabase() {
  const QString fileName = GetCustomerDBFileName();
  if (fileName.isEmpty()) return false;
  const QString folder = QFileInfo(fileName).absolutePath();
  QDir().mkpath(folder);
  const QString templatePath = GetTemplatePath();
  if (!QFileInfo(templatePath).isFile() || !QFileInfo(folder).isDir()) {
    Log(QStringLiteral("template or folder missing: ") + templatePath + QStringLiteral(" -> ") + folder);
    return false;
  }
  // Copied beside the target and renamed, so the file is whole or absent;
  // the rename does not replace a file that appeared meanwhile.
  tTempFileBeside part(fileName);
  bool ok = QFile::copy(templatePath, part.Path());
  // QFile::copy takes over the permissions of the source, so a write-protected template would give
  // a database that can't be written. The write bits are added before the rename, so the file
  // never appears under its final name without them.
  ok = ok && QFile::setPermissions(part.Path(), QFile::permissions(part.Path()) | QFileDevice::WriteOwner |
                                                    QFileDevice::WriteUser);
  ok = ok && part.CommitNew();
  if (!ok) Log(QStringLiteral("copy of the template failed: ") + templatePath + QStringLiteral(" -> ") + fileName);
  // Tests for the file instead of returning ok: if another process created it meanwhile, CommitNew
  // does not replace it, but a database is there and the call succeeds.
  return QFileInfo(fileName).isFile();
}

bool TLMRCustomerDataController::UpdateCustomerDatabaseStructure() {
  const QString fileName = GetCustomerDBFileName();
  bool ok = QFileInfo(fileName).isFile();
  const QString templatePath = GetTemplatePath();
  // Without a template there is nothing to compare with, so an existing database is used as it
  // stands.
  if (!QFileInfo(templatePath).isFile()) return ok;

  tDBHandler templateDB(templatePath, dtADOACC);
  templateDB.SetReadOnly(true);
  tDBHandler customerDB(fileName, dtADOACC);
  if (!templateDB.OpenDatabase() || !customerDB.OpenDatabase()) {
    // The customer database is opened only after the template, so an active template means the
    // customer file is the one that failed.
    Log(QStringLiteral("does not open: ") + (templateDB.DatabaseActive() ? fileName : templatePath));
    return false;
  }
  if (!customerDB.TransactionStart()) {
    Log(QStringLiteral("no transaction on ") + fileName);
    return false;
  }
  try {
    bool tablesCreated = false;
    for (const QString& table : templateDB.TableList()) {
      if (TADOXTools::TableExists(&customerDB, table)) {
        // Existing tables only gain missing fields; tables that the template doesn't have are not
        // visited.
        TADOXTools::AddMissingTableFieldsFromTemplate(&templateDB, &customerDB, table, table);
      } else {
        tablesCreated = true;
        // After one failed creation, further missing tables are skipped, while existing ones still
        // get their fields.
        if (ok) ok = TADOXTools::CreateTableFromTemplate(&templateDB, &customerDB, table, table);
      }
    }
    // Definitions are copied only when a table was missing, and after the loop, so that
    // TableDefinitions itself exists even if it was among the missing ones.
    if (tablesCreated) CopyMissingTableDefinitions(templateDB, customerDB);
    // The commit stands first so that it runs even when ok is already false: the changes that
    // worked are kept, and the result still reports the failure.
    ok = customerDB.TransactionCommit() && ok;
  } catch (const std::exception& e) {
    Log(QStringLiteral("structure update failed: ") + QString::fromUtf8(e.what()));
    ok = false;
  }
  // Still active only when an exception skipped the commit or the commit left the transaction
  // open; the changes are then undone.
  if (customerDB.TransactionActive()) customerDB.TransactionRollback();
  return ok;
}

bool TLMRCustomerDataController::AddToDBBackend() {
  const QString path = CustomerDBPath();
  if (!vDBBackend || path.isEmpty()) return false;
  const bool added = vDBBackend->AddAdditionalDB(path, QString(), dtADOACC, QString());
  // Looked up whatever AddAdditionalDB returned, so a handler already present for this path is
  // also made writable; the result still needs added to be true.
  tDBHandler* db = vDBBackend->FindDBHandlerByPath(path);
  if (!db) return false;
  // The backend opens databases for reading; this one the user writes.
  if (db->GetReadOnly()) db->SetReadOnly(false);
  return added && db->DatabaseActive() && !db->GetReadOnly();
}
