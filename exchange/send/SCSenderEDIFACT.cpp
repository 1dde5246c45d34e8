/*
 * Runs an EDIFACT send as a fixed chain in which the first failing step ends it. SendSteps reads
 * and checks the order, warns of expired prices, has the terms accepted, finds the organisation's
 * record and, where needed, asks for the login. WriteInterchange then stores the file and keeps
 * its path in vInterchangeFile, which the chosen mail channel attaches. Settings, texts and base
 * data come from the context and questions to the user go through the dialog callbacks.
 */
#include "exchange/send/SCSenderEDIFACT.h"

#include <QDir>
#include <QFile>

#include "exchange/send/EDIFACTLogin.h"
#include "foundation/log/LogInfo.h"
#include "foundation/text/Codepage.h"
#include "foundation/values/TempFileBeside.h"
#include "shell/WinInetDownload.h"

namespace {

// All settings of this channel share one prefix: "SendWith" is looked up as "EDIFACT/SendWith".
QString EDISetting(const QString& pKey) { return QStringLiteral("EDIFACT/") + pKey; }

}  // namespace

QString OrderTermsFile(const QString& pDataPath) {
  return QDir(pDataPath).filePath(QStringLiteral("Settings/Default/VuL.HTM"));
}

// The timestamp is fixed here, so the file name and the interchange carry the same moment however
// long the dialogs stay open.
TSCSenderEDIFACT::TSCSenderEDIFACT(std::unique_ptr<TEDIFACTContext> pContext, TEDIFACTDialogs pDialogs,
                                   QDateTime pTimestamp)
    : vTimestamp(std::move(pTimestamp)), vContext(std::move(pContext)), vDialogs(std::move(pDialogs)) {}

// A cancelled dialog and a technical failure both end as scsNotSent; the reason, where one is
// recorded, is found in the log.
TSCSenderStatus TSCSenderEDIFACT::Send(QObject* pParent) {
  vParent = pParent;
  if (SendSteps()) {
    TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT done ..."));
    return scsSendOK;
  }
  TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT FAIL"));
  return scsNotSent;
}

// The order matters: the cart is checked before the user is asked anything, and the file exists
// before a send number is taken or a mail channel starts. A send that stops earlier therefore uses
// up no number.
bool TSCSenderEDIFACT::SendSteps() {
  if (!vContext) return false;
  TEDIOrder lOrder;
  TEDIBaseData lBase;
  if (!vContext->ReadOrder(lOrder, lBase)) return false;
  QString lReason;
  if (!CanSendEDIFACT(lOrder, lBase, &lReason)) {
    TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT: cart not sendable: ") + lReason);
    return false;
  }
  const QDateTime lValidTo = vContext->CatalogValidTo();
  // This informs but does not stop the send. An invalid end date or a missing message callback
  // skips it.
  if (lValidTo.isValid() && vClock() > lValidTo && vDialogs.ShowMessage) {
    vDialogs.ShowMessage(
        vContext
            ->LString(QStringLiteral("IDERROR_CatalogEnded"),
                      QStringLiteral("Die Preise Ihres Katalogs sind seit %s nicht mehr gültig."))
            .replace(QLatin1String("%s"), QLocale().toString(lValidTo.date(), QLocale::ShortFormat)),
        vContext->LString(QStringLiteral("IDBUTTON_Close"), QStringLiteral("Schließen")));
  }
  const QString lTerms = OrderTermsFile(vContext->DataPath());
  // A missing callback counts as a refusal, so no order leaves without accepted terms.
  if (!vDialogs.AcceptTerms ||
      !vDialogs.AcceptTerms(
          lTerms,
          vContext->LString(QStringLiteral("IDEDIAGB_ButtonOK"), QStringLiteral("Gelesen und akzeptiert")),
          vContext->LString(QStringLiteral("IDButton_Cancel"), QStringLiteral("Abbrechen")),
          vContext->LString(QStringLiteral("IDEDIAGB_ButtonSaveAs"),
                            QStringLiteral("AGB Speichern unter...")),
          vContext->LString(QStringLiteral("IDCATALOG_AGBDONTSHOWAGAIN"),
                            QStringLiteral("AGB nicht mehr anzeigen"))))
    return false;
  // The record is needed even when no login is asked, because its mail address is the fallback
  // recipient below.
  const std::optional<TEDIOrgIDRecord> lOrgID = vContext->FindOrgID(lOrder.OrgID);
  if (!lOrgID) {
    TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT: org ID not found"));
    return false;
  }
  if (EDIFACTLoginNeeded(vContext->CurrentRegion(), lOrder.OrgID) && !Login(lOrder, *lOrgID)) return false;
  if (!WriteInterchange(lOrder, lBase)) return false;

  // An address in the settings takes precedence over the one in the organisation's record.
  QString lRecipient = vContext->Setting(EDISetting(QStringLiteral("EDIMailAdress")), QString());
  if (lRecipient.isEmpty()) lRecipient = lOrgID->vEDIMailAddr;
  // With region "DE", customer "4711", contact "Buyer", cart "Cart1" and counter 12 this gives
  // "DE_TQ55_4711_Buyer_Cart1_00000012". The counter is formatted separately, so a "%1" in a cart
  // name is not taken for a placeholder.
  const QString lSubject = vContext->CurrentRegion() + QStringLiteral("_TQ55_") + lOrder.CustomerNumber +
                           QLatin1Char('_') + lOrder.Contact.Name + QLatin1Char('_') + lOrder.Name +
                           QLatin1Char('_') +
                           QStringLiteral("%1").arg(NextSendCounter(), 8, 10, QLatin1Char('0'));
  // MAPI is used when nothing is set. The comparisons below are exact, including upper and lower
  // case.
  const QString lChannel = vContext->Setting(EDISetting(QStringLiteral("SendWith")), QStringLiteral("MAPI"));
  TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT -> ") + lChannel);
  if (lChannel == QLatin1String("MailTo"))
    return SendByMailTo(lRecipient, lSubject,
                        vContext->Setting(EDISetting(QStringLiteral("MailToOutlook2003")),
                                          QStringLiteral("0")) == QLatin1String("1"),
                        vInterchangeFile);
  if (lChannel == QLatin1String("MAPI")) return SendByMAPI(lRecipient, lSubject, vInterchangeFile);
  if (lChannel == QLatin1String("SMTP")) return SendBySMTP(lRecipient, lSubject, vInterchangeFile);
  // Any other channel value sends no mail: the written file is then the whole result and the send
  // counts as done.
  return true;
}

