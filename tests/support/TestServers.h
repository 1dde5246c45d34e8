#pragma once
// Small network services that tests and benchmarks start on 127.0.0.1: an
// HTTP or HTTPS origin whose answers a handler gives, a forward proxy with
// a basic-auth login that passes plain requests and CONNECT tunnels, and an
// SMTP sink.
//
// Each listens on a free port in a thread of its own and serves every
// connection in another thread, because the clients under test block while
// they transfer. Stop (also run by the destructor) closes every connection
// and joins every thread, so a test never leaves one behind; a connection
// that stays silent for kIdleLimitMs is dropped, so a broken client cannot
// hold a test either. Plain C++ and OpenSSL, no Qt.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr int kIdleLimitMs = 10000;

// A self-signed certificate and its key, made at run time; it is its own
// authority, so a client trusts it by taking it as CA file.
struct TTestCertificate {
  std::string vCertPem;
  std::string vKeyPem;

  // pSubjectAltName as OpenSSL writes it: "IP:127.0.0.1", "DNS:other.invalid".
  static TTestCertificate Make(const std::string& pSubjectAltName);
  bool WriteCertFile(const std::string& pPath) const;
};

using THeaders = std::vector<std::pair<std::string, std::string>>;

struct THttpRequest {
  std::string vMethod;
  std::string vTarget;
  std::string vHead;  // the request line and headers as received
  THeaders vHeaders;
  std::string vBody;

  // The first header of that name (any case); empty when there is none.
  std::string Header(const std::string& pName) const;
  bool HasHeader(const std::string& pName) const;
};

// How the body goes out.
enum class TBodyMode {
  ContentLength,     // with its length
  UntilClose,        // no length: the body ends with the connection
  Chunked,           // chunked transfer encoding
  ChunkedBrokenOff,  // chunked, but the connection is reset before the last chunk
  ShortOfLength,     // a Content-Length beyond the bytes sent, then a closed connection
};

struct THttpReply {
  int vStatus = 200;
  std::string vReason = "OK";
  THeaders vHeaders;
  std::shared_ptr<const std::string> vBody = std::make_shared<const std::string>();
  TBodyMode vMode = TBodyMode::ContentLength;
  // Reads the request and never answers, until the client or the server ends.
  bool vSilent = false;

  static THttpReply Text(int pStatus, const std::string& pReason, const std::string& pBody);
  static THttpReply Redirect(int pStatus, const std::string& pLocation);
  static THttpReply Silent();
};

using THttpHandler = std::function<THttpReply(const THttpRequest& pRequest)>;

// A port on 127.0.0.1 that nothing listens on (connecting is refused).
int UnusedLocalPort();
// Base64 of the bytes (standard alphabet, "=" padding).
std::string Base64(const std::string& pBytes);

class TTestListener {
 public:
  TTestListener() = default;
  virtual ~TTestListener();
  TTestListener(const TTestListener&) = delete;
  TTestListener& operator=(const TTestListener&) = delete;

  // Listens on a free port of 127.0.0.1; false when that fails.
  bool Start();
  // Ends every connection and joins every thread; Start may follow.
  void Stop();
  int Port() const { return vPort; }

 protected:
  // Serves one accepted connection; the socket is closed afterwards.
  virtual void Serve(int pSocket) = 0;
  // Whether the client still waits: false once it closed or the server stops.
  bool WaitWhileOpen(int pSocket);
  const std::atomic<bool>& StoppingFlag() const { return vStopping; }

 private:
  void AcceptLoop();

  int vListenSocket = -1;
  int vPort = 0;
  std::atomic<bool> vStopping{false};
  std::thread vAcceptThread;
  std::mutex vMutex;
  std::vector<std::thread> vConnections;
  std::set<int> vOpenSockets;
};

// An origin: every request goes to the handler, whose reply is sent with
// "Connection: close". With a certificate it speaks TLS only.
class TTestHttpServer : public TTestListener {
 public:
  explicit TTestHttpServer(THttpHandler pHandler, const TTestCertificate* pCertificate = nullptr);
  ~TTestHttpServer() override;

  // "http://127.0.0.1:<port>" or "https://..." followed by pPath.
  std::string Url(const std::string& pPath) const;
  // Every request that arrived whole, in arrival order.
  std::vector<THttpRequest> Requests() const;
  int RequestCount() const;
  // TLS handshakes that failed (a client refusing the certificate).
  int FailedHandshakes() const { return vFailedHandshakes; }

 protected:
  void Serve(int pSocket) override;

 private:
  THttpHandler vHandler;
  std::shared_ptr<void> vTls;  // SSL_CTX
  mutable std::mutex vRequestMutex;
  std::vector<THttpRequest> vRequests;
  std::atomic<int> vFailedHandshakes{0};
};

// A forward proxy for origins on 127.0.0.1. With a user it asks for the
// login "Basic user:password" (407, keep-alive) before it forwards; the
// login never goes on to the origin.
class TTestProxy : public TTestListener {
 public:
  TTestProxy(std::string pUser, std::string pPassword);
  ~TTestProxy() override;

  struct TEntry {
    std::string vRequestLine;  // "CONNECT 127.0.0.1:443 HTTP/1.1", "GET http://... HTTP/1.1"
    bool vAuthorized;
  };
  std::vector<TEntry> Entries() const;
  // Requests that came with the right login and were passed on.
  int ForwardedCount() const;

 protected:
  void Serve(int pSocket) override;

 private:
  bool Authorized(const THttpRequest& pRequest) const;
  void Tunnel(int pClient, const std::string& pAuthority);
  void Forward(int pClient, const THttpRequest& pRequest);

  std::string vUser;
  std::string vPassword;
  mutable std::mutex vEntryMutex;
  std::vector<TEntry> vEntries;
};

// An SMTP sink: answers EHLO, STARTTLS (with a certificate), AUTH PLAIN
// for one user, MAIL, RCPT, DATA and QUIT, and keeps every mail whole.
// With pImplicitTls the connection is TLS from its first byte.
class TTestSmtpServer : public TTestListener {
 public:
  explicit TTestSmtpServer(const TTestCertificate* pCertificate = nullptr, bool pImplicitTls = false);
  ~TTestSmtpServer() override;

  // AUTH succeeds only with this pair; without it every AUTH is refused.
  void SetLogin(const std::string& pUser, const std::string& pPassword);

  struct TMail {
    std::string vFrom;
    std::vector<std::string> vRecipients;
    std::string vData;  // headers and body as received, dots undone
    bool vOverTls = false;
    std::string vUser;  // who logged in, empty without AUTH
  };
  std::vector<TMail> Mails() const;
  // The commands received (an AUTH line only as "AUTH" and its mechanism).
  std::vector<std::string> Commands() const;
  bool CommandSeen(const std::string& pVerb) const;
  int FailedHandshakes() const { return vFailedHandshakes; }

 protected:
  void Serve(int pSocket) override;

 private:
  std::shared_ptr<void> vTls;  // SSL_CTX
  bool vImplicitTls;
  std::string vUser;
  std::string vPassword;
  mutable std::mutex vMutex;
  std::vector<TMail> vMails;
  std::vector<std::string> vCommands;
  std::atomic<int> vFailedHandshakes{0};
};

}  // namespace testsupport
