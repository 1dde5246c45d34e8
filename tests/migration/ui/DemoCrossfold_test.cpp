// Crossfold on a generated demo installation: started as the program starts
// it (its hooks, its own composition root, the one release taken without a question,
// the old folder from the registry), the demo's old customer database
// migrated through the dialog, nothing lost (every position of the migrated
// carts against the old row it came from), and a second run that adds and
// changes nothing. Screenshots of the dialog, its progress, the final
// message and the log window in artefacts/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <pugixml.hpp>

#include "../carts/CartFileSupport.h"
#include "CrossfoldDemoSupport.h"
#include "ModalHelper.h"
#include "demo/DemoArticleCases.h"
#include "foundation/db/DBHandler.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/ui/FoMessageBox.h"
#include "migration/app/CrossfoldProgram.h"
#include "migration/ui/FoLog.h"
#include "migration/ui/FoMigrationDialog.h"

namespace {

// A number the same way from an old column and from a cart entry.
QString Number(const QString& pText) {
  return pText.isEmpty() ? QString() : QString::number(pText.toDouble(), 'g', 12);
}

// One line per article position of a cart document: group, number, part
// number, quantity, text, price quantity, list price, rebates.
QStringList CartPositions(const QByteArray& pDataXML) {
  pugi::xml_document lDoc;
  if (!lDoc.load_buffer(pDataXML.constData(), size_t(pDataXML.size())))
    return {QStringLiteral("<not a cart document>")};
  const auto lEntry = [](pugi::xml_node pNode, const char* pName) {
    return pNode.find_child_by_attribute("entry", "name", pName);
  };
  const auto lText = [](pugi::xml_node pNode) { return QString::fromUtf8(pNode.text().get()); };
  QStringList lRows;
  for (const pugi::xpath_node& lHit : lDoc.select_nodes("//position[@type='article']")) {
    const pugi::xml_node lPos = lHit.node();
    const pugi::xml_node lGroup = lPos.parent().parent();
    const pugi::xml_node lRebates = lEntry(lPos, "manualcondition");
    const pugi::xml_node lListPrice =
        lPos.select_node(
                "entry[@name='prices']/list/entry[entry[@name='pricetype']='LP2']/list/entry"
                "/entry[@name='value']")
            .node();
    lRows << QStringList{lText(lEntry(lGroup, "groupname")),
                         Number(QString::fromUtf8(lPos.attribute("number").value())),
                         lText(lEntry(lPos, "partno").child("value")),
                         Number(QString::fromUtf8(lPos.attribute("quantity").value())),
                         lText(lEntry(lPos, "description").child("entry")),
                         Number(lText(lEntry(lPos, "priceqty"))),
                         Number(lText(lListPrice)),
                         lRebates ? Number(lText(lEntry(lRebates, "condition1"))) + QLatin1Char('/') +
                                        Number(lText(lEntry(lRebates, "condition2")))
                                  : QString()}
                 .join(QStringLiteral(" | "));
  }
  lRows.sort();
  return lRows;
}

class DemoCrossfoldTest : public crossfoldtest::TCrossfoldDemo {
 protected:
  void TearDown() override {
    vMain.reset();
    TCrossfoldDemo::TearDown();
  }

  // Crossfold's hooks as the program composes them, on the scratch folders;
  // a release list is answered with pAnswer (-1: cancelled).
  TMigrationMainHooks Hooks(int pAnswer) {
    TMigrationMainHooks lHooks = CrossfoldHooks(vLog);
    OnScratchFolders(lHooks);
    const auto lCreateDialog = lHooks.CreateDialog;
    lHooks.CreateDialog = [this, lCreateDialog] {
      std::unique_ptr<TMigrationDialogView> lDialog = lCreateDialog();
      vDialog = dynamic_cast<TFoMigrationDialog*>(lDialog.get());
      return lDialog;
    };
    lHooks.ChooseRelease = [this, pAnswer](const QStringList& pTitles, int, const QString&, const QString&,
                                           const QString&) {
      ++vChooserCalls;
      vOfferedReleases = pTitles;
      return pAnswer;
    };
    lHooks.Quit = [this] { ++vQuits; };
    return lHooks;
  }

