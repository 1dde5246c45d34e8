/*
 * Runs the update tool's controller without a window and against a server inside the test process.
 * A test first places its offers, settings and switches; Make then builds the controller over the
 * recording view, points it at the test tree and calls Init. What the tool did is read afterwards
 * from the view's fields, the server's request counts and the file the fake Menderby leaves. The
 * offers are shared between the test and the server's handler under one mutex, and the list is
 * built anew for each request, so an offer counts from the moment it is made.
 */
#pragma once
// Helpers of the update tool's tests: a stand-in for its window that keeps
// what the tool shows and answers its questions as set, and an installation
// (the patcher tests' tree) with a base database naming the update list on a
// local HTTPS server, which serves the list and the packages, and a fake
// Menderby in the program folder that writes the arguments it got.
#include <QElapsedTimer>
#include <QThread>
#include <map>
#include <mutex>

#include "LogCapture.h"
#include "PatcherTestSupport.h"
#include "TestServers.h"
#include "foundation/catalog/NetworkListManagerWrapper.h"
#include "foundation/settings/SettingsController.h"
#include "shell/InternetTransfer.h"
#include "shell/WinInetDownload.h"
#include "update-tools/Tidewell.h"

namespace tidewelltest {

// One grid line as the tool added it. The fields stand in the order of InfoAreaAddLine's
// parameters, which its brace initialisation relies on: the available version comes before the
// installed one.
struct TLine {
  int vType;
  QString vLabel;
  int vStatus;
  TUpdateVersion vAvailable;
  TUpdateVersion vInstalled;
  QString vSubRelease;
};

// Setters store what they get and questions are answered at once, so no call waits for a user. The
// hooks are kept as public fields, which lets a test raise an event by calling one.
class TRecordingTidewellView : public TTidewellView {
 public:
  void SetOnGetLString(TLangStringHookFunc pHook) override { vLString = std::move(pHook); }
  void SetOnReleaseChanged(TTidewellEvent p) override { vReleaseChanged = std::move(p); }
  void SetOnLanguageChanged(TTidewellEvent p) override { vLanguageChanged = std::move(p); }
  void SetOnStart(TTidewellEvent p) override { vStart = std::move(p); }
  void SetOnImportFile(TImportFileEvent p) override { vImport = std::move(p); }
  void SetOnEditProxySettings(TTidewellEvent p) override { vEditProxy = std::move(p); }
  void SetOnCloseSoftware(TTidewellEvent p) override { vCloseSoftware = std::move(p); }

  // Hands out the list itself, so the tool fills it in place and FillReleaseList has nothing left
  // to copy. An entry reads key=label, as in "KV2501=KV2501".
  QStringList& ReleaseList() override { return vReleaseList; }
  bool FillReleaseList() override { return true; }
  int ReleaseCount() const override { return int(vReleaseList.size()); }
  bool FillLangList(const QStringList& pLangList) override {
    vLangList = pLangList;
    return true;
  }
  QString CurrentLangISO() const override { return vLangISO; }
  void SetCurrentLangISO(const QString& pISO) override { vLangISO = pISO; }
  QString CurrentRelease() const override { return vRelease; }
  // Accepts only a release whose key is in the list; any other value clears the selection. With
  // KV2501 and KV2502 listed, "XX99" leaves an empty release.
  void SetCurrentRelease(const QString& pRelease) override {
    QString lNew;
    for (const QString& lLine : vReleaseList)
      if (lLine.section(QLatin1Char('='), 0, 0) == pRelease) lNew = pRelease;
    const bool lChanged = lNew != vRelease;
    // Stored before the event is raised, because a handler asking CurrentRelease must get the new
    // value. Setting the same release again raises nothing.
    vRelease = lNew;
    if (lChanged && vReleaseChanged) vReleaseChanged();
  }
  void SetLangSelectionLocked(bool p) override { vLangLocked = p; }
  void SetReleaseSelectionLocked(bool p) override { vReleaseLocked = p; }
  bool StartedFromTQ55() const override { return vStartedFromTQ55; }
  void SetStartedFromTQ55(bool p) override { vStartedFromTQ55 = p; }

  tTidewellState State() const override { return vState; }
  // vState holds the latest state, while vStates keeps the whole sequence, repeated states
  // included.
  void SetState(tTidewellState pState) override {
    vState = pState;
    vStates << pState;
  }
  tUpdateReleaseMsgType ReleaseMsg() const override { return vReleaseMsg; }
  void SetReleaseMsg(tUpdateReleaseMsgType p) override { vReleaseMsg = p; }
  // Derived from the recorded lines by the tool's own rule on each call, so it follows
  // InfoAreaClear and InfoAreaAddLine without a second state to keep in step.
  tUpdateStartType UpdateStartType() const override {
    QList<int> lStatuses;
    for (const TLine& l : vLines) lStatuses << l.vStatus;
    return UpdateStartTypeOf(lStatuses);
  }

