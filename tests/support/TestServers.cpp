/*
 * Runs small HTTP, proxy and SMTP servers on the loopback address, so that client code can be
 * driven against real sockets and real TLS. The listener owns the socket and accept thread and
 * gives each accepted connection its own thread, which runs the derived class's Serve. Serve wraps
 * the socket in a TConnection, reads a request or command lines, records them under a mutex and
 * answers. A shared stop flag, looked at between short polls, ends the loops. Each derived
 * destructor must call Stop itself, because running threads still use that class's members and its
 * Serve.
 */
#include "TestServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>

namespace testsupport {

namespace {

// A waiting loop looks at the stop flag once per slice, so this bounds how long a quiet connection
// or the accept loop takes to notice Stop.
constexpr int kPollSliceMs = 50;
// The limit on a request head is tested before each further read, so the collected data can pass
// it by up to one read buffer before the request is refused.
constexpr size_t kMaxHead = 64 * 1024;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string pText) {
  std::transform(pText.begin(), pText.end(), pText.begin(), [](unsigned char c) { return std::tolower(c); });
  return pText;
}

// A text of blanks alone gives an empty string; without that early return, substr would be called
// with npos and throw.
std::string Trim(const std::string& pText) {
  const size_t lBegin = pText.find_first_not_of(" \t");
  if (lBegin == std::string::npos) return std::string();
  return pText.substr(lBegin, pText.find_last_not_of(" \t") - lBegin + 1);
}

// One accepted connection, plain or TLS. Reads wait in short slices, so
// that a stopping server or an idle client ends them.
class TConnection {
 public:
  TConnection(int pSocket, SSL* pSsl, const std::atomic<bool>& pStopping)
      : vSocket(pSocket), vSsl(pSsl), vStopping(pStopping) {}
  // Frees the TLS state but leaves the socket open: the listener's connection thread closes it
  // after Serve. That is why Tunnel and Forward can put a second TConnection on the same socket.
  ~TConnection() {
    if (vSsl) SSL_free(vSsl);
  }

  // Up to pMax bytes; 0 at the end, when idle too long or when stopping.
  size_t Read(char* pBuffer, size_t pMax) {
    // The idle time is counted per call, so a client that keeps sending, however slowly, does not
    // run into the limit. An interrupted poll counts as a full slice.
    int lWaited = 0;
    while (!vStopping) {
      // Bytes that OpenSSL has already decrypted no longer show up in poll. Without asking
      // SSL_pending first, the loop would wait for data it already holds.
      if (!vSsl || SSL_pending(vSsl) == 0) {
        pollfd lPoll{vSocket, POLLIN, 0};
        const int lReady = poll(&lPoll, 1, kPollSliceMs);
        if (lReady < 0 && errno != EINTR) return 0;
        if (lReady <= 0) {
          if ((lWaited += kPollSliceMs) >= kIdleLimitMs) return 0;
          continue;
        }
      }
      if (vSsl) {
        const int n = SSL_read(vSsl, pBuffer, int(pMax));
        if (n > 0) return size_t(n);
        const int lError = SSL_get_error(vSsl, n);
        // A TLS record can arrive in part or carry no application data; the loop then goes back to
        // poll rather than taking this for the end.
        if (lError == SSL_ERROR_WANT_READ) continue;
        return 0;
      }
      const ssize_t n = recv(vSocket, pBuffer, pMax, 0);
      if (n < 0 && errno == EINTR) continue;
      return n > 0 ? size_t(n) : 0;
    }
    return 0;
  }

