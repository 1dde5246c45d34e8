/*
 * Works out how a cart file is drawn: one open here is answered without touching the disk, another
 * is read again only when its time or size differ from the remembered look, and the lock is tested
 * at every look.
 */
#include "carts/SCFileStates.h"

#include <QFileInfo>
#include <pugixml.hpp>

#include "carts/SCCartLock.h"
#include "carts/SCHeader.h"

TSCFileLook TSCFileStates::Look(const QString& pFile) {
  if (IsOpenHere && IsOpenHere(pFile)) {
    TSCFileLook lLook;
    lLook.State = sfsOpenHere;
    return lLook;
  }
  const QFileInfo lInfo(pFile);
  const QDateTime lModified = lInfo.lastModified();
  const qint64 lSize = lInfo.size();
  auto lCached = vLooks.find(pFile);
  if (lCached == vLooks.end() || lCached->Modified != lModified || lCached->Size != lSize)
    lCached = vLooks.insert(pFile, {lModified, lSize, Read(pFile)});
  // The lock comes and goes without the file changing, so it is not cached.
  TSCFileLook lLook = lCached->Look;
  // Set on the copy only: the remembered look keeps the state read from the file, so sfsNew shows
  // again once the lock is gone.
  lLook.Locked = IsCartInUse(pFile);
  if (lLook.Locked) lLook.State = sfsOther;
  return lLook;
}

TSCFileLook TSCFileStates::Read(const QString& pFile) {
  TSCFileLook lLook;
  try {
    std::unique_ptr<pugi::xml_document> lXML = vReader.PeekDataXML(pFile);
    if (!lXML) return lLook;
    std::unique_ptr<TSCHeader> lHeader = MakeSCHeader<TSCHeader>();
    if (lHeader->LoadFrom(lXML->document_element().child("header")) && lHeader->State->Value() == osNew)
      lLook.State = sfsNew;
    lLook.XML = std::shared_ptr<const pugi::xml_document>(std::move(lXML));
  } catch (...) {
    // An unreadable file is drawn as not new and shows no preview.
    lLook = TSCFileLook();
  }
  return lLook;
}

int TSCFileStates::IconIndex(const QString& pFile, TSCFileState pState) {
  const qint32 lType = GetCartTypeFromFilename(pFile);
  if (lType < 1) return -1;
  // Types count from 1: an offer (2) that is open here (2) gives 1 + 3 * 2 = 7.
  return (lType - 1) + 3 * int(pState);
}
