/*
 * Checks how mail headers are encoded and how an order interchange is mailed to a local test
 * server that records what it receives. The fixture prepares settings, a recipient, a trusted
 * certificate and a temporary directory; SendTo then runs one complete send with scripted dialogs
 * and leaves messages, login titles and the interchange path in the fixture for the assertions.
 * The password file is the state that carries over from one send to the next, so several tests
 * send twice or plant the file beforehand. The last two tests call SendSMTPMail directly, without
 * sender or dialogs.
 */
#include "exchange/send/SMTPMail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EDIFACTFakeContext.h"
#include "LogCapture.h"
#include "TestServers.h"
#include "TestSupport.h"
#include "shell/WinInetDownload.h"

namespace {

using testsupport::TTestCertificate;
using testsupport::TTestSmtpServer;

// Plain ASCII passes unchanged, and other text becomes a base64 encoded word. A CR LF pair
// collapses to a single space, so the text after it cannot start a header of its own. Text that
// already looks like an encoded word is encoded again, so that the reader sees it literally
// instead of decoded.
TEST(EncodeMailHeaderText, EncodedWordsWithoutLineBreaks) {
  struct TCase {
    QString vText;
    QByteArray vExpected;
  } lCases[] = {
      {"DE_TQ55_K1_Name_Cart_00000001", "DE_TQ55_K1_Name_Cart_00000001"},
      {"Jörg", "=?UTF-8?B?SsO2cmc=?="},
      {"a\r\nBcc: x@y", "a Bcc: x@y"},
      {"=?UTF-8?B?eA==?=", "=?UTF-8?B?PT9VVEYtOD9CP2VBPT0/PQ==?="},
  };
  for (const TCase& lCase : lCases) EXPECT_EQ(EncodeMailHeaderText(lCase.vText), lCase.vExpected);
  // A long text: several words, each at most 75 characters.
  const QByteArray lLong = EncodeMailHeaderText(QString(100, QChar(0x00FC)));
  // Two spaces in a row would give an empty piece here and fail the prefix check, so this also
  // proves that exactly one space separates the words.
  for (const QByteArray& lWord : lLong.split(' ')) {
    EXPECT_LE(lWord.size(), 75);
    EXPECT_TRUE(lWord.startsWith("=?UTF-8?B?"));
  }
  EXPECT_FALSE(lLong.contains('\r') || lLong.contains('\n'));
  // Prefix and suffix take 12 of the 75 characters, which leaves 60 for base64 in groups of four,
  // or 45 bytes. An ü has two bytes and must not be split, so a word holds 22 of them, and 100
  // need five words.
  EXPECT_EQ(lLong.count("=?UTF-8?B?"), 5);
}

constexpr char kUser[] = "edi-user";
constexpr char kPassword[] = "Geh3im!pw";

// The attachment of a mail as the sink received it, decoded.
QByteArray AttachmentOf(const std::string& pData, const QString& pFileName) {
  const QByteArray lData = QByteArray::fromStdString(pData);
  // The search expects the file name unencoded and in quotes.
  const qsizetype lName = lData.indexOf("filename=\"" + pFileName.toUtf8() + "\"");
  if (lName < 0) return QByteArray();
  // The first blank line after the file name ends the headers of this part; the 4 skips the two
  // line breaks themselves.
  const qsizetype lStart = lData.indexOf("\r\n\r\n", lName) + 4;
  const qsizetype lEnd = lData.indexOf("\r\n--", lStart);
  // The base64 text is wrapped into lines, so the line breaks go before decoding.
  return QByteArray::fromBase64(lData.mid(lStart, lEnd - lStart).replace("\r\n", ""));
}

// Each test gets its own directory, settings and message lists, but repeated sends within one test
// share them.
class SMTPSendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vState.vUserPath = vDir.filePath(QStringLiteral("user"));
    vState.vDataPath = vDir.filePath(QStringLiteral("data"));
    vState.vRegion = QStringLiteral("CH");
    // The second value is the address that the mail must arrive at.
    vState.vOrgIDs.insert(QStringLiteral("AV12345678"), {QString(), QStringLiteral("edi@maker.invalid")});
    vState.vSettings.insert(QStringLiteral("EDIFACT/SendWith"), QStringLiteral("SMTP"));
    vState.vSettings.insert(QStringLiteral("EDIFACT/SMTPServer"), QStringLiteral("127.0.0.1"));
    vState.vSettings.insert(QStringLiteral("EDIFACT/SMTPSenderMailAdress"),
                            QStringLiteral("einkauf@kunde.invalid"));
    // A user name in the settings is what makes a send ask for a password and log in; a test
    // without login overwrites it with an empty one.
    vState.vSettings.insert(QStringLiteral("EDIFACT/SMTPUsername"), QString::fromLatin1(kUser));
    vCAFile = vDir.filePath(QStringLiteral("ca.pem"));
    // The certificate must name the address the client connects to, otherwise the host check would
    // refuse even the good server.
    vGood = TTestCertificate::Make("IP:127.0.0.1");
    // The server's own certificate doubles as the trusted CA file. Tests may rewrite this file
    // later, as its path stays registered.
    ASSERT_TRUE(vGood.WriteCertFile(vCAFile.toStdString()));
    TWinInetDownload::SetCAFile(vCAFile);
  }
  // The CA file is set on the class and outlives the fixture, so it is reset before the temporary
  // directory goes away.
  void TearDown() override { TWinInetDownload::SetCAFile(QString()); }

  // The cred folder does not exist after SetUp; a successful send has to create it.
  QString PasswordFile() const { return vDir.filePath(QStringLiteral("cred/EDIFACT_SMTPPassword")); }

  // Sends through the sink; pTyped is what the password dialog answers
  // (empty: cancel).
  TSCSenderStatus SendTo(TTestSmtpServer& pSink, const QString& pTyped) {
    // Each sink has its own port, so it is entered anew for every send.
    vState.vSettings.insert(QStringLiteral("EDIFACT/SMTPPort"), QString::number(pSink.Port()));
    TEDIFACTDialogs lDialogs;
    lDialogs.AcceptTerms = [](auto&&...) { return true; };
    lDialogs.ShowMessage = [this](const QString& pText, const QString&) { vMessages << pText; };
    lDialogs.Login = [this, pTyped](const QString& pTitle, const QString&, QString& pLogin,
                                    QString& pPassword) {
      vLoginTitles << pTitle;
      // The dialog must open with the configured user already filled in.
      EXPECT_EQ(pLogin, QString::fromLatin1(kUser));
      pPassword = pTyped;
      return !pTyped.isEmpty();
    };
    // Sender and password store are new for each call, so a second send can find the password of
    // the first only through the file.
    TSCSenderEDIFACT lSender(std::make_unique<TFakeEDIFACTContext>(vState), lDialogs,
                             FixtureTimes().vTimestamp);
    // This has to precede Send, so that the password is looked up and kept in the test's own
    // directory.
    lSender.SetPasswordStore(TSMTPPasswordStore(PasswordFile()));
    const TSCSenderStatus lResult = lSender.Send(nullptr);
    // Taken after failed sends too, because tests check that the file survives them.
    vFile = lSender.InterchangeFile();
    return lResult;
  }

  void ExpectNoSecretIn(const TLogCapture& pLog) {
    // This is the SASL PLAIN response: NUL, user, NUL, password. The explicit length of 1 is
    // needed, since a string built from the bare literal would end before the NUL.
    const std::string lPlain = std::string("\0", 1) + kUser + std::string("\0", 1) + kPassword;
    // The password could show up in a log as plain text, inside the encoded PLAIN response, or
    // encoded alone as AUTH LOGIN sends it.
    for (const QString& lSecret :
         {QString::fromLatin1(kPassword), QString::fromStdString(testsupport::Base64(lPlain)),
          QString::fromLatin1(QByteArray(kPassword).toBase64())})
      EXPECT_EQ(pLog.Count(lSecret), 0) << lSecret.toStdString();
  }

  QTemporaryDir vDir;
  TFakeEDIFACTState vState;
  QString vCAFile;
  TTestCertificate vGood;
  // Grows over all sends of a test unless the test clears it.
  QStringList vMessages;
  // One entry for each time the password dialog opened.
  QStringList vLoginTitles;
  QString vFile;
};

