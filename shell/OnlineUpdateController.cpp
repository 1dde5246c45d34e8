/*
 * Holds one update list document together with the address it came from, and turns it into the
 * list of online updates. Every load path ends in ParseDocument, which accepts only XML with the
 * root "updates" and records the address on success. That address serves as the cache key: while
 * it is set, asking for it again needs no transfer. A document must be loaded before it can be
 * saved or built into the list.
 */
#include "shell/OnlineUpdateController.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "foundation/log/LogInfo.h"
#include "foundation/text/XmlFile.h"

tOnlineUpdateController::tOnlineUpdateController() : vUpdatesXML(std::make_unique<pugi::xml_document>()) {
  // FONGetLString is looked up at each call, so a hook set after construction still takes effect.
  // Without one the default text is returned.
  vDownloader.SetOnGetLString([this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    return FONGetLString ? FONGetLString(pKey, pLangISO, pDefault) : pDefault;
  });
}

bool tOnlineUpdateController::HasUpdatesRoot() const { return bool(vUpdatesXML->child("updates")); }

bool tOnlineUpdateController::ParseDocument(const QByteArray& pBytes, const QString& pSource) {
  QString lError;
  // The root is tested as well, because well-formed XML of another kind, such as an XHTML error
  // page, would parse without an error.
  if (LoadXmlBuffer(*vUpdatesXML, pBytes, &lError) != TXmlLoadResult::Ok || !HasUpdatesRoot()) {
    TLogInfo::AddLog(QStringLiteral("Online Update\tNo update list\t") + pSource +
                     (lError.isEmpty() ? QString() : QLatin1Char('\t') + lError));
    // Drops whatever was parsed. The address is left alone here, so callers clear it beforehand;
    // an old one would otherwise stand for an empty document.
    vUpdatesXML->reset();
    return false;
  }
  vDLURL = pSource;
  return true;
}

bool tOnlineUpdateController::DownloadOnlineUpdateInfo(const QString& pURL) {
  // 1. The document of this address is held already.
  if (!vDLURL.isEmpty() && pURL == vDLURL) return true;

  // 2. Read the file, or fetch the address.
  vUpdatesXML->reset();
  // Cleared before the attempt, so that a failure leaves no address behind and the next call tries
  // again.
  vDLURL.clear();
  QByteArray lBytes;
  bool lResult = false;
  // A file whose name begins with "http" in any case is not read from disk.
  if (pURL.left(4).toUpper() != QLatin1String("HTTP") && QFileInfo(pURL).isFile()) {
    QFile lFile(pURL);
    lResult = lFile.open(QIODevice::ReadOnly);
    if (lResult) lBytes = lFile.readAll();
  } else if (!pURL.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    TLogInfo::AddLog(QStringLiteral("Online Update\tRefused, not https\t") + pURL);
  } else {
    vDownloader.SetReceiveTimeout(kListReceiveTimeout);
    QBuffer lStream(&lBytes);
    lStream.open(QIODevice::ReadWrite);
    lResult = vDownloader.DownloadToStream(pURL, QByteArray(), lStream);
  }

  // 3.-4.
  if (lResult) lResult = ParseDocument(lBytes, pURL);
  vConnectionOK = lResult;
  return lResult;
}

bool tOnlineUpdateController::LoadOnlineUpdateInfo(const QString& pSourceFile) {
  QFile lFile(pSourceFile);
  // An unreadable file returns before anything is cleared, so the document held so far stays.
  if (!QFileInfo(pSourceFile).isFile() || !lFile.open(QIODevice::ReadOnly)) return false;
  vDLURL.clear();
  return ParseDocument(lFile.readAll(), pSourceFile);
}

bool tOnlineUpdateController::LoadOnlineUpdateBytes(const QByteArray& pBytes, const QString& pSource) {
  vUpdatesXML->reset();
  vDLURL.clear();
  // An empty source is refused, since an empty address means that no document is held.
  vConnectionOK = !pSource.isEmpty() && ParseDocument(pBytes, pSource);
  return vConnectionOK;
}

bool tOnlineUpdateController::SaveOnlineUpdateInfo(const QString& pTargetFile) {
  if (!HasUpdatesRoot()) return false;
  // A write-protected copy of an earlier list is replaced all the same.
  if (QFileInfo::exists(pTargetFile) && !QFileInfo(pTargetFile).isWritable() &&
      !QFile::setPermissions(pTargetFile, QFile::permissions(pTargetFile) | QFileDevice::WriteOwner))
    return false;
  return SaveXmlDocument(*vUpdatesXML, pTargetFile) && QFileInfo::exists(pTargetFile);
}

bool tOnlineUpdateController::BuildOnlineUpdatesList() {
  if (!HasUpdatesRoot()) return false;
  vOnlineUpdates.Clear();
  const pugi::xml_node lRoot = vUpdatesXML->child("updates");
  bool lResult = true;
  const std::pair<quint8, const char*> kSections[] = {
      {utSoftware, "software"}, {utData, "data"}, {utConfigurator, "configurator"}};
  for (const auto& [lType, lName] : kSections) {
    const pugi::xml_node lSection = lRoot.child(lName);
    // A missing section is skipped; a failed one keeps the later ones from being read.
    if (lResult && lSection) lResult = vOnlineUpdates.LoadFromXMLNode(lType, lSection);
  }
  return lResult;
}

void tOnlineUpdateController::Reset() {
  vDLURL.clear();
  vOnlineUpdates.Clear();
  vUpdatesXML->reset();
}
