#include "foundation/db/AccessConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "DBTestSupport.h"

class AccessConverterTest : public tDBTest {
 protected:
  QStringList CacheFiles() const { return QDir(CacheFolder()).entryList(QDir::Files); }
};

TEST_F(AccessConverterTest, FormatsAreKnownByContent) {
  struct tCase {
    QString File;
    edbFileFormat Format;
  } const kCases[] = {
      {"V1997-test.mdb", edbFileFormat::dffJet3},         {"V2000-numeric.mdb", edbFileFormat::dffJet4},
      {"V2003-test.mdb", edbFileFormat::dffJet4},         {"V2003_with-password.mdb", edbFileFormat::dffJet4},
      {"V2010-test.accdb", edbFileFormat::dffACE},        {"V2016-currency.accdb", edbFileFormat::dffACE},
  };
  for (const tCase& c : kCases) EXPECT_EQ(DetectDatabaseFileFormat(Fixture(c.File)), c.Format) << c.File.toStdString();
  ASSERT_EQ(TDAOTools::CreateDatabase(Path("CustomerData.mdb")), Path("CustomerData.mdb"));  // SQLite under an Access name
  EXPECT_EQ(DetectDatabaseFileFormat(Path("CustomerData.mdb")), edbFileFormat::dffSQLite);
  ASSERT_TRUE(testsupport::writeFile(Path("empty.db"), QByteArray()));
  EXPECT_EQ(DetectDatabaseFileFormat(Path("empty.db")), edbFileFormat::dffSQLite);
  ASSERT_TRUE(testsupport::writeFile(Path("text.mdb"), "Standard Jet"));
  EXPECT_EQ(DetectDatabaseFileFormat(Path("text.mdb")), edbFileFormat::dffUnknown);
  EXPECT_EQ(DetectDatabaseFileFormat(Path("nothing.mdb")), edbFileFormat::dffMissing);
  EXPECT_FALSE(IsAccessFileFormat(edbFileFormat::dffSQLite));
  EXPECT_TRUE(IsAccessFileFormat(edbFileFormat::dffACE));
}

