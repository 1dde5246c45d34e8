// The version overview window: the tree it shows, saving it through the
// save dialog, and the overview of the demo installation.
#include "shell/ui/FoUpdateHistory.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include "ModalHelper.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "UpdateTestSupport.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoUpdates.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/text/Codepage.h"
#include "foundation/values/ValueConversion.h"
#include "shell/LMRUpdateController.h"

using updatetest::Ini;

namespace {

// Each test starts with four updates in vController, one for software and three for data. No
// configurator entry exists, so the tree is expected to leave that group out.
class FoUpdateHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected texts need the German decimal comma: version "1.0" has to show as "1,0000".
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    // Each row gives the type, the sub-release, the version and the description line. BILDER has
    // no description on purpose, so an update without an [INFO] section is covered too.
    for (const auto& [lType, lSub, lNumber, lText] :
         std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
             {"SOFTWARE", "", "1.0", "TEXTDE=Erstinstallation"},
             {"DATA", "", "1.0", "TEXTDE=Katalog 2025/1"},
             {"DATA", "PREISE", "1.05", "TEXTDE=Preisänderungen"},
             {"DATA", "BILDER", "1.02", ""}}) {
      auto lEntry = std::make_unique<tUpdateInfo>();
      const QString lRelease = QLatin1String(lType) == QLatin1String("SOFTWARE") ? "TQ55" : "KV2501";
      // The INI text is read back as Latin-1, while the literals here are UTF-8. The description
      // is therefore decoded first, or the ä in Preisänderungen would become two characters.
      ASSERT_TRUE(lEntry->LoadFromString(QString::fromLatin1(
          Ini(lType, "COPY", lRelease, lSub, lNumber,
              *lText ? QStringLiteral("[INFO]\r\n") + QString::fromUtf8(lText) : QString()))));
      vController.IUC().Updates().Add(std::move(lEntry));
    }
    // PREISE was added before BILDER, but the tests expect BILDER first, in the tree and in the
    // saved file.
    vController.IUC().Updates().Sort();
  }

  tLMRUpdateController vController{QStringLiteral("TQ55")};
};

