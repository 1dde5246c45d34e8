/*
 * Builds the complete demo installation as one chain of steps that stops at the first failure. A
 * single TDemoContext runs through all of them and carries the folder layout, the options and the
 * error text; a step that fails records its message there and returns false. The order counts: the
 * folder is claimed before anything is written, the customer template is installed before the
 * active customer's database is copied from it, and the completion marker comes last. A later run
 * over the same folder writes its files again but keeps a customer database that already exists.
 */
#include "demo/DemoInstallation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "demo/DemoArchives.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoBaseDatabase.h"
#include "demo/DemoCartExport.h"
#include "demo/DemoCarts.h"
#include "demo/DemoWordTemplates.h"
#include "demo/DemoConditions.h"
#include "demo/DemoConfigurators.h"
#include "demo/DemoContent.h"
#include "demo/DemoDefinitions.h"
#include "demo/DemoOldInstallation.h"
#include "demo/DemoPictures.h"
#include "demo/DemoReleaseDatabases.h"
#include "demo/DemoServices.h"
#include "demo/DemoSettings.h"
#include "demo/DemoSurvey.h"
#include "demo/DemoTexts.h"
#include "demo/DemoUpdates.h"
#include "foundation/db/DBHandler.h"
#include "foundation/values/TempFileBeside.h"

namespace {

// Refuses a folder that holds files of someone else, so that a wrong
// argument cannot overwrite them.
bool claimFolder(TDemoContext& pCtx) {
  const TDemoLayout& tL = pCtx.layout;
  const QDir tRoot(tL.root);
  // A missing or empty folder may be used, and so may one that carries the owner marker. Hidden
  // entries count as content, so a folder holding nothing but a dot file of someone else is
  // refused too.
  if (tRoot.exists() && !tRoot.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) &&
      !QFileInfo::exists(tL.ownerMarker())) {
    return pCtx.fail(QStringLiteral("%1 is not empty and was not made by the demo generator").arg(tL.root));
  }
  // Written before any other file, so a run that breaks off later leaves a folder the next run
  // accepts.
  if (!pCtx.writeFile(tL.ownerMarker(), QByteArrayLiteral("Lumora demo installation\n"))) return false;
  // The marker of an earlier run has to go before the first file changes, or a failed second run
  // would still look complete.
  if (QFileInfo::exists(tL.completeMarker()) && !QFile::remove(tL.completeMarker()))
    return pCtx.fail(QStringLiteral("Cannot remove %1").arg(tL.completeMarker()));
  return true;
}

// The order print-out's logo; a case the program must find without regard
// to case ("Logo.PNG").
bool writePrinterLogo(TDemoContext& pCtx) {
  const QByteArray tLogo = DemoPrinterLogo();
  // Empty data means that encoding failed; without this test an empty logo file would be written
  // and the run would go on.
  if (tLogo.isEmpty()) return pCtx.fail(QStringLiteral("The printer logo cannot be encoded"));
  return pCtx.writeFile(pCtx.layout.program(QString::fromLatin1(kDemoPrinterLogo)), tLogo);
}

// DemoInstallCustomerDataTemplate has to stay before DemoAddActiveCustomer, which copies the
// installed template and, finding none, returns true without adding a customer.
bool writeProgram(TDemoContext& pCtx) {
  return DemoWriteProgramSettings(pCtx) && DemoWriteProgramTexts(pCtx) && DemoWriteProgramDefinitions(pCtx) &&
         DemoWriteProgramBaseDatabase(pCtx) && writePrinterLogo(pCtx) &&
         DemoInstallCustomerDataTemplate(pCtx, pCtx.options.customerTemplate) && DemoLoadCaseCipher(pCtx) &&
         DemoAddActiveCustomer(pCtx) && DemoInstallPrograms(pCtx, pCtx.options.programsDir);
}

