// The patcher in a child process, killed (SIGKILL) at random moments while
// it installs a copy, a difference database and a replace package, and
// while it rolls one back. Afterwards there is either no marker and every
// package is installed or not, whole, or the rollback run puts the tree
// back as it was before the cut-off package, byte for byte. A further
// installation run then ends with everything installed.
//
// The moments are drawn from a seed, printed with any failure; set
// LUMORA_KILL_SEED to repeat one and LUMORA_KILL_RUNS for more runs.
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <random>

#include "PatcherTestSupport.h"

using namespace patchertest;

namespace {

constexpr int kDefaultRuns = 8;

class MenderbyKillTest : public TPatcherTree {
 protected:
  void SetUp() override {
    TPatcherTree::SetUp();
    vSet = AddThreePackages(60, 8000);
    vStates = StatesOfPackages({vSet.software, vSet.data, vSet.conf}, [this] {
      QElapsedTimer lTimer;
      lTimer.start();
      const int lResult = RunChild(Arguments());
      vFullMs += lTimer.elapsed();
      return lResult;
    });
    ASSERT_FALSE(HasFailure());
  }

  void Start(QProcess& pChild, const QStringList& pArguments) {
    pChild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    pChild.setStandardOutputFile(QProcess::nullDevice());
    pChild.start(QStringLiteral(LUMORA_MENDERBY_CHILD), QStringList{vRoot} + pArguments);
  }
  int RunChild(const QStringList& pArguments) {
    QProcess lChild;
    Start(lChild, pArguments);
    if (!lChild.waitForFinished(300000)) return -1;
    return lChild.exitStatus() == QProcess::NormalExit ? lChild.exitCode() : -1;
  }
  // Starts the child and kills it after pMs unless it ended before.
  bool RunAndKill(const QStringList& pArguments, int pMs) {
    QProcess lChild;
    Start(lChild, pArguments);
    if (!lChild.waitForStarted()) return false;
    if (lChild.waitForFinished(pMs)) return false;
    ::kill(pid_t(lChild.processId()), SIGKILL);
    lChild.waitForFinished(-1);
    return true;
  }

  QStringList Markers() const { return FindFiles(vRoot, QStringLiteral("*.RUNNING")); }
  // The installation without saved files.
  TSnapshot WithoutSaved() const {
    TSnapshot lState = Installation();
    for (const QString& lKey : lState.keys())
      if (lKey.endsWith(QStringLiteral(".~~"))) lState.remove(lKey);
    return lState;
  }
  int StateIndex(const TSnapshot& pState) const {
    for (int i = 0; i < vStates.size(); ++i)
      if (vStates[i] == pState) return i;
    return -1;
  }
  // The package a marker belongs to: 0 software, 1 data, 2 configurator.
  static int PackageOf(const QString& pMarker) {
    if (pMarker.startsWith(QStringLiteral("Program/"))) return 0;
    return pMarker.startsWith(QStringLiteral("Data/KV2501/")) ? 1 : 2;
  }
  QString MainProgramVersion() {
    QProcess lLumora;
    lLumora.start(vProgram + QStringLiteral("Lumora"), {});
    if (!lLumora.waitForFinished(20000)) return QString();
    return QString::fromLatin1(lLumora.readAllStandardOutput()).trimmed();
  }

  TPackageSet vSet;
  QList<TSnapshot> vStates;
  qint64 vFullMs = 0;
};

TEST_F(MenderbyKillTest, AKilledRunLeavesWholePackagesOrARollback) {
  const unsigned lSeed = qEnvironmentVariableIsSet("LUMORA_KILL_SEED")
                             ? unsigned(qEnvironmentVariableIntValue("LUMORA_KILL_SEED"))
                             : std::random_device{}();
  const int lRuns = qEnvironmentVariableIsSet("LUMORA_KILL_RUNS")
                        ? qEnvironmentVariableIntValue("LUMORA_KILL_RUNS")
                        : kDefaultRuns;
  SCOPED_TRACE("seed " + std::to_string(lSeed) + " (set LUMORA_KILL_SEED to repeat)");
  std::mt19937 lRandom(lSeed);
  std::uniform_int_distribution<int> lDelay(0, int(vFullMs * 11 / 10) + 1);
  int lWhole = 0, lRolledBack = 0, lRollbacksKilled = 0;
  qint64 lRollbackMs = 300;  // until one has been timed
  for (int lRun = 0; lRun < lRuns && !HasFailure(); ++lRun) {
    Restore(vStates[0]);
    const int lMs = lDelay(lRandom);
    SCOPED_TRACE("run " + std::to_string(lRun) + ", killed after " + std::to_string(lMs) + " ms");
    RunAndKill(Arguments(), lMs);

    const QStringList lMarkers = Markers();
    if (lMarkers.isEmpty()) {
      // A clean-up cut off may leave saved files; the files are whole.
      const int lState = StateIndex(WithoutSaved());
      EXPECT_GE(lState, 0) << Differences(vStates[0], WithoutSaved()).join(' ').toStdString();
      ++lWhole;
    } else {
      ASSERT_EQ(lMarkers.size(), 1) << lMarkers.join(' ').toStdString();
      const QString lMarker = vRoot + lMarkers[0];
      const int lPackage = PackageOf(lMarkers[0]);
      // Every other rollback is itself cut off once and started again.
      if (lRun % 2 == 1 &&
          RunAndKill(Arguments(lMarker), std::uniform_int_distribution<int>(0, int(lRollbackMs))(lRandom)))
        ++lRollbacksKilled;
      if (QFileInfo::exists(lMarker)) {
        QElapsedTimer lTimer;
        lTimer.start();
        EXPECT_EQ(RunChild(Arguments(lMarker)), 0);
        lRollbackMs = lTimer.elapsed();
      }
      EXPECT_EQ(Leftovers(), QStringList());
      EXPECT_EQ(Differences(vStates[lPackage], Installation()), QStringList());
      EXPECT_EQ(mergetest::IntegrityCheck(vRelease + "DB/Articles.mdb"), "ok");
      EXPECT_EQ(MainProgramVersion(), lPackage == 0 ? "1.0" : "1.1");
      const char* const kKeys[] = {"SCTQ55_01.1000", "DDKV2501_01.1000", "CRCFG1_02.0000"};
      const QStringList lInstalled = Installed();
      for (int i = 0; i < 3; ++i) EXPECT_EQ(lInstalled.contains(kKeys[i]), i < lPackage) << kKeys[i];
      ++lRolledBack;
    }
    // What is left to install is installed by the next run, and what a
    // cut-off clean-up left goes.
    if (lMarkers.isEmpty() || lRun % 4 == 0) {
      EXPECT_EQ(RunChild(Arguments()), 0);
      EXPECT_EQ(Differences(vStates[3], Installation()), QStringList());
      EXPECT_EQ(Leftovers(), QStringList());
    }
  }
  std::cout << "[ kills    ] " << lWhole << " whole, " << lRolledBack << " rolled back (" << lRollbacksKilled
            << " rollbacks cut off), full run " << vFullMs << " ms\n";
}

}  // namespace