  // Sends everything or returns false, also when the server stops with bytes left over. An empty
  // text counts as written.
  bool Write(const char* pData, size_t pSize) {
    while (pSize > 0 && !vStopping) {
      if (vSsl) {
        // SSL_write takes an int, so large bodies go out in pieces of at most 1 MiB (1 << 20).
        const int n = SSL_write(vSsl, pData, int(std::min<size_t>(pSize, 1 << 20)));
        if (n <= 0) return false;
        pData += n;
        pSize -= size_t(n);
        continue;
      }
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
      // SIGPIPE.
      const ssize_t n = send(vSocket, pData, pSize, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      pData += n;
      pSize -= size_t(n);
    }
    return pSize == 0;
  }
  bool Write(const std::string& pText) { return Write(pText.data(), pText.size()); }
  // Continues over TLS (STARTTLS); false when the handshake failed.
  bool StartTls(SSL* pSsl) {
    // The connection takes over pSsl before the handshake, so the destructor frees it even when
    // SSL_accept fails; the caller must not free it.
    vSsl = pSsl;
    SSL_set_fd(vSsl, vSocket);
    return SSL_accept(vSsl) == 1;
  }
  bool IsTls() const { return vSsl != nullptr; }

  // The end of a whole answer: TLS says so before the socket closes.
  void CloseCleanly() {
    if (vSsl) SSL_shutdown(vSsl);
    shutdown(vSocket, SHUT_WR);
  }
  // A broken-off answer: the connection just ends.
  void Abort() {
    // Lingering switched on with a time of zero makes the later close drop unsent data and reset
    // the connection, so the client sees an error and not an orderly end.
    linger lLinger{1, 0};
    setsockopt(vSocket, SOL_SOCKET, SO_LINGER, &lLinger, sizeof lLinger);
  }

  // Reads a request head and, by its Content-Length, the body. Bytes past
  // them (a pipelined request, a tunnel's first bytes) stay in pRest.
  bool ReadRequest(THttpRequest& pRequest, std::string& pRest) {
    // Starts with what the previous call left over, so a second request that came in the same
    // packet is not lost. pRest is filled again only on success.
    std::string lData = std::move(pRest);
    size_t lEnd;
    char lBuffer[16384];
    while ((lEnd = lData.find("\r\n\r\n")) == std::string::npos) {
      if (lData.size() > kMaxHead) return false;
      const size_t n = Read(lBuffer, sizeof lBuffer);
      if (n == 0) return false;
      lData.append(lBuffer, n);
    }
    pRequest = THttpRequest();
    // The kept head includes the blank line, hence the four bytes of the closing "\r\n\r\n".
    pRequest.vHead = lData.substr(0, lEnd + 4);
    size_t lLineEnd = pRequest.vHead.find("\r\n");
    const std::string lFirst = pRequest.vHead.substr(0, lLineEnd);
    const size_t lSpace1 = lFirst.find(' ');
    // The target lies between the first and the last space: in "GET /a HTTP/1.1" these are at 3
    // and 6, which gives "/a". A line with a single space has both at the same place and is
    // refused.
    const size_t lSpace2 = lFirst.rfind(' ');
    if (lSpace1 == std::string::npos || lSpace2 <= lSpace1) return false;
    pRequest.vMethod = lFirst.substr(0, lSpace1);
    pRequest.vTarget = lFirst.substr(lSpace1 + 1, lSpace2 - lSpace1 - 1);
    // lEnd is where the last header line's own line break begins, so the loop stops before the
    // blank line. With no headers lPos starts past lEnd and the loop does not run.
    for (size_t lPos = lLineEnd + 2; lPos < lEnd;) {
      lLineEnd = pRequest.vHead.find("\r\n", lPos);
      const std::string lLine = pRequest.vHead.substr(lPos, lLineEnd - lPos);
      const size_t lColon = lLine.find(':');
      if (lColon != std::string::npos)
        pRequest.vHeaders.emplace_back(Trim(lLine.substr(0, lColon)), Trim(lLine.substr(lColon + 1)));
      lPos = lLineEnd + 2;
    }
    const std::string lLength = pRequest.Header("Content-Length");
    // Without a Content-Length the body counts as empty, and whatever follows the head goes to
    // pRest. A chunked request body is not decoded.
    const size_t lBodySize = lLength.empty() ? 0 : std::stoul(lLength);
    lData.erase(0, lEnd + 4);
    while (lData.size() < lBodySize) {
      const size_t n = Read(lBuffer, sizeof lBuffer);
      if (n == 0) return false;
      lData.append(lBuffer, n);
    }
    pRequest.vBody = lData.substr(0, lBodySize);
    pRest = lData.substr(lBodySize);
    return true;
  }

  int Socket() const { return vSocket; }

 private:
  // Borrowed: the connection reads, writes and shuts down this socket but does not close it.
  int vSocket;
  // Owned, and null on a plain connection; StartTls sets it later when a client changes over in
  // mid-session.
  SSL* vSsl;
  // Refers to the server's own flag, so the server must outlive the connection; Stop sees to that
  // by joining the threads.
  const std::atomic<bool>& vStopping;
};

std::string StatusLine(int pStatus, const std::string& pReason) {
  return "HTTP/1.1 " + std::to_string(pStatus) + " " + pReason + "\r\n";
}

// Builds the answer by its body mode. ShortOfLength announces 1000 bytes more than it sends, so a
// 20-byte body is declared as 1020 and then ends early. A mode without a length or chunk header
// lets the close of the connection mark the end of the body. pReply.vBody must point to a string.
void SendReply(TConnection& pConnection, const THttpReply& pReply) {
  const std::string& lBody = *pReply.vBody;
  std::string lHead = StatusLine(pReply.vStatus, pReply.vReason);
  for (const auto& [lName, lValue] : pReply.vHeaders) lHead += lName + ": " + lValue + "\r\n";
  const bool lChunked = pReply.vMode == TBodyMode::Chunked || pReply.vMode == TBodyMode::ChunkedBrokenOff;
  if (pReply.vMode == TBodyMode::ContentLength)
    lHead += "Content-Length: " + std::to_string(lBody.size()) + "\r\n";
  else if (pReply.vMode == TBodyMode::ShortOfLength)
    lHead += "Content-Length: " + std::to_string(lBody.size() + 1000) + "\r\n";
  else if (lChunked)
    lHead += "Transfer-Encoding: chunked\r\n";
  // One answer per connection: the client is told so here, and the connection ends after the body.
  lHead += "Connection: close\r\n\r\n";
  if (!pConnection.Write(lHead)) return;

  if (!lChunked) {
    if (!pConnection.Write(lBody)) return;
  } else {
    // Two chunks, so that a broken-off answer has delivered part of its body.
    const size_t lHalf = lBody.size() / 2;
    // A 5-byte body goes out as chunks of 2 and 3 bytes, with their sizes written in hexadecimal.
    for (const std::string& lPart : {lBody.substr(0, lHalf), lBody.substr(lHalf)}) {
      // A chunk of size zero means the end of the body in HTTP, so an empty half must not be sent.
      // A 1-byte body has an empty first half and goes out as one chunk.
      if (lPart.empty()) continue;
      char lSize[32];
      std::snprintf(lSize, sizeof lSize, "%zx\r\n", lPart.size());
      if (!pConnection.Write(lSize) || !pConnection.Write(lPart) || !pConnection.Write("\r\n")) return;
      // Stops after the first chunk sent and leaves out the closing zero chunk, so the client can
      // tell that the body is incomplete.
      if (pReply.vMode == TBodyMode::ChunkedBrokenOff) break;
    }
    if (pReply.vMode == TBodyMode::Chunked) pConnection.Write("0\r\n\r\n");
  }
  if (pReply.vMode == TBodyMode::ChunkedBrokenOff)
    pConnection.Abort();
  else
    pConnection.CloseCleanly();
}

// Returns a connected socket that the caller must close, or -1.
int ConnectLocal(int pPort) {
  const int lSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (lSocket < 0) return -1;
  sockaddr_in lAddress{};
  lAddress.sin_family = AF_INET;
  lAddress.sin_port = htons(uint16_t(pPort));
  lAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(lSocket, reinterpret_cast<sockaddr*>(&lAddress), sizeof lAddress) != 0) {
    close(lSocket);
    return -1;
  }
  return lSocket;
}

// "127.0.0.1:8080" or "http://127.0.0.1:8080/..." gives 8080 for the
// loopback address only; 0 for anything else, which the proxy refuses.
int LoopbackPort(std::string pAuthority) {
  const size_t lScheme = pAuthority.find("://");
  if (lScheme != std::string::npos) pAuthority.erase(0, lScheme + 3);
  pAuthority = pAuthority.substr(0, pAuthority.find('/'));
  const std::string lHost = "127.0.0.1:";
  // rfind from position 0 can only match at the start, so this tests for the prefix. A host name
  // such as "localhost" is refused too.
  if (pAuthority.rfind(lHost, 0) != 0) return 0;
  return std::atoi(pAuthority.c_str() + lHost.size());
}

// Copies bytes both ways until one side ends.
void Relay(TConnection& pClient, int pServer, const std::atomic<bool>& pStopping) {
  char lBuffer[65536];
  int lIdle = 0;
  while (!pStopping && lIdle < kIdleLimitMs) {
    pollfd lPoll[2] = {{pClient.Socket(), POLLIN, 0}, {pServer, POLLIN, 0}};
    const int lReady = poll(lPoll, 2, kPollSliceMs);
    if (lReady < 0 && errno != EINTR) return;
    if (lReady <= 0) {
      lIdle += kPollSliceMs;
      continue;
    }
    // Traffic in either direction restarts the idle time.
    lIdle = 0;
    for (int i = 0; i < 2; ++i) {
      // A hang-up or error also leads to recv, which first hands over data still waiting and then
      // reports the end.
      if (!(lPoll[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const int lFrom = lPoll[i].fd;
      const int lTo = i == 0 ? pServer : pClient.Socket();
      const ssize_t n = recv(lFrom, lBuffer, sizeof lBuffer, 0);
      if (n <= 0) return;
      // send may take only part of the buffer, so the rest is offered again until all n bytes are
      // through.
      for (ssize_t lSent = 0; lSent < n;) {
        const ssize_t w = send(lTo, lBuffer + lSent, size_t(n - lSent), MSG_NOSIGNAL);
        if (w <= 0) return;
        lSent += w;
      }
    }
  }
}

// A server context holding the certificate and its key.
std::shared_ptr<void> MakeServerContext(const TTestCertificate& pCertificate) {
  SSL_CTX* lContext = SSL_CTX_new(TLS_server_method());
  BIO* lCertBio = BIO_new_mem_buf(pCertificate.vCertPem.data(), int(pCertificate.vCertPem.size()));
  BIO* lKeyBio = BIO_new_mem_buf(pCertificate.vKeyPem.data(), int(pCertificate.vKeyPem.size()));
  X509* lCert = PEM_read_bio_X509(lCertBio, nullptr, nullptr, nullptr);
  EVP_PKEY* lKey = PEM_read_bio_PrivateKey(lKeyBio, nullptr, nullptr, nullptr);
  SSL_CTX_use_certificate(lContext, lCert);
  SSL_CTX_use_PrivateKey(lContext, lKey);
  X509_free(lCert);
  EVP_PKEY_free(lKey);
  BIO_free(lCertBio);
  BIO_free(lKeyBio);
  return std::shared_ptr<void>(lContext, [](void* p) { SSL_CTX_free(static_cast<SSL_CTX*>(p)); });
}

}  // namespace

// ---------------------------------------------------------------- helpers

TTestCertificate TTestCertificate::Make(const std::string& pSubjectAltName) {
  TTestCertificate lResult;
  EVP_PKEY* lKey = EVP_EC_gen("P-256");
  X509* lCert = X509_new();
  unsigned char lSerial[8];
  RAND_bytes(lSerial, sizeof lSerial);
  // With the top bit cleared, the random serial number fits into eight bytes as a positive ASN.1
  // integer and needs no leading zero byte.
  lSerial[0] &= 0x7F;
  BIGNUM* lSerialNumber = BN_bin2bn(lSerial, sizeof lSerial, nullptr);
  BN_to_ASN1_INTEGER(lSerialNumber, X509_get_serialNumber(lCert));
  BN_free(lSerialNumber);
  // The field counts from zero, so 2 stands for X.509 version 3, which extensions require.
  X509_set_version(lCert, 2);
  // Valid from an hour ago, so that a small difference between clocks does not make the
  // certificate not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(lCert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(lCert), 30L * 24 * 3600);
  X509_set_pubkey(lCert, lKey);
  X509_NAME* lName = X509_get_subject_name(lCert);
  X509_NAME_add_entry_by_txt(lName, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Lumora test server"), -1, -1, 0);
  // Issuer and subject are the same name, and the certificate is signed with its own key below. A
  // client can therefore trust it by taking this one certificate as its authority.
  X509_set_issuer_name(lCert, lName);
  X509V3_CTX lContext;
  X509V3_set_ctx_nodb(&lContext);
  X509V3_set_ctx(&lContext, lCert, lCert, nullptr, nullptr, 0);
  const std::pair<int, std::string> kExtensions[] = {
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
      {NID_subject_key_identifier, "hash"},
      {NID_subject_alt_name, pSubjectAltName},
  };
  for (const auto& [lNid, lValue] : kExtensions) {
    X509_EXTENSION* lExtension = X509V3_EXT_conf_nid(nullptr, &lContext, lNid, lValue.c_str());
    // A value OpenSSL cannot parse yields no extension, and the certificate is made without it.
    if (lExtension) {
      X509_add_ext(lCert, lExtension, -1);
      X509_EXTENSION_free(lExtension);
    }
  }
  // The signature covers everything set so far, so any further field or extension has to be added
  // above this line.
  X509_sign(lCert, lKey, EVP_sha256());

  const auto lToText = [](BIO* pBio) {
    char* lData = nullptr;
    const long lSize = BIO_get_mem_data(pBio, &lData);
    // lData points into the BIO's own memory, so the text is copied before the BIO is freed.
    std::string lText(lData, size_t(lSize));
    BIO_free(pBio);
    return lText;
  };
  BIO* lCertBio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(lCertBio, lCert);
  lResult.vCertPem = lToText(lCertBio);
  BIO* lKeyBio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(lKeyBio, lKey, nullptr, nullptr, 0, nullptr, nullptr);
  lResult.vKeyPem = lToText(lKeyBio);
  X509_free(lCert);
  EVP_PKEY_free(lKey);
  return lResult;
}

// Writes the certificate alone, without the key, for a client to load as its trusted authority. An
// existing file is replaced.
bool TTestCertificate::WriteCertFile(const std::string& pPath) const {
  std::ofstream lFile(pPath, std::ios::binary | std::ios::trunc);
  lFile << vCertPem;
  return bool(lFile);
}

// Names are compared without regard to case, and the first match wins. A missing header and an
// empty one both give an empty string; HasHeader tells them apart.
std::string THttpRequest::Header(const std::string& pName) const {
  const std::string lName = Lower(pName);
  for (const auto& [lKey, lValue] : vHeaders)
    if (Lower(lKey) == lName) return lValue;
  return std::string();
}

bool THttpRequest::HasHeader(const std::string& pName) const {
  const std::string lName = Lower(pName);
  return std::any_of(vHeaders.begin(), vHeaders.end(),
                     [&](const auto& h) { return Lower(h.first) == lName; });
}

THttpReply THttpReply::Text(int pStatus, const std::string& pReason, const std::string& pBody) {
  THttpReply lReply;
  lReply.vStatus = pStatus;
  lReply.vReason = pReason;
  lReply.vHeaders = {{"Content-Type", "text/plain; charset=utf-8"}};
  lReply.vBody = std::make_shared<const std::string>(pBody);
  return lReply;
}

THttpReply THttpReply::Redirect(int pStatus, const std::string& pLocation) {
  THttpReply lReply = Text(pStatus, "Moved", "moved");
  lReply.vHeaders.emplace_back("Location", pLocation);
  return lReply;
}

// Makes a reply that is never sent: the server sees vSilent before it looks at the status or body
// and holds the connection open without a word.
THttpReply THttpReply::Silent() {
  THttpReply lReply;
  lReply.vSilent = true;
  return lReply;
}

// Binding to port 0 lets the system choose a free port, which is then read back and released.
// Nothing reserves it afterwards, so it suits tests that need a refused connection. Returns 0 when
// no port could be had.
int UnusedLocalPort() {
  const int lSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in lAddress{};
  lAddress.sin_family = AF_INET;
  lAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t lLength = sizeof lAddress;
  int lPort = 0;
  if (bind(lSocket, reinterpret_cast<sockaddr*>(&lAddress), sizeof lAddress) == 0 &&
      getsockname(lSocket, reinterpret_cast<sockaddr*>(&lAddress), &lLength) == 0)
    lPort = ntohs(lAddress.sin_port);
  close(lSocket);
  return lPort;
}

std::string Base64(const std::string& pBytes) {
  // Four characters for every three bytes begun, plus one for the null that EVP_EncodeBlock
  // writes. Five bytes need 4 * 2 + 1 = 9, and the resize then cuts the text to the 8 characters
  // returned.
  std::string lText(4 * ((pBytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(lText.data()),
                                reinterpret_cast<const unsigned char*>(pBytes.data()), int(pBytes.size()));
  lText.resize(size_t(n));
  return lText;
}

// ---------------------------------------------------------------- listener

TTestListener::~TTestListener() { Stop(); }

// Can be called again: a running server is stopped first, and the new one gets a new port chosen
// by the system. The socket already listens when this returns, so a client may connect at once,
// even before the accept thread has run.
bool TTestListener::Start() {
  Stop();
  // A client that goes away mid-answer must not end the test program.
  signal(SIGPIPE, SIG_IGN);
  vListenSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (vListenSocket < 0) return false;
  const int lOn = 1;
  setsockopt(vListenSocket, SOL_SOCKET, SO_REUSEADDR, &lOn, sizeof lOn);
  sockaddr_in lAddress{};
  lAddress.sin_family = AF_INET;
  lAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t lLength = sizeof lAddress;
  if (bind(vListenSocket, reinterpret_cast<sockaddr*>(&lAddress), sizeof lAddress) != 0 ||
      listen(vListenSocket, 64) != 0 ||
      getsockname(vListenSocket, reinterpret_cast<sockaddr*>(&lAddress), &lLength) != 0) {
    close(vListenSocket);
    vListenSocket = -1;
    return false;
  }
  vPort = ntohs(lAddress.sin_port);
  // The flag must be cleared before the thread starts, or AcceptLoop would end at once after an
  // earlier Stop.
  vStopping = false;
  vAcceptThread = std::thread([this] { AcceptLoop(); });
  return true;
}

// Does nothing when the server is not running, so the derived and the base destructor can both
// call it.
void TTestListener::Stop() {
  if (vListenSocket < 0) return;
  vStopping = true;
  // Once the accept thread has ended, no new connection can appear, so the list taken below is
  // complete.
  if (vAcceptThread.joinable()) vAcceptThread.join();
  std::vector<std::thread> lThreads;
  {
    std::lock_guard<std::mutex> lLock(vMutex);
    // Wakes threads blocked in a TLS handshake or a read, which do not look at the stop flag while
    // they wait.
    for (const int lSocket : vOpenSockets) shutdown(lSocket, SHUT_RDWR);
    lThreads.swap(vConnections);
  }
  // Joined with the mutex released, because each connection thread locks it at its end to take its
  // socket off the list; holding it here would block both sides.
  for (std::thread& t : lThreads) t.join();
  close(vListenSocket);
  vListenSocket = -1;
}

void TTestListener::AcceptLoop() {
  while (!vStopping) {
    pollfd lPoll{vListenSocket, POLLIN, 0};
    if (poll(&lPoll, 1, kPollSliceMs) <= 0) continue;
    const int lSocket = accept4(vListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (lSocket < 0) continue;
    const int lOn = 1;
    // Small writes go out at once instead of waiting to be joined with later ones.
    setsockopt(lSocket, IPPROTO_TCP, TCP_NODELAY, &lOn, sizeof lOn);
    // The lock is held until the thread is in the list; a connection that ends at once waits for
    // it before removing its socket.
    std::lock_guard<std::mutex> lLock(vMutex);
    vOpenSockets.insert(lSocket);
    vConnections.emplace_back([this, lSocket] {
      Serve(lSocket);
      std::lock_guard<std::mutex> lInner(vMutex);
      // The socket leaves the set and is closed under one lock. Otherwise Stop could shut down a
      // number that the system has already given to another socket.
      vOpenSockets.erase(lSocket);
      close(lSocket);
    });
  }
}

// Waits until the client closes, the idle limit is reached or the server stops. It only peeks, so
// bytes the client sends stay unread.
bool TTestListener::WaitWhileOpen(int pSocket) {
  char lByte;
  for (int lWaited = 0; !vStopping && lWaited < kIdleLimitMs; lWaited += kPollSliceMs) {
    pollfd lPoll{pSocket, POLLIN, 0};
    if (poll(&lPoll, 1, kPollSliceMs) > 0 && recv(pSocket, &lByte, 1, MSG_PEEK) <= 0) return false;
  }
  return false;
}

// ---------------------------------------------------------------- origin

TTestHttpServer::TTestHttpServer(THttpHandler pHandler, const TTestCertificate* pCertificate)
    : vHandler(std::move(pHandler)) {
  // Without a certificate vTls stays null, which makes Serve speak plain HTTP and Url give "http".
  if (pCertificate) vTls = MakeServerContext(*pCertificate);
}

TTestHttpServer::~TTestHttpServer() { Stop(); }

std::string TTestHttpServer::Url(const std::string& pPath) const {
  return std::string(vTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port()) + pPath;
}

// Returns a copy made under the lock, so a test can look through it while connections go on adding
// requests.
std::vector<THttpRequest> TTestHttpServer::Requests() const {
  std::lock_guard<std::mutex> lLock(vRequestMutex);
  return vRequests;
}

int TTestHttpServer::RequestCount() const {
  std::lock_guard<std::mutex> lLock(vRequestMutex);
  return int(vRequests.size());
}

// Serves one request per connection. The handler runs on the connection's thread with no lock
// held, so parallel connections can call it at the same time, and anything it shares needs its own
// protection.
void TTestHttpServer::Serve(int pSocket) {
  SSL* lSsl = nullptr;
  if (vTls) {
    lSsl = SSL_new(static_cast<SSL_CTX*>(vTls.get()));
    SSL_set_fd(lSsl, pSocket);
    // SSL_accept blocks outside the polling loop, so the socket gets a receive timeout; without it
    // a client that connects and stays silent would hold the thread until Stop. The limit is cut
    // to whole seconds.
    timeval lTimeout{kIdleLimitMs / 1000, 0};
    setsockopt(pSocket, SOL_SOCKET, SO_RCVTIMEO, &lTimeout, sizeof lTimeout);
    if (SSL_accept(lSsl) != 1) {
      ++vFailedHandshakes;
      ERR_clear_error();
      // No TConnection owns the TLS state yet, so it has to be freed by hand on this path.
      SSL_free(lSsl);
      return;
    }
  }
  TConnection lConnection(pSocket, lSsl, StoppingFlag());
  THttpRequest lRequest;
  std::string lRest;
  if (!lConnection.ReadRequest(lRequest, lRest)) return;
  {
    std::lock_guard<std::mutex> lLock(vRequestMutex);
    // Recorded before the answer is made, so a client that has its answer can count on finding its
    // request in the list.
    vRequests.push_back(lRequest);
  }
  const THttpReply lReply = vHandler(lRequest);
  if (lReply.vSilent) {
    WaitWhileOpen(pSocket);
    return;
  }
  SendReply(lConnection, lReply);
}

// ---------------------------------------------------------------- proxy

TTestProxy::TTestProxy(std::string pUser, std::string pPassword)
    : vUser(std::move(pUser)), vPassword(std::move(pPassword)) {}

TTestProxy::~TTestProxy() { Stop(); }

std::vector<TTestProxy::TEntry> TTestProxy::Entries() const {
  std::lock_guard<std::mutex> lLock(vEntryMutex);
  return vEntries;
}

// Counts the requests that passed the login check. One that was then answered with 502 because its
// target could not be reached is among them.
int TTestProxy::ForwardedCount() const {
  std::lock_guard<std::mutex> lLock(vEntryMutex);
  return int(std::count_if(vEntries.begin(), vEntries.end(), [](const TEntry& e) { return e.vAuthorized; }));
}

// An empty user name opens the proxy to all. Otherwise the header must match to the letter: user
// "a" with password "b" requires "Basic YTpi".
bool TTestProxy::Authorized(const THttpRequest& pRequest) const {
  if (vUser.empty()) return true;
  return pRequest.Header("Proxy-Authorization") == "Basic " + Base64(vUser + ":" + vPassword);
}

// Repeats only while the login is missing or wrong; the first authorized request is tunnelled or
// forwarded, and then the connection ends.
void TTestProxy::Serve(int pSocket) {
  TConnection lClient(pSocket, nullptr, StoppingFlag());
  std::string lRest;
  for (;;) {
    THttpRequest lRequest;
    if (!lClient.ReadRequest(lRequest, lRest)) return;
    const bool lAuthorized = Authorized(lRequest);
    {
      std::lock_guard<std::mutex> lLock(vEntryMutex);
      // Only the request line is kept, so the headers, and the login in them, stay out of the
      // entries.
      vEntries.push_back({lRequest.vHead.substr(0, lRequest.vHead.find("\r\n")), lAuthorized});
    }
    if (!lAuthorized) {
      // The connection stays, so that the client can send its login on it.
      if (!lClient.Write(StatusLine(407, "Proxy Authentication Required") +
                         "Proxy-Authenticate: Basic realm=\"Lumora test proxy\"\r\n"
                         "Content-Length: 0\r\n\r\n"))
        return;
      continue;
    }
    if (lRequest.vMethod == "CONNECT") {
      // Relay reads from the socket alone, so bytes already taken into lRest would not reach the
      // server.
      if (!lRest.empty()) return;  // a client speaking before the tunnel stands
      Tunnel(pSocket, lRequest.vTarget);
    } else {
      Forward(pSocket, lRequest);
    }
    return;
  }
}

// Connects first and answers after, so the client hears 200 only when the server has been reached.
// From then on the bytes, usually a TLS handshake, pass through unchanged.
void TTestProxy::Tunnel(int pClient, const std::string& pAuthority) {
  TConnection lClient(pClient, nullptr, StoppingFlag());
  const int lPort = LoopbackPort(pAuthority);
  const int lServer = lPort > 0 ? ConnectLocal(lPort) : -1;
  if (lServer < 0) {
    lClient.Write(StatusLine(502, "Bad Gateway") + "Content-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  if (lClient.Write(StatusLine(200, "Connection established") + "\r\n"))
    Relay(lClient, lServer, StoppingFlag());
  close(lServer);
}

// Sends the request on over a fresh connection and relays the answer back as it comes, without
// parsing it.
void TTestProxy::Forward(int pClient, const THttpRequest& pRequest) {
  TConnection lClient(pClient, nullptr, StoppingFlag());
  const int lPort = LoopbackPort(pRequest.vTarget);
  const int lServer = lPort > 0 ? ConnectLocal(lPort) : -1;
  if (lServer < 0) {
    lClient.Write(StatusLine(502, "Bad Gateway") + "Content-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  // Origin form, without the proxy's own headers.
  std::string lPath = pRequest.vTarget.substr(pRequest.vTarget.find("://") + 3);
  const size_t lSlash = lPath.find('/');
  lPath = lSlash == std::string::npos ? "/" : lPath.substr(lSlash);
  std::string lHead = pRequest.vMethod + " " + lPath + " HTTP/1.1\r\n";
  for (const auto& [lName, lValue] : pRequest.vHeaders) {
    const std::string lKey = Lower(lName);
    // These headers concern the hop between client and proxy. Connection is replaced below by
    // "close", so the server ends its side after the answer, and that end is what finishes Relay.
    if (lKey == "proxy-authorization" || lKey == "proxy-connection" || lKey == "connection") continue;
    lHead += lName + ": " + lValue + "\r\n";
  }
  lHead += "Connection: close\r\n\r\n";
  const std::string lOut = lHead + pRequest.vBody;
  bool lSent = true;
  for (size_t lDone = 0; lSent && lDone < lOut.size();) {
    const ssize_t w = send(lServer, lOut.data() + lDone, lOut.size() - lDone, MSG_NOSIGNAL);
    lSent = w > 0;
    if (lSent) lDone += size_t(w);
  }
  if (lSent) Relay(lClient, lServer, StoppingFlag());
  shutdown(pClient, SHUT_WR);
  close(lServer);
}

// Implicit TLS takes effect only together with a certificate. A certificate alone makes the server
// start plain and offer STARTTLS.
TTestSmtpServer::TTestSmtpServer(const TTestCertificate* pCertificate, bool pImplicitTls)
    : vImplicitTls(pImplicitTls) {
  if (pCertificate) vTls = MakeServerContext(*pCertificate);
}

TTestSmtpServer::~TTestSmtpServer() { Stop(); }

// To be called before Start, since the connection threads read both values without a lock. While
// the user name is empty, every login is refused.
void TTestSmtpServer::SetLogin(const std::string& pUser, const std::string& pPassword) {
  vUser = pUser;
  vPassword = pPassword;
}

std::vector<TTestSmtpServer::TMail> TTestSmtpServer::Mails() const {
  std::lock_guard<std::mutex> lLock(vMutex);
  return vMails;
}

std::vector<std::string> TTestSmtpServer::Commands() const {
  std::lock_guard<std::mutex> lLock(vMutex);
  return vCommands;
}

// Compares only the beginning of each command, without regard to case, so "mail" finds "MAIL
// FROM:<a@b>".
bool TTestSmtpServer::CommandSeen(const std::string& pVerb) const {
  for (const std::string& lCommand : Commands())
    if (Lower(lCommand.substr(0, pVerb.size())) == Lower(pVerb)) return true;
  return false;
}

namespace {

// EVP_DecodeBlock counts padding as zero bytes, so one byte is taken off for each trailing '='.
// "AGEAYg==" decodes to 6 bytes and is cut to 4. Invalid input gives an empty string, which then
// fails the login check.
std::string DecodeBase64(const std::string& pText) {
  std::string lOut(pText.size(), '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(lOut.data()),
                                reinterpret_cast<const unsigned char*>(pText.data()), int(pText.size()));
  if (n < 0) return std::string();
  size_t lLength = size_t(n);
  for (size_t i = pText.size(); i > 0 && pText[i - 1] == '='; --i) --lLength;
  lOut.resize(lLength);
  return lOut;
}

}  // namespace

// Holds one SMTP session and answers each command by its verb. The order of commands is not
// enforced, so a client may send DATA without a MAIL before it.
void TTestSmtpServer::Serve(int pSocket) {
  SSL* lImplicit = nullptr;
  if (vTls && vImplicitTls) {
    lImplicit = SSL_new(static_cast<SSL_CTX*>(vTls.get()));
    SSL_set_fd(lImplicit, pSocket);
    timeval lTimeout{kIdleLimitMs / 1000, 0};
    setsockopt(pSocket, SOL_SOCKET, SO_RCVTIMEO, &lTimeout, sizeof lTimeout);
    if (SSL_accept(lImplicit) != 1) {
      ++vFailedHandshakes;
      ERR_clear_error();
      SSL_free(lImplicit);
      return;
    }
  }
  TConnection lConnection(pSocket, lImplicit, StoppingFlag());
  std::string lBuffer;
  // Hands out one line without its line break and keeps the rest in lBuffer, so commands sent
  // together in one packet are answered one by one. False means the connection has ended, gone
  // idle or is being stopped.
  auto lReadLine = [&](std::string& pLine) {
    for (;;) {
      const size_t lEnd = lBuffer.find("\r\n");
      if (lEnd != std::string::npos) {
        pLine = lBuffer.substr(0, lEnd);
        lBuffer.erase(0, lEnd + 2);
        return true;
      }
      char lChunk[4096];
      const size_t n = lConnection.Read(lChunk, sizeof lChunk);
      if (n == 0) return false;
      lBuffer.append(lChunk, n);
    }
  };
  auto lRecord = [&](const std::string& pCommand) {
    std::lock_guard<std::mutex> lLock(vMutex);
    vCommands.push_back(pCommand);
  };
  TMail lMail;
  std::string lLoggedIn;
  lConnection.Write("220 127.0.0.1 ESMTP sink\r\n");
  std::string lLine;
  while (lReadLine(lLine)) {
    const std::string lVerb = Lower(lLine.substr(0, lLine.find(' ')));
    if (lVerb == "auth") {
      // Records the mechanism but not the credentials after it: in "AUTH PLAIN AGEAYg==" the next
      // space is at 10, so 5 characters from position 5 are kept. Credentials sent on a line of
      // their own are not recorded either.
      lRecord("AUTH " + lLine.substr(5, lLine.find(' ', 5) == std::string::npos ? std::string::npos
                                                                                : lLine.find(' ', 5) - 5));
    } else {
      lRecord(lLine);
    }
    if (lVerb == "ehlo" || lVerb == "helo") {
      std::string lReply = "250-127.0.0.1\r\n";
      // Offered only while it can still be used, that is with a certificate at hand and the
      // connection not yet encrypted.
      if (vTls && !lConnection.IsTls()) lReply += "250-STARTTLS\r\n";
      // "250-" announces a further line and "250 " the last one, so a new capability has to go
      // before 8BITMIME.
      lReply += "250-AUTH PLAIN\r\n250 8BITMIME\r\n";
      lConnection.Write(lReply);
    } else if (lVerb == "starttls" && vTls && !lConnection.IsTls()) {
      lConnection.Write("220 2.0.0 ready\r\n");
      // Drops what the client sent in plain text after STARTTLS, so it cannot be taken for
      // commands that came over TLS.
      lBuffer.clear();
      timeval lTimeout{kIdleLimitMs / 1000, 0};
      setsockopt(pSocket, SOL_SOCKET, SO_RCVTIMEO, &lTimeout, sizeof lTimeout);
      if (!lConnection.StartTls(SSL_new(static_cast<SSL_CTX*>(vTls.get())))) {
        ++vFailedHandshakes;
        ERR_clear_error();
        return;
      }
    } else if (lVerb == "auth") {
      if (Lower(lLine.substr(0, 10)) != "auth plain") {
        lConnection.Write("504 5.5.4 mechanism not offered\r\n");
        continue;
      }
      // The credentials may follow on the same line, after the 11 characters of "AUTH PLAIN "; if
      // they do not, the server asks with 334 and reads them from the next line.
      std::string lInitial = lLine.size() > 11 ? lLine.substr(11) : std::string();
      if (lInitial.empty()) {
        lConnection.Write("334 \r\n");
        if (!lReadLine(lInitial)) return;
      }
      const std::string lPlain = DecodeBase64(lInitial);
      // PLAIN carries three fields parted by null bytes: an identity, which is ignored here, the
      // user and the password. For "\0a\0b" the nulls are at 0 and 2, so the user is "a" and the
      // password "b".
      const size_t lFirst = lPlain.find('\0');
      const size_t lSecond = lFirst == std::string::npos ? std::string::npos : lPlain.find('\0', lFirst + 1);
      const bool lOk = !vUser.empty() && lSecond != std::string::npos &&
                       lPlain.substr(lFirst + 1, lSecond - lFirst - 1) == vUser &&
                       lPlain.substr(lSecond + 1) == vPassword;
      if (lOk) lLoggedIn = vUser;
      lConnection.Write(lOk ? "235 2.7.0 accepted\r\n" : "535 5.7.8 credentials refused\r\n");
    } else if (lVerb == "mail") {
      // Each MAIL command starts an empty mail, so recipients of an earlier one do not carry over.
      lMail = TMail();
      const size_t lOpen = lLine.find('<');
      // In "MAIL FROM:<a@b>" the brackets are at 10 and 14, which leaves 14 - 10 - 1 = 3
      // characters. The empty sender "<>" gives an empty string.
      if (lOpen != std::string::npos) lMail.vFrom = lLine.substr(lOpen + 1, lLine.find('>') - lOpen - 1);
      lConnection.Write("250 2.1.0 ok\r\n");
    } else if (lVerb == "rcpt") {
      const size_t lOpen = lLine.find('<');
      if (lOpen != std::string::npos)
        lMail.vRecipients.push_back(lLine.substr(lOpen + 1, lLine.find('>') - lOpen - 1));
      lConnection.Write("250 2.1.5 ok\r\n");
    } else if (lVerb == "data") {
      lConnection.Write("354 go ahead\r\n");
      std::string lData;
      std::string lDataLine;
      while (lReadLine(lDataLine) && lDataLine != ".") {
        // A client doubles a dot at the start of a line so that it is not taken for the end mark;
        // the added one is removed, and "..x" is stored as ".x".
        if (!lDataLine.empty() && lDataLine[0] == '.') lDataLine.erase(0, 1);
        lData += lDataLine + "\r\n";
      }
      lMail.vData = lData;
      lMail.vOverTls = lConnection.IsTls();
      lMail.vUser = lLoggedIn;
      {
        std::lock_guard<std::mutex> lLock(vMutex);
        // Stored before the 250 goes out, so a client that has its confirmation can count on
        // finding the mail in Mails.
        vMails.push_back(lMail);
      }
      lConnection.Write("250 2.0.0 queued\r\n");
    } else if (lVerb == "quit") {
      lConnection.Write("221 2.0.0 bye\r\n");
      lConnection.CloseCleanly();
      return;
    } else if (lVerb == "rset" || lVerb == "noop") {
      lConnection.Write("250 2.0.0 ok\r\n");
    } else {
      lConnection.Write("502 5.5.2 not implemented\r\n");
    }
  }
}

}  // namespace testsupport