// The writers that need articles all get the same catalogue, so databases, data files and the
// condition sample describe the same set.
bool writeRelease(TDemoContext& pCtx, const TDemoCatalog& pCatalog) {
  return DemoWriteReleaseSettings(pCtx) && DemoWriteReleaseTexts(pCtx) && DemoWriteReleaseDefinitions(pCtx) &&
         DemoWriteReleaseBaseDatabase(pCtx) && DemoWriteContactDatabase(pCtx) &&
         DemoWriteReleaseDatabases(pCtx, pCatalog) && DemoWriteDataFiles(pCtx, pCatalog) &&
         DemoWriteConfiguratorFolders(pCtx) && DemoWriteSurvey(pCtx) && DemoWriteConditionSample(pCtx, pCatalog);
}

// DemoAddActiveCustomer may already have made a release folder below the all-users folder, and a
// second run finds all three, so an existing folder must not count as a failure here.
bool writeUserFolders(TDemoContext& pCtx) {
  const TDemoLayout& tL = pCtx.layout;
  return pCtx.makeDir(tL.usersDir) && pCtx.makeDir(tL.allUsersDir) && pCtx.makeDir(tL.archiveDir);
}

}  // namespace

// A source that is named must be readable, otherwise the run fails. Only the default beside the
// executable may be missing.
bool DemoInstallCustomerDataTemplate(TDemoContext& pCtx, const QString& pSource) {
  QString tSource = pSource;
  if (tSource.isEmpty()) {
    // The executable's folder is known only while an application object exists; a caller without
    // one gets no default template, which is no error.
    if (!QCoreApplication::instance()) return true;
    tSource = QCoreApplication::applicationDirPath() + QStringLiteral("/CustomerData.mdb");
    if (!QFileInfo(tSource).isFile()) return true;
  }
  QFile tFile(tSource);
  if (!tFile.open(QIODevice::ReadOnly))
    return pCtx.fail(QStringLiteral("Cannot read the customer database template %1").arg(tSource));
  return pCtx.writeFile(pCtx.layout.program(QString::fromLatin1(kDemoCustomerTemplate)), tFile.readAll());
}

bool DemoInstallPrograms(TDemoContext& pCtx, const QString& pFolder) {
  if (pFolder.isEmpty()) return true;
  // First the file name in the given folder, then the place below the program folder: "Menderby"
  // is copied to "Patcher/Menderby".
  const std::pair<const char*, const char*> kPrograms[] = {
      {"Lumora", "Lumora"},
      {"Tidewell", "Tidewell"},
      {"Crossfold", "Crossfold"},
      {"Menderby", "Patcher/Menderby"},
      {"libLumlink.so", "DLL/libLumlink.so"},
      {"libTrimlib.so", "libTrimlib.so"},
      {"lumora-mdb-convert", "lumora-mdb-convert"},
  };
  for (const auto& [tName, tPlace] : kPrograms) {
    QFile tSource(pFolder + QLatin1Char('/') + QString::fromLatin1(tName));
    // A program that was not built is passed over; one that exists but cannot be read ends the
    // run.
    if (!tSource.exists()) continue;
    if (!tSource.open(QIODevice::ReadOnly))
      return pCtx.fail(QStringLiteral("Cannot read %1").arg(tSource.fileName()));
    const QString tTarget = pCtx.layout.program(QString::fromLatin1(tPlace));
    if (!pCtx.writeFile(tTarget, tSource.readAll())) return false;
    // Writing the bytes does not carry over the access rights, and without the execute bit the
    // copied programs could not be started on Linux.
    if (!QFile::setPermissions(tTarget, tSource.permissions()))
      return pCtx.fail(QStringLiteral("Cannot set the access rights of %1").arg(tTarget));
  }
  return true;
}

