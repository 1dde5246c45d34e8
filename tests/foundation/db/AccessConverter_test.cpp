/*
 * Checks the conversion of Access files into SQLite copies, from recognising a format by content
 * to reading the rows through a database handle. GetSQLiteCopy keeps one copy per source in a
 * cache folder, ConvertContained works in a child process under limits, and ConvertAccessToSQLite
 * does the same work in the calling process. The tests look at the result from three sides: the
 * values read, the files left in the cache, and the error text with its log line. Limits and
 * helper path are static settings of tAccessConverter, so a test sets them before the conversions
 * they are meant for.
 */
#include "foundation/db/AccessConverter.h"

#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>

#include "DBTestSupport.h"
#include "foundation/db/SQLTools.h"

// Adds to the database fixture what the conversion tests ask after a run: which files the cache
// holds and whether a child process remains.
class AccessConverterTest : public tDBTest {
 protected:
  // Lists plain files without folders or hidden files, and gives an empty list if the cache folder
  // does not exist yet.
  QStringList CacheFiles() const { return QDir(CacheFolder()).entryList(QDir::Files); }
  // With WNOHANG the call does not block: it gives 0 while a child still runs, the process id of
  // one that has ended but was not collected, and -1 with ECHILD if there is none. Just the last
  // case counts as true. errno is read after the call, which the order of the && guarantees.
  static bool NoChildProcessLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }
  // Small limits: a file that does not convert within them is damaged.
  static void SetSmallLimits() {
    tAccessConverter::tLimits lLimits;
    lLimits.vCpuSeconds = 1;
    lLimits.vWallSeconds = 30;
    lLimits.vMsPerMiB = 0;
    // 512 shifted by 20 bits is 536870912 bytes, or 512 MiB; the output limit below is 65536
    // bytes.
    lLimits.vMemoryBytes = qint64(512) << 20;
    lLimits.vOutputBytes = 64 * 1024;
    // The setting is static, so it also reaches conversions started indirectly, by opening a
    // tDBHandler on an Access file.
    tAccessConverter::SetLimits(lLimits);
  }
};

TEST_F(AccessConverterTest, FormatsAreKnownByContent) {
  struct tCase {
    QString File;
    edbFileFormat Format;
  } const kCases[] = {
      {"V1997-test.mdb", edbFileFormat::dffJet3},    {"V2000-numeric.mdb", edbFileFormat::dffJet4},
      {"V2003-test.mdb", edbFileFormat::dffJet4},    {"V2003_with-password.mdb", edbFileFormat::dffJet4},
      {"V2010-test.accdb", edbFileFormat::dffACE},   {"V2016-currency.accdb", edbFileFormat::dffACE},
      {"V2016-bigint.accdb", edbFileFormat::dffACE},
  };
  // The file name is streamed into the message because the loop would otherwise not tell which
  // fixture failed.
  for (const tCase& c : kCases) EXPECT_EQ(DetectDatabaseFileFormat(Fixture(c.File)), c.Format) << c.File.toStdString();
  ASSERT_EQ(TDAOTools::CreateDatabase(Path("CustomerData.mdb")), Path("CustomerData.mdb"));  // SQLite under an Access name
  EXPECT_EQ(DetectDatabaseFileFormat(Path("CustomerData.mdb")), edbFileFormat::dffSQLite);
  // A file of length 0 is a valid, empty SQLite database, so it is reported as SQLite and not as
  // unknown.
  ASSERT_TRUE(testsupport::writeFile(Path("empty.db"), QByteArray()));
  EXPECT_EQ(DetectDatabaseFileFormat(Path("empty.db")), edbFileFormat::dffSQLite);
  // Twelve bytes of text with the words from an Access header are not enough: neither the name nor
  // the words make the file an Access database.
  ASSERT_TRUE(testsupport::writeFile(Path("text.mdb"), "Standard Jet"));
  EXPECT_EQ(DetectDatabaseFileFormat(Path("text.mdb")), edbFileFormat::dffUnknown);
  // A missing file has a result of its own, so callers can tell it from a file with foreign
  // content.
  EXPECT_EQ(DetectDatabaseFileFormat(Path("nothing.mdb")), edbFileFormat::dffMissing);
  EXPECT_FALSE(IsAccessFileFormat(edbFileFormat::dffSQLite));
  EXPECT_TRUE(IsAccessFileFormat(edbFileFormat::dffACE));
}

