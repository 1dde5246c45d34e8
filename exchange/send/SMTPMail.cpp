/*
 * Sends one mail with one attachment through libcurl and turns the outcome into a result code with
 * a message. SendSMTPMail checks its input, configures a curl handle for server, TLS and login,
 * then adds envelope, headers and a two-part body before it runs the transfer. The subject passes
 * through EncodeMailHeaderText, which keeps line breaks out of the headers. Errors leave through
 * Failure, which logs them, while a debug callback notes whether STARTTLS was sent.
 */
#include "exchange/send/SMTPMail.h"

#include <curl/curl.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <memory>

#include "foundation/log/LogInfo.h"

namespace {

// An empty text counts as plain. A tab does not, as it lies below 0x20.
bool IsPlainHeaderText(const QString& pText) {
  for (const QChar lChar : pText) {
    if (lChar.unicode() < 0x20 || lChar.unicode() > 0x7E) return false;
  }
  // "=?" opens an encoded word, so a mail reader could try to decode plain text that contains it;
  // such text gets encoded as well.
  return !pText.contains(QStringLiteral("=?"));
}

// An address goes into a header and the envelope: no line break, no
// angle brackets.
bool IsUsableAddress(const QString& pAddress) {
  if (pAddress.isEmpty()) return false;
  for (const QChar lChar : pAddress) {
    // The limit 0x21 shuts out the blank (0x20) together with the control characters.
    if (lChar.unicode() < 0x21 || lChar == QLatin1Char('<') || lChar == QLatin1Char('>')) return false;
  }
  return true;
}

struct TTranscript {
  bool vStartTlsSent = false;
};

// Only looks whether STARTTLS went out; what passes here is never kept.
int WatchTranscript(CURL*, curl_infotype pType, char* pData, size_t pSize, void* pUser) {
  // curl hands over the commands it sends as HEADER_OUT. The data has no terminating zero, so the
  // size is checked before eight bytes are read.
  if (pType == CURLINFO_HEADER_OUT && pSize >= 8 && QByteArray(pData, 8).toUpper() == "STARTTLS")
    static_cast<TTranscript*>(pUser)->vStartTlsSent = true;
  return 0;
}

struct TCurlDeleter {
  void operator()(CURL* p) const { curl_easy_cleanup(p); }
  void operator()(curl_mime* p) const { curl_mime_free(p); }
  void operator()(curl_slist* p) const { curl_slist_free_all(p); }
};

// Logs and builds the outcome in one step, so the message must not contain the password.
TSMTPOutcome Failure(TSMTPResult pResult, const QString& pMessage) {
  TLogInfo::AddLog(QStringLiteral("SMTP send failed: ") + pMessage);
  return {pResult, pMessage};
}

}  // namespace

QByteArray EncodeMailHeaderText(const QString& pText) {
  QString lText = pText;
  // The pair goes first so that it becomes one blank; replaced singly it would become two. A break
  // left in the text would start a new header line.
  lText.replace(QLatin1String("\r\n"), QLatin1String(" "));
  lText.replace(QLatin1Char('\r'), QLatin1Char(' '));
  lText.replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (IsPlainHeaderText(lText)) return lText.toLatin1();
  // Words of at most 45 bytes of UTF-8 (60 of Base64), whole characters each.
  QByteArray lResult;
  QByteArray lChunk;
  // Closes the current word. The blank between two words only separates them; a decoder drops it
  // when it joins the words.
  auto lFlush = [&] {
    if (lChunk.isEmpty()) return;
    if (!lResult.isEmpty()) lResult += ' ';
    lResult += "=?UTF-8?B?" + lChunk.toBase64() + "?=";
    lChunk.clear();
  };
  for (qsizetype i = 0; i < lText.size(); ++i) {
    QString lChar(lText.at(i));
    // A character outside the basic plane takes two UTF-16 units. They are converted together,
    // since half a pair has no valid UTF-8 form.
    if (lText.at(i).isHighSurrogate() && i + 1 < lText.size()) lChar += lText.at(++i);
    const QByteArray lBytes = lChar.toUtf8();
    // Flushes before the limit is passed, not after. With 30 times "ä" (2 bytes each), 22 fill 44
    // bytes; the next would make 46, so a second word takes the other 8. A full word has 60
    // characters of Base64 plus 12 of framing, 72 in total, within the 75 that RFC 2047 allows.
    if (lChunk.size() + lBytes.size() > 45) lFlush();
    lChunk += lBytes;
  }
  lFlush();
  return lResult;
}

