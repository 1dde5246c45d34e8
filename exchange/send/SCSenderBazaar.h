#pragma once
// The two shop senders: the upload page that the user's browser posts to
// the shop, and the shop file the user uploads by hand. Both report every
// failure as scsSendError without a message.
#include <functional>

#include "exchange/send/BazaarShop.h"
#include "exchange/send/SCSender.h"

class TSCSenderBazaarUpload : public TSCSender {
 public:
  TSCSenderStatus Send(QObject* pParent) override;

  // Opens the written page with the desktop's handler of local files;
  // true when it was started ("xdg-open" by default).
  void SetOpenFile(std::function<bool(const QString& pFile)> pOpen) { vOpenFile = std::move(pOpen); }
  // The folder of "Temp_Bazaar.htm"; by default "BazaarUpload" in the
  // user's cache folder. It is made owner-only (0700).
  void SetPageFolder(const QString& pFolder) { vPageFolder = pFolder; }
  static QString DefaultPageFolder();
  QString PageFile() const;

 protected:
  // Setting "ordering/xmlupload/uploadpath", by default the URL table's.
  virtual QString UploadURL() const;
  // The cart's shop upload XML serialised as UTF-8; empty when there is none.
  virtual QByteArray UploadXML() const;
  virtual QString Caption() const;

 private:
  std::function<bool(const QString&)> vOpenFile;
  QString vPageFolder;
};

class TSCSenderBazaarFile : public TSCSender {
 public:
  TSCSenderStatus Send(QObject* pParent) override;

  const QString& Filename() const { return vFilename; }
  void SetFilename(const QString& pValue) { vFilename = pValue; }

 protected:
  // The cart as the shop file shows it; false when it cannot be read.
  virtual bool ReadShopData(TBazaarFileData& pData) const;

  QString vFilename;
};
