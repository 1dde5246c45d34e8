/*
 * Passes one mail to a desktop program and reports whether the handover worked. CreateMailSender
 * picks the channel by asking the launcher what is installed, then gives the sender that same
 * launcher. Send turns the mail into an argument list or a mailto: link, runs it through the
 * launcher's functions and logs the result. Nothing here starts a program except through the
 * launcher, whose default set is built from RunMailProgram and xdg-open. Each launcher function
 * may be empty, which counts as a failed send.
 */
#include "shell/MailSender.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "foundation/log/LogInfo.h"

namespace {

void LogSend(const QString& pChannel, bool pOK) {
  TLogInfo::AddLog(QStringLiteral("MailSender\t") + pChannel + QLatin1Char('\t') +
                   (pOK ? QStringLiteral("OK") : QStringLiteral("NOK")));
}

// Runs the program while the caller's window stays responsive. A program
// still running after the wait is a mail client open in front of the user:
// it counts as a success and keeps running. Its QProcess then frees itself
// when the program ends, and is never deleted before: that would kill the
// mail client, also when Lumora ends first.
bool RunMailProgram(const QString& pProgram, const QStringList& pArguments) {
  // On the heap and without a parent, because the process may have to outlive this call.
  auto* lProcess = new QProcess();
  lProcess->setProgram(pProgram);
  lProcess->setArguments(pArguments);
  // Output goes straight to this program's own channels, so no pipe has to be read while the mail
  // client runs.
  lProcess->setProcessChannelMode(QProcess::ForwardedChannels);
  // With the null device as input the program sees end of file at once and cannot wait for typed
  // text.
  lProcess->setStandardInputFile(QProcess::nullDevice());
  lProcess->start();
  if (!lProcess->waitForStarted()) {
    delete lProcess;
    return false;
  }
  // A short program may have ended already during waitForStarted. Its finished signal is then
  // past, and a loop entered now would end only at the time limit.
  if (lProcess->state() != QProcess::NotRunning) {
    QEventLoop lLoop;
    QTimer lLimit;
    lLimit.setSingleShot(true);
    // Whichever comes first ends the loop: the program's end or the 15000 ms limit. Both objects
    // live on the stack, so these connections vanish with them when the block is left.
    QObject::connect(lProcess, &QProcess::finished, &lLoop, &QEventLoop::quit);
    QObject::connect(&lLimit, &QTimer::timeout, &lLoop, &QEventLoop::quit);
    lLimit.start(kMailProgramWaitMs);
    // All events are delivered here, user input included, so the caller's code can be entered
    // again before this function returns.
    lLoop.exec();
  }
  // The state tells which of the two ended the loop. If it was the limit, deletion is tied to the
  // program's end and the pointer is given up here.
  if (lProcess->state() != QProcess::NotRunning) {
    QObject::connect(lProcess, &QProcess::finished, lProcess, &QObject::deleteLater);
    return true;
  }
  // Both tests are needed: the exit code means something only after a normal exit, not after a
  // crash.
  const bool lOK = lProcess->exitStatus() == QProcess::NormalExit && lProcess->exitCode() == 0;
  delete lProcess;
  return lOK;
}

QString Encoded(const QString& pValue, const QByteArray& pKeep = QByteArray()) {
  return QString::fromLatin1(QUrl::toPercentEncoding(pValue, pKeep));
}

// Line breaks of a mail body are CR LF on the wire (RFC 6068, section 5).
QString WithCRLF(QString pText) {
  // The order matters. Everything is first reduced to LF, then expanded once: "a CR LF b CR c"
  // becomes "a LF b LF c" and then has CR LF at both places. Expanding directly would double the
  // CR of breaks that are CR LF already.
  pText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  pText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  pText.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return pText;
}

}  // namespace

TMailLauncher DefaultMailLauncher() {
  TMailLauncher lLauncher;
  lLauncher.FindProgram = [](const QString& pName) { return QStandardPaths::findExecutable(pName); };
  lLauncher.RunProgram = RunMailProgram;
  lLauncher.OpenURL = [](const QUrl& pURL) {
    // Started detached, so true means only that xdg-open was launched, not that a mail client
    // opened. FullyEncoded keeps the percent signs of the link, such as "%26", as they were built.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {pURL.toString(QUrl::FullyEncoded)});
  };
  return lLauncher;
}

TMailSender::TMailSender() : TMailSender(0) {}

TMailSender::TMailSender(quintptr pHWND) : vHWND(pHWND), vLauncher(DefaultMailLauncher()) {}

void TMailSender::AddSetting(const QString& pName, const QString& pValue) {
  // The "=" belongs to the compared prefix, so setting "Port" does not overwrite a pair
  // "PortName=x". Names are compared with regard to case.
  const QString lPrefix = pName + QLatin1Char('=');
  for (QString& lPair : vSettings) {
    if (lPair.startsWith(lPrefix)) {
      lPair = lPrefix + pValue;
      return;
    }
  }
  vSettings << lPrefix + pValue;
}

// ---- MAPI: xdg-email ----------------------------------------------------------