// The expected code is computed from the installation's key, the region, the customer number and
// the organisation's password part, so no password list is needed. Returns true only when name and
// code both match.
bool TSCSenderEDIFACT::Login(const TEDIOrder& pOrder, const TEDIOrgIDRecord& pOrgID) {
  const QString lExpected = EDIFACTLoginCode(vContext->LoginKey(), vContext->CurrentRegion(),
                                             pOrder.CustomerNumber, pOrgID.vOrgIDfPWD);
  // An empty code has to end the login here, because an empty password would match it in the
  // comparison below.
  if (lExpected.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT: no login key in the deployment settings"));
    return false;
  }
  if (!vDialogs.Login) return false;
  const QString lInfo = vContext->LString(QStringLiteral("IDEDILOGIN_Info"),
                                          QStringLiteral("Bitte geben Sie Ihr EDIFACT-Login ein."));
  // Repeats until the entry matches or the dialog is cancelled. Each round starts again with the
  // customer number filled in and an empty password.
  for (;;) {
    QString lLogin = pOrder.CustomerNumber;
    QString lPassword;
    if (!vDialogs.Login(QString(), lInfo, lLogin, lPassword)) return false;
    // Both compared in full, so a wrong name takes as long as a wrong code.
    const bool lNameOK = SameSecret(lLogin, pOrder.CustomerNumber);
    const bool lCodeOK = SameSecret(lPassword, lExpected);
    if (lNameOK && lCodeOK) break;
    if (vDialogs.ShowMessage)
      vDialogs.ShowMessage(
          vContext->LString(QStringLiteral("IDEDILOGIN_ERROR"), QStringLiteral("Falsches Passwort!")),
          vContext->LString(QStringLiteral("IDBUTTON_OK"), QStringLiteral("OK")));
  }
  TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT: Login OK"));
  return true;
}

// Replaces a file of the same name and sets vInterchangeFile as the last step, so after a failure
// that member still holds its earlier value.
bool TSCSenderEDIFACT::WriteInterchange(const TEDIOrder& pOrder, const TEDIBaseData& pBase) {
  const QString lFolder = QDir(vContext->UserPath()).filePath(QStringLiteral("EDIFACT"));
  if (!QDir().mkpath(lFolder)) {
    TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT: folder not made: ") + lFolder);
    return false;
  }
  const QString lFile = QDir(lFolder).filePath(EDIFACTFileName(pOrder, vTimestamp));
  // exists follows links and is false for one whose target is gone, so links are tested
  // separately. remove then takes away the link itself, not its target.
  if (QFileInfo::exists(lFile) || QFileInfo(lFile).isSymLink()) {
    QFile::setPermissions(lFile, QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::remove(lFile)) return false;
  }
  TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT Filename: ") + lFile);
  bool lLossless = false;
  // Two times go in: the moment of the send, which also names the file, and the clock's current
  // time for the build.
  const QByteArray lBytes =
      Codepage::EncodeWindows1252(BuildInterchange(pOrder, pBase, {vTimestamp, vClock()}), &lLossless);
  // A character outside the code page would come out as "?", a release character.
  if (!lLossless) {
    TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT: text outside Windows-1252"));
    return false;
  }
  // The chain stops at the first step that fails. Sync comes before Commit so that the content is
  // on disk before the file gets its final name.
  tNewFileBeside lOut(lFile);
  if (!lOut.IsOpen() || !lOut.Write(lBytes) || !lOut.Sync() || !lOut.Commit()) {
    TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT: file not written: ") + lOut.ErrorString());
    return false;
  }
  TLogInfo::AddLog(QStringLiteral("Cart Send by EDIFACT File saved"));
  if (!QFileInfo::exists(lFile)) return false;
  vInterchangeFile = lFile;
  return true;
}

