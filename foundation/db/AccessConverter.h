#pragma once
// Access databases are read, never written: an Access file (Jet 3, Jet 4 or
// ACE) is converted once through libmdb into an SQLite copy in the user's
// cache folder and the copy is opened instead. The copy is rebuilt when the
// source's size or modification time changes; it is written to a temporary
// file and renamed, so a copy is whole or absent.
//
// In the copy: integers stay INTEGER, Yes/No is INTEGER 0/1 "NOT NULL DEFAULT
// 0", currency is REAL (exact to 4 decimals), single and double are REAL (a
// NaN is kept as its IEEE bytes in a BLOB), dates are ISO 8601 text
// "yyyy-MM-dd HH:mm:ss", text and memo are Unicode text declared
// "COLLATE NOCASEU", large numbers are INTEGER, binary and OLE values are
// BLOBs, NULL stays NULL. A column of a type not listed here fails the
// conversion. The indexes of the tables are created again (names
// "<table>_<index>"). Linked tables and queries of the Access file are not
// taken over.
//
// libmdb may loop without end on a damaged file, so the program converts in
// a child process, the program "lumora-mdb-convert" beside it, under limits
// of time, memory and output; when the child fails in any way its partial
// file is removed and the error names the source.
#include <QString>

enum class edbFileFormat { dffMissing, dffUnknown, dffSQLite, dffJet3, dffJet4, dffACE };

// The format of a database file by its first bytes. An empty file counts as
// SQLite (SQLite takes it as an empty database).
edbFileFormat DetectDatabaseFileFormat(const QString& pPath);
bool IsAccessFileFormat(edbFileFormat pFormat);

// The conversion program and its exit code for a conversion that failed
// with a message (any other failure counts as a damaged file).
inline constexpr char kMdbConvertProgram[] = "lumora-mdb-convert";
inline constexpr int kMdbConvertFailed = 3;

class tAccessConverter {
 public:
  // Limits of the child process. The time limits grow by vMsPerMiB for every
  // MiB of the source.
  struct tLimits {
    int vCpuSeconds = 60;
    int vWallSeconds = 120;
    int vMsPerMiB = 1000;
    qint64 vMemoryBytes = qint64(2) << 30;
    qint64 vOutputBytes = qint64(1) << 20;  // libmdb's warnings and ours
  };
  static tLimits Limits();
  static void SetLimits(const tLimits& pLimits);
  // The conversion program: the path set here (tests), else the one beside
  // the shared library that holds this code, else beside the running program.
  static QString HelperPath();
  static void SetHelperPath(const QString& pPath);

  // Where the copies live: the cache location + "/AccessCopies" unless set.
  static QString CacheFolder();
  static void SetCacheFolder(const QString& pFolder);

  // The current SQLite copy of an Access file, converted first when there is
  // none for the source's present size and time. Empty on failure, with the
  // reason in pError. Safe to call from several threads.
  static QString GetSQLiteCopy(const QString& pAccessPath, QString* pError = nullptr);
  // The file name the copy of the source has for its present size and time.
  static QString CopyFileName(const QString& pAccessPath);
  // Converts every user table of the Access file into a new SQLite file, in
  // this process (the conversion program's work).
  static bool ConvertAccessToSQLite(const QString& pAccessPath, const QString& pSQLitePath, QString* pError);
  // The same in a child process under the limits. On failure pSQLitePath
  // does not exist and pError names the Access file.
  static bool ConvertContained(const QString& pAccessPath, const QString& pSQLitePath, QString* pError);
};