// Blocks the calling thread until the transfer has ended. The input checks come first, so unusable
// input fails before a connection is opened.
TSMTPOutcome SendSMTPMail(const TSMTPAccount& pAccount, const TSMTPMessage& pMessage,
                          const QString& pCAFile) {
  if (pAccount.vHost.isEmpty()) return Failure(smtpFailed, QStringLiteral("no SMTP server set"));
  if (!IsUsableAddress(pMessage.vFrom) || !IsUsableAddress(pMessage.vTo))
    return Failure(smtpFailed, QStringLiteral("sender or recipient address not usable"));
  if (!QFileInfo(pMessage.vAttachment).isFile())
    return Failure(smtpFailed, QStringLiteral("attachment missing: ") + pMessage.vAttachment);
  std::unique_ptr<CURL, TCurlDeleter> lCurl(curl_easy_init());
  if (!lCurl) return Failure(smtpFailed, QStringLiteral("SMTP client not available"));
  CURL* c = lCurl.get();
  const bool lImplicitTls = pAccount.vPort == 465;
  QByteArray lUrl = (lImplicitTls ? "smtps://" : "smtp://") + QUrl::toAce(pAccount.vHost);
  // QUrl::toAce gives an empty result for a name it cannot convert; the host then goes into the
  // URL as it was entered.
  if (lUrl.endsWith("://")) lUrl += pAccount.vHost.toUtf8();
  if (pAccount.vPort > 0) lUrl += ':' + QByteArray::number(pAccount.vPort);
  const bool lLogin = !pAccount.vUser.isEmpty();
  char lErrorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, lErrorBuffer);
  curl_easy_setopt(c, CURLOPT_URL, lUrl.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // With a login, ALL makes curl give up when TLS cannot be had, which comes back below as
  // smtpNoTLS. TRY goes on in clear text, acceptable here because no password is sent.
  curl_easy_setopt(c, CURLOPT_USE_SSL, long(lLogin ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  const QByteArray lCAFile = pCAFile.toLocal8Bit();
  if (!lCAFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, lCAFile.constData());
  // These limit the connecting (3 s) and the wait for a server response (30 s), not the length of
  // the whole transfer.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(kSMTPConnectTimeoutMs));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(kSMTPResponseTimeoutS));
  const QByteArray lUser = pAccount.vUser.toUtf8();
  QByteArray lPassword = pAccount.vPassword.toUtf8();
  if (lLogin) {
    curl_easy_setopt(c, CURLOPT_USERNAME, lUser.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, lPassword.constData());
  }
  TTranscript lTranscript;
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, WatchTranscript);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, &lTranscript);
  // curl calls the debug function only in verbose mode. The function set above also replaces
  // curl's default output to stderr, so it has to stay set while this is on.
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

  const QByteArray lFrom = pMessage.vFrom.toUtf8();
  const QByteArray lTo = pMessage.vTo.toUtf8();
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, ("<" + lFrom + ">").constData());
  // curl keeps a pointer to this list and to the header list below, not a copy, so both must live
  // until the transfer is done.
  std::unique_ptr<curl_slist, TCurlDeleter> lRecipients(
      curl_slist_append(nullptr, ("<" + lTo + ">").constData()));
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, lRecipients.get());

  curl_slist* lHeaders = nullptr;
  for (const QByteArray& lLine :
       {"From: " + lFrom, "Reply-To: " + lFrom, "To: " + lTo,
        "Subject: " + EncodeMailHeaderText(pMessage.vSubject), "Disposition-Notification-To: " + lFrom,
        QByteArray("X-Priority: 3"), QByteArray("MIME-Version: 1.0")})
    lHeaders = curl_slist_append(lHeaders, lLine.constData());
  std::unique_ptr<curl_slist, TCurlDeleter> lHeaderList(lHeaders);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, lHeaders);

  std::unique_ptr<curl_mime, TCurlDeleter> lMime(curl_mime_init(c));
  curl_mimepart* lBody = curl_mime_addpart(lMime.get());
  // The empty text part comes first, so the file follows it as the attachment.
  curl_mime_data(lBody, "", 0);
  curl_mime_type(lBody, "text/plain; charset=\"iso-8859-1\"");
  curl_mimepart* lFile = curl_mime_addpart(lMime.get());
  const QByteArray lPath = QFile::encodeName(pMessage.vAttachment);
  curl_mime_filedata(lFile, lPath.constData());
  // curl_mime_filedata sets a file name of its own from the path, so this call has to come after
  // it to take effect.
  curl_mime_filename(lFile, QFileInfo(pMessage.vAttachment).fileName().toUtf8().constData());
  curl_mime_type(lFile, "application/octet-stream");
  curl_mime_encoder(lFile, "base64");
  curl_easy_setopt(c, CURLOPT_MIMEPOST, lMime.get());

  const CURLcode lCode = curl_easy_perform(c);
  lPassword.fill('\0');
  if (lCode == CURLE_OK) {
    // Over smtps no STARTTLS is sent, so the flag means something only for the other ports.
    if (!lImplicitTls && !lTranscript.vStartTlsSent)
      TLogInfo::AddLog(
          QStringLiteral("SMTP: the server offers no STARTTLS, mail sent without TLS (no login)"));
    return {smtpSent, QString()};
  }
  // The buffer holds the detailed text when curl wrote one; otherwise the general text for the
  // code is used.
  const QString lMessage = QString::fromUtf8(lErrorBuffer[0] ? lErrorBuffer : curl_easy_strerror(lCode));
  if (lCode == CURLE_LOGIN_DENIED) return Failure(smtpLoginRefused, lMessage);
  if (lCode == CURLE_USE_SSL_FAILED) return Failure(smtpNoTLS, lMessage);
  return Failure(smtpFailed, lMessage);
}
