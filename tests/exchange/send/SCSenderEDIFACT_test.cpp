/*
 * Runs whole EDIFACT sends with a fake context, scripted dialogs and a fixed time stamp, then
 * checks status, files, log, settings and messages. A test changes vState, fills a TDialogScript
 * and calls the fixture's Send, which builds a new sender for each call and notes the file it
 * wrote. What the sender stores, such as the send counter, can be read from vState afterwards.
 * Tests that are not about the login mostly use region CH, which skips it. Tests that change PATH
 * put it back, since it belongs to the whole process.
 */
#include "exchange/send/SCSenderEDIFACT.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EDIFACTFakeContext.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "exchange/send/EDIFACTLogin.h"

namespace {

// What the dialogs were asked and answered.
struct TDialogScript {
  bool vAcceptTerms = true;
  // Answers of the login dialog in turn: login name and password; none left = cancel.
  QList<QPair<QString, QString>> vLogins;
  int vTermsShown = 0;
  // Counts the answered login dialogs and is the index of the next answer. A cancelled dialog does
  // not raise it, so the number of dialogs shown is the size of vLoginPresets.
  int vLoginsShown = 0;
  QStringList vMessages;
  QStringList vLoginPresets;

  // The callbacks keep a pointer to this script, so it has to outlive the sender and stay where it
  // is.
  TEDIFACTDialogs Dialogs() {
    TEDIFACTDialogs lDialogs;
    lDialogs.ShowMessage = [this](const QString& pText, const QString&) { vMessages << pText; };
    lDialogs.AcceptTerms = [this](const QString&, const QString&, const QString&, const QString&,
                                  const QString&) {
      ++vTermsShown;
      return vAcceptTerms;
    };
    lDialogs.Login = [this](const QString&, const QString&, QString& pLogin, QString& pPassword) {
      // Noted before the answer overwrites pLogin, so the list shows what the sender offered.
      vLoginPresets << pLogin;
      if (vLoginsShown >= vLogins.size()) return false;
      pLogin = vLogins[vLoginsShown].first;
      pPassword = vLogins[vLoginsShown].second;
      ++vLoginsShown;
      return true;
    };
    return lDialogs;
  }
};

class SCSenderEDIFACTTest : public ::testing::Test {
 protected:
  // Tests with a table call this again for each row, so it must set up vState completely. The
  // folder vDir and the files in it stay.
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vState = TFakeEDIFACTState();
    vState.vUserPath = vDir.filePath(QStringLiteral("user"));
    vState.vDataPath = vDir.filePath(QStringLiteral("data"));
    // The first value of an entry goes into the login code, the second is the mail address. An
    // entry with an empty first value, like the one below, needs no login.
    vState.vOrgIDs.insert(QStringLiteral("AV12345678"),
                          {QStringLiteral("SEED-77"), QStringLiteral("edi@maker.invalid")});
    vState.vOrgIDs.insert(QStringLiteral("AV00000000"), {QString(), QStringLiteral("edi0@maker.invalid")});
    // This channel succeeds without any mail program, so it suits tests that are not about the
    // channel.
    vState.vSettings.insert(QStringLiteral("EDIFACT/SendWith"), QStringLiteral("Fax"));
  }

  // Computes the code from key, region and customer number as they are at the time of the call, so
  // a test must change vState first. The last argument belongs to AV12345678 and fits no other
  // organisation.
  QString GoodCode() const {
    return EDIFACTLoginCode(vState.vLoginKey, vState.vRegion, vState.vOrder.CustomerNumber,
                            QStringLiteral("SEED-77"));
  }

  TSCSenderStatus Send(TDialogScript& pScript) {
    TSCSenderEDIFACT lSender(std::make_unique<TFakeEDIFACTContext>(vState), pScript.Dialogs(), vStamp);
    // The password file lies in the test's own folder, so a user's stored password is neither read
    // nor changed.
    lSender.SetPasswordStore(TSMTPPasswordStore(vDir.filePath(QStringLiteral("cred/EDIFACT_SMTPPassword"))));
    // The clock runs a minute ahead of the stamp given to the constructor, so the two times
    // differ.
    lSender.SetClock([this] { return vStamp.addSecs(60); });
    const TSCSenderStatus lResult = lSender.Send(nullptr);
    vLastFile = lSender.InterchangeFile();
    return lResult;
  }