TEST_F(FoUpdateHistoryTest, GroupRowsSpanTheColumnsAndTheTreeIsExpanded) {
  TFoUpdateHistory lWindow(nullptr);
  // Without a lookup the window keeps its built-in German captions, which the first half of this
  // test checks.
  ASSERT_TRUE(lWindow.Init(nullptr));
  ASSERT_TRUE(lWindow.LoadVersionData(vController, QStringLiteral("DE")));
  // This pointer is used again after the second load, so the window has to refill its model rather
  // than replace it.
  QStandardItemModel* lModel = lWindow.vModel;
  QTreeView* lTree = lWindow.tlHistory;
  ASSERT_EQ(lModel->rowCount(), 2);  // no configurator group
  const QModelIndex lSoftware = lModel->index(0, 0);
  const QModelIndex lData = lModel->index(1, 0);
  EXPECT_EQ(lSoftware.data().toString(), QStringLiteral("Software"));
  EXPECT_EQ(lModel->index(1, TFoUpdateHistory::colType).data().toString(), QStringLiteral("Daten"));
  // A group row holds only a caption, so it may use the full width instead of being cut off at the
  // first column.
  EXPECT_TRUE(lTree->isFirstColumnSpanned(0, QModelIndex()));
  EXPECT_TRUE(lTree->isFirstColumnSpanned(1, QModelIndex()));
  EXPECT_TRUE(lTree->isColumnHidden(TFoUpdateHistory::colType));

  // Data: the version without sub-release, then one row per sub-release.
  ASSERT_EQ(lModel->rowCount(lData), 3);
  EXPECT_EQ(lModel->index(0, TFoUpdateHistory::colVersion, lData).data().toString(),
            QStringLiteral("1,0000"));
  EXPECT_EQ(lModel->index(0, TFoUpdateHistory::colDescription, lData).data().toString(),
            QStringLiteral("Katalog 2025/1"));
  EXPECT_FALSE(lTree->isFirstColumnSpanned(0, lData));
  // Row 0 is the version without a sub-release and row 1 is BILDER, which leaves row 2 for PREISE.
  // Its own version 1.05 sits one level deeper, as a child.
  const QModelIndex lPrices = lModel->index(2, 0, lData);
  EXPECT_EQ(lPrices.data().toString(), QStringLiteral("PREISE"));
  EXPECT_TRUE(lTree->isFirstColumnSpanned(2, lData));
  EXPECT_EQ(lModel->index(0, TFoUpdateHistory::colDescription, lPrices).data().toString(),
            QStringLiteral("Preisänderungen"));
  // The role holds horizontal and vertical flags together, so the value is masked before it is
  // compared.
  EXPECT_EQ(lModel->index(0, TFoUpdateHistory::colVersion, lPrices).data(Qt::TextAlignmentRole).toInt() &
                Qt::AlignRight,
            Qt::AlignRight);
  EXPECT_TRUE(lTree->isExpanded(lData));
  EXPECT_TRUE(lTree->isExpanded(lPrices));

  // Captions through the lookup; the category column has none.
  lWindow.Init([](const QString& pKey, const QString&, const QString& pDefault) {
    // Only three keys are translated here; every other caption falls back to the default that the
    // window passes in.
    if (pKey == QLatin1String("IDHISTORY_TITLE")) return QStringLiteral("Version overview");
    if (pKey == QLatin1String("IDHistory_DataVersionInfo")) return QStringLiteral("Data");
    if (pKey == QLatin1String("IDHISTORY_Info")) return QStringLiteral("Description");
    return pDefault;
  });
  ASSERT_TRUE(lWindow.LoadVersionData(vController, QStringLiteral("EN")));
  lWindow.SetLangStrings();
  EXPECT_EQ(lWindow.windowTitle(), QStringLiteral("Version overview"));
  // The index is fetched anew, because lData was taken before the reload and an index must not be
  // kept across changes to the model.
  EXPECT_EQ(lModel->index(1, 0).data().toString(), QStringLiteral("Data"));
  EXPECT_EQ(lModel->headerData(TFoUpdateHistory::colDescription, Qt::Horizontal).toString(),
            QStringLiteral("Description"));
  EXPECT_EQ(lModel->headerData(TFoUpdateHistory::colType, Qt::Horizontal).toString(), QString());
}

TEST_F(FoUpdateHistoryTest, SaveAsWritesTheTreeAndClosesTheWindow) {
  QTemporaryDir lDir;
  TFoUpdateHistory lWindow(nullptr);
  lWindow.Init(nullptr);
  ASSERT_TRUE(lWindow.LoadVersionData(vController, QStringLiteral("DE")));
  // GO does not return while the window is open, so everything done to it has to be queued
  // beforehand. The same holds one level down: the watch for the file dialog is set before the
  // click that opens it.
  WhenModal<TFoUpdateHistory>([&](TFoUpdateHistory* pWindow) {
    WhenModal<QFileDialog>([&](QFileDialog* pDialog) {
      // The name is given without an extension; the file is expected as Versionen.TXT.
      pDialog->selectFile(lDir.filePath(QStringLiteral("Versionen")));
      static_cast<QDialog*>(pDialog)->accept();  // QFileDialog::accept is protected
    });
    pWindow->btSaveAs->click();
  });
  EXPECT_EQ(lWindow.GO(), QDialog::Accepted);
  // Three tab-separated columns with CRLF line ends. A version row starts with a tab because its
  // first cell is empty, BILDER's version ends with a tab for lack of a description, and ä is the
  // single byte E4.
  EXPECT_EQ(testsupport::readFile(lDir.filePath(QStringLiteral("Versionen.TXT"))),
            QByteArray("Software\t\t\r\n"
                       "\t1,0000\tErstinstallation\r\n"
                       "Daten\t\t\r\n"
                       "\t1,0000\tKatalog 2025/1\r\n"
                       "BILDER\t\t\r\n"
                       "\t1,0200\t\r\n"
                       "PREISE\t\t\r\n"
                       "\t1,0500\tPreis\xE4nderungen\r\n"));

  // Cancelling the save dialog keeps the window open.
  WhenModal<TFoUpdateHistory>([&](TFoUpdateHistory* pWindow) {
    WhenModal<QFileDialog>([](QFileDialog* pDialog) { pDialog->reject(); });
    // The click returns once the file dialog has been rejected, so the next line sees the state
    // after cancelling.
    pWindow->btSaveAs->click();
    EXPECT_TRUE(pWindow->isVisible());
    // The window has to be closed here, or the watch would report it as still open after its
    // action.
    pWindow->btOK->click();
  });
  lWindow.GO();
}