  void Start() {
    vMain = std::make_unique<TMigrationMainController>(
        QStringList{QStringLiteral("PATH=") + vLayout->programDir, QStringLiteral("DEBUG")}, Hooks(0));
    ASSERT_TRUE(vMain->Init());
    ASSERT_NE(vDialog, nullptr);
    QApplication::processEvents();
  }

  void WaitForWarmUp() { TCrossfoldDemo::WaitForWarmUp(*vMain->BaseDataController()); }

  QString Carts() const { return vMain->BaseDataController()->PathController()->ShoppingCartsBasePath(); }

  // Cart files below the carts folder (without archive entries), relative.
  QStringList CartFiles() const {
    QStringList lFiles;
    QDirIterator lIt(Carts(), QDir::Files, QDirIterator::Subdirectories);
    while (lIt.hasNext()) {
      const QString lFile = lIt.next().mid(Carts().size());
      if (!lFile.contains(QStringLiteral("Archive/")) && !lFile.endsWith(QStringLiteral(".lock")))
        lFiles << lFile;
    }
    lFiles.sort();
    return lFiles;
  }

  // The customer database's rows of the tables a migration writes.
  QStringList CustomerDump() const {
    const QString lFile = vLayout->allUsersDir + QLatin1Char('/') + QLatin1String(kDemoRelease) +
                          QStringLiteral("/CustomerData.mdb");
    tDBHandler lDB(lFile, dtADOACC);
    EXPECT_TRUE(lDB.OpenDatabase());
    QStringList lRows;
    for (const char* lSQL :
         {"SELECT 'N ' || CustomerNumber FROM CustomerNumbers",
          "SELECT 'P ' || PartNo || ' ' || CustPartNo || ' ' || ifnull(CustText, '') FROM CustomerPartNo",
          "SELECT 'A ' || CustomerNumber || ' ' || ID || ' ' || ifnull(Company1, '') || ' ' || ifnull(City, "
          "'') "
          "FROM CustomerAddresses WHERE AddressType <> 0",
          "SELECT 'D ' || PartNo || ' ' || ifnull(PriceQty, '') FROM CustData_ArticleData",
          "SELECT 'T ' || PartNo || ' ' || LangISO || ' ' || DescriptionLong FROM CustData_ArticleTexts"}) {
      auto lDS = lDB.GetDataset(QString::fromLatin1(lSQL), dsSQL);
      EXPECT_NE(lDS, nullptr) << lSQL;
      for (; lDS && !lDS->Eof(); lDS->Next()) lRows << lDS->AsString(0).value_or(QString());
    }
    lRows.sort();
    return lRows;
  }

  // The old database's positions of one cart in the lines of CartPositions;
  // rebates only where the old row has one (as a cart keeps them).
  QStringList OldPositions(const QString& pID, int pKind) const {
    tDBHandler lDB(vOld + QStringLiteral("kdb.mdb"), dtADOACC);
    EXPECT_TRUE(lDB.OpenDatabase());
    auto lDS =
        lDB.GetDataset(QStringLiteral("SELECT Grouping, Positionsnummer, MLFB, Menge, Beschreibung, PE, "
                                      "ListPrice, Rabatt1, Rabatt2 FROM Auftragspositionen "
                                      "WHERE ID = ? AND Typ = ?"),
                       dsSQL, {pID, pKind});
    EXPECT_NE(lDS, nullptr);
    QStringList lRows;
    for (; lDS && !lDS->Eof(); lDS->Next()) {
      const auto lText = [&](int pIndex) { return lDS->AsString(pIndex).value_or(QString()); };
      const bool lRebates = !lText(7).isEmpty() || !lText(8).isEmpty();
      lRows << QStringList{lText(0),
                           Number(lText(1)),
                           lText(2),
                           Number(lText(3)),
                           lText(4),
                           Number(lText(5)),
                           Number(lText(6)),
                           lRebates ? Number(lText(7)) + QLatin1Char('/') + Number(lText(8)) : QString()}
                   .join(QStringLiteral(" | "));
    }
    lRows.sort();
    return lRows;
  }