  // A missing folder gives an empty list too, so callers need not care whether it was created.
  QStringList EDIFACTFiles() const {
    return QDir(vState.vUserPath + QStringLiteral("/EDIFACT")).entryList(QDir::Files);
  }

  QTemporaryDir vDir;
  TFakeEDIFACTState vState;
  QDateTime vStamp = FixtureTimes().vTimestamp;
  QString vLastFile;
};

// The counts show the order of the steps: a cart that cannot be sent ends before the terms, while
// a missing organisation or login key ends after the terms but before the login dialog. None of
// these ends may touch the send counter.
TEST_F(SCSenderEDIFACTTest, StepsThatEndTheSendLeaveNoFile) {
  struct TCase {
    const char* vName;
    std::function<void(TFakeEDIFACTState&, TDialogScript&)> vChange;
    int vTermsShown;
    int vLoginShown;
  } lCases[] = {
      {"terms declined", [](TFakeEDIFACTState&, TDialogScript& d) { d.vAcceptTerms = false; }, 1, 0},
      {"org ID missing", [](TFakeEDIFACTState& s, TDialogScript&) { s.vOrder.OrgID = "AV99999999"; }, 1, 0},
      {"login cancelled", [](TFakeEDIFACTState&, TDialogScript&) {}, 1, 1},
      {"cart not sendable", [](TFakeEDIFACTState& s, TDialogScript&) { s.vOrder.State = osNew; }, 0, 0},
      {"no login key",
       [](TFakeEDIFACTState& s, TDialogScript& d) {
         // An answer is ready in the script, so the expected count of 0 shows that the missing key
         // stopped the send and not a cancelled dialog.
         s.vLoginKey.clear();
         d.vLogins << qMakePair(s.vOrder.CustomerNumber, QStringLiteral("000000"));
       },
       1, 0},
  };
  for (const TCase& lCase : lCases) {
    SetUp();
    TDialogScript lScript;
    lCase.vChange(vState, lScript);
    TLogCapture lLog;
    EXPECT_EQ(Send(lScript), scsNotSent) << lCase.vName;
    EXPECT_EQ(EDIFACTFiles(), QStringList()) << lCase.vName;
    EXPECT_TRUE(lLog.Has(QStringLiteral("Cart Send by EDIFACT FAIL"))) << lCase.vName;
    EXPECT_FALSE(vState.vSettings.contains(QStringLiteral("EDIFACT/SendCounter"))) << lCase.vName;
    EXPECT_EQ(lScript.vTermsShown, lCase.vTermsShown) << lCase.vName;
    EXPECT_EQ(lScript.vLoginPresets.size(), lCase.vLoginShown) << lCase.vName;
  }
}

// Two wrong answers bring one message each and a new dialog; the third answer passes.
TEST_F(SCSenderEDIFACTTest, LoginAsksUntilNameAndCodeMatch) {
  TDialogScript lScript;
  lScript.vLogins << qMakePair(QStringLiteral("K-99999"), GoodCode())                   // wrong name
                  << qMakePair(vState.vOrder.CustomerNumber, QStringLiteral("ABCDEF"))  // wrong code
                  << qMakePair(vState.vOrder.CustomerNumber, GoodCode());
  TLogCapture lLog;
  EXPECT_EQ(Send(lScript), scsSendOK);
  EXPECT_EQ(lScript.vLoginsShown, 3);
  EXPECT_EQ(lScript.vMessages, QStringList(2, QStringLiteral("Falsches Passwort!")));
  // The customer number is offered each time, even after another name was entered.
  EXPECT_EQ(lScript.vLoginPresets, QStringList(3, vState.vOrder.CustomerNumber));
  EXPECT_TRUE(lLog.Has(QStringLiteral("Cart Send by EDIFACT: Login OK")));
  // The login code must not appear in the log.
  EXPECT_EQ(lLog.Count(GoodCode()), 0);
}