// The version-history command on a composition root over the demo
// installation, in the current data language.
TEST(FoUpdateHistoryDemoTest, TheDemoInstallationsVersions) {
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  QTemporaryDir lDir;
  const QString lRoot = lDir.filePath(QStringLiteral("demo"));
  QString lError;
  ASSERT_TRUE(DemoGenerateInstallation(lRoot, TDemoOptions(), &lError)) << lError.toStdString();
  auto lBasedata = TScratchBaseDataController::InFolder(lDir.path(), TDemoLayout(lRoot).programDir,
                                                        QString::fromLatin1(kDemoRelease));
  ASSERT_NE(lBasedata, nullptr);
  lBasedata->SetCurrentDataLanguage(QStringLiteral("DE"));

  QStringList lGroups;
  QString lPrices;
  // Copies what the test compares into locals, since the checks run after ShowUpdateHistory has
  // returned. It serves both languages, so the group list is emptied first.
  const auto lLook = [&](TFoUpdateHistory* pWindow) {
    lGroups.clear();
    for (int i = 0; i < pWindow->vModel->rowCount(); ++i)
      lGroups << pWindow->vModel->index(i, 0).data().toString();
    // PREISE is a child of the data group, and a search without MatchRecursive would look at the
    // top level only. If nothing is found the text stays empty, so the comparison fails instead of
    // the access to lFound[0].
    const QList<QStandardItem*> lFound =
        pWindow->vModel->findItems(QStringLiteral("PREISE"), Qt::MatchExactly | Qt::MatchRecursive);
    lPrices = lFound.isEmpty() ? QString() : lFound[0]->child(0, TFoUpdateHistory::colDescription)->text();
  };
  WhenModal<TFoUpdateHistory>([&](TFoUpdateHistory* pWindow) {
    lLook(pWindow);
    // The columns fit the window.
    EXPECT_EQ(pWindow->tlHistory->header()->length(), pWindow->tlHistory->viewport()->width());
    EXPECT_TRUE(pWindow->grab().save(testsupport::artefactDir() + QStringLiteral("/FoUpdateHistory.png")));
    pWindow->btOK->click();
  });
  ASSERT_TRUE(ShowUpdateHistory(nullptr, *lBasedata, QString::fromLatin1(kDemoSoftwareType)));
  EXPECT_EQ(lGroups, QStringList({"Software", "Daten", "Konfiguratoren"}));
  EXPECT_EQ(lPrices, QStringLiteral("Preisänderungen zum 1. März"));

  // The same installation is shown again after the switch, so the changed description can only
  // come from the data language.
  lBasedata->SetCurrentDataLanguage(QStringLiteral("EN"));
  WhenModal<TFoUpdateHistory>([&](TFoUpdateHistory* pWindow) {
    lLook(pWindow);
    pWindow->btOK->click();
  });
  ASSERT_TRUE(ShowUpdateHistory(nullptr, *lBasedata, QString::fromLatin1(kDemoSoftwareType)));
  EXPECT_EQ(lPrices, QStringLiteral("Price changes as of 1 March"));
}

}  // namespace
