// The migration controller over a dialog stand-in, the old customer database
// reader and a customer database made from the template: the old folder from
// the registry, the cart tree below the carts folder, what the dialog offers
// for each kind of file, and runs with their progress and failures.
#include "migration/MigrationController.h"

#include <QDirIterator>

#include "../customers/CustomerTestSupport.h"
#include "MigrationTestSupport.h"
#include "exchange/olddata/MigrationCartFile.h"
#include "foundation/settings/RegistryIni.h"
#include "migration/OldInstallation.h"

using namespace kdbtest;
using namespace migrationtest;

namespace {

// A single version is taken whatever its language. With several, language and region must match,
// and three-letter codes such as "deu" count as "de". KDBPath is used as it stands, InstallPath
// gets "bt/" appended, and the result has forward slashes with one at the end. A match is final:
// version 11.0 gives /x/bt/ although 12.0 has a KDBPath.
TEST(MigrationOldFolder, FromTheRegistry) {
  const QString kKey = QStringLiteral("[HKLM\\SOFTWARE\\Korvane\\Catalogue\\");
  struct TCase {
    const char* Name;
    QString Registry;
    const char* Expected;
  } const lCases[] = {
      {"no file", QString(), ""},
      {"one version, other language: taken", kKey + "12.0]\nLanguage=en\nRegion=US\nKDBPath=/old/kdb\n",
       "/old/kdb/"},
      {"two versions, none matching",
       kKey + "11.0]\nLanguage=en\nRegion=US\nKDBPath=/a\n" + kKey +
           "12.0]\nLanguage=fr\nRegion=FR\nKDBPath=/b\n",
       ""},
      {"two versions, the second matching",
       kKey + "11.0]\nLanguage=en\nRegion=US\nKDBPath=/a\n" + kKey +
           "12.0]\nLanguage=deu\nRegion=DEU\nKDBPath=/b/\n",
       "/b/"},
      {"first match ends the search",
       kKey + "11.0]\nLanguage=de\nRegion=DE\nInstallPath=/x\n" + kKey +
           "12.0]\nLanguage=de\nRegion=DE\nKDBPath=/b\n",
       "/x/bt/"},
      {"install path", kKey + "12.0]\nLanguage=de\nKDBPath=\nInstallPath=C:\\Old\n", "C:/Old/bt/"},
      {"neither path", kKey + "12.0]\nLanguage=de\n", ""},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.Name);
    const TRegistryIni lRegistry = TRegistryIni::FromBytes(c.Registry.toUtf8());
    EXPECT_EQ(OldVersionInstallPath(lRegistry, QStringLiteral("de"), QStringLiteral("DE")),
              QString::fromLatin1(c.Expected));
  }
}

TEST(MigrationCartTarget, StaysBelowTheCartsFolder) {
  QTemporaryDir lDir;
  const QString lCarts = lDir.path() + QStringLiteral("/CARTS/");
  ASSERT_TRUE(QDir().mkpath(lCarts + QStringLiteral("Orders")));
  // The link lies inside the carts folder but leads out of it, so a comparison of path texts alone
  // would accept "link\x".
  ASSERT_TRUE(QFile::link(QDir::tempPath(), lCarts + QStringLiteral("Orders/link")));
  // The subfolder is resolved from the type's folder, not from the carts folder. From Orders, one
  // ".." still ends inside, at "x/", while two leave the carts folder and give an empty result.
  // For an archive, Backup goes between the type's folder and the subfolder.
  struct TCase {
    qint32 Type;
    bool Archive;
    const char* Subfolder;
    const char* Expected;  // below the carts folder; nullptr: outside
  } const lCases[] = {
      {motOrder, false, "Projects\\2010", "Orders/Projects/2010/"},
      {motOrder, true, "Projects\\2010", "Orders/Backup/Projects/2010/"},
      {motOffer, false, "", "Offers/"},
      {motTemplate, false, "Vorlagen", "Templates/Vorlagen/"},
      {motNone, false, "", ""},
      {motOrder, false, "..\\x", "x/"},
      {motOrder, false, "..\\..\\x", nullptr},
      {motOrder, false, "/tmp/x", nullptr},
      {motOrder, false, "C:\\x", nullptr},
      {motOrder, false, "link\\x", nullptr},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.Subfolder);
    const QString lTarget =
        TMigrationController::CartTargetFolder(lCarts, c.Type, c.Archive, QString::fromLatin1(c.Subfolder));
    EXPECT_EQ(lTarget, c.Expected ? lCarts + QString::fromLatin1(c.Expected) : QString());
  }
}