TEST_F(SMTPSendTest, StartTlsLoginSendsTheFileWholeAndKeepsThePassword) {
  TTestSmtpServer lSink(&vGood);
  lSink.SetLogin(kUser, kPassword);
  ASSERT_TRUE(lSink.Start());
  TLogCapture lLog;
  EXPECT_EQ(SendTo(lSink, QString::fromLatin1(kPassword)), scsSendOK) << vMessages.join('\n').toStdString();
  EXPECT_EQ(vLoginTitles, QStringList(QStringLiteral("Mail-Login")));
  const auto lMails = lSink.Mails();
  ASSERT_EQ(lMails.size(), 1u);
  const auto& lMail = lMails[0];
  EXPECT_TRUE(lMail.vOverTls);
  EXPECT_EQ(lMail.vUser, kUser);
  EXPECT_EQ(lMail.vFrom, "einkauf@kunde.invalid");
  EXPECT_EQ(lMail.vRecipients, std::vector<std::string>{"edi@maker.invalid"});
  // The decoded attachment must equal the interchange file byte for byte.
  EXPECT_EQ(AttachmentOf(lMail.vData, QFileInfo(vFile).fileName()), testsupport::readFile(vFile));
  const QByteArray lData = QByteArray::fromStdString(lMail.vData);
  for (const QByteArray& lHeader :
       {QByteArray("From: einkauf@kunde.invalid\r\n"), QByteArray("Reply-To: einkauf@kunde.invalid\r\n"),
        QByteArray("To: edi@maker.invalid\r\n"),
        QByteArray("Disposition-Notification-To: einkauf@kunde.invalid\r\n"),
        QByteArray("Subject: " +
                   EncodeMailHeaderText("CH_TQ55_K-40711_Jörg Weiß_Bestellung Müller 1+2_00000001") + "\r\n"),
        QByteArray("Content-Type: text/plain; charset=\"iso-8859-1\"")})
    EXPECT_TRUE(lData.contains(lHeader)) << lHeader.toStdString();
  // Stored only now, owner-only.
  EXPECT_EQ(testsupport::fileMode(PasswordFile()), 0600);
  // The file holds the bare password, without a line end.
  EXPECT_EQ(testsupport::readFile(PasswordFile()), QByteArray(kPassword));
  ExpectNoSecretIn(lLog);
  // The next send takes the stored password without asking.
  EXPECT_EQ(SendTo(lSink, QString()), scsSendOK);
  // An empty answer would have cancelled the dialog, so success with the count still at one shows
  // that the stored password was used.
  EXPECT_EQ(vLoginTitles.size(), 1);
}

