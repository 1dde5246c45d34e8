#pragma once
// The hook address an online configurator page posts its result to. The
// embedded browser cannot hand over the body of a navigation, so the page
// posts to a listener of ours instead: 127.0.0.1 only, a port the system
// chooses, and a path drawn at random for this one run. It takes a single
// POST of bounded size to that path (or a GET, reported as an empty body),
// answers a short page and reports the body; anything else is refused, and so is everything after the first
// body or after Close.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

class TConfiguratorHookListener : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kMaxBodySize = 4 * 1024 * 1024;
  static constexpr qsizetype kMaxHeaderSize = 16 * 1024;

  explicit TConfiguratorHookListener(QObject* pParent = nullptr);
  ~TConfiguratorHookListener() override;

  // Listens on a new port and path; false (logged) when it cannot.
  bool Start();
  // Stops listening and drops open connections; later requests find nobody.
  void Close();
  bool Listening() const;
  // "http://127.0.0.1:<port>/<path>"; empty when not listening.
  QString HookURL() const;

  // The body of the one accepted POST, on the listener's thread.
  std::function<void(const QByteArray& pBody)> OnPosted;

 private:
  void Accept();
  void Read(QTcpSocket* pSocket);
  void Answer(QTcpSocket* pSocket, int pStatus, const QByteArray& pReason, const QByteArray& pBody = {});

  QTcpServer* vServer;
  QString vPath;
  bool vDone = false;
};