class MigrationControllerTest : public tCustomerDatabase {
 protected:
  // The base has to be set up first, because vRoot, vBackend and vController are used below.
  void SetUp() override {
    tCustomerDatabase::SetUp();
    vCarts = vRoot + QStringLiteral("CARTS/");
    vOld = vRoot + QStringLiteral("old/");
    ASSERT_TRUE(QDir().mkpath(vOld));
    auto lDialog = std::make_unique<TFakeMigrationDialog>();
    // The controller owns the dialog from the move on; this plain pointer is for looking at it and
    // is valid only while vMigration lives.
    vDialog = lDialog.get();
    vMigration = std::make_unique<TMigrationController>(std::move(lDialog));
    TMigrationEnvironment lEnv;
    lEnv.KDB.CustomerDBBackend = vBackend.get();
    lEnv.KDB.OnGetDataLangISO = [] { return QStringLiteral("de"); };
    // OnGetDataLangISO is passed on here, so it has to be assigned before this line.
    lEnv.KDB.OnCreateCart = MigrationSCDocumentFactory(lEnv.KDB.OnGetDataLangISO);
    lEnv.KDB.CartWriter = &vWriter;
    lEnv.KDB.CustomerArticles = &vArticles;
    lEnv.CartsFolder = vCarts;
    // Asks the database at the time of the call, so numbers that a test adds after Init are seen.
    lEnv.CustomerNumbers = [this] {
      QStringList lList;
      vController->CustomerData()->FillCustomerNumberStringList(lList);
      return lList;
    };
    lEnv.CurrentCustomerNumber = [] { return QStringLiteral("90002"); };
    lEnv.OnGetRegion = [] { return QStringLiteral("DE"); };
    lEnv.OnGetLogFile = [] { return QStringLiteral("/logs/Crossfold.log"); };
    lEnv.RegistryFile = vRoot + QStringLiteral("Registry.ini");
    ASSERT_TRUE(vMigration->Init(lEnv));
  }
  // The controller was given a plain pointer to the database backend, so it goes before the base
  // takes the database down.
  void TearDown() override {
    vMigration.reset();
    tCustomerDatabase::TearDown();
  }

  void AddCustomerNumbers(const QStringList& pNumbers) {
    for (const QString& lNumber : pNumbers)
      ASSERT_TRUE(vDB->SQLExecute(
          QStringLiteral("INSERT INTO CustomerNumbers (CustomerNumber, CustomerGroup) VALUES (?, 'A')"),
          {lNumber}));
  }

  // An earlier file of the same name is replaced. The check is an EXPECT because an ASSERT can't
  // be used in a function that returns a value; a failed write therefore still returns the path.
  QString WriteOld(const std::vector<TOldKDBTable>& pTables,
                   const QString& pName = QStringLiteral("kdb.mdb")) {
    const QString lPath = vOld + pName;
    QFile::remove(lPath);
    QString lError;
    EXPECT_TRUE(WriteOldKDB(lPath, pTables, &lError)) << lError.toStdString();
    return lPath;
  }

  // The tree as indented lines "name" (folders) or "name [type]" (carts).
  QStringList Tree(const QModelIndex& pParent = {}, const QString& pIndent = QString()) const {
    QStringList lLines;
    const TMigrationCartTreeModel& lModel = vMigration->Carts();
    for (int i = 0; i < lModel.rowCount(pParent); ++i) {
      const QModelIndex lIndex = lModel.index(i, 0, pParent);
      // Only carts have a value in the type column, and that is what tells them from folders in
      // the output.
      const QVariant lType = lModel.data(lModel.index(i, TMigrationCartTreeModel::colCartType, pParent));
      lLines << pIndent + lIndex.data().toString() +
                    (lType.isValid() ? " [" + lType.toString() + "]" : QString());
      // Children follow their parent directly, two spaces deeper, so the position of a line and
      // its indent together give the whole structure.
      lLines << Tree(lIndex, pIndent + "  ");
    }
    return lLines;
  }

