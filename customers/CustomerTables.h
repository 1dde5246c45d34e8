#pragma once
// The physical table behind a logical table of the customer database: its
// handle and its checked, quoted name. Column names in the statements are
// fixed texts of the callers; values are always bound.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "foundation/db/DBDataset.h"

class tDBBackend;
class tDBHandler;

struct tCustomerTable {
  tDBHandler* DB = nullptr;
  QString Name;    // as the schema spells it
  QString Quoted;  // ready for the statement text

  // The first physical table of the logical table; an invalid one when the
  // backend has none or its database lacks the table.
  static tCustomerTable Resolve(tDBBackend* pBackend, const QString& pLogicalName);
  bool IsValid() const { return DB && !Quoted.isEmpty(); }
  bool HasField(const QString& pField) const;

  // Every caller reads forward: the data set reads straight from the statement.
  std::unique_ptr<tDBDataset> Query(const QString& pSQL, const QVariantList& pParams = {}) const;
  bool Execute(const QString& pSQL, const QVariantList& pParams = {}) const;
  // Runs one statement inside a transaction when the handle has them:
  // committed on success, rolled back on failure.
  bool ExecuteInTransaction(const QString& pSQL, const QVariantList& pParams) const;
  // Runs pWork (returning bool) the same way.
  template <typename F>
  bool InTransaction(F pWork) const;

  // "A = ?, B = ?" for an UPDATE; "?, ?" with one mark per value for an INSERT.
  static QString Assignments(const QStringList& pColumns);
  static QString Marks(qsizetype pCount);

 private:
  bool BeginWork(bool& pWithTransaction) const;
  bool EndWork(bool pWithTransaction, bool pOK) const;
};

template <typename F>
bool tCustomerTable::InTransaction(F pWork) const {
  bool withTransaction = false;
  if (!BeginWork(withTransaction)) return false;
  return EndWork(withTransaction, pWork());
}