// The known rows of the fixtures, read through a handle as every caller does.
TEST_F(AccessConverterTest, EveryFixtureConvertsWithItsKnownRows) {
  for (const QString& lFile : {QStringLiteral("V1997-test.mdb"), QStringLiteral("V2003-test.mdb"),
                               QStringLiteral("V2010-test.accdb")}) {
    SCOPED_TRACE(lFile.toStdString());
    // The handle gets the path of the Access file itself; the conversion happens behind
    // OpenDatabase.
    tDBHandler lDB(Fixture(lFile), dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    EXPECT_EQ(lDB.TableList(), QStringList({"Table1", "Table2", "Table3", "Table4"}));
    EXPECT_EQ(lDB.GetFieldNames("Table4"), QStringList({"name", "data"}));
    EXPECT_EQ(lDB.GetFieldNames("Table2").size(), 89);
    // The parameter is in capitals and the stored value in small letters, so the row is found just
    // because the copied text column compares without regard to case.
    auto lDS = lDB.GetDataset("SELECT * FROM Table1 WHERE A = ?", dsSQL, {QStringLiteral("ABCDEFG")});
    ASSERT_TRUE(lDS && !lDS->IsEmpty());
    EXPECT_EQ(lDS->AsString("A"), "abcdefg");
    EXPECT_EQ(lDS->AsString("B"), "hijklmnop");
    EXPECT_EQ(lDS->AsInteger("C"), 2);
    EXPECT_EQ(lDS->AsInteger("D"), 222);
    EXPECT_EQ(lDS->AsInteger("E"), 333333333);
    EXPECT_DOUBLE_EQ(*lDS->AsFloat("F"), 444.555);
    EXPECT_EQ(lDS->AsDateTime("G"), QDateTime(QDate(1974, 9, 21), QTime(0, 0)));
    // The same date as text: the time part is written out even when it is midnight.
    EXPECT_EQ(lDS->AsString("G"), "1974-09-21 00:00:00");
    EXPECT_DOUBLE_EQ(*lDS->AsCurrency("H"), 3.5);
    EXPECT_EQ(lDS->AsBoolean("I"), true);
    // Table1 has two rows, so excluding the first one leaves exactly the other.
    auto lOther = lDB.GetDataset("SELECT * FROM Table1 WHERE A <> 'abcdefg'", dsSQL);
    ASSERT_TRUE(lOther && !lOther->IsEmpty());
    EXPECT_EQ(lOther->AsBoolean("I"), false);  // Yes/No is never NULL
    EXPECT_EQ(lOther->AsDateTime("G"), QDateTime(QDate(1981, 12, 12), QTime(0, 0)));
    EXPECT_EQ(Column(lDB, "SELECT count(*) FROM Table1"), QStringList({"2"}));
    EXPECT_EQ(Column(lDB, "SELECT count(*) FROM Table2"), QStringList({"0"}));
    // The key indexes came along.
    EXPECT_EQ(Column(lDB, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Table1'"),
              QStringList({"2"}));
  }
  {
    tDBHandler lDB(Fixture("V2016-currency.accdb"), dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    EXPECT_EQ(lDB.TableList(), QStringList({"Table"}));
    auto lDS = lDB.GetDataset("Table", dsTable);
    ASSERT_TRUE(lDS && !lDS->IsEmpty());
    EXPECT_EQ(lDS->AsInteger("ID"), 1);
    EXPECT_EQ(lDS->AsCurrency("Money"), 42.0);
    // A whole amount such as 42 must still come back as a floating-point number. The declared type
    // ends in REAL, which gives the column SQLite's REAL affinity and turns stored integers into
    // floating-point values.
    EXPECT_EQ(lDS->Value("Money").typeId(), QMetaType::Double);
    EXPECT_EQ(lDS->FieldDeclType(lDS->FieldIndex("Money")), "CURRENCY REAL");
  }
  {
    tDBHandler lDB(Fixture("V2000-numeric.mdb"), dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    EXPECT_EQ(lDB.TableList(), QStringList({"test"}));
    auto lDS = lDB.GetDataset("test", dsTable);
    ASSERT_TRUE(lDS && !lDS->IsEmpty());
    EXPECT_EQ(lDS->AsString("col1"), "some data");  // a memo
    EXPECT_EQ(lDS->FieldCount(), 7);
    // Tests that a number is present, not that it differs from zero: column 0 is the memo, columns
    // 1 to 6 are the decimals.
    for (int i = 1; i < 7; ++i) EXPECT_TRUE(lDS->AsFloat(i)) << i;  // decimals come out as numbers
  }
  {
    // Large Number, 64 bits: an integer that SQL compares.
    tDBHandler lDB(Fixture("V2016-bigint.accdb"), dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    EXPECT_EQ(lDB.TableList(), QStringList({"Table"}));
    // Table is a reserved word in SQL, hence the brackets around the name.
    auto lDS = lDB.GetDataset("SELECT * FROM [Table] WHERE Numeric = ?", dsSQL, QVariantList{42});
    ASSERT_TRUE(lDS && !lDS->IsEmpty());
    EXPECT_EQ(lDS->AsInteger("ID"), 1);
    EXPECT_EQ(lDS->AsInteger("Numeric"), 42);
    // The type is checked besides the value, since a 64-bit number kept as text or floating point
    // could still read as 42.
    EXPECT_EQ(lDS->Value("Numeric").typeId(), QMetaType::LongLong);
    EXPECT_EQ(Column(lDB, "SELECT count(*) FROM [Table] WHERE Numeric = 42"), QStringList({"1"}));
  }
  {
    // Jet 4's database password does not encipher the data pages: libmdb
    // reads the file without it.
    tDBHandler lDB(Fixture("V2003_with-password.mdb"), dtADOACC);
    lDB.SetDBPassword(QStringLiteral("wrong on purpose"));
    ASSERT_TRUE(lDB.OpenDatabase());
    EXPECT_EQ(lDB.TableList(), QStringList({"Table1"}));
    EXPECT_EQ(Column(lDB, "SELECT ID || '=' || Data FROM Table1 ORDER BY ID"), QStringList({"1=One", "2=Two", "3=Three"}));
  }
}

TEST_F(AccessConverterTest, TheCopyIsMadeOnceAndRebuiltWhenTheSourceChanges) {
  const QString lSource = Path("Release.mdb");
  ASSERT_TRUE(QFile::copy(Fixture("V2003_with-password.mdb"), lSource));
  QString lError;
  // Must be fetched before the source is changed: the name of the copy depends on the state of the
  // source, as the later comparison with lSecond shows.
  const QString lFirst = tAccessConverter::GetSQLiteCopy(lSource, &lError);
  ASSERT_FALSE(lFirst.isEmpty()) << lError.toStdString();
  EXPECT_EQ(lFirst, tAccessConverter::CopyFileName(lSource));
  EXPECT_EQ(DetectDatabaseFileFormat(lFirst), edbFileFormat::dffSQLite);
  // The copy's time set far back: a copy made again would carry the present.
  const QDateTime lLongAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
  {
    // setFileTime needs an open file, and the block closes it again before the converter looks at
    // the copy.
    QFile lCopy(lFirst);
    ASSERT_TRUE(lCopy.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lCopy.setFileTime(lLongAgo, QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(tAccessConverter::GetSQLiteCopy(lSource), lFirst);
  EXPECT_EQ(QFileInfo(lFirst).lastModified(), lLongAgo);  // not converted again

  // A newer time alone makes a new copy; the old one goes.
  QFile lFile(lSource);
  ASSERT_TRUE(lFile.open(QIODevice::ReadWrite));
  // Sixty seconds ahead is a clear difference even on file systems that store coarse times. The
  // content stays the same, so the time alone has to cause the new copy.
  ASSERT_TRUE(lFile.setFileTime(QFileInfo(lSource).lastModified().addSecs(60), QFileDevice::FileModificationTime));
  lFile.close();
  const QString lSecond = tAccessConverter::GetSQLiteCopy(lSource);
  ASSERT_FALSE(lSecond.isEmpty());
  EXPECT_NE(lSecond, lFirst);
  EXPECT_FALSE(QFileInfo::exists(lFirst));

  // Another content under the same name is read afresh by a new handle.
  ASSERT_TRUE(QFile::remove(lSource));
  // An ACE file now lies under an mdb name. It opens all the same because the format is taken from
  // the content, and the table list is that of the new file.
  ASSERT_TRUE(QFile::copy(Fixture("V2016-currency.accdb"), lSource));
  tDBHandler lDB(lSource, dtDAO40);
  ASSERT_TRUE(lDB.OpenDatabase());
  EXPECT_EQ(lDB.TableList(), QStringList({"Table"}));
  // Three conversions have been made from this one path by now, and one copy remains.
  EXPECT_EQ(CacheFiles().size(), 1);  // no temporary files, no stale copies
}

TEST_F(AccessConverterTest, AnUnreadableAccessFileLeavesNothingBehind) {
  // Keeps the first 4096 bytes, one page of a Jet 4 file, and puts 8192 bytes of rubbish behind
  // them. The format is still recognised, which the next assertion makes sure of, so the failure
  // must come from the conversion and not from the detection.
  QByteArray lBytes = testsupport::readFile(Fixture("V2003-test.mdb")).left(4096);
  lBytes.append(QByteArray(8192, '\xAB'));  // the header of a Jet 4 file, the rest destroyed
  ASSERT_TRUE(testsupport::writeFile(Path("broken.mdb"), lBytes));
  ASSERT_EQ(DetectDatabaseFileFormat(Path("broken.mdb")), edbFileFormat::dffJet4);
  // Created before the conversion so that its log lines are caught.
  TLogCapture lLog;
  QString lError;
  EXPECT_TRUE(tAccessConverter::GetSQLiteCopy(Path("broken.mdb"), &lError).isEmpty());
  EXPECT_TRUE(lError.contains(Path("broken.mdb"))) << lError.toStdString();
  EXPECT_TRUE(lLog.Contains("Convert Access Database: " + Path("broken.mdb")));
  EXPECT_TRUE(CacheFiles().isEmpty());
  tDBHandler lDB(Path("broken.mdb"), dtADOACC);
  EXPECT_FALSE(lDB.OpenDatabase());
}

// Files on which libmdb loops for ever (allocating, or writing one warning
// without end) end in the child process at a limit; the program goes on.
TEST_F(AccessConverterTest, ADamagedFileFailsWithinTheLimitsAndLeavesNothing) {
  // Has to come before the first conversion; under larger limits the looping files would keep the
  // test waiting accordingly.
  SetSmallLimits();
  for (const QString& lFile : {QStringLiteral("catalog-loop-1.mdb"), QStringLiteral("catalog-loop-2.mdb")}) {
    SCOPED_TRACE(lFile.toStdString());
    const QString lSource = Path(lFile);
    ASSERT_TRUE(QFile::copy(Fixture("damaged/" + lFile), lSource));
    // A fresh capture for each file, so that the messages of the first cannot satisfy the checks
    // for the second.
    TLogCapture lLog;
    QString lError;
    EXPECT_TRUE(tAccessConverter::GetSQLiteCopy(lSource, &lError).isEmpty());
    // The text is compared up to the opening bracket; which limit ended the child is left open, as
    // it may differ between the two files.
    EXPECT_TRUE(lError.startsWith(lSource + ": damaged or not an Access database (")) << lError.toStdString();
    EXPECT_TRUE(lLog.Contains("Fail! " + lError));
    EXPECT_TRUE(CacheFiles().isEmpty()) << CacheFiles().join(' ').toStdString();
    // The child must be ended and also collected: a finished process nobody waited for would still
    // be found here.
    EXPECT_TRUE(NoChildProcessLeft());
    // Through the database factory, as every reader opens it.
    auto lDB = tDBHandler::CreateDBHandlerFromType(lSource, dtADOACC);
    EXPECT_FALSE(lDB->OpenDatabase());
    EXPECT_TRUE(lLog.Contains("damaged or not an Access database"));
    EXPECT_TRUE(CacheFiles().isEmpty());
  }
  // A good file converts within the same limits.
  tDBHandler lDB(Fixture("V2003-test.mdb"), dtADOACC);
  // The counterpart to the loop: the limits are wide enough for an intact file, and a failed
  // conversion does not spoil the next one.
  ASSERT_TRUE(lDB.OpenDatabase());
  EXPECT_EQ(Column(lDB, "SELECT count(*) FROM Table1"), QStringList({"2"}));
  EXPECT_TRUE(NoChildProcessLeft());
}

TEST_F(AccessConverterTest, ContainedConversionReportsWhatWentWrong) {
  // A column type the converter does not know (the large number's type byte
  // changed into the next one): an error naming table and column.
  QByteArray lBytes = testsupport::readFile(Fixture("V2016-bigint.accdb"));
  constexpr int kNumericTypeByte = 0x52070;
  // Guards the patch below: if the fixture is ever replaced and another byte lies at this offset,
  // the test stops here instead of damaging an unrelated place.
  ASSERT_EQ(lBytes.at(kNumericTypeByte), '\x13');
  lBytes[kNumericTypeByte] = '\x14';
  ASSERT_TRUE(testsupport::writeFile(Path("unknown.accdb"), lBytes));
  QString lError;
  EXPECT_FALSE(tAccessConverter::ConvertContained(Path("unknown.accdb"), Path("unknown.sqlite"), &lError));
  EXPECT_EQ(lError,
            Path("unknown.accdb") +
                ": column \"Numeric\" of table \"Table\" has a type the conversion does not know (0x14)");
  // The target must not exist after a failure, otherwise a partly filled database could be taken
  // for a finished copy.
  EXPECT_FALSE(QFileInfo::exists(Path("unknown.sqlite")));

  // No conversion program: a clear error, no file.
  tAccessConverter::SetHelperPath(Path("no-such-program"));
  EXPECT_FALSE(tAccessConverter::ConvertContained(Fixture("V2003-test.mdb"), Path("copy.sqlite"), &lError));
  EXPECT_TRUE(lError.contains("cannot be started")) << lError.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path("copy.sqlite")));

  // The conversion program of the build converts in and out of process alike.
  tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  ASSERT_TRUE(tAccessConverter::ConvertContained(Fixture("V2003-test.mdb"), Path("out.sqlite"), &lError))
      << lError.toStdString();
  ASSERT_TRUE(tAccessConverter::ConvertAccessToSQLite(Fixture("V2003-test.mdb"), Path("in.sqlite"), &lError));
  tDBHandler lOut(Path("out.sqlite"), dtADOACC);
  tDBHandler lIn(Path("in.sqlite"), dtADOACC);
  ASSERT_TRUE(lOut.OpenDatabase() && lIn.OpenDatabase());
  // Joins five columns into one text per row, so that one comparison covers them all. In SQL a
  // NULL in any of them makes the whole text NULL, and ORDER BY gives both databases the same row
  // order.
  const QString lAll = "SELECT A || '|' || B || '|' || C || '|' || G || '|' || H FROM Table1 ORDER BY A";
  EXPECT_EQ(Column(lOut, lAll), Column(lIn, lAll));
  // Two empty lists would also be equal, so the number of rows is checked as well.
  EXPECT_EQ(Column(lOut, lAll).size(), 2);
}

// Every value of the copies is one SQL compares: numbers, text or NULL;
// bytes only in binary and OLE columns.
TEST_F(AccessConverterTest, EveryConvertedValueIsComparable) {
  for (const char* lFile : {"V1997-test.mdb", "V2000-numeric.mdb", "V2003-test.mdb", "V2010-test.accdb",
                            "V2016-bigint.accdb", "V2016-currency.accdb"}) {
    SCOPED_TRACE(lFile);
    tDBHandler lDB(Fixture(lFile), dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    for (const QString& lTable : lDB.TableList()) {
      auto lColumns = lDB.GetDataset("SELECT name, type FROM pragma_table_info(?)", dsSQL, {lTable});
      ASSERT_TRUE(lColumns);
      for (; !lColumns->Eof(); lColumns->Next()) {
        const QString lName = *lColumns->AsString(0);
        // Columns declared as BLOB may hold bytes and are left out.
        if (lColumns->AsString(1) == "BLOB") continue;
        // typeof names the storage class of each value, whatever the column was declared as, and
        // NULL counts as 'null'. Identifiers cannot be bound as parameters, so they are quoted;
        // one fixture table is called Table.
        EXPECT_EQ(Column(lDB, "SELECT count(*) FROM " + SQLTools::QuoteIdentifier(lTable) + " WHERE typeof(" +
                                  SQLTools::QuoteIdentifier(lName) + ") = 'blob'"),
                  QStringList({"0"}))
            << lTable.toStdString() << "." << lName.toStdString();
      }
    }
  }
}

// Search workers open handles of their own on the same release at once.
TEST_F(AccessConverterTest, HandlesOnSeveralThreadsShareOneCopy) {
  const QString lSource = Path("Shared.mdb");
  ASSERT_TRUE(QFile::copy(Fixture("V2003-test.mdb"), lSource));
  constexpr int kThreads = 4;
  // Each thread writes to its own slot and the main thread reads after waiting, so the arrays need
  // no lock.
  QString lCopies[kThreads];
  int lRows[kThreads] = {};
  std::vector<std::unique_ptr<QThread>> lThreads;
  for (int i = 0; i < kThreads; ++i) {
    // i is captured by value because the loop goes on changing it while the threads run.
    lThreads.emplace_back(QThread::create([&, i] {
      tDBHandler lDB(lSource, dtADOACC);
      // Leaves the path empty and the row count 0, so the failure shows up in the checks on the
      // main thread.
      if (!lDB.OpenDatabase()) return;
      lCopies[i] = lDB.OpenedFilePath();
      auto lDS = lDB.GetDataset("Table1", dsTable);
      // -1 sets a dataset that could not be opened apart from an empty table.
      lRows[i] = lDS ? lDS->RecordCount() : -1;
    }));
    lThreads.back()->start();
  }
  // At most one minute for each thread; a wait that runs out fails the test before the arrays are
  // read.
  for (auto& lThread : lThreads) ASSERT_TRUE(lThread->wait(60000));
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(lCopies[i], tAccessConverter::CopyFileName(lSource));
    EXPECT_EQ(lRows[i], 2);
  }
  // Four handles asked for the copy at about the same time, and a single file may result, without
  // temporary ones beside it.
  EXPECT_EQ(CacheFiles().size(), 1);
}