  // The cart files below the carts folder, relative.
  QStringList CartFiles() const {
    // Lock files and files below an Archive folder are left out, as they are not the carts a test
    // asks for. The names are sorted because the directory iterator promises no order.
    QStringList lFiles;
    QDirIterator lIt(vCarts, QDir::Files, QDirIterator::Subdirectories);
    while (lIt.hasNext()) {
      const QString lFile = lIt.next().mid(vCarts.size());
      if (!lFile.contains(QStringLiteral("Archive/")) && !lFile.endsWith(QStringLiteral(".lock")))
        lFiles << lFile;
    }
    lFiles.sort();
    return lFiles;
  }

  QString vCarts;
  QString vOld;
  TMigrationSCWriter vWriter;
  TFakeCustomerArticles vArticles;
  TFakeMigrationDialog* vDialog = nullptr;
  std::unique_ptr<TMigrationController> vMigration;
};

TEST_F(MigrationControllerTest, TreeBelowTheCartsFolder) {
  TLogCapture lLog;
  vDialog->Choose(WriteOld(MigrationDatabase()));
  // In the reader's list order, one top-level node for all.
  EXPECT_EQ(Tree(),
            QStringList({"CARTS", "  Offers", "    Kunden", "      O1 [2]", "  Orders", "    A/B:C [1]",
                         "    Projects", "      2010", "        P1 [1]", "  Templates", "    T1 [3]"}));
  // Folders that would leave the carts folder show nothing, and say so.
  EXPECT_TRUE(lLog.Contains(QStringLiteral("\"Out\"")));
  EXPECT_TRUE(lLog.Contains(QStringLiteral("\"Abs\"")));
  // No migration has run yet, so the folder on disk does not come from saving a cart.
  EXPECT_TRUE(QFileInfo(vCarts + QStringLiteral("Templates")).isDir());

  // The archive's carts go below Backup.
  vDialog->Choose(WriteOld(MigrationDatabase(5), QStringLiteral("arch_kdb.mdb")));
  // The indent is part of the compared text. P1 is now two spaces deeper than before, and
  // "Projects" no longer appears directly below the type's folder, because Backup has come in
  // between.
  EXPECT_EQ(vDialog->vKDBType, 2);
  EXPECT_TRUE(Tree().contains(QStringLiteral("    Backup")));
  EXPECT_TRUE(Tree().contains(QStringLiteral("          P1 [1]")));
  EXPECT_FALSE(Tree().contains(QStringLiteral("    Projects")));
}