// Without STARTTLS the password would cross the network readable, so the send must fail before
// AUTH even though the dialog supplied the right password.
TEST_F(SMTPSendTest, NoStartTlsMeansNoLogin) {
  TTestSmtpServer lSink(nullptr);
  lSink.SetLogin(kUser, kPassword);
  ASSERT_TRUE(lSink.Start());
  TLogCapture lLog;
  EXPECT_EQ(SendTo(lSink, QString::fromLatin1(kPassword)), scsNotSent);
  EXPECT_FALSE(lSink.CommandSeen("AUTH"));
  EXPECT_TRUE(lSink.Mails().empty());
  EXPECT_EQ(vMessages.size(), 1);
  // A password is kept only after the server accepted it, and here it was never tried.
  EXPECT_FALSE(QFile::exists(PasswordFile()));
  EXPECT_TRUE(QFile::exists(vFile));  // the interchange stays
  ExpectNoSecretIn(lLog);
}

TEST_F(SMTPSendTest, CertificatesThatDoNotHoldAreRefused) {
  struct TCase {
    const char* vName;
    std::string vAltName;
    bool vTrusted;
  } lCases[] = {{"untrusted", "IP:127.0.0.1", false}, {"other host", "DNS:other.invalid", true}};
  for (const TCase& lCase : lCases) {
    const TTestCertificate lCert = TTestCertificate::Make(lCase.vAltName);
    if (lCase.vTrusted) {
      // Trusted but issued for another host: the CA file holds this very certificate, so only the
      // name check can refuse it.
      ASSERT_TRUE(lCert.WriteCertFile(vCAFile.toStdString()));
    } else {
      // Right address but unknown issuer: the CA file holds the fixture's certificate, not the one
      // this server shows.
      ASSERT_TRUE(vGood.WriteCertFile(vCAFile.toStdString()));
    }
    TTestSmtpServer lSink(&lCert);
    lSink.SetLogin(kUser, kPassword);
    ASSERT_TRUE(lSink.Start());
    // Both cases share the fixture, and the check below expects exactly one message per case.
    vMessages.clear();
    EXPECT_EQ(SendTo(lSink, QString::fromLatin1(kPassword)), scsNotSent) << lCase.vName;
    EXPECT_FALSE(lSink.CommandSeen("AUTH")) << lCase.vName;
    EXPECT_TRUE(lSink.Mails().empty()) << lCase.vName;
    EXPECT_EQ(vMessages.size(), 1) << lCase.vName;
    EXPECT_FALSE(QFile::exists(PasswordFile())) << lCase.vName;
  }
}

