/*
 * Builds a new customer database from the schema text in a temporary file and commits that to the
 * target path once every step has succeeded.
 */
#include "customers/CustomerTemplate.h"

#include <QFile>
#include <QFileInfo>

#include "customers/CustomerSchemaSQL.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/log/LogInfo.h"

QString CustomerDataTemplateSQL() { return QString::fromUtf8(kCustomerDataSchemaSQL); }

bool CreateCustomerDataTemplate(const QString& pPath) {
  if (pPath.isEmpty() || QFileInfo::exists(pPath)) {
    TLogInfo::AddLog(QStringLiteral("CreateCustomerDataTemplate: target exists already: ") + pPath);
    return false;
  }
  tTempFileBeside part(pPath);
  bool ok = TDAOTools::CreateDatabase(part.Path()) == part.Path();
  if (ok) {
    tDBHandler db(part.Path(), dtADOACC);
    ok = db.OpenDatabase() && db.SQLExecute(CustomerDataTemplateSQL());
    // Closed whatever the outcome, and before CommitNew takes over the file.
    db.CloseDatabase();
  }
  // The short circuit keeps CommitNew from running after a failed step.
  ok = ok && part.CommitNew();
  if (!ok) TLogInfo::AddLog(QStringLiteral("CreateCustomerDataTemplate failed: ") + pPath);
  return ok;
}