TEST_F(MigrationControllerTest, WhatEachFileOffers) {
  using G = TMigrationGroup;
  using B = TMigrationBox;
  const QString lFull = WriteOld(MigrationDatabase());
  const QString lArchive = WriteOld(MigrationDatabase(5), QStringLiteral("arch_kdb.mdb"));
  // This file has carts and their positions but no tables for part numbers, articles or addresses,
  // so only the cart group may appear.
  const QString lCartsOnly =
      WriteOld({HeaderTable(), HeadTable({Head("C", 2)}), PositionTable({Position("C", 2, 10)})},
               QStringLiteral("carts.mdb"));
  // The header's second value decides the kind. With 9 the file is a readable database of no
  // accepted kind and is treated like one that can't be read at all.
  const QString lNoKind = WriteOld({HeaderTable({{QVariant(12.0), QVariant(9)}}), HeadTable({Head("C", 2)})},
                                   QStringLiteral("other.mdb"));
  ASSERT_TRUE(testsupport::writeFile(vOld + QStringLiteral("text.mdb"), "no database"));
  // AddressesTicked is separate from Addresses: without a customer number in the database the
  // address group is still shown, but its box stays unticked.
  struct TCase {
    const char* Name;
    QString File;
    QStringList Numbers;
    int Kind;
    bool Carts, PartNos, Articles, Addresses, AddressesTicked, Start;
  } const lCases[] = {
      {"full", lFull, {"90001", "90002"}, 1, true, true, true, true, true, true},
      {"full without customer numbers", lFull, {}, 1, true, true, true, true, false, true},
      {"archive", lArchive, {"90001"}, 2, true, false, false, false, false, true},
      {"carts only", lCartsOnly, {"90001"}, 1, true, false, false, false, false, true},
      {"no valid kind", lNoKind, {"90001"}, 0, false, false, false, false, false, false},
      {"no database",
       vOld + QStringLiteral("text.mdb"),
       {"90001"},
       0,
       false,
       false,
       false,
       false,
       false,
       false},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.Name);
    // The cases share one database, so the numbers of the previous case have to go. This happens
    // before Choose, which works out the offer and the proposed number.
    ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("DELETE FROM CustomerNumbers")));
    AddCustomerNumbers(c.Numbers);
    vDialog->Choose(c.File);
    EXPECT_EQ(vDialog->vKDBType, c.Kind);
    EXPECT_EQ(vDialog->GroupVisible(G::Carts), c.Carts);
    // The customer number group stays hidden and its box unticked in every case, also for the full
    // database.
    EXPECT_FALSE(vDialog->GroupVisible(G::CustomerNumbers));
    EXPECT_FALSE(vDialog->Checked(B::MigrateCustNos));
    EXPECT_EQ(vDialog->GroupVisible(G::CustomerPartNumbers), c.PartNos);
    EXPECT_EQ(vDialog->Checked(B::MigrateCustPartNos), c.PartNos);
    EXPECT_EQ(vDialog->GroupVisible(G::CustomerArticles), c.Articles);
    EXPECT_EQ(vDialog->Checked(B::MigrateCustArticles), c.Articles);
    EXPECT_EQ(vDialog->GroupVisible(G::DeliveryAddresses), c.Addresses);
    EXPECT_EQ(vDialog->Checked(B::MigrateDeliveryAddresses), c.AddressesTicked);
    EXPECT_EQ(vDialog->vAddressPanel, c.AddressesTicked);
    EXPECT_EQ(vDialog->vStart, c.Start);
    // The current customer when it has a number, else the first.
    if (!c.Numbers.isEmpty() && c.Kind != 0) {
      // The current customer is 90002. The "full" case lists it second and still gets it; the
      // archive case has only 90001 and falls back to that.
      EXPECT_EQ(vDialog->vNumber, c.Numbers.contains("90002") ? QStringLiteral("90002") : c.Numbers.first());
    }
  }
}

TEST_F(MigrationControllerTest, StartFollowsTheChoices) {
  using B = TMigrationBox;
  AddCustomerNumbers({"90001"});
  vDialog->Choose(WriteOld(MigrationDatabase()));
  ASSERT_TRUE(vMigration->CanProceed());
  // Carts 4 + part numbers 2 + articles 1 + addresses 1.
  EXPECT_EQ(vMigration->ProgressMaximum(), 8);
  // Takes the 4 carts out of the 8 steps. Without part numbers and articles another 3 go, which
  // leaves the single address.
  vMigration->Carts().SetAllChecked(false);
  EXPECT_EQ(vMigration->ProgressMaximum(), 4);
  for (B lBox : {B::MigrateCustPartNos, B::MigrateCustArticles}) vDialog->SetChecked(lBox, false);
  EXPECT_TRUE(vMigration->CanProceed());
  EXPECT_EQ(vMigration->ProgressMaximum(), 1);
  // The address is the last choice left and needs a customer number to belong to. With the number
  // gone nothing can run, so the maximum falls to 0 as well.
  vDialog->vNumber.clear();
  EXPECT_FALSE(vMigration->CanProceed());
  EXPECT_EQ(vMigration->ProgressMaximum(), 0);
  vDialog->vNumber = QStringLiteral("90001");
  // The number is back, but now nothing is chosen, which blocks the start just the same.
  vDialog->SetChecked(B::MigrateDeliveryAddresses, false);
  EXPECT_FALSE(vMigration->CanProceed());
  // One cart ticked again.
  const QModelIndex lTemplates = vMigration->Carts().FindPath(vCarts + QStringLiteral("Templates/"));
  ASSERT_TRUE(lTemplates.isValid());
  // The tick is set on the folder, not on a cart, and passes down to T1, the one cart below it.
  // That makes the maximum 1.
  vMigration->Carts().setData(lTemplates, Qt::Checked, Qt::CheckStateRole);
  EXPECT_TRUE(vMigration->CanProceed());
  EXPECT_EQ(vMigration->ProgressMaximum(), 1);
}

