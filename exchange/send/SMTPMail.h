#pragma once
// One mail with one attachment over SMTP (libcurl). A login never travels
// in clear: with a user name the connection is TLS from the first byte
// (port 465) or upgraded by STARTTLS before AUTH, and a server without
// STARTTLS gets nothing. Without a login STARTTLS is used whenever the
// server offers it. The server's certificate and host name are checked
// against the system's trust store (and the CA file of the HTTP transfer).
// Neither the password nor the AUTH exchange is ever logged.
#include <QString>

struct TSMTPAccount {
  QString vHost;
  int vPort = 0;  // 0: the protocol's default
  QString vUser;  // empty: no authentication
  QString vPassword;
};

struct TSMTPMessage {
  QString vFrom;
  QString vTo;
  QString vSubject;
  QString vAttachment;  // path of the file sent as attachment
};

enum TSMTPResult { smtpSent, smtpLoginRefused, smtpNoTLS, smtpFailed };

struct TSMTPOutcome {
  TSMTPResult vResult = smtpFailed;
  QString vMessage;  // the client's message on failure
};

inline constexpr int kSMTPConnectTimeoutMs = 3000;
inline constexpr int kSMTPResponseTimeoutS = 30;

// A header text as RFC 2047 encoded words when it is not plain printable
// ASCII; line breaks become blanks.
QByteArray EncodeMailHeaderText(const QString& pText);

// Sends the message; pCAFile adds an authority to the trust store (empty:
// the system's only).
TSMTPOutcome SendSMTPMail(const TSMTPAccount& pAccount, const TSMTPMessage& pMessage, const QString& pCAFile);