bool DemoAddActiveCustomer(TDemoContext& pCtx) {
  const TDemoLayout& tL = pCtx.layout;
  const QString tTemplate = tL.program(QString::fromLatin1(kDemoCustomerTemplate));
  // Without a template there is neither a customer database nor a settings file naming an active
  // customer.
  if (!QFileInfo(tTemplate).isFile()) return true;
  // The release's customer database of all users, made from the template as
  // the system makes it, with the demo customer; the template stays as shipped.
  const QString tRelease = tL.allUsersDir + QLatin1Char('/') + QLatin1String(kDemoRelease);
  if (!pCtx.makeDir(tRelease)) return false;
  // A database of an earlier run keeps the customers entered since.
  tTempFileBeside tPart(tRelease + QStringLiteral("/CustomerData.mdb"));
  // Returns before the settings are written as well, so a customer chosen as active since then is
  // not set back.
  if (QFileInfo::exists(tPart.Target())) return true;
  // All changes go to the temporary file beside the target. The target gets its name only at the
  // commit, so a failure on the way leaves no half-filled database that the next run would take
  // for a finished one.
  if (!QFile::copy(tTemplate, tPart.Path()))
    return pCtx.fail(QStringLiteral("Cannot copy the customer database template %1").arg(tTemplate));
  {
    // The handler lives in a block of its own so that it is gone, and the file released, before
    // the commit.
    tDBHandler tDB(tPart.Path(), dtADOACC);
    const QString tNumber = QString::fromLatin1(kDemoCustomerNumber);
    // The && chain runs the statements in order and skips the rest after a failure. The address
    // row has AddressType 1 and the ID "company", which the settings below refer to.
    const bool tOK =
        tDB.OpenDatabase() &&
        tDB.SQLExecute(
            QStringLiteral("INSERT INTO CustomerNumbers (CustomerNumber, CustomerGroup) VALUES (?, ?)"),
            {tNumber, QString::fromLatin1(kDemoCustomerPriceGroup)}) &&
        tDB.SQLExecute(
            QStringLiteral("INSERT INTO CustomerAddresses (CustomerNumber, ID, AddressType, Company1, "
                           "CountryCode, ZipCode, City, Street) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"),
            {tNumber, QStringLiteral("company"), QStringLiteral("Lindner Anlagenbau GmbH"),
             QStringLiteral("DE"), QStringLiteral("22763"), QStringLiteral("Hamburg"),
             QStringLiteral("Elbchaussee 311")});
    if (!tOK) return pCtx.fail(QStringLiteral("Cannot add the demo customer to %1").arg(tPart.Target()));
    // Further customers, so the article export's rebate list has a choice.
    const char* const kOthers[][2] = {{"20417", "B2"}, {"30552", "C1"}};
    // These customers get a number and a price group but no address.
    for (const auto& tOther : kOthers)
      if (!tDB.SQLExecute(QStringLiteral("INSERT INTO CustomerNumbers (CustomerNumber, CustomerGroup) VALUES (?, ?)"),
                          {QString::fromLatin1(tOther[0]), QString::fromLatin1(tOther[1])}))
        return pCtx.fail(QStringLiteral("Cannot add the customers to %1").arg(tPart.Target()));
    // Two delivery addresses, two contacts and a maker contact the user keeps himself.
    bool tMore = true;
    const char* const kDeliveries[][4] = {{"Delivery1", "Lindner Lager Nord", "24937", "Flensburg"},
                                          {"Delivery2", "Lindner Baustelle Hafen", "20457", "Hamburg"}};
    for (const auto& tD : kDeliveries)
      tMore =
          tMore && tDB.SQLExecute(QStringLiteral("INSERT INTO CustomerAddresses (CustomerNumber, ID, "
                                                 "AddressType, Company1, CountryCode, ZipCode, City, Street) "
                                                 "VALUES (?, ?, 2, ?, 'DE', ?, ?, 'Hafenweg 7')"),
                                  {tNumber, QLatin1String(tD[0]), QString::fromUtf8(tD[1]),
                                   QLatin1String(tD[2]), QLatin1String(tD[3])});
    const char* const kContacts[][4] = {{"Contact1", "Jana", "Brehm", "040 5550101"},
                                        {"Contact2", "Ole", "Sievers", "040 5550102"}};
    for (const auto& tC : kContacts)
      tMore =
          tMore && tDB.SQLExecute(QStringLiteral("INSERT INTO CustomerContacts (CustomerNumber, ID, Name1, "
                                                 "Name2, Phone) VALUES (?, ?, ?, ?, ?)"),
                                  {tNumber, QLatin1String(tC[0]), QLatin1String(tC[1]), QLatin1String(tC[2]),
                                   QLatin1String(tC[3])});
    // This row holds no customer number, unlike the contacts above, so it does not belong to the
    // demo customer alone.
    tMore =
        tMore && tDB.SQLExecute(QStringLiteral("INSERT INTO SupplierContacts (ID, Title, Contact, Company1, "
                                               "CountryCode, ZipCode, City, Street1, Phone) VALUES "
                                               "(100001, 1, 'Herr Paulsen', 'Korvane Vertrieb Nord', 'DE', "
                                               "'20095', 'Hamburg', 'Ballindamm 2', '040 5550199')"));
    if (!tMore)
      return pCtx.fail(QStringLiteral("Cannot add the demo customer's addresses to %1").arg(tPart.Target()));
    // Its conditions, a customer article and a customer part number.
    if (!DemoWriteCustomerCases(pCtx, tDB)) return false;
    // Closed before the commit so that the renamed file holds everything written here.
    tDB.CloseDatabase();
  }
  if (!tPart.CommitNew()) return pCtx.fail(QStringLiteral("Cannot write %1").arg(tPart.Target()));

  // Active for every user of the release until one chooses another; the
  // maker contact's organisation gives the EDIFACT page its default address.
  TDemoIni tAllUsers;
  tAllUsers.set(QStringLiteral("ActiveCustomer/Number"), QString::fromLatin1(kDemoCustomerNumber));
  // Becomes "Customerlist/10001/", the prefix of the two settings that belong to this customer.
  const QString tList = QStringLiteral("Customerlist/%1/").arg(QLatin1String(kDemoCustomerNumber));
  tAllUsers.set(tList + QStringLiteral("KorvaneContact"), QString::fromLatin1(kDemoCustomerContact));
  // Must equal the ID of the address inserted above; it makes the company's own address the
  // delivery address, not one of the two delivery rows.
  tAllUsers.set(tList + QStringLiteral("DeliveryAddress"), QStringLiteral("company"));
  return pCtx.writeFile(tRelease + QStringLiteral("/Settings/AllUsersData.ini"), tAllUsers.bytes());
}

