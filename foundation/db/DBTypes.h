#pragma once
// Kinds shared by the database handles and their data sets.

// Which handle a database gets. Every kind opens SQLite here; an Access file
// is read through its SQLite copy. The values keep their order and numbers,
// they are stored in TableDefinitions.DBType.
enum edbDatabaseType { dtNone = 0, dtDAO40 = 1, dtADOACC = 2 };

// The text of a data set: a table name or an SQL statement.
enum edbDatasetType { dsTable = 0, dsSQL = 1 };

enum edbSpecialSQLText { sstNone = 0, sstWildcardMulti = 1, sstWildcardSingle = 2 };