TEST_F(MigrationControllerTest, RunTakesEverythingOverAndCloseWaits) {
  AddCustomerNumbers({"90001"});
  vDialog->Choose(WriteOld(MigrationDatabase()));
  vDialog->SetChecked(TMigrationBox::CustPartNosOverwriteExisting, true);
  QList<bool> lCloseDuringRun;
  // DoMigration returns only when the run is over, so the repaint hook is the place where the test
  // can ask to close in the middle of it.
  vDialog->OnRepaint = [&] {
    if (vMigration->Running()) lCloseDuringRun << vMigration->CloseQuery();
  };
  vMigration->DoMigration();
  // Shows that the hook was reached during the run. With an empty list the next check would pass
  // without having tested anything.
  EXPECT_FALSE(lCloseDuringRun.isEmpty());
  EXPECT_FALSE(lCloseDuringRun.contains(true));
  EXPECT_TRUE(vMigration->CloseQuery());
  EXPECT_EQ(vDialog->vPosition, 8);
  EXPECT_EQ(vDialog->vMaximum, 8);
  EXPECT_EQ(vDialog->vMessages,
            QStringList{"Datenübernahme aus Vorversion: Die gewählten Daten wurden übernommen."});
  // The cart type decides the top folder and the file extension. The slash and colon in "A/B:C"
  // can't stay in a file name and become underscores.
  EXPECT_EQ(CartFiles(), QStringList({"Offers/Kunden/O1.offer", "Orders/A_B_C.order",
                                      "Orders/Projects/2010/P1.order", "Templates/T1.template"}));
  EXPECT_EQ(Column(*vDB, QStringLiteral("SELECT CustPartNo FROM CustomerPartNo ORDER BY 1")),
            QStringList({"C-1", "C-2"}));
  EXPECT_EQ(Column(*vDB, QStringLiteral("SELECT CustomerNumber || ' ' || Company1 FROM CustomerAddresses")),
            QStringList{"90001 Firma Süd"});
  EXPECT_TRUE(vArticles.vStored.contains(QStringLiteral("7QX9 001")));
  // Customer numbers are never taken over.
  EXPECT_EQ(Column(*vDB, QStringLiteral("SELECT CustomerNumber FROM CustomerNumbers")), QStringList{"90001"});
  // The dialog is back as it was.
  EXPECT_TRUE(vDialog->vButtons);
  // The groups hidden for the progress display have to return, because the same dialog is used for
  // a second run below.
  EXPECT_FALSE(vDialog->GroupVisible(TMigrationGroup::Progress));
  EXPECT_TRUE(vDialog->GroupVisible(TMigrationGroup::Carts));
  EXPECT_TRUE(vDialog->GroupVisible(TMigrationGroup::DeliveryAddresses));

  // Again with the rename box: ".1" files beside the first ones.
  vDialog->SetChecked(TMigrationBox::CartsRenameIfExists, true);
  vMigration->DoMigration();
  EXPECT_TRUE(CartFiles().contains(QStringLiteral("Orders/Projects/2010/P1.1.order")));
  // The 4 files of the first run stay, and 4 renamed ones join them.
  EXPECT_EQ(CartFiles().size(), 8);
}