QStringList MAPIMailArguments(const QString& pMailTo, const QString& pSubject, const QString& pAttachment,
                              const QString& pBody) {
  QStringList lArgs{QStringLiteral("--utf8")};
  // Each value is its own list element right after its option, so blanks and quotes in it need no
  // escaping.
  if (!pSubject.isEmpty()) lArgs << QStringLiteral("--subject") << pSubject;
  if (!pBody.isEmpty()) lArgs << QStringLiteral("--body") << pBody;
  if (!pAttachment.isEmpty()) lArgs << QStringLiteral("--attach") << pAttachment;
  if (!pMailTo.isEmpty()) lArgs << QStringLiteral("--to") << pMailTo;
  return lArgs;
}

bool TMailSenderMAPI::ConnectionFound(const TMailLauncher& pLauncher) {
  return pLauncher.FindProgram && !pLauncher.FindProgram(QString::fromLatin1(kXdgEmail)).isEmpty();
}

bool TMailSenderMAPI::Send(const QString& pMailTo, const QString& pSubject, const QString& pAttachment,
                           const QString& pBody, const QString& /*pCC*/, const QString& /*pBCC*/) {
  // The program is looked up again for each send, so one removed since the channel was chosen
  // gives false rather than a start attempt.
  const QString lProgram =
      vLauncher.FindProgram ? vLauncher.FindProgram(QString::fromLatin1(kXdgEmail)) : QString();
  const bool lOK = !lProgram.isEmpty() && vLauncher.RunProgram &&
                   vLauncher.RunProgram(lProgram, MAPIMailArguments(pMailTo, pSubject, pAttachment, pBody));
  LogSend(QStringLiteral("MAPI"), lOK);
  return lOK;
}

// ---- Outlook ------------------------------------------------------------------

bool TMailSenderOutlook2003::ConnectionFound(const TMailLauncher& /*pLauncher*/) { return false; }

bool TMailSenderOutlook2003::Send(const QString&, const QString&, const QString&, const QString&,
                                  const QString&, const QString&) {
  LogSend(QStringLiteral("Outlook"), false);
  return false;
}

// ---- mailto -------------------------------------------------------------------

QString MailToLink(const QString& pMailTo, const QString& pSubject, const QString& pAttachment,
                   const QString& pBody, const QString& pCC, const QString& pBCC) {
  QString lQuery;
  // Every part is added with a leading "&", and the first one is turned into "?" at the end, so no
  // part needs to know whether it comes first. Subject "A&B" and body "x" give
  // "&Subject=A%26B&Body=x", then "?Subject=A%26B&Body=x".
  const auto lAdd = [&lQuery](const char* pName, const QString& pValue) {
    if (!pValue.isEmpty())
      lQuery += QLatin1Char('&') + QLatin1String(pName) + QLatin1Char('=') + Encoded(pValue);
  };
  lAdd("Subject", pSubject);
  lAdd("CC", pCC);
  lAdd("BCC", pBCC);
  lAdd("Body", WithCRLF(pBody));
  if (!pAttachment.isEmpty()) lAdd("Attach", QLatin1Char('"') + pAttachment + QLatin1Char('"'));
  if (!lQuery.isEmpty()) lQuery[0] = QLatin1Char('?');
  // An address keeps "@" and the comma between several addresses.
  return QStringLiteral("mailto:") + Encoded(pMailTo, QByteArrayLiteral("@,")) + lQuery;
}

bool TMailSenderMailTO::ConnectionFound(const TMailLauncher& /*pLauncher*/) { return true; }

bool TMailSenderMailTO::Send(const QString& pMailTo, const QString& pSubject, const QString& pAttachment,
                             const QString& pBody, const QString& pCC, const QString& pBCC) {
  // The link is pure ASCII after percent-encoding, so toLatin1 loses nothing. It is parsed as
  // already encoded; otherwise its percent signs could be read as plain text. Strict mode makes a
  // malformed link invalid instead of repairing it.
  const QUrl lURL = QUrl::fromEncoded(MailToLink(pMailTo, pSubject, pAttachment, pBody, pCC, pBCC).toLatin1(),
                                      QUrl::StrictMode);
  const bool lOK = lURL.isValid() && vLauncher.OpenURL && vLauncher.OpenURL(lURL);
  LogSend(QStringLiteral("mailto"), lOK);
  return lOK;
}

// ---- choice -------------------------------------------------------------------

TMailChannel ChooseMailChannel(bool pMAPIFound, bool pOutlookFound) {
  if (pMAPIFound) return mcMAPI;
  if (pOutlookFound) return mcOutlook2003;
  return mcMailTO;
}

std::unique_ptr<TMailSender> CreateMailSender(quintptr pHWND, const TMailLauncher& pLauncher) {
  std::unique_ptr<TMailSender> lSender;
  switch (ChooseMailChannel(TMailSenderMAPI::ConnectionFound(pLauncher),
                            TMailSenderOutlook2003::ConnectionFound(pLauncher))) {
    case mcMAPI:
      lSender = std::make_unique<TMailSenderMAPI>(pHWND);
      break;
    case mcOutlook2003:
      lSender = std::make_unique<TMailSenderOutlook2003>(pHWND);
      break;
    case mcMailTO:
      lSender = std::make_unique<TMailSenderMailTO>(pHWND);
      break;
  }
  // The constructors install the default launcher, so the caller's must be set afterwards to take
  // effect.
  lSender->SetLauncher(pLauncher);
  return lSender;
}
