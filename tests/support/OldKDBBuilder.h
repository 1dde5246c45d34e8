#pragma once
// Writes the customer database of an old installation (kdb.mdb and its
// archive) as an SQLite file from row tables, for tests, the fuzzer's seeds
// and the demo: no tool here writes Access files, and the reader opens both
// alike. Columns are given as "Name" or "Name TYPE"; a row holds one value
// per column (an invalid QVariant is NULL).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct TOldKDBTable {
  QString Name;
  QStringList Columns;
  QList<QVariantList> Rows;
};

// The file is written whole or not at all; an existing one is replaced.
// False (with the reason in pError) on any failure.
bool WriteOldKDB(const QString& pPath, const std::vector<TOldKDBTable>& pTables, QString* pError = nullptr);

// The columns a complete old cart head and position carry, with their
// types as the old program declared them.
QStringList OldKDBHeadColumns();
QStringList OldKDBPositionColumns();