TEST_F(MigrationControllerTest, FailuresAreCountedAndNamed) {
  AddCustomerNumbers({"90001"});
  // Index 1 is the table of cart heads. The new list adds "Leer", for which the position table has
  // no rows.
  std::vector<TOldKDBTable> lTables = MigrationDatabase();
  // A cart without positions is read part-way.
  lTables[1] = HeadTable({Head("P1", 2), Head("A/B:C", 2), Head("O1", 1), Head("T1", 3), Head("Leer", 2)});
  vDialog->Choose(WriteOld(lTables));
  // A file where a cart folder belongs, and a customer database refusing a row.
  ASSERT_TRUE(testsupport::writeFile(vCarts + QStringLiteral("Orders/Projects"), "file"));
  // The trigger makes each insert of an address fail and leaves the other tables alone, so the
  // part numbers must still go through.
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral(
      "CREATE TRIGGER Fail BEFORE INSERT ON CustomerAddresses BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  vMigration->DoMigration();
  // P1 and Leer are the two: one can't be written, the other is read incompletely.
  EXPECT_EQ(vMigration->LastFailures().Carts, 2);
  EXPECT_TRUE(vMigration->LastFailures().DeliveryAddresses);
  EXPECT_FALSE(vMigration->LastFailures().CustomerPartNumbers);
  EXPECT_FALSE(vMigration->LastFailures().CustomerArticles);
  ASSERT_EQ(vDialog->vMessages.size(), 1);
  const QString lMessage = vDialog->vMessages.first();
  EXPECT_TRUE(lMessage.contains(QStringLiteral("Nicht alle gewählten Daten wurden übernommen")));
  EXPECT_TRUE(lMessage.contains(QStringLiteral("Warenkörbe mit Fehlern: 2")));
  EXPECT_TRUE(lMessage.contains(QStringLiteral("Lieferadressen")));
  EXPECT_FALSE(lMessage.contains(QStringLiteral("Kundenartikel")));
  EXPECT_TRUE(lMessage.contains(QStringLiteral("/logs/Crossfold.log")));
  // The partial cart is saved all the same.
  EXPECT_TRUE(CartFiles().contains(QStringLiteral("Orders/Leer.order")));
  // Failed items count as steps too, so the bar still reaches its end.
  EXPECT_EQ(vDialog->vPosition, vDialog->vMaximum);
}

TEST_F(MigrationControllerTest, ShowingProposesTheOldFile) {
  // Written after Init, so the registry file has to be read when the dialog is shown. The entry
  // has no language, which is enough because it is the only version.
  ASSERT_TRUE(
      testsupport::writeFile(vRoot + QStringLiteral("Registry.ini"),
                             "[HKLM\\SOFTWARE\\Korvane\\Catalogue\\9.0]\nKDBPath=" + vOld.toUtf8() + "\n"));
  WriteOld(MigrationDatabase());
  int lShown = 0;
  vMigration->OnMigrationDialogShow = [&] { ++lShown; };
  // Calls the handler that the controller put on the dialog, as showing a real window would.
  vDialog->OnShow();
  EXPECT_EQ(vDialog->vOpenFolder, vOld);
  EXPECT_EQ(vDialog->vFile, vOld + QStringLiteral("kdb.mdb"));
  EXPECT_EQ(vDialog->vKDBType, 1);
  EXPECT_TRUE(vDialog->vStart);
  EXPECT_EQ(lShown, 1);
  // Without a registry entry the field stays empty.
  QFile::remove(vRoot + QStringLiteral("Registry.ini"));
  // Showing the dialog again starts afresh: the file and the cart tree of the first showing must
  // not remain when no old folder is found.
  vDialog->OnShow();
  EXPECT_EQ(vDialog->vOpenFolder, QString());
  EXPECT_EQ(vDialog->vFile, QString());
  EXPECT_EQ(vMigration->Carts().rowCount(), 0);
}

}  // namespace

namespace {

TEST_F(MigrationControllerTest, AccessFilesOfOtherKindsOfferNothing) {
  // The Access files need the conversion helper. The path is a static setting that outlives the
  // fixture, so it is cleared again at the end.
  tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  const QString lFixtures = qEnvironmentVariable("LUMORA_SHARED_DIR") + QStringLiteral("/fixtures/access/");
  for (const char* lName : {"V2003-test.mdb", "V2010-test.accdb", "V2003_with-password.mdb"}) {
    SCOPED_TRACE(lName);
    const QString lFile = lFixtures + QString::fromLatin1(lName);
    const QByteArray lBytes = testsupport::readFile(lFile);
    // A missing or empty fixture would offer nothing either, and the checks below would then pass
    // for the wrong reason.
    ASSERT_FALSE(lBytes.isEmpty());
    const QDateTime lModified = QFileInfo(lFile).lastModified();
    vDialog->Choose(lFile);
    EXPECT_EQ(vDialog->vKDBType, 0);
    for (TMigrationGroup lGroup : {TMigrationGroup::Carts, TMigrationGroup::CustomerPartNumbers,
                                   TMigrationGroup::CustomerArticles, TMigrationGroup::DeliveryAddresses})
      EXPECT_FALSE(vDialog->GroupVisible(lGroup));
    EXPECT_FALSE(vDialog->vStart);
    EXPECT_EQ(vMigration->Carts().rowCount(), 0);
    // Content and modification time are compared with those taken before Choose: looking into a
    // user's database must not change it.
    EXPECT_EQ(testsupport::readFile(lFile), lBytes);
    EXPECT_EQ(QFileInfo(lFile).lastModified(), lModified);
  }
  tAccessConverter::SetHelperPath(QString());
}

}  // namespace
