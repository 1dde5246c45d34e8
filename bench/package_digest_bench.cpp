// The update tool's check of a downloaded package: the SHA-256 of a 200 MB
// file, read block by block, compared with the list's digest. Beside it the
// floor: sha256sum over the same file. Both read from the page cache after
// the first run; the ratio of the fastest wall-clock runs is printed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "update-tools/PackageDigest.h"

namespace {

constexpr qint64 kPackageBytes = 200LL * 1024 * 1024;

struct TPackage {
  QTemporaryDir vDir;
  QString vFile;
  QByteArray vDigest;
  bool vReady = false;
};

TPackage& Package() {
  static TPackage kPackage = [] {
    TPackage p;
    p.vFile = p.vDir.path() + QStringLiteral("/TQ55_9.9000.ZIP");
    QFile lFile(p.vFile);
    if (!p.vDir.isValid() || !lFile.open(QIODevice::WriteOnly)) return p;
    // Bytes that do not repeat within a block, like compressed data.
    QByteArray lBlock(1 << 20, Qt::Uninitialized);
    quint32 lState = 0x7A3C15u;
    for (qint64 lDone = 0; lDone < kPackageBytes; lDone += lBlock.size()) {
      for (char& c : lBlock) {
        lState = lState * 1664525u + 1013904223u;
        c = char(lState >> 24);
      }
      if (lFile.write(lBlock) != lBlock.size()) return p;
    }
    lFile.close();
    p.vDigest = PackageSHA256(p.vFile);
    p.vReady = !p.vDigest.isEmpty();
    return p;
  }();
  return kPackage;
}

void BM_CheckPackage(benchmark::State& state) {
  TPackage& p = Package();
  if (!p.vReady) {
    state.SkipWithError("no package");
    return;
  }
  const QByteArray lListDigest = p.vDigest.toUpper();
  for (auto _ : state) {
    const bool lOK = SameDigest(PackageSHA256(p.vFile), lListDigest);
    if (!lOK) state.SkipWithError("digest differs");
    benchmark::DoNotOptimize(lOK);
  }
  state.SetBytesProcessed(state.iterations() * kPackageBytes);
}

void BM_Sha256sum(benchmark::State& state) {
  TPackage& p = Package();
  if (!p.vReady) {
    state.SkipWithError("no package");
    return;
  }
  for (auto _ : state) {
    QProcess lProcess;
    lProcess.start(QStringLiteral("sha256sum"), {p.vFile});
    if (!lProcess.waitForFinished(-1) || lProcess.exitCode() != 0) {
      state.SkipWithError("sha256sum failed");
      return;
    }
    const QByteArray lOut = lProcess.readAllStandardOutput();
    if (!SameDigest(lOut.left(64), p.vDigest)) state.SkipWithError("sha256sum differs");
  }
  state.SetBytesProcessed(state.iterations() * kPackageBytes);
}

BENCHMARK(BM_CheckPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Sha256sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication lApp(argc, argv);
  tRatioReporter lReporter("BM_CheckPackage", "BM_Sha256sum", "package check / sha256sum, goal <= 1.2", true);
  return RunWithRatio(argc, argv, "5", lReporter);
}