  // Runs the migration and answers the final message; its text.
  QString Run(bool pScreenshots) {
    QString lMessage;
    WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
      lMessage = pBox->LaMessage->text();
      EXPECT_FALSE(vDialog->btnStart->isEnabled());
      EXPECT_FALSE(vMain->MigrationController()->CloseQuery());
      if (pScreenshots) {
        EXPECT_TRUE(vDialog->grab().save(testsupport::artefactDir() + "/crossfold-progress.png"));
        EXPECT_TRUE(pBox->grab().save(testsupport::artefactDir() + "/crossfold-final-message.png"));
      }
      pBox->btButton1->click();
    });
    vDialog->btnStart->click();
    return lMessage;
  }

  TFoLog vLog;
  TFoMigrationDialog* vDialog = nullptr;
  std::unique_ptr<TMigrationMainController> vMain;
  int vChooserCalls = 0;
  QStringList vOfferedReleases;
  int vQuits = 0;
};

TEST_F(DemoCrossfoldTest, TheOldInstallationIsTakenOver) {
  const QByteArray lOldBytes = testsupport::readFile(vOld + QStringLiteral("kdb.mdb"));
  Start();
  // One release: taken without a question; DEBUG shows the log.
  EXPECT_EQ(vChooserCalls, 0);
  EXPECT_EQ(vMain->Release(), QString::fromLatin1(kDemoRelease));
  EXPECT_TRUE(vLog.isVisible());
  EXPECT_GT(vLog.lbLog->count(), 0);
  // The old file proposed and loaded, every option of a full file offered.
  EXPECT_EQ(vDialog->KDBFile(), vOld + QStringLiteral("kdb.mdb"));
  EXPECT_EQ(vDialog->cbbKDBType->currentIndex(), 1);
  EXPECT_TRUE(vDialog->btnStart->isEnabled());
  EXPECT_TRUE(vDialog->Checked(TMigrationBox::MigrateDeliveryAddresses));
  EXPECT_EQ(vDialog->CustomerNumber(), QString::fromLatin1(kDemoCustomerNumber));
  EXPECT_EQ(vDialog->tlCarts->model()->rowCount(), 1);
  EXPECT_TRUE(vDialog->grab().save(testsupport::artefactDir() + "/crossfold-dialog.png"));
  EXPECT_TRUE(vLog.grab().save(testsupport::artefactDir() + "/crossfold-log.png"));

  const QStringList lBefore = CustomerDump();
  const QStringList lFilesBefore = CartFiles();
  // The old cart of kind 7 has no cart type here: it is named as not taken
  // over; everything else is. (DEBUG marks the texts with "*".)
  const QString lMessage = Run(true);
  EXPECT_TRUE(lMessage.contains(QStringLiteral("Warenkörbe mit Fehlern: 1"))) << lMessage.toStdString();
  for (const char* lKind : {"Kundenerzeugnisnummern", "Kundenartikel", "Lieferadressen"})
    EXPECT_FALSE(lMessage.contains(QString::fromUtf8(lKind))) << lKind;
  EXPECT_TRUE(lMessage.contains(QStringLiteral("Logs/"))) << lMessage.toStdString();
  QStringList lNew = CartFiles();
  for (const QString& lFile : lFilesBefore) lNew.removeOne(lFile);
  EXPECT_EQ(lNew,
            QStringList({"Offers/Angebote/2019/Pumpstation Nord.offer",
                         "Orders/Auftraege/2019/Juni/Pumpstation Nord.order",
                         "Orders/Projects/2010/A_B_C.order", "Templates/Vorlagen/Standardschrank.template"}));
  const QStringList lAfter = CustomerDump();
  const QString lCustomer = QString::fromLatin1(kDemoCustomerNumber);
  const QString lPlain = QString::fromLatin1(kDemoCasePlain);
  const QString lMetal = QString::fromLatin1(kDemoCaseMetal);
  // Customer numbers are not taken; part numbers, the addresses under the
  // chosen number and the articles are, the catalogue's own article skipped.
  QStringList lAdded = lAfter;
  for (const QString& lRow : lBefore) lAdded.removeOne(lRow);
  // Nothing goes: the article's own customer part number stays (the
  // overwrite box is off), the old one for it is not taken.
  QStringList lGone = lBefore;
  for (const QString& lRow : lAfter) lGone.removeOne(lRow);
  EXPECT_EQ(lGone, QStringList());
  EXPECT_EQ(lAdded, QStringList({"A " + lCustomer + " 1 Lindner Baustelle Kiel Kiel",
                                 "A " + lCustomer + " 2 Lindner Lager Hamburg", "D LA-EIGEN-01 1",
                                 "D LA-EIGEN-02 100", "D LA-EIGEN-03 25", "P " + lMetal + " LA-600 Kabel Cu",
                                 "T LA-EIGEN-01 DE Halter kurz", "T LA-EIGEN-02 DE Kabelkanal",
                                 "T LA-EIGEN-03 DE Schraube M4"}));

  // Every position of the migrated carts as the old database holds it.
  struct TMigrated {
    const char* File;
    const char* ID;
    int Kind;
  } const lMigrated[] = {{"Offers/Angebote/2019/Pumpstation Nord.offer", kDemoOldSharedCartID, 1},
                         {"Orders/Auftraege/2019/Juni/Pumpstation Nord.order", kDemoOldSharedCartID, 2},
                         {"Orders/Projects/2010/A_B_C.order", "A/B:C", 2},
                         {"Templates/Vorlagen/Standardschrank.template", "Standardschrank", 3}};
  QMap<QString, QByteArray> lFirstRun;
  for (const TMigrated& c : lMigrated) {
    SCOPED_TRACE(c.File);
    const QString lFile = Carts() + QString::fromUtf8(c.File);
    const QByteArray lDataXML = carttest::EntryBytes(lFile, QStringLiteral("Data.XML"));
    lFirstRun.insert(lFile, lDataXML);
    const QStringList lOld = OldPositions(QString::fromUtf8(c.ID), c.Kind);
    EXPECT_FALSE(lOld.isEmpty());
    EXPECT_EQ(CartPositions(lDataXML), lOld);
  }
  // One of them written out, so that both sides reading alike cannot hide a loss.
  EXPECT_EQ(CartPositions(lFirstRun.value(Carts() + QStringLiteral("Orders/Projects/2010/A_B_C.order"))),
            QStringList{QStringLiteral(" | 10 | ") + QLatin1String(kDemoCasePlain) +
                        QStringLiteral(" | 1 | Schütz für Lüfter, Größe 2 | 10 | 110 | ")});

  // A second run with the same choices adds no cart file and changes no row.
  EXPECT_TRUE(Run(false).contains(QStringLiteral("Warenkörbe mit Fehlern: 1")));
  EXPECT_EQ(CartFiles().size(), lFilesBefore.size() + 4);
  EXPECT_EQ(CustomerDump(), lAfter);
  // Each cart's document is the first run's; that one is kept in the archive.
  for (auto lIt = lFirstRun.cbegin(); lIt != lFirstRun.cend(); ++lIt) {
    SCOPED_TRACE(lIt.key().toStdString());
    EXPECT_EQ(carttest::EntryBytes(lIt.key(), QStringLiteral("Data.XML")).toStdString(),
              lIt.value().toStdString());
    const QStringList lArchived =
        carttest::EntryNames(lIt.key()).filter(QRegularExpression(QStringLiteral("^Archive/Data\\.XML\\.")));
    ASSERT_EQ(lArchived.size(), 1);
    EXPECT_EQ(carttest::EntryBytes(lIt.key(), lArchived.first()).toStdString(), lIt.value().toStdString());
  }
  // The old file is never written.
  EXPECT_EQ(testsupport::readFile(vOld + QStringLiteral("kdb.mdb")), lOldBytes);

  // The archive offers carts only; they go below Backup.
  vDialog->OnChooseFile = [this](const QString&) { return vOld + QStringLiteral("arch_kdb.mdb"); };
  vDialog->beKDBFileButton->click();
  EXPECT_EQ(vDialog->cbbKDBType->currentIndex(), 2);
  EXPECT_FALSE(vDialog->GroupVisible(TMigrationGroup::CustomerPartNumbers));
  EXPECT_FALSE(vDialog->GroupVisible(TMigrationGroup::DeliveryAddresses));
  Run(false);
  EXPECT_TRUE(CartFiles().contains(QStringLiteral("Orders/Backup/Projects/2010/A_B_C.order")));
  EXPECT_EQ(CustomerDump(), lAfter);

  // Closing ends the program, once the search warm-up is done.
  WaitForWarmUp();
  vDialog->btnClose->click();
  EXPECT_FALSE(vDialog->isVisible());
  EXPECT_EQ(vQuits, 1);
}

