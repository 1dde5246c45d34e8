// The mail sender: the mailto link and what a mail client reads back from
// it, the channel chosen, and what the desktop's xdg-email receives (a fake
// of it on PATH; no real mail client is started).
#include "shell/MailSender.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "LogCapture.h"
#include "TestSupport.h"

namespace {

// Each row is one MailToLink call compared with the exact link, so a change in the order, the
// spelling of a name or an escape fails the test. An empty text leaves its part out; the first
// part present follows '?' and later ones '&', which is why a body without a subject gives
// "?Body=".
TEST(MailSenderTest, MailToLinksKeepThePartsOrderAndEncodeEveryValue) {
  struct Case {
    const char* vWhat;
    const char* vTo;
    const char* vSubject;
    const char* vAttachment;
    const char* vBody;
    const char* vCC;
    const char* vBCC;
    const char* vLink;
  };
  // The address is the path of the link and follows other rules than the values: '@' and ',' stay
  // as they are there and only '?' becomes %3F, while an '@' in CC or BCC becomes %40. The
  // attachment is the third argument but the last part of the link, and its path stands between
  // encoded quotes (%22). In the body a lone LF gains a CR and an existing CR LF stays one pair,
  // so "eins\nzwei\r\ndrei" gives %0D%0A twice.
  const Case kCases[] = {
      {"subject only", "umfrage@korvane.example", "Survey", "", "", "", "",
       "mailto:umfrage@korvane.example?Subject=Survey"},
      {"address only", "umfrage@korvane.example", "", "", "", "", "", "mailto:umfrage@korvane.example"},
      {"no address", "", "Survey", "", "", "", "", "mailto:?Subject=Survey"},
      {"every part in order", "a@korvane.example", "S", "/tmp/x.txt", "B", "c@korvane.example",
       "d@korvane.example",
       "mailto:a@korvane.example?Subject=S&CC=c%40korvane.example&BCC=d%40korvane.example&Body=B&Attach=%22%"
       "2Ftmp%"
       "2Fx.txt%22"},
      {"body without subject", "a@korvane.example", "", "", "TQ55_Survey_x", "", "",
       "mailto:a@korvane.example?Body=TQ55_Survey_x"},
      {"delimiters in values", "a@korvane.example", "a&b=c", "", "x#y?z%w+v", "", "",
       "mailto:a@korvane.example?Subject=a%26b%3Dc&Body=x%23y%3Fz%25w%2Bv"},
      {"blanks and umlauts", "a@korvane.example", "Grüße aus Köln", "", "", "", "",
       "mailto:a@korvane.example?Subject=Gr%C3%BC%C3%9Fe%20aus%20K%C3%B6ln"},
      {"line breaks of the body become CR LF", "a@korvane.example", "", "", "eins\nzwei\r\ndrei", "", "",
       "mailto:a@korvane.example?Body=eins%0D%0Azwei%0D%0Adrei"},
      {"an address cannot start a query", "a?b@korvane.example", "S", "", "", "", "",
       "mailto:a%3Fb@korvane.example?Subject=S"},
      {"several addresses", "a@korvane.example,b@korvane.example", "", "", "", "", "",
       "mailto:a@korvane.example,b@korvane.example"},
  };
  for (const Case& c : kCases) {
    // The texts are decoded as UTF-8 because of the umlauts; the link must be plain ASCII. A
    // failed row does not stop the loop.
    EXPECT_EQ(
        MailToLink(QString::fromUtf8(c.vTo), QString::fromUtf8(c.vSubject), QString::fromUtf8(c.vAttachment),
                   QString::fromUtf8(c.vBody), QString::fromUtf8(c.vCC), QString::fromUtf8(c.vBCC)),
        QLatin1String(c.vLink))
        << c.vWhat;
  }
}

// Checks the encoding from the reader's side by parsing the link with Qt's own URL classes instead
// of comparing text.
TEST(MailSenderTest, AMailClientReadsEveryValueBackAsGiven) {
  // The "%20" here is literal text and must come back as three characters, which works only if its
  // '%' was encoded as %25. The line break is CR LF already; a lone LF would come back changed and
  // fail the comparison. QUrlQuery does not turn '+' into a blank, so an unencoded plus would go
  // unnoticed here; the table of links covers it.
  const QString kBody =
      QStringLiteral("TQ55_Survey_a/b+c=d&e=f?g#h%20i %j\r\nzweite Zeile mit Umlauten: äöüß");
  const QString kSubject = QStringLiteral("Umfrage & Co. #1 ?");
  const QString kCC = QStringLiteral("kopie+1@korvane.example");
  // Strict mode is needed: the tolerant parser repairs a stray '%' and would hide an encoding
  // mistake.
  const QUrl lURL(
      MailToLink(QStringLiteral("umfrage@korvane.example"), kSubject, QString(), kBody, kCC, QString()),
      QUrl::StrictMode);
  ASSERT_TRUE(lURL.isValid());
  EXPECT_EQ(lURL.scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(lURL.path(), QStringLiteral("umfrage@korvane.example"));
  EXPECT_FALSE(lURL.hasFragment()) << "a '#' in a value must not start a fragment";
  const QUrlQuery lQuery(lURL);
  // Three items are Subject, CC and Body. The empty attachment and BCC add none, and a '&' left
  // raw in a value would raise the count.
  EXPECT_EQ(lQuery.queryItems(QUrl::FullyDecoded).size(), 3);
  EXPECT_EQ(lQuery.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded), kSubject);
  EXPECT_EQ(lQuery.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded), kBody);
  EXPECT_EQ(lQuery.queryItemValue(QStringLiteral("CC"), QUrl::FullyDecoded), kCC);
}