// The known rows of the fixtures, read through a handle as every caller does.
TEST_F(AccessConverterTest, EveryFixtureConvertsWithItsKnownRows) {
  for (const QString& lFile : {QStringLiteral("V1997-test.mdb"), QStringLiteral("V2003-test.mdb"),
                               QStringLiteral("V2010-test.accdb")}) {
    SCOPED_TRACE(lFile.toStdString());
    tDBHandler lDB(Fixture(lFile), dtADOACC);
    ASSERT_TRUE(lDB.OpenDatabase());
    EXPECT_EQ(lDB.TableList(), QStringList({"Table1", "Table2", "Table3", "Table4"}));
    EXPECT_EQ(lDB.GetFieldNames("Table4"), QStringList({"name", "data"}));
    EXPECT_EQ(lDB.GetFieldNames("Table2").size(), 89);
    auto lDS = lDB.GetDataset("SELECT * FROM Table1 WHERE A = ?", dsSQL, {QStringLiteral("ABCDEFG")});
    ASSERT_TRUE(lDS && !lDS->IsEmpty());
    EXPECT_EQ(lDS->AsString("A"), "abcdefg");
    EXPECT_EQ(lDS->AsString("B"), "hijklmnop");
    EXPECT_EQ(lDS->AsInteger("C"), 2);
    EXPECT_EQ(lDS->AsInteger("D"), 222);
    EXPECT_EQ(lDS->AsInteger("E"), 333333333);
    EXPECT_DOUBLE_EQ(*lDS->AsFloat("F"), 444.555);
    EXPECT_EQ(lDS->AsDateTime("G"), QDateTime(QDate(1974, 9, 21), QTime(0, 0)));
    EXPECT_EQ(lDS->AsString("G"), "1974-09-21 00:00:00");
    EXPECT_DOUBLE_EQ(*lDS->AsCurrency("H"), 3.5);
    EXPECT_EQ(lDS->AsBoolean("I"), true);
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
    for (int i = 1; i < 7; ++i) EXPECT_TRUE(lDS->AsFloat(i)) << i;  // decimals come out as numbers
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
  const QString lFirst = tAccessConverter::GetSQLiteCopy(lSource, &lError);
  ASSERT_FALSE(lFirst.isEmpty()) << lError.toStdString();
  EXPECT_EQ(lFirst, tAccessConverter::CopyFileName(lSource));
  EXPECT_EQ(DetectDatabaseFileFormat(lFirst), edbFileFormat::dffSQLite);
  const QDateTime lWritten = QFileInfo(lFirst).lastModified();
  QThread::msleep(20);
  EXPECT_EQ(tAccessConverter::GetSQLiteCopy(lSource), lFirst);
  EXPECT_EQ(QFileInfo(lFirst).lastModified(), lWritten);  // not converted again

  // A newer time alone makes a new copy; the old one goes.
  QFile lFile(lSource);
  ASSERT_TRUE(lFile.open(QIODevice::ReadWrite));
  ASSERT_TRUE(lFile.setFileTime(QFileInfo(lSource).lastModified().addSecs(60), QFileDevice::FileModificationTime));
  lFile.close();
  const QString lSecond = tAccessConverter::GetSQLiteCopy(lSource);
  ASSERT_FALSE(lSecond.isEmpty());
  EXPECT_NE(lSecond, lFirst);
  EXPECT_FALSE(QFileInfo::exists(lFirst));

  // Another content under the same name is read afresh by a new handle.
  ASSERT_TRUE(QFile::remove(lSource));
  ASSERT_TRUE(QFile::copy(Fixture("V2016-currency.accdb"), lSource));
  tDBHandler lDB(lSource, dtDAO40);
  ASSERT_TRUE(lDB.OpenDatabase());
  EXPECT_EQ(lDB.TableList(), QStringList({"Table"}));
  EXPECT_EQ(CacheFiles().size(), 1);  // no temporary files, no stale copies
}

TEST_F(AccessConverterTest, AnUnreadableAccessFileLeavesNothingBehind) {
  QByteArray lBytes = testsupport::readFile(Fixture("V2003-test.mdb")).left(4096);
  lBytes.append(QByteArray(8192, '\xAB'));  // the header of a Jet 4 file, the rest destroyed
  ASSERT_TRUE(testsupport::writeFile(Path("broken.mdb"), lBytes));
  ASSERT_EQ(DetectDatabaseFileFormat(Path("broken.mdb")), edbFileFormat::dffJet4);
  TLogCapture lLog;
  QString lError;
  EXPECT_TRUE(tAccessConverter::GetSQLiteCopy(Path("broken.mdb"), &lError).isEmpty());
  EXPECT_FALSE(lError.isEmpty());
  EXPECT_TRUE(lLog.Contains("Convert Access Database: " + Path("broken.mdb")));
  EXPECT_TRUE(CacheFiles().isEmpty());
  tDBHandler lDB(Path("broken.mdb"), dtADOACC);
  EXPECT_FALSE(lDB.OpenDatabase());
}

// Search workers open handles of their own on the same release at once.
TEST_F(AccessConverterTest, HandlesOnSeveralThreadsShareOneCopy) {
  const QString lSource = Path("Shared.mdb");
  ASSERT_TRUE(QFile::copy(Fixture("V2003-test.mdb"), lSource));
  constexpr int kThreads = 4;
  QString lCopies[kThreads];
  int lRows[kThreads] = {};
  std::vector<std::unique_ptr<QThread>> lThreads;
  for (int i = 0; i < kThreads; ++i) {
    lThreads.emplace_back(QThread::create([&, i] {
      tDBHandler lDB(lSource, dtADOACC);
      if (!lDB.OpenDatabase()) return;
      lCopies[i] = lDB.OpenedFilePath();
      auto lDS = lDB.GetDataset("Table1", dsTable);
      lRows[i] = lDS ? lDS->RecordCount() : -1;
    }));
    lThreads.back()->start();
  }
  for (auto& lThread : lThreads) ASSERT_TRUE(lThread->wait(60000));
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(lCopies[i], tAccessConverter::CopyFileName(lSource));
    EXPECT_EQ(lRows[i], 2);
  }
  EXPECT_EQ(CacheFiles().size(), 1);
}
