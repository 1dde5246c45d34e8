#pragma once
// One small demo installation per test program, its release databases and
// (a copy of) its customer database joined in a database backend as the
// data start-up joins them; its price cipher values are in force.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "articles/CryptEngineLMR.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoLayout.h"
#include "foundation/db/DBBackend.h"
#include "foundation/settings/DeploymentSettings.h"

namespace articlestest {

struct TDemoCatalogFixture {
  QTemporaryDir vDir;
  QString vRoot;
  QString vCustomerDB;
  std::unique_ptr<tDBBackend> vBackend;
  bool vReady = false;

  QString ReleaseDB(const char* pFile) const {
    return TDemoLayout(vRoot).releaseDB(QString::fromLatin1(pFile));
  }
  QString ProgramPath() const { return TDemoLayout(vRoot).programDir + QLatin1Char('/'); }
  // A backend of its own over the same files (connections of its own);
  // none when a database does not join.
  std::unique_ptr<tDBBackend> NewBackend() const {
    auto lBackend = std::make_unique<tDBBackend>();
    const QString lDBFolder = TDemoLayout(vRoot).releaseDB(QString());
    const bool lOK = lBackend->Init(QString(), dtADOACC) &&
                     lBackend->AddAdditionalDB(vCustomerDB, QString(), dtADOACC, QString()) &&
                     lBackend->AddAdditionalDB(ReleaseDB(kDemoCatalogDB), lDBFolder, dtADOACC, QString()) &&
                     lBackend->AddAdditionalDB(ReleaseDB(kDemoArticlesDB), lDBFolder, dtADOACC, QString());
    return lOK ? std::move(lBackend) : nullptr;
  }
};

inline TDemoCatalogFixture& DemoCatalog() {
  static std::unique_ptr<TDemoCatalogFixture> sFixture;
  if (!sFixture) {
    sFixture = std::make_unique<TDemoCatalogFixture>();
    TDemoCatalogFixture& f = *sFixture;
    f.vRoot = f.vDir.path() + QStringLiteral("/demo");
    TDemoOptions lOptions;
    lOptions.articles = 60;
    lOptions.customerTemplate = QStringLiteral(LUMORA_CUSTOMER_TEMPLATE);
    QString lError;
    if (!DemoGenerateInstallation(f.vRoot, lOptions, &lError)) {
      ADD_FAILURE() << "demo installation: " << lError.toStdString();
      return f;
    }
    TCryptEngineLMR::LoadSettings(TDeploymentSettings(f.ProgramPath()));
    // A copy of the release's customer database of the demo customer.
    f.vCustomerDB = f.vDir.path() + QStringLiteral("/CustomerData.mdb");
    const QString lRelease =
        TDemoLayout(f.vRoot).allUsersDir + QLatin1Char('/') + QLatin1String(kDemoRelease);
    if (!QFile::copy(lRelease + QStringLiteral("/CustomerData.mdb"), f.vCustomerDB)) {
      ADD_FAILURE() << "no customer database in the demo installation";
      return f;
    }
    f.vBackend = f.NewBackend();
    f.vReady = f.vBackend != nullptr;
    if (!f.vReady) ADD_FAILURE() << "the demo databases do not join the backend";
  }
  return *sFixture;
}

}  // namespace articlestest