// The name differs from the customer number in case alone, and the code is right, so the
// comparison must be case-sensitive. The script then has no answer left, which cancels the second
// dialog and ends the send.
TEST_F(SCSenderEDIFACTTest, WrongLoginNameAloneFails) {
  TDialogScript lScript;
  lScript.vLogins << qMakePair(QStringLiteral("k-40711"), GoodCode());
  EXPECT_EQ(Send(lScript), scsNotSent);
  EXPECT_EQ(lScript.vMessages, QStringList(QStringLiteral("Falsches Passwort!")));
}

// The first organisation would need a login, but region CH skips it; the second needs none in
// region DE. The script holds no answers, so a dialog shown by mistake would also fail the send.
TEST_F(SCSenderEDIFACTTest, NoLoginForSwitzerlandNorTheOpenOrganisation) {
  struct TCase {
    QString vRegion;
    QString vOrgID;
  } lCases[] = {{"CH", "AV12345678"}, {"DE", "AV00000000"}};
  for (const TCase& lCase : lCases) {
    SetUp();
    vState.vRegion = lCase.vRegion;
    vState.vOrder.OrgID = lCase.vOrgID;
    TDialogScript lScript;
    EXPECT_EQ(Send(lScript), scsSendOK) << lCase.vRegion.toStdString();
    EXPECT_TRUE(lScript.vLoginPresets.isEmpty()) << lCase.vRegion.toStdString();
  }
}

TEST_F(SCSenderEDIFACTTest, FaxChannelWritesTheFileAndCountsEveryAttempt) {
  vState.vRegion = QStringLiteral("CH");
  // A counter that is no number is taken as 0, so the first send stores 1.
  vState.vSettings.insert(QStringLiteral("EDIFACT/SendCounter"), QStringLiteral("kaputt"));
  TDialogScript lScript;
  TLogCapture lLog;
  EXPECT_EQ(Send(lScript), scsSendOK);
  EXPECT_EQ(vState.vSettings.value(QStringLiteral("EDIFACT/SendCounter")), QStringLiteral("1"));
  EXPECT_EQ(EDIFACTFiles(), QStringList(QStringLiteral("EDVI.00.K-4071105090704")));
  EXPECT_TRUE(lLog.Has(QStringLiteral("Cart Send by EDIFACT -> Fax")));
  EXPECT_TRUE(lLog.Has(QStringLiteral("Cart Send by EDIFACT done ...")));
  const QByteArray lBytes = testsupport::readFile(vLastFile);
  EXPECT_TRUE(lBytes.startsWith("UNA:+.?*'UNB+UNOC:4::2+"));
  EXPECT_FALSE(lBytes.contains('\n'));
  // A failing channel still counts: MAPI without a mail tool.
  vState.vSettings.insert(QStringLiteral("EDIFACT/SendWith"), QStringLiteral("MAPI"));
  const QByteArray lPath = qgetenv("PATH");
  // The folder holds no programs, so the search for a mail tool finds nothing. The old value
  // returns right after the send.
  qputenv("PATH", vDir.path().toLocal8Bit());
  EXPECT_EQ(Send(lScript), scsNotSent);
  qputenv("PATH", lPath);
  // The counter rises from 1 to 2 although this send failed.
  EXPECT_EQ(vState.vSettings.value(QStringLiteral("EDIFACT/SendCounter")), QStringLiteral("2"));
  EXPECT_EQ(EDIFACTFiles().size(), 1);  // the same second: the file was replaced
}

