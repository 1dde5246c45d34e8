// The shop upload page in a real browser view: opened from its file, it
// posts the cart to the shop over HTTPS by itself, byte for byte.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "TestServers.h"
#include "TestSupport.h"
#include "exchange/send/BazaarShop.h"

namespace {

// Takes the test shop's certificate, as the user would confirm it.
class TAcceptingPage : public QWebEnginePage {
 public:
  TAcceptingPage() {
    connect(this, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& pError) {
      ++vCertificateQuestions;
      QWebEngineCertificateError lError = pError;
      lError.acceptCertificate();
    });
    // A desktop browser lets a page from a file go on to a site; the
    // engine's default denies it (net::ERR_NETWORK_ACCESS_DENIED).
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  }
  int vCertificateQuestions = 0;
};

// The value of the one form field of a multipart body.
std::string FieldValue(const std::string& pBody, const std::string& pName) {
  const std::string lDisposition = "Content-Disposition: form-data; name=\"" + pName + "\"\r\n\r\n";
  const size_t lStart = pBody.find(lDisposition);
  if (lStart == std::string::npos) return std::string();
  const size_t lValue = lStart + lDisposition.size();
  const size_t lEnd = pBody.find("\r\n--", lValue);
  return lEnd == std::string::npos ? std::string() : pBody.substr(lValue, lEnd - lValue);
}

TEST(BazaarUploadBrowser, ThePageOpenedFromItsFilePostsTheCartOverHttps) {
  const testsupport::TTestCertificate lCertificate = testsupport::TTestCertificate::Make("IP:127.0.0.1");
  testsupport::TTestHttpServer lShop(
      [](const testsupport::THttpRequest&) { return testsupport::THttpReply::Text(200, "OK", "danke"); },
      &lCertificate);
  ASSERT_TRUE(lShop.Start());
  // Umlauts and the characters the page has to escape.
  const QString lCart = QStringLiteral(
      "<cart PROJECT_NO=\"Halle Süd &amp; Tor &lt;3\"><item MLFB=\"7QX2 214-1KG40-0XB0\">Schütz "
      "&lt;/textarea&gt; ß</item></cart>");
  const QString lDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  QString lError;
  const QByteArray lPage =
      BuildBazaarUploadPage(QString::fromStdString(lShop.Url("/upload")), (lDeclaration + lCart).toUtf8(),
                            QStringLiteral("Senden"), &lError);
  ASSERT_FALSE(lPage.isEmpty()) << lError.toStdString();
  QTemporaryDir lDir;
  const QString lFile = lDir.filePath(QStringLiteral("Temp_Bazaar.htm"));
  ASSERT_TRUE(testsupport::writeFile(lFile, lPage));

  QWebEngineView lView;
  auto* lWebPage = new TAcceptingPage();
  lWebPage->setParent(&lView);
  lView.setPage(lWebPage);
  QStringList lFailures;
  QObject::connect(lWebPage, &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& pInfo) {
    if (pInfo.status() == QWebEngineLoadingInfo::LoadFailedStatus)
      lFailures << pInfo.url().toString() + QStringLiteral(": ") + pInfo.errorString();
  });
  lView.load(QUrl::fromLocalFile(lFile));
  QDeadlineTimer lDeadline(60000);
  while (lShop.RequestCount() == 0 && lFailures.isEmpty() && !lDeadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  const std::vector<testsupport::THttpRequest> lRequests = lShop.Requests();
  ASSERT_EQ(lRequests.size(), 1u) << lFailures.join('\n').toStdString();
  EXPECT_GE(lWebPage->vCertificateQuestions, 1);
  EXPECT_EQ(lRequests[0].vMethod, "POST");
  EXPECT_EQ(lRequests[0].vTarget, "/upload");
  EXPECT_TRUE(lRequests[0].Header("Content-Type").starts_with("multipart/form-data"));
  // The page puts the document type before the cart; the browser sends its
  // line break as CR LF.
  const QString lExpected =
      lDeclaration + QStringLiteral("<!DOCTYPE cart SYSTEM \"cart_V2.dtd\">\r\n") + lCart;
  EXPECT_EQ(FieldValue(lRequests[0].vBody, "xmlpayload"), lExpected.toUtf8().toStdString())
      << lRequests[0].vBody;
}

}  // namespace