TEST_F(DemoCrossfoldTest, TheReleaseIsGivenTakenOrChosen) {
  // A second release beside the demo's: the user chooses unless the command
  // line names one. Cancelled, the start goes on without a release and the
  // base data decides; the demo's needs its release, so the program ends.
  ASSERT_TRUE(testsupport::writeFile(vLayout->dataDir + QStringLiteral("/KV2601/Version.ini"),
                                     "[Global]\r\nVersion=KV2601\r\nName=Katalog 2026\r\n"));
  struct TCase {
    const char* Argument;
    int Answer;
    int Asked;
    const char* Release;
    bool Started;
  } const lCases[] = {
      {"RELEASE=KV2501", 1, 0, "KV2501", true},
      {nullptr, 0, 1, "KV2501", true},
      {nullptr, 1, 1, "KV2601", false},
      {nullptr, -1, 1, "", false},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.Answer);
    vChooserCalls = 0;
    vOfferedReleases.clear();
    vLog.lbLog->clear();
    vDialog = nullptr;
    TMigrationMainHooks lHooks = Hooks(c.Answer);
    QStringList lArguments{QStringLiteral("PATH=") + vLayout->programDir, QStringLiteral("DEBUG")};
    if (c.Argument) lArguments << QString::fromLatin1(c.Argument);
    vMain = std::make_unique<TMigrationMainController>(lArguments, std::move(lHooks));
    EXPECT_EQ(vMain->Init(), c.Started);
    EXPECT_EQ(vChooserCalls, c.Asked);
    if (c.Asked) {
      EXPECT_EQ(vOfferedReleases,
                QStringList({QString::fromUtf8(kDemoReleaseTitle), QStringLiteral("Katalog 2026")}));
    }
    EXPECT_EQ(vMain->Release(), QString::fromLatin1(c.Release));
    // The data start ran with the release taken, or none (lines after their time).
    QStringList lLines;
    for (int i = 0; i < vLog.lbLog->count(); ++i) lLines << vLog.lbLog->item(i)->text();
    EXPECT_EQ(lLines
                  .filter(QRegularExpression(QStringLiteral(": SYSLOG Data release: ") +
                                             QRegularExpression::escape(QString::fromLatin1(c.Release)) +
                                             QLatin1Char('$')))
                  .size(),
              1);
    EXPECT_EQ(vDialog && vDialog->isVisible(), c.Started);
    if (c.Started) WaitForWarmUp();
    vMain.reset();
  }
}

}  // namespace