TEST_F(SCSenderEDIFACTTest, MailToolGetsSubjectAndAttachment) {
  vState.vRegion = QStringLiteral("CH");
  vState.vSettings.insert(QStringLiteral("EDIFACT/SendWith"), QStringLiteral("MAPI"));
  const QString lBin = vDir.filePath(QStringLiteral("bin"));
  QDir().mkpath(lBin);
  const QString lArgsFile = vDir.filePath(QStringLiteral("args.txt"));
  const QString lTool = lBin + QStringLiteral("/xdg-email");
  // A script takes the place of the mail tool and writes each argument on a line of its own, so
  // blanks inside the subject cannot be mistaken for a new argument.
  ASSERT_TRUE(testsupport::writeFile(
      lTool, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n")
                 .arg(lArgsFile)
                 .toUtf8()));
  // Without the execute right the script could not be started.
  QFile::setPermissions(lTool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray lPath = qgetenv("PATH");
  // The folder with the script comes first, so it is found before an installed tool of the same
  // name.
  qputenv("PATH", lBin.toLocal8Bit() + ":/usr/bin:/bin");
  TDialogScript lScript;
  const TSCSenderStatus lResult = Send(lScript);
  qputenv("PATH", lPath);
  EXPECT_EQ(lResult, scsSendOK);
  const QStringList lArgs =
      QString::fromUtf8(testsupport::readFile(lArgsFile)).split('\n', Qt::SkipEmptyParts);
  // No recipient setting exists here, so the address comes from the entry of the order's
  // organisation.
  EXPECT_EQ(lArgs,
            (QStringList{"--utf8", "--subject", "CH_TQ55_K-40711_Jörg Weiß_Bestellung Müller 1+2_00000001",
                         "--attach", vLastFile, "--to", "edi@maker.invalid"}));
}

TEST_F(SCSenderEDIFACTTest, RecipientSettingWinsOverTheOrgID) {
  vState.vRegion = QStringLiteral("CH");
  vState.vSettings.insert(QStringLiteral("EDIFACT/SendWith"), QStringLiteral("MailTo"));
  vState.vSettings.insert(QStringLiteral("EDIFACT/EDIMailAdress"), QStringLiteral("box@edi.invalid"));
  QUrl lOpened;
  TDialogScript lScript;
  // Built by hand because the fixture's Send has no way to pass a mail launcher.
  TSCSenderEDIFACT lSender(std::make_unique<TFakeEDIFACTContext>(vState), lScript.Dialogs(), vStamp);
  TMailLauncher lLauncher = DefaultMailLauncher();
  // Catches the address instead of starting a mail program; the other parts of the launcher keep
  // their defaults.
  lLauncher.OpenURL = [&](const QUrl& pURL) {
    lOpened = pURL;
    return true;
  };
  lSender.SetMailLauncher(lLauncher);
  EXPECT_EQ(lSender.Send(nullptr), scsSendOK);
  EXPECT_TRUE(lOpened.toString().startsWith(QStringLiteral("mailto:box@edi.invalid?Subject=")))
      << qPrintable(lOpened.toString());
  // Outlook does not exist here: that channel fails.
  vState.vSettings.insert(QStringLiteral("EDIFACT/MailToOutlook2003"), QStringLiteral("1"));
  TSCSenderEDIFACT lOutlook(std::make_unique<TFakeEDIFACTContext>(vState), lScript.Dialogs(), vStamp);
  EXPECT_EQ(lOutlook.Send(nullptr), scsNotSent);
}

// The prices ran out three days before the time stamp. The user is told once, and the order is
// still sent.
TEST_F(SCSenderEDIFACTTest, CatalogueEndIsShownAndSendingGoesOn) {
  vState.vRegion = QStringLiteral("CH");
  vState.vValidTo = vStamp.addDays(-3);
  TDialogScript lScript;
  EXPECT_EQ(Send(lScript), scsSendOK);
  ASSERT_EQ(lScript.vMessages.size(), 1);
  EXPECT_TRUE(lScript.vMessages[0].startsWith(QStringLiteral("Die Preise Ihres Katalogs sind seit ")));
  // A placeholder left in the text would mean that the date was not filled in.
  EXPECT_FALSE(lScript.vMessages[0].contains(QStringLiteral("%s")));
}

}  // namespace