  void InfoAreaBeginUpdate() override {}
  void InfoAreaEndUpdate() override {}
  void InfoAreaClear() override { vLines.clear(); }
  void InfoAreaAddLine(int pType, const QString& pLabel, int pStatus, TUpdateVersion pAvailable,
                       TUpdateVersion pInstalled, const QString& pSubRelease) override {
    vLines.push_back({pType, pLabel, pStatus, pAvailable, pInstalled, pSubRelease});
  }
  void SetUpdateInfo(const QString& pText) override { vUpdateInfo = pText; }

  // An empty text does not erase the last one, so a test can still read it after the progress was
  // reset. The number is not recorded.
  void SetFullProgress(const QString& pText, int) override {
    if (!pText.isEmpty()) vFullText = pText;
  }
  void SetPartProgress(const QString& pText, int) override {
    if (!pText.isEmpty()) vPartText = pText;
  }
  void StartProgress() override { ++vProgressRuns; }
  void EndProgress() override {}

  QString Caption() const override { return QStringLiteral("TQ 55 Updatecenter"); }
  void ModalInfo(const QString& pText) override { vMessages << pText; }
  // Answers false whatever vAnswerYes says, so a test cannot make this question succeed.
  bool MessageAbortRetry(const QString& pText) override {
    vMessages << pText;
    return false;
  }
  bool MessageYesNo(const QString& pText, const QString&, const QString&) override {
    vMessages << pText;
    return vAnswerYes;
  }
  // The answer is a number instead of a bool: 1 when vAnswerYes is set, otherwise 2.
  int MessageButtons(const QString& pText, const QString&, const QStringList&) override {
    vMessages << pText;
    return vAnswerYes ? 1 : 2;
  }
  void SetProxyButtonEnabled(bool p) override { vProxyEnabled = p; }
  // Without a vProxyDialog hook the answer is false and the settings stay untouched.
  bool EditProxySettings(TLMRSettingsController& pSettings) override {
    return vProxyDialog && vProxyDialog(pSettings);
  }
  // Runs the start hook before returning, so its effects can be checked right after the call. The
  // press is counted even when no hook is set.
  void PressStart() override {
    ++vPresses;
    if (vStart) vStart();
  }
  void CloseWindow() override { vClosed = true; }

  // Gives each line as type|label|status|installed|available, with the installed version first,
  // unlike in TLine. An update from 1.0 to 1.1 reads "1|TQ 55|1|1.0000|1.1000"; a missing version
  // leaves its place empty. The sub-release, if there is one, follows the trimmed label after a
  // blank.
  QStringList Statuses() const {
    QStringList l;
    for (const TLine& x : vLines)
      l << QStringLiteral("%1|%2|%3|%4|%5")
               .arg(x.vType)
               .arg(x.vLabel.trimmed() +
                    (x.vSubRelease.isEmpty() ? QString() : QLatin1Char(' ') + x.vSubRelease))
               .arg(x.vStatus)
               .arg(GridVersionText(x.vInstalled), GridVersionText(x.vAvailable));
    return l;
  }

