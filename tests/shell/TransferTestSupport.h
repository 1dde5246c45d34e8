#pragma once
// Ground for the tests of the HTTP transfer: no proxy from the environment,
// empty process-wide proxy data, no login dialog and no extra trusted
// certificate, before and after each test; servers of tests/support and a
// scratch folder at hand.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "TestServers.h"
#include "shell/InternetTransfer.h"
#include "shell/WinInetDownload.h"

namespace transfertest {

inline QString Q(const std::string& pText) { return QString::fromStdString(pText); }
inline std::string S(const QString& pText) { return pText.toStdString(); }

inline void ResetTransferState() {
  for (const char* lName : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(lName);
  GetGlobalProxyData().Clear();
  TProxyData::SetLoginDialogHook(nullptr);
  TWinInetDownload::SetCAFile(QString());
}

class TTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTransferState();
    ASSERT_TRUE(vDir.isValid());
  }
  void TearDown() override { ResetTransferState(); }

  // Trusts the certificate (beside the system's store) for the test.
  void Trust(const testsupport::TTestCertificate& pCertificate) {
    const QString lFile = vDir.filePath(QStringLiteral("trusted-%1.pem").arg(++vTrusted));
    ASSERT_TRUE(pCertificate.WriteCertFile(S(lFile)));
    TWinInetDownload::SetCAFile(lFile);
  }

  QTemporaryDir vDir;
  int vTrusted = 0;
};

}  // namespace transfertest
