// 50 MB from a server on the loopback interface through TInternetTransfer,
// into memory and into a file, over http and https, beside the floor: the
// curl command line fetching the same address (to /dev/null for the memory
// target, to a file for the file target). The ratio to the floor is printed,
// and the memory each needs: ours is how far the benchmark process's peak
// rose above its size before the transfers (the server's body is already
// there), curl's the peak of its own process, sampled while it runs.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "TestServers.h"
#include "shell/InternetTransfer.h"

namespace {

constexpr qint64 kBodySize = qint64(50) << 20;
constexpr int kFloorRuns = 3;

struct TBench {
  testsupport::TTestCertificate vCertificate = testsupport::TTestCertificate::Make("IP:127.0.0.1");
  std::unique_ptr<testsupport::TTestHttpServer> vPlain;
  std::unique_ptr<testsupport::TTestHttpServer> vSecure;
  QTemporaryDir vDir;
  QString vCAFile;
  bool vOK = false;
};

const TBench& Bench() {
  static const std::unique_ptr<TBench> sBench = [] {
    auto lBench = std::make_unique<TBench>();
    testsupport::THttpReply lReply;
    lReply.vHeaders = {{"Content-Type", "application/octet-stream"}};
    lReply.vBody = std::make_shared<const std::string>(size_t(kBodySize), 'K');
    const auto lHandler = [lReply](const testsupport::THttpRequest&) { return lReply; };
    lBench->vPlain = std::make_unique<testsupport::TTestHttpServer>(lHandler);
    lBench->vSecure = std::make_unique<testsupport::TTestHttpServer>(lHandler, &lBench->vCertificate);
    lBench->vCAFile = lBench->vDir.filePath(QStringLiteral("ca.pem"));
    lBench->vOK = lBench->vDir.isValid() &&
                  lBench->vCertificate.WriteCertFile(lBench->vCAFile.toStdString()) &&
                  lBench->vPlain->Start() && lBench->vSecure->Start();
    TWinInetDownload::SetCAFile(lBench->vCAFile);
    return lBench;
  }();
  return *sBench;
}

// A "Vm...:" line of /proc/<pid>/status in MB; 0 when it cannot be read.
double StatusMB(const QString& pProcess, const char* pField) {
  QFile lStatus(QStringLiteral("/proc/%1/status").arg(pProcess));
  if (!lStatus.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& lLine : lStatus.readAll().split('\n'))
    if (lLine.startsWith(pField))
      return lLine.mid(qstrlen(pField)).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

// Starts the peak anew (a kernel feature since Linux 4.0).
void ResetOwnPeak() {
  QFile lClear(QStringLiteral("/proc/self/clear_refs"));
  if (lClear.open(QIODevice::WriteOnly)) lClear.write("5");
}

// Milliseconds of one curl run, averaged, and its peak memory; 0 when curl
// fails.
double CurlMilliseconds(const QString& pURL, const QString& pTarget, double& pPeakMB) {
  QStringList lArgs{QStringLiteral("--silent"),
                    QStringLiteral("--show-error"),
                    QStringLiteral("--fail"),
                    QStringLiteral("--noproxy"),
                    QStringLiteral("*"),
                    QStringLiteral("--output"),
                    pTarget,
                    pURL};
  if (pURL.startsWith(QLatin1String("https"))) lArgs << QStringLiteral("--cacert") << Bench().vCAFile;
  double lTotal = 0;
  for (int i = 0; i < kFloorRuns; ++i) {
    QProcess lCurl;
    const auto lStart = std::chrono::steady_clock::now();
    lCurl.start(QStringLiteral("curl"), lArgs);
    const QString lPid = QString::number(lCurl.processId());
    for (int lWaited = 0; !lCurl.waitForFinished(2) && lWaited < 60000; lWaited += 2)
      pPeakMB = std::max(pPeakMB, StatusMB(lPid, "VmHWM:"));
    if (lCurl.state() != QProcess::NotRunning || lCurl.exitStatus() != QProcess::NormalExit ||
        lCurl.exitCode() != 0)
      return 0;
    lTotal += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lStart).count();
  }
  return lTotal / kFloorRuns;
}

void BM_Transfer(benchmark::State& pState, bool pSecure, bool pToFile) {
  const TBench& lBench = Bench();
  if (!lBench.vOK) {
    pState.SkipWithError("the local servers did not start");
    return;
  }
  const QString lURL = QString::fromStdString((pSecure ? lBench.vSecure : lBench.vPlain)->Url("/50MB.bin"));
  const QString lFile = lBench.vDir.filePath(QStringLiteral("ours.bin"));
  double lMilliseconds = 0;
  const double lBefore = StatusMB(QStringLiteral("self"), "VmRSS:");
  ResetOwnPeak();
  for (auto _ : pState) {
    TInternetTransfer lTransfer;
    QByteArray lBytes;
    QBuffer lStream(&lBytes);
    lStream.open(QIODevice::ReadWrite);
    const auto lStart = std::chrono::steady_clock::now();
    const bool lOK = pToFile ? lTransfer.DownloadToFile(lURL, QByteArray(), lFile)
                             : lTransfer.DownloadToStream(lURL, QByteArray(), lStream);
    lMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lStart).count();
    const qint64 lSize = pToFile ? QFileInfo(lFile).size() : lBytes.size();
    if (!lOK || lSize != kBodySize) {
      pState.SkipWithError("the transfer failed");
      return;
    }
  }
  pState.SetBytesProcessed(pState.iterations() * kBodySize);
  pState.counters["peak_mb"] = StatusMB(QStringLiteral("self"), "VmHWM:") - lBefore;
  double lCurlPeak = 0;
  const double lFloor = CurlMilliseconds(
      lURL, pToFile ? lBench.vDir.filePath(QStringLiteral("curl.bin")) : QStringLiteral("/dev/null"),
      lCurlPeak);
  pState.counters["floor_ms"] = lFloor;
  pState.counters["floor_peak_mb"] = lCurlPeak;
  pState.counters["ratio_to_floor"] = lFloor > 0 ? lMilliseconds / double(pState.iterations()) / lFloor : 0;
}

BENCHMARK_CAPTURE(BM_Transfer, http_to_memory, false, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Transfer, http_to_file, false, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Transfer, https_to_memory, true, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Transfer, https_to_file, true, true)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // The loopback server is reached directly, whatever proxy the machine names.
  for (const char* lName : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) unsetenv(lName);
  QCoreApplication lApp(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