// Covers the choice by its two flags first, then the same order through real senders, where the
// flags come from ConnectionFound.
TEST(MailSenderTest, TheChannelIsMAPIThenOutlookThenMailTo) {
  EXPECT_EQ(ChooseMailChannel(true, true), mcMAPI);
  EXPECT_EQ(ChooseMailChannel(true, false), mcMAPI);
  EXPECT_EQ(ChooseMailChannel(false, true), mcOutlook2003);
  EXPECT_EQ(ChooseMailChannel(false, false), mcMailTO);

  // On this platform Outlook is never there: the desktop's mail tool, else mailto.
  for (const bool lFound : {true, false}) {
    TMailLauncher lLauncher = DefaultMailLauncher();
    // Only the lookup is replaced, so the path returned need not exist: the senders are created
    // here but never asked to send.
    lLauncher.FindProgram = [lFound](const QString& pName) {
      EXPECT_EQ(pName, QStringLiteral("xdg-email"));
      return lFound ? QStringLiteral("/opt/fake/xdg-email") : QString();
    };
    EXPECT_EQ(TMailSenderMAPI::ConnectionFound(lLauncher), lFound);
    EXPECT_FALSE(TMailSenderOutlook2003::ConnectionFound(lLauncher));
    EXPECT_TRUE(TMailSenderMailTO::ConnectionFound(lLauncher));
    // The cast gives null for another class, so a non-null result proves which sender was created.
    // The window handle has to arrive whichever class it is.
    const std::unique_ptr<TMailSender> lSender = CreateMailSender(42, lLauncher);
    if (lFound)
      EXPECT_NE(dynamic_cast<TMailSenderMAPI*>(lSender.get()), nullptr);
    else
      EXPECT_NE(dynamic_cast<TMailSenderMailTO*>(lSender.get()), nullptr);
    EXPECT_EQ(lSender->vHWND, quintptr(42));
  }
}

TEST(MailSenderTest, MailToHandsTheLinkToTheDesktop) {
  TLogCapture lLog;
  QList<QUrl> lOpened;
  bool lAnswer = true;
  TMailLauncher lLauncher = DefaultMailLauncher();
  // The lambda captures by reference, so changing lAnswer later also changes the answer of the
  // launcher already given to the sender.
  lLauncher.OpenURL = [&](const QUrl& pURL) {
    lOpened << pURL;
    return lAnswer;
  };
  TMailSenderMailTO lSender;
  lSender.SetLauncher(lLauncher);
  EXPECT_TRUE(lSender.Send(QStringLiteral("umfrage@korvane.example"), QStringLiteral("Survey"), QString(),
                           QStringLiteral("TQ55_Survey_a%2Fb"), QString(), QString()));
  ASSERT_EQ(lOpened.size(), 1);
  // The body holds a literal "%2F", which encoded once is "%252F". A plain "%2F" here would reach
  // the mail client as '/'.
  EXPECT_EQ(lOpened[0].toEncoded(),
            QByteArrayLiteral("mailto:umfrage@korvane.example?Subject=Survey&Body=TQ55_Survey_a%252Fb"));
  EXPECT_TRUE(lLog.Has(QStringLiteral("MailSender\tmailto\tOK")));

  lAnswer = false;
  EXPECT_FALSE(lSender.Send(QStringLiteral("x@korvane.example"), QString(), QString(), QString(), QString(),
                            QString()));
  EXPECT_TRUE(lLog.Has(QStringLiteral("MailSender\tmailto\tNOK")));
  // The body is nowhere in the log.
  EXPECT_EQ(lLog.Count(QStringLiteral("TQ55_Survey")), 0);

  TMailSenderOutlook2003 lOutlook;
  EXPECT_FALSE(lOutlook.Send(QStringLiteral("x@korvane.example"), QStringLiteral("S"), QString(), QString(),
                             QString(), QString()));
}

TEST(MailSenderTest, SettingsArePairsAndANameIsReplaced) {
  TMailSenderMailTO lSender;
  lSender.AddSetting(QStringLiteral("Profile"), QStringLiteral("Outlook"));
  lSender.AddSetting(QStringLiteral("Server"), QStringLiteral("mail.korvane.example"));
  lSender.AddSetting(QStringLiteral("Profile"), QStringLiteral("Standard"));
  // Profile is set last but stays ahead of Server, so the order of the list is part of what is
  // compared.
  EXPECT_EQ(lSender.Settings(),
            QStringList({QStringLiteral("Profile=Standard"), QStringLiteral("Server=mail.korvane.example")}));
}

