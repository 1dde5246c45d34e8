/*
 * Keeps SQLite's shared locks on selected read-only database files between statements by switching
 * them to exclusive locking mode. Tick, meant to run between two reads, ends a hold that has run
 * out and takes a new one in the same call. Take turns table names into connections and records
 * each schema it switched; Release works from that record alone. The connections are plain
 * pointers, so they must stay alive until the release, at the latest the one in the destructor.
 */
#include "exchange/articleexport/ReadLockHold.h"

#include <QFileInfo>
#include <algorithm>

#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLTools.h"

TReadLockHold::TReadLockHold(tDBBackend* pBackend, const QStringList& pHold, const QStringList& pLeave,
                             int pHoldMs)
    : vBackend(pBackend), vHold(pHold), vLeave(pLeave), vHoldMs(pHoldMs) {}

TReadLockHold::~TReadLockHold() { Release(); }

QStringList TReadLockHold::ArticleTables() {
  return {QStringLiteral("Data_ArticleData"),       QStringLiteral("Data_ArticleTexts"),
          QStringLiteral("Data_ArticlePrices"),     QStringLiteral("Data_ArticleClassification"),
          QStringLiteral("Data_ArticleSuccessors"), QStringLiteral("OldData_ArticleData"),
          QStringLiteral("OldData_ArticleTexts"),   QStringLiteral("OldData_ArticlePrices")};
}

QStringList TReadLockHold::UserArticleTables() {
  return {QStringLiteral("CustData_ArticleData"), QStringLiteral("CustomerPartNo"),
          QStringLiteral("Conditions")};
}

void TReadLockHold::Tick() {
  if (vSince.isValid() && vSince.elapsed() >= vHoldMs) Release();
  if (!vSince.isValid()) Take();
}

// A connection is listed once, in the order first met, however many tables it serves. Physical
// tables count from 1; a null backend or an unknown name adds nothing.
std::vector<tDBHandler*> TReadLockHold::HandlersOf(const QStringList& pTables) const {
  std::vector<tDBHandler*> lResult;
  if (!vBackend) return lResult;
  for (const QString& lName : pTables) {
    const tDBLogicalTableInfo* lTable = vBackend->GetLogicalTableInfo(lName);
    if (!lTable) continue;
    for (int i = 1; i <= lTable->PhysTableCount(); ++i) {
      tDBHandler* lDB = lTable->GetPhysTableInfo(i).DBHandler;
      if (lDB && std::find(lResult.begin(), lResult.end(), lDB) == lResult.end()) lResult.push_back(lDB);
    }
  }
  return lResult;
}

namespace {
QString SameFile(const QString& pPath) {
  // Links are resolved so that two paths to one file compare equal. The canonical path is empty
  // for a file that does not exist, hence the fallback.
  const QString lCanonical = QFileInfo(pPath).canonicalFilePath();
  return lCanonical.isEmpty() ? QFileInfo(pPath).absoluteFilePath() : lCanonical;
}
}  // namespace

void TReadLockHold::Take() {
  // Started even when no schema qualifies below, so Tick tries again only after vHoldMs and not on
  // each call.
  vSince.start();
  const std::vector<tDBHandler*> lLeave = HandlersOf(vLeave);
  const std::vector<tDBHandler*> lHold = HandlersOf(vHold);
  // A connection that also serves a table to be left adds no file: with article tables in A and B
  // and user tables in B, only A is listed.
  QStringList lFiles;
  for (tDBHandler* lDB : lHold)
    if (std::find(lLeave.begin(), lLeave.end(), lDB) == lLeave.end()) lFiles << SameFile(lDB->DatabasePath());
  for (tDBHandler* lDB : lHold) {
    // Only connections that cannot write.
    if (!lFiles.contains(SameFile(lDB->DatabasePath())) || !lDB->DatabaseActive() || !lDB->GetReadOnly())
      continue;
    // The file itself and the catalogue's files attached to it (joins);
    // other attached files (the customer's) keep their own locking.
    QStringList lSchemas{QStringLiteral("main")};
    if (std::unique_ptr<tDBDataset> lList =
            lDB->GetForwardDataset(QStringLiteral("PRAGMA database_list"), dsSQL)) {
      for (lList->First(); !lList->Eof(); lList->Next()) {
        // Column 1 of database_list is the schema name, column 2 its file, which is empty for a
        // database in memory.
        const QString lSchema = lList->AsString(1).value_or(QString());
        const QString lFile = lList->AsString(2).value_or(QString());
        if (lSchema != QLatin1String("main") && !lFile.isEmpty() && lFiles.contains(SameFile(lFile)))
          lSchemas << lSchema;
      }
    }
    for (const QString& lSchema : lSchemas)
      if (lDB->SQLExecute(
              QStringLiteral("PRAGMA %1.locking_mode = EXCLUSIVE").arg(SQLTools::QuoteIdentifier(lSchema))))
        vHeld.push_back({lDB, lSchema});
  }
}

void TReadLockHold::Release() {
  // The normal mode drops the lock with the next read of the file.
  for (const auto& [lDB, lSchema] : vHeld) {
    const QString lName = SQLTools::QuoteIdentifier(lSchema);
    lDB->SQLExecute(
        QStringLiteral("PRAGMA %1.locking_mode = NORMAL; SELECT 1 FROM %1.sqlite_master LIMIT 1").arg(lName));
  }
  vHeld.clear();
  vSince.invalidate();
}
