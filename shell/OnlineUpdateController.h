#pragma once
// Fetches the update server's list (or reads it from a file), keeps it as
// received, saves it for the update tool, and builds the online update
// list from it. The list is fetched over https only: its digests are what
// the update tool trusts the archives by. An address that does not begin
// with "http" and names an existing file is read from disk (the "UPDTEST"
// start). The same address is fetched once; after a failure it is asked
// for again.
#include <QString>
#include <memory>
#include <pugixml.hpp>

#include "foundation/text/LangStringHook.h"
#include "shell/InternetTransfer.h"
#include "shell/OnlineUpdaterBaseClasses.h"

class tOnlineUpdateController {
 public:
  // The receive time-out of a list download.
  static constexpr qint32 kListReceiveTimeout = 5000;

  tOnlineUpdateController();

  // True when a document with the root "updates" is held afterwards;
  // ConnectionOK tells the same.
  bool DownloadOnlineUpdateInfo(const QString& pURL);
  // A saved list; true when it has the root "updates".
  bool LoadOnlineUpdateInfo(const QString& pSourceFile);
  // A list already read by the caller (a saved list it trusts); afterwards
  // DownloadOnlineUpdateInfo(pSource) answers from it. ConnectionOK tells
  // the result.
  bool LoadOnlineUpdateBytes(const QByteArray& pBytes, const QString& pSource);
  // Writes the document indented, whole or not at all; a read-only target
  // is made writable first. Only a document with the root "updates".
  bool SaveOnlineUpdateInfo(const QString& pTargetFile);
  // The list from the sections "software", "data" and "configurator"
  // (each optional); the list's filter must be set before.
  bool BuildOnlineUpdatesList();
  // Forgets the address, the list and the document.
  void Reset();

  tOnlineUpdateList& Updates() { return vOnlineUpdates; }
  const tOnlineUpdateList& Updates() const { return vOnlineUpdates; }
  const pugi::xml_document& Document() const { return *vUpdatesXML; }
  bool ConnectionOK() const { return vConnectionOK; }
  const QString& DocumentURL() const { return vDLURL; }
  TInternetTransfer& Downloader() { return vDownloader; }

  void SetOnGetLString(TLangStringHookFunc pHook) { FONGetLString = std::move(pHook); }

 private:
  bool HasUpdatesRoot() const;
  bool ParseDocument(const QByteArray& pBytes, const QString& pSource);

  std::unique_ptr<pugi::xml_document> vUpdatesXML;
  tOnlineUpdateList vOnlineUpdates;
  TInternetTransfer vDownloader;
  QString vDLURL;
  bool vConnectionOK = false;
  TLangStringHookFunc FONGetLString;
};