  TLangStringHookFunc vLString;
  TTidewellEvent vReleaseChanged, vLanguageChanged, vStart, vEditProxy, vCloseSoftware;
  TImportFileEvent vImport;
  QStringList vReleaseList;
  QStringList vLangList;
  QString vLangISO;
  QString vRelease;
  bool vLangLocked = false;
  bool vReleaseLocked = false;
  bool vStartedFromTQ55 = false;
  tTidewellState vState = twlNone;
  QList<tTidewellState> vStates;
  tUpdateReleaseMsgType vReleaseMsg = rmOK;
  std::vector<TLine> vLines;
  QString vUpdateInfo;
  QString vFullText;
  QString vPartText;
  int vProgressRuns = 0;
  QStringList vMessages;
  // Yes/no questions are agreed to unless a test changes this before the tool asks.
  bool vAnswerYes = true;
  bool vProxyEnabled = false;
  std::function<bool(TLMRSettingsController&)> vProxyDialog;
  int vPresses = 0;
  bool vClosed = false;
};

// Path of a file the fake Menderby writes: one argument a line.
inline QByteArray FakeMenderby(const QString& pArgsFile) {
  // The script writes to a .part file and renames it when finished, so WaitForLines, which only
  // looks for the name, does not find half a list. The path stands in single quotes in the script
  // and must not contain one itself.
  return QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part'\nmv '%1.part' '%1'\n")
      .arg(pArgsFile)
      .toUtf8();
}

// Waits up to ten seconds for a file a detached child writes.
inline QStringList WaitForLines(const QString& pFile) {
  QElapsedTimer lTimer;
  lTimer.start();
  while (!QFileInfo::exists(pFile) && lTimer.elapsed() < 10000) QThread::msleep(20);
  // Empty parts are dropped, which removes the end after the last line but would also hide an
  // empty argument.
  return QString::fromUtf8(testsupport::readFile(pFile)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The patcher tests' installation, plus: the base database with the update
// list's address on the local HTTPS server, the fake Menderby, a user
// settings file, the packages the server offers and the list it serves.
class TTidewellTree : public patchertest::TPatcherTree {
 protected:
  // The base class comes first because the paths used here are its own. The server must run before
  // the database is made, since the list's address written there is taken from the running server.
  void SetUp() override {
    TPatcherTree::SetUp();
    const QString lCA = vDir.path() + QStringLiteral("/ca.pem");
    ASSERT_TRUE(vCertificate.WriteCertFile(lCA.toStdString()));
    // The download class keeps this setting for the whole process, so TearDown has to take it
    // back.
    TWinInetDownload::SetCAFile(lCA);
    ASSERT_TRUE(vServer.Start());
    ASSERT_TRUE(mergetest::MakeDB(vProgram + QStringLiteral("Common/Data/Basedata.mdb"),
                                  "CREATE TABLE URLList (URLID TEXT, URL TEXT);"
                                  "INSERT INTO URLList VALUES ('UPDATECHECKURLV3', '" +
                                      Url("/updates/UpdatesV3.XML") + "');"));
    vArgsFile = vRoot + QStringLiteral("menderby-args.txt");
    ASSERT_TRUE(Write(vProgram + QStringLiteral("Patcher/Menderby"), FakeMenderby(vArgsFile), 0755));
    // The proxy data is global as well; a login left by an earlier test would otherwise take part
    // in this one.
    GetGlobalProxyData().Clear();
  }
  void TearDown() override {
    // Stopped first, while the offers and the mutex its handler uses still exist.
    vServer.Stop();
    TWinInetDownload::SetCAFile(QString());
    GetGlobalProxyData().Clear();
  }

  QString Url(const QString& pPath) const { return QString::fromStdString(vServer.Url(pPath.toStdString())); }

  // A package the server offers (under /updates/<name>) and its list entry.
  struct TOffer {
    QString section;  // software, data, configurator
    QString attributes;
    QString name;
    QByteArray bytes;
    QString digest;  // "" for the package's own
  };
  // Call it before the tool fetches the list. Offering a name twice replaces the bytes served but
  // adds a second list entry.
  void Offer(const TOffer& pOffer) {
    std::lock_guard<std::mutex> lLock(vMutex);
    vFiles[QStringLiteral("/updates/") + pOffer.name] = pOffer.bytes;
    vOffers.push_back(pOffer);
  }
  // Takes no lock: the server's handler calls it with vMutex already held, and a std::mutex must
  // not be locked twice by one thread.
  QByteArray ListDocument() const {
    QString lXML = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<updates>");
    for (const QString& lSection :
         {QStringLiteral("software"), QStringLiteral("data"), QStringLiteral("configurator")}) {
      lXML += QLatin1Char('<') + lSection + QLatin1Char('>');
      // A null digest is replaced by the SHA-256 of the bytes, while any other value is written as
      // given, so a test can offer a wrong one. A name starting with "http" is used as the full
      // address. Attributes go in unescaped and must be valid XML already.
      for (const TOffer& o : vOffers)
        if (o.section == lSection)
          lXML +=
              QStringLiteral("<entry %1 digest=\"%2\"><path>%3</path></entry>")
                  .arg(o.attributes,
                       o.digest.isNull() ? QString::fromLatin1(patchertest::Sha256(o.bytes)) : o.digest,
                       o.name.startsWith(QLatin1String("http")) ? o.name
                                                                : Url(QStringLiteral("/updates/") + o.name));
      lXML += QStringLiteral("</") + lSection + QLatin1Char('>');
    }
    return (lXML + QStringLiteral("</updates>")).toUtf8();
  }
  // The software package 1.1 as Menderby would install it.
  // Made once per test: a package's bytes carry the time it was made.
  QByteArray SoftwarePackage(const QString& pVersion = QStringLiteral("1.1")) {
    if (vPackages.contains(pVersion)) return vPackages[pVersion];
    const QString lPath = vDir.path() + QStringLiteral("/pkg-") + pVersion + QStringLiteral(".zip");
    EXPECT_TRUE(patchertest::MakePackage(lPath, {{QStringLiteral("History/TQ55_%1000.INI").arg(pVersion),
                                                  patchertest::UpdateIni("SOFTWARE", "", "TQ55", pVersion)},
                                                 {"Lumora", patchertest::VersionScript(pVersion), 0755}}));
    return vPackages[pVersion] = testsupport::readFile(lPath);
  }
  void OfferSoftware(const QString& pName = QStringLiteral("TQ55_1.1000.ZIP"),
                     const QString& pDigest = QString()) {
    Offer({QStringLiteral("software"), QStringLiteral("type=\"F\" release=\"TQ55\" version=\"1.1\""), pName,
           SoftwarePackage(), pDigest});
  }

  // Settings of the user's program-wide file, written before the tool starts.
  void SetUserSetting(const QString& pKey, const QString& pValue) {
    // Uses a controller of its own that is gone before the tool starts, so the tool gets the value
    // from the file. A failed ASSERT leaves only this helper, not the calling test.
    TLMRSettingsController lSettings;
    ASSERT_TRUE(lSettings.AddIniFile(vUser + QStringLiteral("Userdata.XML"), shcUserdataSW, false));
    ASSERT_TRUE(lSettings.SaveValue(pKey, pValue, shcUserdataSW));
  }

  // Has to run before Init, which would otherwise work with the real user's folders and the
  // system's mount table. The mount table is a file in the test tree, so a test can claim any
  // medium for the installation.
  void SetUpTidewell(tTidewell& pTidewell) {
    TLMRSpecialFolders lSpecial;
    lSpecial.vLocalAppData = vRoot + QStringLiteral("home/");
    lSpecial.vCommonAppData = vRoot + QStringLiteral("home/");
    lSpecial.vUserName = QStringLiteral("tester");
    pTidewell.SetSpecialFolders(lSpecial);
    pTidewell.PathController().SetMountTableFile(vRoot + QStringLiteral("mounts"));
    pTidewell.SetNetworkListManager(std::make_unique<TNetworkListManagerWrapper>(nullptr));
    pTidewell.SetPasswordFD(vPasswordFD);
  }

  QStringList Args(const QStringList& pMore = {}) const {
    // German is fixed here because the tests compare the German texts.
    return QStringList{QStringLiteral("/Path:") + vProgram, QStringLiteral("/LAISO:DE")} + pMore;
  }

  // The tool created and started; Init's result in vInitOK.
  std::unique_ptr<tTidewell> Make(TRecordingTidewellView& pView, const QStringList& pArgs) {
    // The controller keeps working with the view it is given by pointer, so declare the view
    // before the returned controller; it is then destroyed after it.
    auto lTidewell = std::make_unique<tTidewell>(&pView, pArgs);
    SetUpTidewell(*lTidewell);
    // Kept in a member, not asserted, because some tests expect the start to be refused.
    vInitOK = lTidewell->Init();
    return lTidewell;
  }

  // Counts requests by the ending in the target, in upper or lower case, whether they were
  // answered with a package or a 404.
  int PackageRequests() const {
    int n = 0;
    for (const auto& r : vServer.Requests())
      if (r.vTarget.find(".ZIP") != std::string::npos || r.vTarget.find(".zip") != std::string::npos) ++n;
    return n;
  }
  int ListRequests() const {
    int n = 0;
    for (const auto& r : vServer.Requests())
      if (r.vTarget.find("UpdatesV3.XML") != std::string::npos) ++n;
    return n;
  }

  testsupport::TTestCertificate vCertificate = testsupport::TTestCertificate::Make("IP:127.0.0.1");
  std::mutex vMutex;
  std::map<QString, QByteArray> vFiles;
  std::vector<TOffer> vOffers;
  // Declared after the mutex, files, offers and certificate. Members are destroyed in reverse
  // order, so the server goes before anything its handler touches.
  testsupport::TTestHttpServer vServer{
      [this](const testsupport::THttpRequest& pRequest) {
        std::lock_guard<std::mutex> lLock(vMutex);
        const QString lTarget = QString::fromStdString(pRequest.vTarget);
        // Compared by its beginning, so a query after the list's name does not matter.
        if (lTarget.startsWith(QLatin1String("/updates/UpdatesV3.XML")))
          return testsupport::THttpReply::Text(200, "OK", ListDocument().toStdString());
        const auto it = vFiles.find(lTarget);
        if (it == vFiles.end()) return testsupport::THttpReply::Text(404, "Not Found", "nicht da");
        return testsupport::THttpReply::Text(200, "OK", it->second.toStdString());
      },
      &vCertificate};
  QMap<QString, QByteArray> vPackages;
  QString vArgsFile;
  // Stays at -1, meaning no descriptor, unless a fixture sets it before Make.
  int vPasswordFD = -1;
  bool vInitOK = false;
};

}  // namespace tidewelltest