// A fake xdg-email first on PATH that writes its arguments, each ended by a
// zero byte, beside itself, and ends with the code FAKE_MAIL_EXIT gives.
class FakeXdgEmailTest : public ::testing::Test {
 protected:
  // PATH is set to the temporary folder alone, so the script names its shell by full path and uses
  // only what the shell has built in. The redirection empties the file on each run, so only the
  // latest call can be read. QString::arg fills '%1' and leaves the "%s" of printf alone.
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vArgsFile = vDir.filePath(QStringLiteral("args"));
    const QString lScript = vDir.filePath(QStringLiteral("xdg-email"));
    ASSERT_TRUE(testsupport::writeFile(
        lScript, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\n"
                                "exit ${FAKE_MAIL_EXIT:-0}\n")
                     .arg(vArgsFile)
                     .toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(lScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The environment belongs to the whole process, so the old value is kept for TearDown to put
    // back.
    vOldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(vDir.path()));
  }
  void TearDown() override {
    qputenv("PATH", vOldPath);
    qunsetenv("FAKE_MAIL_EXIT");
  }

  // Zero bytes separate the arguments because an argument may itself hold line breaks, as the body
  // does. "a\0b\0" splits into "a", "b" and an empty rest, which is dropped; an empty argument in
  // between would be kept.
  QStringList ReceivedArguments() const {
    const QByteArray lBytes = testsupport::readFile(vArgsFile);
    QStringList lArgs;
    for (const QByteArray& lArg : lBytes.split('\0')) lArgs << QString::fromUtf8(lArg);
    if (!lArgs.isEmpty()) lArgs.removeLast();  // after the last zero byte
    return lArgs;
  }

  QTemporaryDir vDir;
  QString vArgsFile;
  QByteArray vOldPath;
};

// Cc and Bcc are given to Send but must not appear among the arguments. The address begins with a
// dash on purpose: it has to arrive as the value after --to, not as an option of its own.
TEST_F(FakeXdgEmailTest, TheMailClientGetsOptionsOnlyAndNoCopies) {
  EXPECT_TRUE(TMailSenderMAPI::ConnectionFound());
  EXPECT_NE(dynamic_cast<TMailSenderMAPI*>(CreateMailSender(0).get()), nullptr);

  // The blank in the name shows that the path reaches the tool as one argument.
  const QString lAttachment = vDir.filePath(QStringLiteral("Bestellung 1.xml"));
  ASSERT_TRUE(testsupport::writeFile(lAttachment, "<order/>"));
  TMailSenderMAPI lSender;
  // The arguments are read right after Send returns, so Send has to wait for the tool to end; its
  // exit code decides the result too. The body passes as it is, without the percent encoding of a
  // mailto link.
  ASSERT_TRUE(lSender.Send(QStringLiteral("-umfrage@korvane.example"), QStringLiteral("Survey & more"),
                           lAttachment, QStringLiteral("TQ55_Survey_a%2Fb\r\nÄnderung"),
                           QStringLiteral("cc@korvane.example"), QStringLiteral("bcc@korvane.example")));
  EXPECT_EQ(ReceivedArguments(), QStringList({"--utf8", "--subject", "Survey & more", "--body",
                                              QStringLiteral("TQ55_Survey_a%2Fb\r\nÄnderung"), "--attach",
                                              lAttachment, "--to", "-umfrage@korvane.example"}));

  // Without a recipient the client asks for one.
  ASSERT_TRUE(lSender.Send(QString(), QStringLiteral("Survey"), QString(), QString(), QString(), QString()));
  EXPECT_EQ(ReceivedArguments(), QStringList({"--utf8", "--subject", "Survey"}));

  // A failure of the mail tool is a failed send.
  qputenv("FAKE_MAIL_EXIT", "4");
  EXPECT_FALSE(lSender.Send(QStringLiteral("a@korvane.example"), QStringLiteral("Survey"), QString(),
                            QString(), QString(), QString()));
}

TEST_F(FakeXdgEmailTest, WithoutTheMailToolTheChannelIsMailTo) {
  // This folder does not exist, so the lookup finds nothing although the fake still lies one level
  // up.
  qputenv("PATH", QFile::encodeName(vDir.filePath(QStringLiteral("empty"))));
  EXPECT_FALSE(TMailSenderMAPI::ConnectionFound());
  EXPECT_NE(dynamic_cast<TMailSenderMailTO*>(CreateMailSender(0).get()), nullptr);
  TMailSenderMAPI lSender;
  EXPECT_FALSE(lSender.Send(QStringLiteral("a@korvane.example"), QStringLiteral("Survey"), QString(),
                            QString(), QString(), QString()));
  // The arguments file would exist if the fake had been started after all.
  EXPECT_FALSE(QFile::exists(vArgsFile));
}

}  // namespace
