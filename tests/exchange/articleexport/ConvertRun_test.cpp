// An export started from the wizard: the job of the chosen format runs with
// its events passed on; an empty source ends with 0 records and the
// no-match notice; the old target goes only now, and a failed removal ends
// in the error event.
#include "exchange/articleexport/ConvertRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

// A job over the user's part-number file that writes nothing.
class TFakeJob : public TConvertExport {
 public:
  // Creation leaves its own trace entry, so a test can tell which kind of job the run asked for,
  // and also that no job was made. The trace list belongs to the fixture and must outlive the job.
  TFakeJob(QStringList* pTrace, bool pOwnFormat, bool pInitOK, bool pReportsError)
      : TConvertExport(Environment()), vTrace(pTrace), vInitOK(pInitOK), vReportsError(pReportsError) {
    *vTrace << (pOwnFormat ? "own format job" : "Datanorm job");
  }
  void StartExport() override {
    *vTrace << QStringLiteral("run %1").arg(SourcePartNos().join(','));
    // The callbacks are tested first because calling an unset one would fail. The "run" entry
    // above is written before this one fires, so "run" stands ahead of "start" in the expected
    // traces.
    if (OnStart) OnStart(this);
    // The maximum is the number of part numbers and the value is fixed at 1. With two numbers in
    // the file the fixture prints "progress 1/2".
    if (OnProgress) OnProgress(this, SourcePartNos().size(), 1);
    if (OnFinished) OnFinished(this, qint32(SourcePartNos().size()));
  }

 protected:
  bool InitConverter() override {
    // Reporting and failing are separate switches, so a failure without any message can be played
    // as well.
    if (!vInitOK && vReportsError) ReportError("InitConverter", "EFake", "kaputt");
    return vInitOK;
  }
  bool InitColumns() override { return true; }

 private:
  // Static because it runs while the base class is being constructed, before the members of this
  // class exist.
  static TConvertExportEnvironment Environment() {
    TConvertExportEnvironment lEnv;
    lEnv.ProcessEvents = [] {};
    return lEnv;
  }
  QStringList* vTrace;
  bool vInitOK;
  bool vReportsError;
};

class ConvertRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory reads both switches at the moment a job is made. A test can therefore change
    // them between two starts of the same run.
    vRun = std::make_unique<TConvertRun>([this](bool pOwnFormat) {
      return std::make_unique<TFakeJob>(&vTrace, pOwnFormat, vInitOK, vReportsError);
    });
    vRun->OnStart = [this](TConvertExport*) { vTrace << "start"; };
    vRun->OnProgress = [this](TConvertExport*, double pMax, double pValue) {
      vTrace << QStringLiteral("progress %1/%2").arg(pValue).arg(pMax);
    };
    vRun->OnCancelled = [this](TConvertExport*) { vTrace << "cancelled"; };
    vRun->OnFinished = [this](TConvertExport*, qint32 pCount) {
      vTrace << QStringLiteral("finished %1").arg(pCount);
    };
    vRun->OnError = [this](TConvertExport*, const QString& pClass, const QString& pMessage) {
      vTrace << "error " + pClass + "|" + pMessage;
    };
    vRun->OnNoMatchingRecords = [this] { vTrace << "no matches"; };
  }
  // Writes the part-number file anew under the same name, so a second call replaces the list of
  // the first. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
  // returns a value.
  TConvertData Data(const QByteArray& pPartNos, TConvertExportFormat pFormat, const QString& pTarget) {
    EXPECT_TRUE(testsupport::writeFile(vDir.filePath("nummern.txt"), pPartNos));
    TConvertData d;
    d.ArticleSource = casFile;
    d.ImportFile = vDir.filePath("nummern.txt");
    d.ExportFormat = pFormat;
    d.ExportTargetFilename = pTarget;
    return d;
  }

  QTemporaryDir vDir;
  QStringList vTrace;
  bool vInitOK = true;
  bool vReportsError = false;
  // Declared last and so destroyed first, while the trace list that its callbacks and job write to
  // still exists.
  std::unique_ptr<TConvertRun> vRun;
};

