#pragma once
// A cart in its cart file. The file is a ZIP archive: "Data.XML" holds the
// current document, "Archive/Data.XML.<yyyymmdd>_<time>[.k].XML" every
// earlier one. TSCLoader attaches to one file, holding its lock file (see
// SCCartLock.h) until it is detached, and reads and writes "Data.XML"; each
// save writes a whole new archive renamed over the old one (a new cart
// file only gets its name once complete), so a failed or killed save leaves
// the old file as it was.
//
// TShoppingCart is one cart: it owns the loader and the document, creates
// the document of the right type, answers the document's hooks from the
// program's services, and loads, saves and renames the cart. A failed
// automatic save, and a failed save when the cart is closed, are reported
// through OnSaveFailed; the changes stay in the open cart.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "carts/SCCartLock.h"
#include "carts/SCTemplate.h"
#include "foundation/files/ZIPController.h"

class QIODevice;

class TSCLoader {
 public:
  static constexpr const char* kDataEntry = "Data.XML";
  // "Data.XML" larger than this is refused rather than read into memory.
  static constexpr qint64 kMaxDataXMLSize = 64ll * 1024 * 1024;

  TSCLoader();
  virtual ~TSCLoader();
  TSCLoader(const TSCLoader&) = delete;
  TSCLoader& operator=(const TSCLoader&) = delete;

  QString Filename() const { return vFilename; }
  // Attaches to a cart file (its folder is created when missing); a file
  // that exists must be an archive. The same file, compared after the
  // folder is made canonical, changes nothing; the empty text detaches.
  void SetFilename(const QString& pValue);
  // Attached: the lock is held (a file not yet written gets its first
  // content from the next save).
  bool Active() const { return vLock.Held(); }

  // The document read strictly; none when the entry is missing, too large,
  // damaged or not a whole cart document. The file stays untouched.
  std::unique_ptr<pugi::xml_document> LoadDataXML();
  // The same read of a cart file this loader is not attached to, opened
  // read-only without its lock (a save replaces the file whole, so a
  // reader sees one version): for looking at files another holder may have.
  std::unique_ptr<pugi::xml_document> PeekDataXML(const QString& pFilename);
  // Writes pData as "Data.XML", the earlier one into "Archive"; false
  // leaves the file as it was.
  bool SaveDataXML(const pugi::xml_document& pData);
  // Why the last load or save failed.
  const QString& LastError() const { return vLastError; }

  // The text of "Data.XML" for pData (indented UTF-8). Carriage returns are
  // written as "&#13;": a standard XML reader turns raw CR LF and CR into LF.
  static QByteArray DocumentBytes(const pugi::xml_document& pData);

  // The archive name of an earlier "Data.XML" saved at pStamp with suffix
  // pIndex (0: none).
  static QString ArchiveEntryName(const QDateTime& pStamp, int pIndex);

 protected:
  virtual bool SaveXMLToStream(const pugi::xml_document& pData, QIODevice& pStream);
  virtual bool LoadXMLFromStream(const QByteArray& pBytes, pugi::xml_document& pData);
  // The archive controller; tests put in one that fails on purpose.
  virtual std::unique_ptr<TZIPController> CreateZipController();
  // The time stamp of an archive entry.
  virtual QDateTime Now() const;

 private:
  bool Fail(const QString& pText);
  std::unique_ptr<pugi::xml_document> ReadDataXML(TZIPController& pZip);
  void Detach();
  bool SaveIntoExisting(const QByteArray& pDocument);
  // One try of that, first taking out the entries pDrop.
  bool WriteIntoExisting(const QByteArray& pDocument, const QStringList& pDrop);
  // The earlier versions in the archive that cannot be read; the archive
  // is open after, as after any save.
  QStringList DamagedHistoryEntries();
  bool SaveAsNewFile(const QByteArray& pDocument);
  QString NextArchiveEntryName();

  std::unique_ptr<TZIPController> vZip;
  TSCCartLock vLock;
  QString vFilename;
  QString vLastError;
};

// What a cart asks of the rest of the program. Unset members give the
// fallbacks the document knows (no language, the key's default text, the
// country code itself, a step of 10).
struct TSCCartServices {
  std::function<QString()> DataLanguage;
  TLangStringHookFunc LString;
  std::function<QString(const QString& pLKZ)> CountryISOFromLKZ;
  std::function<QString(const QString& pISO)> LKZFromCountryISO;
  std::function<QString(const QString& pKey)> Setting;
  std::function<QString()> CurrentCatID;
  std::function<double()> CurrentCatVersion;
};

class TShoppingCart;
using TSCCartRecalcHook =
    std::function<bool(TShoppingCart* pCart, TSCPositionArticle* pPosition, TSCRecalcFlags pFlags)>;
using TSCCartNotify = std::function<void(TShoppingCart* Sender)>;
// A save the user did not ask for failed; the caller tells the user.
using TSCSaveFailedHook = std::function<void(TShoppingCart* Sender, const QString& pFilename)>;
// Progress of a load: one step after reading, parsing and building.
using TSCLoadProgressHook = std::function<void(int pStep, int pSteps)>;

class TShoppingCart {
 public:
  TShoppingCart(TSCCartServices pServices, TSCCartRecalcHook pOnRecalcData = nullptr,
                TSCCartNotify pOnDataChange = nullptr, TSCCartNotify pOnCartTypeCreated = nullptr);
  // A modified cart is saved first; a failure is reported.
  virtual ~TShoppingCart();
  TShoppingCart(const TShoppingCart&) = delete;
  TShoppingCart& operator=(const TShoppingCart&) = delete;

  bool CreateCart(qint32 pSCType);
  bool CreateCart(qint32 pSCType, const QString& pTargetFilename);
  bool CreateCart(const pugi::xml_document& pXML);
  virtual bool LoadCart(const QString& pFilename);
  virtual bool LoadCart(const TSCTemplate* pData);
  // Into the file of the document's name and type; a file opened with the
  // extension in other letters ("X.ORDER") keeps its name.
  bool SaveCart();
  // Folder and name from pFilename (up to its last "."), extension of the
  // type.
  bool SaveCart(const QString& pFilename);
  bool RenameCart(const QString& pNewName);
  virtual bool RenameCart(const QString& pNewPath, const QString& pNewName);
  // Saves a modified cart and detaches it; a failed save is reported and
  // leaves the cart open.
  bool CloseCart();

  bool CartChanged() const { return vCartChangedSinceOpen || (vSCData && vSCData->Modified()); }
  TSCTemplate* SCData() const { return vSCData.get(); }
  TSCLoader* DataLoader() { return Loader(); }

  TSCSaveFailedHook OnSaveFailed;
  TSCLoadProgressHook OnLoadProgress;

 protected:
  virtual std::unique_ptr<TSCLoader> CreateDataLoader();
  virtual std::unique_ptr<TSCTemplate> CreateDocumentObject(qint32 pSCType);

 private:
  TSCLoader* Loader();
  QVariant DataExchange(TSCDataExchangeCommand pCommand, const QString& pParam) const;
  bool Autosave();
  void Progress(int pStep) const;

  std::unique_ptr<TSCLoader> vDataLoader;
  std::unique_ptr<TSCTemplate> vSCData;
  bool vCartChangedSinceOpen = false;
  TSCCartServices vServices;
  TSCCartRecalcHook FOnRecalcData;
  TSCCartNotify FOnDataChange;
  TSCCartNotify FOnCartTypeCreated;
};
