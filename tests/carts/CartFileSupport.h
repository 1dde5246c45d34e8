#pragma once
// Cart files for the tests: the services a cart asks for (a country table
// of two invented keys), the entry names of an archive read straight
// through libzip, a loader whose archive fails at a chosen step, and child
// processes that hold or write a cart.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QFile>
#include <QStringList>
#include <functional>

#include "CartTestSupport.h"
#include "carts/ShoppingCart.h"
#include "foundation/files/ZIPControllerZF.h"

namespace carttest {

// Country keys "004" (DE) and "038" (AT).
inline TSCCartServices Services() {
  TSCCartServices lServices;
  lServices.DataLanguage = [] { return QStringLiteral("DE"); };
  lServices.CountryISOFromLKZ = [](const QString& pKey) {
    return pKey == QLatin1String("004")   ? QStringLiteral("DE")
           : pKey == QLatin1String("038") ? QStringLiteral("AT")
                                          : QString();
  };
  lServices.LKZFromCountryISO = [](const QString& pISO) {
    return pISO == QLatin1String("DE")   ? QStringLiteral("004")
           : pISO == QLatin1String("AT") ? QStringLiteral("038")
                                         : QString();
  };
  lServices.CurrentCatID = [] { return QStringLiteral("REL-A"); };
  lServices.CurrentCatVersion = [] { return 2.0; };
  return lServices;
}

// The entry names as stored, in archive order; empty for no archive.
inline QStringList EntryNames(const QString& pPath) {
  QStringList lNames;
  int lError = 0;
  zip_t* lZip = zip_open(QFile::encodeName(pPath).constData(), ZIP_RDONLY, &lError);
  if (!lZip) return lNames;
  for (zip_int64_t i = 0; i < zip_get_num_entries(lZip, 0); ++i)
    lNames << QString::fromUtf8(zip_get_name(lZip, zip_uint64_t(i), ZIP_FL_ENC_RAW));
  zip_discard(lZip);
  return lNames;
}

// The bytes of one entry; empty when it cannot be read.
inline QByteArray EntryBytes(const QString& pPath, const QString& pEntry) {
  QByteArray lBytes;
  int lError = 0;
  zip_t* lZip = zip_open(QFile::encodeName(pPath).constData(), ZIP_RDONLY, &lError);
  if (!lZip) return lBytes;
  if (zip_file_t* lFile = zip_fopen(lZip, pEntry.toUtf8().constData(), 0)) {
    char lBlock[4096];
    zip_int64_t lRead;
    while ((lRead = zip_fread(lFile, lBlock, sizeof lBlock)) > 0) lBytes.append(lBlock, qsizetype(lRead));
    zip_fclose(lFile);
  }
  zip_discard(lZip);
  return lBytes;
}

// An archive controller that fails its pFailAt-th call of the steps a save
// takes (0: never); EndUpdate fails as a full disk does, dropping the
// changes.
class TFailingZip : public TZIPControllerZF {
 public:
  TFailingZip(int* pCalls, int* pFailAt) : vCalls(pCalls), vFailAt(pFailAt) {}
  bool OpenArchive(quint16 Mode) override { return Step() && TZIPControllerZF::OpenArchive(Mode); }
  bool ExtractToStream(const QString& FileName, QIODevice& Stream) override {
    return Step() && TZIPControllerZF::ExtractToStream(FileName, Stream);
  }
  bool BeginUpdate() override { return Step() && TZIPControllerZF::BeginUpdate(); }
  bool AddFromStream(const QString& FileName, QIODevice& Stream) override {
    return Step() && TZIPControllerZF::AddFromStream(FileName, Stream);
  }
  bool EndUpdate() override {
    if (Step()) return TZIPControllerZF::EndUpdate();
    TZIPControllerZF::CancelUpdate();
    return false;
  }

 private:
  bool Step() { return ++*vCalls != *vFailAt; }
  int* vCalls;
  int* vFailAt;
};

// A loader with a fixed clock and, when asked, a failing archive.
class TTestLoader : public TSCLoader {
 public:
  QDateTime vNow = QDateTime(QDate(2024, 1, 31), QTime(14, 5, 9));
  int vCalls = 0;
  int vFailAt = 0;
  bool vFailDocument = false;

 protected:
  std::unique_ptr<TZIPController> CreateZipController() override {
    return std::make_unique<TFailingZip>(&vCalls, &vFailAt);
  }
  QDateTime Now() const override { return vNow; }
  bool SaveXMLToStream(const pugi::xml_document& pData, QIODevice& pStream) override {
    return !vFailDocument && TSCLoader::SaveXMLToStream(pData, pStream);
  }
};

class TTestCart : public TShoppingCart {
 public:
  TTestCart() : TShoppingCart(Services()) {}
  TTestLoader* TestLoader() { return static_cast<TTestLoader*>(DataLoader()); }

 protected:
  std::unique_ptr<TSCLoader> CreateDataLoader() override { return std::make_unique<TTestLoader>(); }
};

// Runs pBody in a child process and gives its exit code (-signal when a
// signal ended it). The child leaves without running the parent's exit
// handlers.
inline int RunInChild(const std::function<int()>& pBody, rlim_t pFileSizeLimit = RLIM_INFINITY) {
  const pid_t lPid = ::fork();
  if (lPid == 0) {
    if (pFileSizeLimit != RLIM_INFINITY) {
      // A write beyond the limit fails with EFBIG instead of ending the child.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit lLimit{pFileSizeLimit, pFileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &lLimit);
    }
    ::_exit(pBody());
  }
  int lStatus = 0;
  ::waitpid(lPid, &lStatus, 0);
  return WIFEXITED(lStatus) ? WEXITSTATUS(lStatus) : -WTERMSIG(lStatus);
}

}  // namespace carttest