TEST_F(ConvertRunTest, RunsTheJobOfTheFormatWithItsEvents) {
  vRun->Start(Data("7QX5 331-2DF07\r\n7QX2 214-1KG40\r\n", cefCustom, vDir.filePath("a.txt")), false);
  EXPECT_EQ(vTrace, (QStringList{"own format job", "run 7QX5 331-2DF07,7QX2 214-1KG40", "start",
                                 "progress 1/2", "finished 2"}));
  vTrace.clear();
  vRun->Start(Data("7QX2 214-1KG40\r\n", cefDatanorm5, vDir.filePath("dn/DATANORM.001")), false);
  EXPECT_EQ(vTrace.value(0), "Datanorm job");
  EXPECT_EQ(vTrace.last(), "finished 1");
  ASSERT_NE(vRun->Job(), nullptr);
  // The job has already finished here; the call has to return without trouble, and its effect is
  // not examined.
  vRun->Cancel();
}

TEST_F(ConvertRunTest, EmptySourceFinishesWithNothingAndTheNotice) {
  vRun->Start(Data("", cefCustom, vDir.filePath("a.txt")), false);
  // There is no "run" or "start" entry: the job is created, but its StartExport is not reached
  // when the source holds no part numbers.
  EXPECT_EQ(vTrace, (QStringList{"own format job", "finished 0", "no matches"}));
}

TEST_F(ConvertRunTest, FailedPreparationEndsInOneErrorEvent) {
  vInitOK = false;
  vReportsError = true;
  vRun->Start(Data("7QX2 214-1KG40\r\n", cefCustom, vDir.filePath("a.txt")), false);
  EXPECT_EQ(vTrace, (QStringList{"own format job", "error EFake|kaputt"}));
  // A step that fails silently still ends the run.
  vTrace.clear();
  vReportsError = false;
  vRun->Start(Data("7QX2 214-1KG40\r\n", cefCustom, vDir.filePath("a.txt")), false);
  // With nothing reported, class and message are both empty, which the fixture prints as "error
  // |".
  EXPECT_EQ(vTrace, (QStringList{"own format job", "error |"}));
}

TEST_F(ConvertRunTest, OldOwnFormatTargetGoesWhenTheExportStarts) {
  const QString lTarget = vDir.filePath("alt.xlsx");
  ASSERT_TRUE(testsupport::writeFile(lTarget, "old"));
  vRun->Start(Data("7QX2 214-1KG40\r\n", cefCustom, lTarget), false);
  // The fake job writes no file, so the missing target shows that the run itself removed it.
  EXPECT_FALSE(QFileInfo::exists(lTarget));
  EXPECT_EQ(vTrace.last(), "finished 1");
}

TEST_F(ConvertRunTest, FailedRemovalEndsInTheErrorState) {
  const QString lTarget = vDir.filePath("ordner.mdb");
  // A folder with a subfolder stands where the target file should go, so deleting it as a file
  // fails.
  ASSERT_TRUE(QDir().mkpath(lTarget + "/x"));
  vRun->OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == "IDCONVERT_FILEDELETEERROR" ? QString("Could not delete.") : pDefault;
  };
  vRun->Start(Data("7QX2 214-1KG40\r\n", cefCustom, lTarget), false);
  // No job entry comes before the error, so the removal is tried before the job is made. That is
  // also why Job() is null below.
  EXPECT_EQ(vTrace, QStringList{"error |Could not delete."});
  EXPECT_EQ(vRun->Job(), nullptr);
}

TEST_F(ConvertRunTest, OldDatanormSetGoesOnlyWhenReplacementWasAgreed) {
  const QString lFolder = vDir.filePath("dn");
  ASSERT_TRUE(testsupport::writeFile(lFolder + "/DATANORM.003", "old"));
  ASSERT_TRUE(testsupport::writeFile(lFolder + "/D5BILD/1.jpg", "old"));
  // The old files are siblings of the target, not the target itself. This start must leave them in
  // place, since the second start uses the same set to show the removal, including the image
  // folder with its content.
  vRun->Start(Data("7QX2 214-1KG40\r\n", cefDatanorm4, lFolder + "/DATANORM.001"), false);
  EXPECT_TRUE(QFileInfo::exists(lFolder + "/DATANORM.003"));
  vRun->Start(Data("7QX2 214-1KG40\r\n", cefDatanorm4, lFolder + "/DATANORM.001"), true);
  EXPECT_FALSE(QFileInfo::exists(lFolder + "/DATANORM.003"));
  EXPECT_FALSE(QFileInfo::exists(lFolder + "/D5BILD"));
}

}  // namespace
