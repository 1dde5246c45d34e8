/*
 * Carries out the two shop sends. The upload sender wraps the cart's XML in a local page, writes
 * it to an owner-only folder and has the desktop open it, so the browser does the posting. The
 * file sender turns the cart into Windows-1252 text and puts it under the chosen file name. Their
 * reads of cart and settings are virtual and can be replaced without changing the steps of Send.
 */
#include "exchange/send/SCSenderBazaar.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <sstream>

#include "carts/SCTemplate.h"
#include "exchange/send/SCOrderReader.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/files/OwnerOnlyFile.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/Codepage.h"
#include "foundation/values/TempFileBeside.h"

QString TSCSenderBazaarUpload::DefaultPageFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/BazaarUpload");
}

QString TSCSenderBazaarUpload::PageFile() const {
  return QDir(vPageFolder.isEmpty() ? DefaultPageFolder() : vPageFolder)
      .filePath(QStringLiteral("Temp_Bazaar.htm"));
}

// The URL table's address serves as the default of the setting, so a configured path wins over it.
QString TSCSenderBazaarUpload::UploadURL() const {
  const QString lDefault = BazaarUploadURL();
  if (!vBasedataController || !vBasedataController->SettingsController()) return lDefault;
  return vBasedataController->SettingsController()->GetValue(QStringLiteral("ordering/xmlupload/uploadpath"),
                                                             lDefault);
}

QByteArray TSCSenderBazaarUpload::UploadXML() const {
  if (!vData || !vBasedataController) return QByteArray();
  return ReadBazaarUploadXML(*vData, *vBasedataController);
}

QString TSCSenderBazaarUpload::Caption() const {
  return BaseDataLString(vBasedataController, QStringLiteral("IDXMLSCTOBAZAARUPLOAD_TITLE"),
                         QStringLiteral("In den Warenkorb legen."));
}

// Address, XML and page are all obtained before the disk is touched, so a failure in any of them
// leaves an earlier page as it was.
TSCSenderStatus TSCSenderBazaarUpload::Send(QObject* pParent) {
  Q_UNUSED(pParent);
  const QString lURL = UploadURL();
  if (lURL.isEmpty()) return scsSendError;
  const QByteArray lXml = UploadXML();
  if (lXml.isEmpty()) return scsSendError;
  QString lError;
  const QByteArray lPage = BuildBazaarUploadPage(lURL, lXml, Caption(), &lError);
  if (lPage.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Shop upload: ") + lError);
    return scsSendError;
  }
  const QString lFile = PageFile();
  // mkpath also succeeds on an existing folder, so chmod follows to narrow one with wider rights.
  // Both must come before the page is written.
  const QString lFolder = QFileInfo(lFile).absolutePath();
  // The page holds the cart: a folder only the user can enter.
  if (!QDir().mkpath(lFolder) || ::chmod(QFile::encodeName(lFolder).constData(), 0700) != 0)
    return scsSendError;
  if (!WriteOwnerOnlyFile(lFile, lPage, &lError)) {
    TLogInfo::AddLog(QStringLiteral("Shop upload page not written: ") + lError);
    return scsSendError;
  }
  // Success means that the opener was started; whether the browser posted the page or the shop
  // took it is not known here.
  const bool lOpened =
      vOpenFile ? vOpenFile(lFile) : QProcess::startDetached(QStringLiteral("xdg-open"), {lFile});
  return lOpened ? scsSendOK : scsSendError;
}

bool TSCSenderBazaarFile::ReadShopData(TBazaarFileData& pData) const {
  if (!vData || !vBasedataController) return false;
  return ReadBazaarFileData(*vData, *vBasedataController, pData);
}

TSCSenderStatus TSCSenderBazaarFile::Send(QObject* pParent) {
  Q_UNUSED(pParent);
  if (vFilename.isEmpty()) return scsSendError;
  TBazaarFileData lData;
  if (!ReadShopData(lData)) return scsSendError;
  bool lLossless = false;
  // Characters the code page lacks are tolerated here and merely logged, whereas the EDIFACT
  // sender refuses such text.
  const QByteArray lBytes = Codepage::EncodeWindows1252(BuildBazaarFileText(lData), &lLossless);
  if (!lLossless) TLogInfo::AddLog(QStringLiteral("Shop file: characters outside Windows-1252 replaced"));
  if (!QDir().mkpath(QFileInfo(vFilename).absolutePath())) return scsSendError;
  // The bytes go to a path beside the target and take its name at Commit, so a failed write does
  // not damage an earlier shop file.
  tTempFileBeside lTemp(vFilename);
  QFile lOut(lTemp.Path());
  // A short write counts as a failure, and flush hands Qt's buffer to the system so that a full
  // disk shows up before the commit.
  if (!lOut.open(QIODevice::WriteOnly) || lOut.write(lBytes) != lBytes.size() || !lOut.flush())
    return scsSendError;
  lOut.close();
  if (!lTemp.Commit()) return scsSendError;
  return scsSendOK;
}