bool DemoGenerateInstallation(const QString& pFolder, const TDemoOptions& pOptions, QString* pError,
                              TDemoReport* pReport) {
  QElapsedTimer tTimer;
  tTimer.start();
  TDemoContext tCtx(pFolder, pOptions);
  // Only records the error. The catalogue is still constructed, but the ok() test at the head of
  // the chain then stops the run before the folder is touched.
  if (pOptions.articles < 1) tCtx.fail(QStringLiteral("The number of articles must be at least 1"));
  const TDemoCatalog tCatalog(pOptions.articles);
  // Each step runs only if all before it succeeded. The completion marker is the last link, so it
  // exists only after a full run, and it records the release and the catalogue's article count.
  const bool tOK = tCtx.ok() && claimFolder(tCtx) && writeProgram(tCtx) && writeRelease(tCtx, tCatalog) &&
                   writeUserFolders(tCtx) && DemoWriteCarts(tCtx) && DemoWriteCartExportCatalogues(tCtx) &&
                   DemoWriteCartExportTemplates(tCtx) && DemoWriteUpdates(tCtx) &&
                   DemoWriteServices(tCtx) && DemoWriteOldInstallation(tCtx) &&
                   tCtx.writeFile(tCtx.layout.completeMarker(), QStringLiteral("release=%1\narticles=%2\n")
                                                                    .arg(QLatin1String(kDemoRelease))
                                                                    .arg(tCatalog.articleCount())
                                                                    .toLatin1());
  // Cleared on success, so a caller that reuses the string does not see an old message.
  if (pError) *pError = tOK ? QString() : tCtx.error();
  // Filled after a failure too. The counts then still come from the catalogue and do not tell how
  // much was written.
  if (pReport) {
    pReport->articles = tCatalog.articleCount();
    pReport->oldArticles = tCatalog.oldArticleCount();
    pReport->milliseconds = tTimer.elapsed();
  }
  return tOK;
}
