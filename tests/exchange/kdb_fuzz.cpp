// libFuzzer entry for the old customer database reader: the bytes are an
// old kdb.mdb, opened, every listed cart read and saved as a real cart file
// into a scratch cart folder, and the four kinds of customer data copied
// into a scratch customer database made from the template. Whatever the bytes, nothing
// crashes, every cart file stays inside its folder and the old file keeps
// its bytes. Access files are left out: their conversion has its own fuzzer
// and limits.
#include <stdlib.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pugixml.hpp>

#include "exchange/olddata/MigrationCartFile.h"
#include "exchange/olddata/MigrationKDBLoader.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

void Require(bool pCondition) {
  if (!pCondition) std::abort();
}

bool WriteAll(const QString& pPath, const QByteArray& pBytes) {
  QFile lFile(pPath);
  return lFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && lFile.write(pBytes) == pBytes.size();
}

QByteArray ReadAll(const QString& pPath) {
  QFile lFile(pPath);
  return lFile.open(QIODevice::ReadOnly) ? lFile.readAll() : QByteArray();
}

struct TFolders {
  QString root;
  QString old;
  QString carts;
  QString customerDB;
  QByteArray templateBytes;
};

// Never freed: the exit handler that removes the folder still reads it.
const TFolders& Folders() {
  static const TFolders* kFolders = [] {
    char lTemplate[] = "/dev/shm/kdb_fuzz-XXXXXX";
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable()) std::strcpy(lTemplate, "/tmp/kdb_fuzz-XXXXXX");
    Require(mkdtemp(lTemplate) != nullptr);
    auto* lFolders = new TFolders();
    lFolders->root = QString::fromLocal8Bit(lTemplate) + QLatin1Char('/');
    lFolders->old = lFolders->root + QStringLiteral("old/kdb.mdb");
    lFolders->carts = lFolders->root + QStringLiteral("carts/");
    lFolders->customerDB = lFolders->root + QStringLiteral("customers/CustomerData.mdb");
    Require(QDir().mkpath(lFolders->root + QStringLiteral("old")) && QDir().mkpath(lFolders->carts) &&
            QDir().mkpath(lFolders->root + QStringLiteral("customers")));
    lFolders->templateBytes = ReadAll(QStringLiteral(LUMORA_CUSTOMER_TEMPLATE));
    Require(!lFolders->templateBytes.isEmpty());
    tAccessConverter::SetCacheFolder(lFolders->root + QStringLiteral("cache"));
    std::atexit([] { QDir(Folders().root).removeRecursively(); });
    return lFolders;
  }();
  return *kFolders;
}

// The real cart file writer, checking that every file stays inside the
// cart folder and is no hidden file.
class TWriter : public TMigrationSCWriter {
 public:
  void SetFilename(const QString& pFilename) override {
    vFilename = pFilename;
    TMigrationSCWriter::SetFilename(pFilename);
  }
  bool SaveDataXML(const QString& pXML) override {
    Require(QFileInfo(vFilename).absolutePath() + QLatin1Char('/') == Folders().carts);
    Require(!QFileInfo(vFilename).fileName().startsWith(QLatin1Char('.')));
    return TMigrationSCWriter::SaveDataXML(pXML);
  }
  QString vFilename;
};

class TArticles : public TMigrationCustomerArticleTarget {
 public:
  bool IsCatalogArticle(const QString& pPartNo) override { return pPartNo.startsWith(QLatin1Char('8')); }
  bool CustomerArticleExists(const QString& pPartNo) override { return pPartNo.size() % 2 == 0; }
  bool DeleteCustomerArticle(const QString&) override { return true; }
  bool SaveCustomerArticle(const TMigrationCustomerArticle&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  const TFolders& lFolders = Folders();
  const QByteArray lBytes(reinterpret_cast<const char*>(pData), qsizetype(pSize));
  if (lBytes.mid(4, 15) == "Standard Jet DB" || lBytes.mid(4, 15) == "Standard ACE DB") return 0;
  Require(WriteAll(lFolders.old, lBytes));
  Require(WriteAll(lFolders.customerDB, lFolders.templateBytes));
  QDir(lFolders.carts).removeRecursively();
  Require(QDir().mkpath(lFolders.carts));
  TLogInfo::PauseLog(true);
  {
    tDBBackend lBackend;
    Require(lBackend.AddAdditionalDB(lFolders.customerDB, QString(), dtADOACC, QString()));
    lBackend.FindDBHandlerByPath(lFolders.customerDB)->SetReadOnly(false);
    TWriter lWriter;
    TArticles lArticles;
    TMigrationKDBEnvironment lEnv;
    lEnv.CustomerDBBackend = &lBackend;
    lEnv.OnGetDataLangISO = [] { return QStringLiteral("de"); };
    lEnv.OnCreateCart = MigrationSCDocumentFactory(lEnv.OnGetDataLangISO);
    lEnv.CartWriter = &lWriter;
    lEnv.CustomerArticles = &lArticles;
    TMigrationKDBLoader lLoader;
    Require(lLoader.Init(lEnv));
    int lProgress = 0;
    lLoader.SetOnProgress([&lProgress](TMigrationKDBLoader*) { ++lProgress; });
    lLoader.OpenKDB(lFolders.old);
    int lSaves = 0;
    for (const auto& lItem : lLoader.CartInfo()) {
      std::unique_ptr<TMigrationCartDocument> lCart;
      lLoader.MigrateCart(lItem->CartType, lItem->CartName, lCart);
      Require(lCart != nullptr || lItem->CartType == motNone);
      lLoader.SaveCart(lCart.get(), lFolders.carts, true);
      ++lSaves;
      if (lSaves >= 50) break;
    }
    Require(lProgress == lSaves);
    lLoader.MigrateCustomerNumbers(true);
    lLoader.MigrateCustomerPartNumbers(true);
    lLoader.MigrateDeliveryAddresses(true, QStringLiteral("K1"));
    lLoader.MigrateCustomerArticles(true);
  }
  TLogInfo::PauseLog(false);
  Require(ReadAll(lFolders.old) == lBytes);
  return 0;
}