// Stores the raised number before any mail goes out, so a send that fails afterwards still uses it
// up and two attempts do not share a subject number. A stored "41" returns 42.
qint32 TSCSenderEDIFACT::NextSendCounter() {
  bool lOK = false;
  qint32 lCounter =
      vContext->Setting(EDISetting(QStringLiteral("SendCounter")), QStringLiteral("0")).toInt(&lOK);
  // A text that is not a number, or one too large for an int, restarts the count, and the send
  // gets number 1.
  if (!lOK) lCounter = 0;
  ++lCounter;
  vContext->SetUserSetting(EDISetting(QStringLiteral("SendCounter")), QString::number(lCounter));
  return lCounter;
}

bool TSCSenderEDIFACT::SendByMailTo(const QString& pRecipient, const QString& pSubject, bool pOutlook,
                                    const QString& pFile) {
  // Both variants are driven through TMailSender, so launcher and arguments are the same and the
  // setting decides just the class.
  std::unique_ptr<TMailSender> lSender;
  if (pOutlook)
    lSender = std::make_unique<TMailSenderOutlook2003>();
  else
    lSender = std::make_unique<TMailSenderMailTO>();
  lSender->SetLauncher(vLauncher);
  return lSender->Send(pRecipient, pSubject, pFile, QString(), QString(), QString());
}

bool TSCSenderEDIFACT::SendByMAPI(const QString& pRecipient, const QString& pSubject, const QString& pFile) {
  TMailSenderMAPI lSender;
  lSender.SetLauncher(vLauncher);
  return lSender.Send(pRecipient, pSubject, pFile, QString(), QString(), QString());
}

// The stored password is tried first, and the dialog appears only when a user name is set but no
// password is stored. Without a user name nothing is asked. Cancelling ends the send before any
// connection is attempted.
bool TSCSenderEDIFACT::SendBySMTP(const QString& pRecipient, const QString& pSubject, const QString& pFile) {
  TSMTPAccount lAccount;
  lAccount.vUser = vContext->Setting(EDISetting(QStringLiteral("SMTPUsername")), QString());
  lAccount.vPassword = vPasswordStore.Load();
  if (!lAccount.vUser.isEmpty() && lAccount.vPassword.isEmpty()) {
    QString lLogin = lAccount.vUser;
    if (!vDialogs.Login ||
        !vDialogs.Login(
            vContext->LString(QStringLiteral("IDEDIFACT_SMTPLoginTitle"), QStringLiteral("Mail-Login")),
            vContext->LString(QStringLiteral("IDEDIFACT_SMTPLoginInfo"),
                              QStringLiteral("Bitte geben Sie Ihr gültiges eMail-Passwort ein.")),
            lLogin, lAccount.vPassword))
      return false;
  }
  lAccount.vHost = vContext->Setting(EDISetting(QStringLiteral("SMTPServer")), QString());
  bool lOK = false;
  lAccount.vPort = vContext->Setting(EDISetting(QStringLiteral("SMTPPort")), QString()).toInt(&lOK);
  if (!lOK) lAccount.vPort = 0;
  TSMTPMessage lMessage;
  lMessage.vFrom = vContext->Setting(EDISetting(QStringLiteral("SMTPSenderMailAdress")), QString());
  lMessage.vTo = pRecipient;
  lMessage.vSubject = pSubject;
  lMessage.vAttachment = pFile;
  // The outcome also decides about the stored password: success saves it, a refused login deletes
  // it, and any other failure leaves it, since the password may well be right.
  const TSMTPOutcome lOutcome = SendSMTPMail(lAccount, lMessage, TWinInetDownload::CAFile());
  if (lOutcome.vResult == smtpSent) {
    // Saved only after the mail was sent, so a mistyped password does not get into the store.
    if (!lAccount.vUser.isEmpty() && !lAccount.vPassword.isEmpty()) vPasswordStore.Store(lAccount.vPassword);
    return true;
  }
  // A refused password would be offered again at every send.
  if (lOutcome.vResult == smtpLoginRefused) vPasswordStore.Forget();
  // Every result other than sent reaches this point, so the user also sees the reason for a
  // refused login.
  if (vDialogs.ShowMessage)
    vDialogs.ShowMessage(lOutcome.vMessage,
                         vContext->LString(QStringLiteral("IDBUTTON_OK"), QStringLiteral("OK")));
  return false;
}