TEST_F(SMTPSendTest, RefusedLoginForgetsTheStoredPassword) {
  // The store has not run yet, so its folder must be made by hand.
  QDir().mkpath(QFileInfo(PasswordFile()).path());
  ASSERT_TRUE(testsupport::writeFile(PasswordFile(), "old-password"));
  // Gives the planted file the same mode, 0600, that a stored password has.
  QFile::setPermissions(PasswordFile(), QFile::ReadOwner | QFile::WriteOwner);
  TTestSmtpServer lSink(&vGood);
  lSink.SetLogin(kUser, kPassword);
  ASSERT_TRUE(lSink.Start());
  TLogCapture lLog;
  EXPECT_EQ(SendTo(lSink, QString()), scsNotSent);
  EXPECT_TRUE(vLoginTitles.isEmpty());
  // Shows that the failure came from the refused login and not from an earlier step.
  EXPECT_TRUE(lSink.CommandSeen("AUTH"));
  EXPECT_FALSE(QFile::exists(PasswordFile()));
  EXPECT_EQ(vMessages.size(), 1);
  EXPECT_EQ(lLog.Count(QStringLiteral("old-password")), 0);
  // A refused password typed in is not kept either.
  EXPECT_EQ(SendTo(lSink, QStringLiteral("wrong")), scsNotSent);
  EXPECT_FALSE(QFile::exists(PasswordFile()));
}

TEST_F(SMTPSendTest, CancelledPasswordDialogSendsNothing) {
  TTestSmtpServer lSink(&vGood);
  ASSERT_TRUE(lSink.Start());
  EXPECT_EQ(SendTo(lSink, QString()), scsNotSent);
  // Not even a greeting reached the server, so the password is settled before the SMTP dialogue
  // begins.
  EXPECT_TRUE(lSink.Commands().empty());
}

TEST_F(SMTPSendTest, WithoutLoginStartTlsWhenOfferedElsePlainWithALogLine) {
  // Without a user name there is no login, so no password is asked for and a plain connection is
  // acceptable.
  vState.vSettings.insert(QStringLiteral("EDIFACT/SMTPUsername"), QString());
  struct TCase {
    const char* vName;
    bool vOffersTls;
  } lCases[] = {{"STARTTLS offered", true}, {"plain relay", false}};
  for (const TCase& lCase : lCases) {
    TTestSmtpServer lSink(lCase.vOffersTls ? &vGood : nullptr);
    ASSERT_TRUE(lSink.Start());
    TLogCapture lLog;
    EXPECT_EQ(SendTo(lSink, QString()), scsSendOK) << lCase.vName;
    ASSERT_EQ(lSink.Mails().size(), 1u) << lCase.vName;
    EXPECT_EQ(lSink.Mails()[0].vOverTls, lCase.vOffersTls) << lCase.vName;
    EXPECT_FALSE(lSink.CommandSeen("AUTH")) << lCase.vName;
    // The log line must appear exactly when the mail went out unencrypted.
    EXPECT_EQ(lLog.Contains(QStringLiteral("offers no STARTTLS")), !lCase.vOffersTls) << lCase.vName;
  }
  EXPECT_TRUE(vLoginTitles.isEmpty());
}

TEST_F(SMTPSendTest, UnreachableServerIsAFailureWithTheClientsMessage) {
  TLogCapture lLog;
  TSMTPAccount lAccount{QStringLiteral("127.0.0.1"), testsupport::UnusedLocalPort(), QString(), QString()};
  const TSMTPOutcome lOutcome = SendSMTPMail(
      lAccount, {QStringLiteral("a@b.invalid"), QStringLiteral("c@d.invalid"), QStringLiteral("s"), vCAFile},
      vCAFile);
  EXPECT_EQ(lOutcome.vResult, smtpFailed);
  EXPECT_FALSE(lOutcome.vMessage.isEmpty());
  // The message returned to the caller is also the one logged.
  EXPECT_TRUE(lLog.Contains(lOutcome.vMessage));
}

TEST(SMTPMail, AddressesThatWouldBreakTheHeadersAreRefused) {
  QTemporaryDir lDir;
  const QString lFile = lDir.filePath(QStringLiteral("f"));
  ASSERT_TRUE(testsupport::writeFile(lFile, "x"));
  // A line break would begin a new header, here a Bcc to someone else; angle brackets would clash
  // with those SMTP puts around an address; and an empty text names no recipient.
  for (const QString& lTo :
       {QStringLiteral("a@b.invalid\r\nBcc: c@d.invalid"), QStringLiteral("<a@b>"), QString()}) {
    const TSMTPOutcome lOutcome =
        SendSMTPMail({QStringLiteral("127.0.0.1"), testsupport::UnusedLocalPort(), QString(), QString()},
                     {QStringLiteral("a@b.invalid"), lTo, QStringLiteral("s"), lFile}, QString());
    EXPECT_EQ(lOutcome.vResult, smtpFailed);
  }
}

}  // namespace
