/*
 * Opens, saves, renames and closes cart files: zip archives with the document as Data.XML and its
 * earlier versions under Archive/. TShoppingCart owns the open document and answers its hooks,
 * while TSCLoader owns the file, that is the lock and the open archive, both taken in SetFilename.
 * Loading extracts, checks and parses the entry, then CreateCart makes a document of the type
 * found in the XML and fills it. Saving derives the path from the document's name and folder,
 * attaches the loader there and passes it the XML. LoadCart by file name and CreateCart by type
 * save pending changes first and give up when that fails.
 */
#include "carts/ShoppingCart.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <sstream>

#include "carts/SCXmlEntries.h"
#include "foundation/files/ZIPControllerZF.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/values/ValueConversion.h"

namespace {

QString DataEntry() { return QString::fromLatin1(TSCLoader::kDataEntry); }

// pugixml's text with every carriage return as a character reference
// (pugixml escapes it in attributes only).
class TCartXMLWriter : public pugi::xml_writer {
 public:
  QByteArray Bytes;
  // Copies the runs between carriage returns unchanged: "a\r\nb" becomes "a&#13;\nb". Searching
  // single bytes is enough, as in UTF-8 the value of '\r' never occurs inside a longer character.
  // pugixml may call this several times for one document, so Bytes is appended to.
  void write(const void* pData, size_t pSize) override {
    const char* lData = static_cast<const char*>(pData);
    const char* const lEnd = lData + pSize;
    while (lData < lEnd) {
      const char* lCR = static_cast<const char*>(memchr(lData, '\r', size_t(lEnd - lData)));
      if (!lCR) {
        Bytes.append(lData, qsizetype(lEnd - lData));
        break;
      }
      Bytes.append(lData, qsizetype(lCR - lData));
      Bytes.append("&#13;");
      lData = lCR + 1;
    }
  }
};

// Takes what is written and keeps nothing: reading an entry through it
// tells whether the entry can be read.
class TDiscardDevice : public QIODevice {
 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // Reports all bytes as taken; a smaller number would look like a write error and make a good
  // entry seem damaged.
  qint64 writeData(const char*, qint64 pSize) override { return pSize; }
};

// The file name up to its last ".".
QString NameWithoutExtension(const QString& pFilename) {
  // "a/Offer 1.2.order" gives "Offer 1.2"; a name without a dot stays whole.
  const QString lName = QFileInfo(pFilename).fileName();
  const qsizetype lDot = lName.lastIndexOf(QLatin1Char('.'));
  return lDot < 0 ? lName : lName.left(lDot);
}

QString FolderWithDelimiter(const QString& pFilename) {
  return QFileInfo(pFilename).absolutePath() + QLatin1Char('/');
}

}  // namespace

// ---- TSCLoader ----------------------------------------------------------------

TSCLoader::TSCLoader() = default;

TSCLoader::~TSCLoader() { Detach(); }

std::unique_ptr<TZIPController> TSCLoader::CreateZipController() {
  return std::make_unique<TZIPControllerZF>();
}

// The result is false in every case, so a failed check can end with "return Fail(...)".
bool TSCLoader::Fail(const QString& pText) {
  vLastError = pText;
  TLogInfo::AddLog(QStringLiteral("cart file %1: %2").arg(vFilename, pText));
  return false;
}

// The archive is closed before the lock goes, so nobody else can lock the file while it is still
// open here. The controller object is kept for the next file, and vLastError stays readable.
void TSCLoader::Detach() {
  if (vZip) {
    vZip->CloseArchive();
    vZip->SetFilename(QString());
  }
  vLock.Release();
  vFilename.clear();
}

// Moves the loader to another file, or only releases the present one when the name is empty.
// Naming the file already held changes nothing, so repeated saves keep their lock. Any failure
// leaves the loader detached, with the reason in vLastError.
void TSCLoader::SetFilename(const QString& pValue) {
  QString lPath = CanonicalCartPath(pValue);
  if (!lPath.isEmpty() && lPath == vFilename && Active()) return;
  Detach();
  if (lPath.isEmpty()) return;
  if (!QDir().mkpath(QFileInfo(lPath).absolutePath())) {
    Fail(QStringLiteral("cannot create the folder"));
    return;
  }
  // Resolved again because the folder may exist only since the line above; the lock and vFilename
  // both use this second result.
  lPath = CanonicalCartPath(pValue);
  if (!vLock.Acquire(lPath)) {
    vLastError = QStringLiteral("in use");
    TLogInfo::AddLog(QStringLiteral("cart file %1: in use or not lockable").arg(lPath));
    return;
  }
  if (!vZip) vZip = CreateZipController();
  vFilename = lPath;
  // A file that does not exist yet is no error: the name is locked and SaveDataXML creates the
  // file later.
  if (!QFileInfo::exists(lPath)) return;
  vZip->SetFilename(lPath);
  if (!vZip->OpenArchive(TZIPController::fmOpenReadWrite)) {
    // Must come before Detach, which clears the file name that Fail logs.
    Fail(QStringLiteral("not a readable archive: ") + vZip->LastError());
    Detach();
  }
}

bool TSCLoader::LoadXMLFromStream(const QByteArray& pBytes, pugi::xml_document& pData) {
  // Line ends inside texts stay as written: raw CR LF of older files, "&#13;"
  // of newer ones.
  const pugi::xml_parse_result lResult = pData.load_buffer(
      pBytes.constData(), size_t(pBytes.size()), pugi::parse_default & ~pugi::parse_eol, pugi::encoding_auto);
  if (!lResult) return Fail(QStringLiteral("Data.XML: ") + QString::fromUtf8(lResult.description()));
  // An empty document ends here too, since its missing root has an empty name.
  if (qstrcmp(pData.document_element().name(), "shoppingcart") != 0)
    return Fail(QStringLiteral("Data.XML holds no cart"));
  if (CartXMLTooDeep(pData))
    return Fail(QStringLiteral("Data.XML nested deeper than %1 levels; not opened").arg(kMaxCartXMLDepth));
  return true;
}

std::unique_ptr<pugi::xml_document> TSCLoader::LoadDataXML() {
  if (!Active() || !vZip || !vZip->GetActive()) {
    Fail(QStringLiteral("no archive"));
    return nullptr;
  }
  return ReadDataXML(*vZip);
}

// Reads a document without the lock and through a controller of its own, opened read-only, so the
// attached file and its archive stay as they are.
std::unique_ptr<pugi::xml_document> TSCLoader::PeekDataXML(const QString& pFilename) {
  if (!QFileInfo(pFilename).isFile()) {
    Fail(QStringLiteral("no file ") + pFilename);
    return nullptr;
  }
  std::unique_ptr<TZIPController> lZip = CreateZipController();
  lZip->SetFilename(pFilename);
  if (!lZip->OpenArchive(TZIPController::fmOpenRead)) {
    Fail(pFilename + QStringLiteral(" is not a readable archive: ") + lZip->LastError());
    return nullptr;
  }
  std::unique_ptr<pugi::xml_document> lXML = ReadDataXML(*lZip);
  lZip->CloseArchive();
  return lXML;
}

std::unique_ptr<pugi::xml_document> TSCLoader::ReadDataXML(TZIPController& pZip) {
  TZipArchiveItem lItem;
  // Entries leaving the archive's folders would be written on by each save.
  for (bool lFound = pZip.FindFirst(QStringLiteral("*"), lItem); lFound; lFound = pZip.FindNext(lItem)) {
    if (!IsNameInsideFolder(lItem.Filename)) {
      Fail(QStringLiteral("unsafe entry name ") + lItem.Filename);
      return nullptr;
    }
  }
  if (!pZip.FindFirst(DataEntry(), lItem)) {
    Fail(QStringLiteral("no Data.XML"));
    return nullptr;
  }
  // The size the archive declares is tested before anything is unpacked. The size really extracted
  // is tested again below, because the two can differ.
  if (lItem.UncompressedSize > kMaxDataXMLSize) {
    Fail(QStringLiteral("Data.XML too large"));
    return nullptr;
  }
  QBuffer lBuffer;
  lBuffer.open(QIODevice::WriteOnly);
  if (!pZip.ExtractToStream(DataEntry(), lBuffer) || lBuffer.size() > kMaxDataXMLSize) {
    Fail(QStringLiteral("Data.XML unreadable: ") + pZip.LastError());
    return nullptr;
  }
  auto lXML = std::make_unique<pugi::xml_document>();
  if (!LoadXMLFromStream(lBuffer.data(), *lXML)) return nullptr;
  return lXML;
}

QByteArray TSCLoader::DocumentBytes(const pugi::xml_document& pData) {
  TCartXMLWriter lWriter;
  pData.save(lWriter, "  ", pugi::format_indent, pugi::encoding_utf8);
  return lWriter.Bytes;
}

bool TSCLoader::SaveXMLToStream(const pugi::xml_document& pData, QIODevice& pStream) {
  const QByteArray lBytes = DocumentBytes(pData);
  // A short write counts as a failure.
  return pStream.write(lBytes) == lBytes.size();
}

// Colons are replaced because Windows does not allow them in file names. With the time text
// "14:05:09" the name ends in "_14-05-09.XML" for index 0 and in "_14-05-09.2.XML" for index 2.
QString TSCLoader::ArchiveEntryName(const QDateTime& pStamp, int pIndex) {
  QString lTime = TimeToStr(QDateTimeToDateTime(pStamp));
  lTime.replace(QLatin1Char(':'), QLatin1Char('-'));
  QString lName = QStringLiteral("Archive/Data.XML.") + pStamp.toString(QStringLiteral("yyyyMMdd")) +
                  QLatin1Char('_') + lTime;
  if (pIndex > 0) lName += QLatin1Char('.') + QString::number(pIndex);
  return lName + QStringLiteral(".XML");
}

QDateTime TSCLoader::Now() const { return QDateTime::currentDateTime(); }

QString TSCLoader::NextArchiveEntryName() {
  // The time is read once, so only the index changes from try to try; a second save within the
  // same second gets ".1".
  const QDateTime lNow = Now();
  TZipArchiveItem lItem;
  for (int lIndex = 0;; ++lIndex) {
    const QString lName = ArchiveEntryName(lNow, lIndex);
    if (!vZip->FindFirst(lName, lItem)) return lName;
  }
}

bool TSCLoader::SaveDataXML(const pugi::xml_document& pData) {
  if (!Active() || !vZip) return Fail(QStringLiteral("not attached"));
  // A save reached again from within a running one would otherwise reopen the archive in the
  // middle of its update.
  if (vZip->GetInUpdate()) return Fail(QStringLiteral("a save is running"));
  QBuffer lStream;
  lStream.open(QIODevice::WriteOnly);
  // The whole document is turned into bytes before the archive is touched, so a failure here
  // leaves the file unchanged.
  if (!SaveXMLToStream(pData, lStream)) return Fail(QStringLiteral("cannot write the document"));
  // The disk decides, not the state of vZip: a file deleted while attached is written anew.
  return QFileInfo::exists(vFilename) ? SaveIntoExisting(lStream.data()) : SaveAsNewFile(lStream.data());
}

bool TSCLoader::SaveIntoExisting(const QByteArray& pDocument) {
  if (WriteIntoExisting(pDocument, QStringList())) return true;
  // A save copies every earlier version, so one that cannot be read would
  // fail each save: such versions are dropped and the save tried once more.
  const QStringList lDamaged = DamagedHistoryEntries();
  // With no damaged version the failure has another cause, so there is no second try and the first
  // error stays in vLastError.
  if (lDamaged.isEmpty() || !WriteIntoExisting(pDocument, lDamaged)) return false;
  for (const QString& lName : lDamaged)
    TLogInfo::AddLog(
        QStringLiteral("cart file %1: the unreadable earlier version %2 was dropped").arg(vFilename, lName));
  return true;
}

QStringList TSCLoader::DamagedHistoryEntries() {
  QStringList lDamaged;
  // Reopening leaves the state of the failed update behind and lists what the file really holds.
  // If it cannot be opened, the empty list makes the caller give up.
  vZip->CloseArchive();
  vZip->SetFilename(vFilename);
  if (!vZip->OpenArchive(TZIPController::fmOpenReadWrite)) return lDamaged;
  QStringList lNames;
  TZipArchiveItem lItem;
  for (bool lFound = vZip->FindFirst(QStringLiteral("Archive/*"), lItem); lFound;
       lFound = vZip->FindNext(lItem))
    lNames << lItem.Filename;
  for (const QString& lName : lNames) {
    TDiscardDevice lSink;
    lSink.open(QIODevice::WriteOnly);
    // Removal goes by mask: a name with wildcards could take others along.
    if (!vZip->ExtractToStream(lName, lSink) && !lName.contains(QLatin1Char('*')) &&
        !lName.contains(QLatin1Char('?')))
      lDamaged << lName;
  }
  return lDamaged;
}

// Runs in a fixed order: reopen, read the old document into memory, begin the update, drop the
// entries of pDrop, add the old document under an archive name and the new one as Data.XML, then
// finish.
bool TSCLoader::WriteIntoExisting(const QByteArray& pDocument, const QStringList& pDrop) {
  // Read what is on disk now.
  vZip->CloseArchive();
  vZip->SetFilename(vFilename);
  vZip->OpenArchive(TZIPController::fmOpenReadWrite);
  if (!vZip->GetActive()) return Fail(QStringLiteral("cannot open the archive: ") + vZip->LastError());
  QBuffer lOld;
  lOld.open(QIODevice::WriteOnly);
  TZipArchiveItem lItem;
  // An old document that is missing, too large or unreadable is just not archived; the save goes
  // on without it.
  const bool lHaveOld = vZip->FindFirst(DataEntry(), lItem) && lItem.UncompressedSize <= kMaxDataXMLSize &&
                        vZip->ExtractToStream(DataEntry(), lOld);
  if (!vZip->BeginUpdate()) return Fail(vZip->LastError());
  for (const QString& lName : pDrop) vZip->RemoveFromZip(lName);
  // Losing the archive copy does not stop the save.
  if (lHaveOld) {
    // Reopening for reading keeps the data and puts the position back to the start; otherwise the
    // copy would begin at the end of what was written.
    lOld.close();
    lOld.open(QIODevice::ReadOnly);
    vZip->AddFromStream(NextArchiveEntryName(), lOld);
  }
  QBuffer lNew;
  lNew.setData(pDocument);
  lNew.open(QIODevice::ReadOnly);
  if (!vZip->AddFromStream(DataEntry(), lNew)) {
    // Fetched first, as CancelUpdate could replace the text.
    const QString lError = vZip->LastError();
    vZip->CancelUpdate();
    return Fail(QStringLiteral("cannot add Data.XML: ") + lError);
  }
  if (!vZip->EndUpdate()) return Fail(QStringLiteral("cannot write the archive: ") + vZip->LastError());
  return true;
}

bool TSCLoader::SaveAsNewFile(const QByteArray& pDocument) {
  // Built under a temporary name, named only when complete.
  tTempFileBeside lTemp(vFilename);
  {
    // The block ends the controller's life before CommitNew, because Windows does not rename a
    // file that is still open.
    std::unique_ptr<TZIPController> lZip = CreateZipController();
    lZip->SetFilename(lTemp.Path());
    if (!lZip->OpenArchive(TZIPController::fmCreate))
      return Fail(QStringLiteral("cannot create the archive: ") + lZip->LastError());
    QBuffer lNew;
    lNew.setData(pDocument);
    lNew.open(QIODevice::ReadOnly);
    if (!lZip->AddFromStream(DataEntry(), lNew))
      return Fail(QStringLiteral("cannot write the archive: ") + lZip->LastError());
    lZip->CloseArchive();
  }
  if (!lTemp.CommitNew()) return Fail(QStringLiteral("cannot name the new cart file"));
  // Attaches the loader's own controller to the finished file. The result is not needed: the
  // document is already on disk, and WriteIntoExisting opens the archive again for itself.
  vZip->SetFilename(vFilename);
  vZip->OpenArchive(TZIPController::fmOpenReadWrite);
  return true;
}

// ---- TShoppingCart ------------------------------------------------------------

TShoppingCart::TShoppingCart(TSCCartServices pServices, TSCCartRecalcHook pOnRecalcData,
                             TSCCartNotify pOnDataChange, TSCCartNotify pOnCartTypeCreated)
    : vServices(std::move(pServices)),
      FOnRecalcData(std::move(pOnRecalcData)),
      FOnDataChange(std::move(pOnDataChange)),
      FOnCartTypeCreated(std::move(pOnCartTypeCreated)) {}

TShoppingCart::~TShoppingCart() {
  // OnSaveFailed is called while the document still exists, since it gets the path from it.
  // Document and loader are released only after this, as SaveCart needs both.
  if (vSCData && vSCData->Modified() && !SaveCart() && OnSaveFailed) OnSaveFailed(this, vSCData->Filepath());
  vSCData.reset();
  vDataLoader.reset();
}

std::unique_ptr<TSCLoader> TShoppingCart::CreateDataLoader() { return std::make_unique<TSCLoader>(); }

std::unique_ptr<TSCTemplate> TShoppingCart::CreateDocumentObject(qint32 pSCType) {
  return CreateSCDocument(pSCType);
}

TSCLoader* TShoppingCart::Loader() {
  if (!vDataLoader) vDataLoader = CreateDataLoader();
  return vDataLoader.get();
}

// Answers the document's questions from vServices. A country code without a service or a match
// comes back unchanged, so it is not lost.
QVariant TShoppingCart::DataExchange(TSCDataExchangeCommand pCommand, const QString& pParam) const {
  switch (pCommand) {
    case cmdLKZtoISO: {
      const QString lISO = vServices.CountryISOFromLKZ ? vServices.CountryISOFromLKZ(pParam) : QString();
      return lISO.isEmpty() ? pParam : lISO;
    }
    case cmdISOtoLKZ: {
      const QString lKey = vServices.LKZFromCountryISO ? vServices.LKZFromCountryISO(pParam) : QString();
      return lKey.isEmpty() ? pParam : lKey;
    }
    case cmdPosStepWidth: {
      bool lIsNumber = false;
      const QString lText =
          vServices.Setting ? vServices.Setting(QStringLiteral("ShoppingCarts/PosStepWidth")) : QString();
      // " 25 " gives "25"; a missing setting or one such as "abc" gives "10".
      const int lStep = lText.trimmed().toInt(&lIsNumber);
      return QString::number(lIsNumber ? lStep : 10);
    }
  }
  return QVariant();
}

// Called by the document through OnDoAutosave. The cart counts as changed since opening even when
// the save fails, and the false result tells the document to keep its change count.
bool TShoppingCart::Autosave() {
  const bool lSaved = SaveCart();
  vCartChangedSinceOpen = true;
  if (!lSaved && OnSaveFailed) OnSaveFailed(this, vSCData->Filepath());
  return lSaved;
}

void TShoppingCart::Progress(int pStep) const {
  if (OnLoadProgress) OnLoadProgress(pStep, 3);
}

// Replaces the open document with an empty one of the given type. If pending changes cannot be
// saved the old document stays; if the type is unknown the old one is already gone and no cart is
// open.
bool TShoppingCart::CreateCart(qint32 pSCType) {
  if (vSCData) {
    if (vSCData->Modified() && !SaveCart()) return false;
    vSCData.reset();
  }
  vSCData = CreateDocumentObject(pSCType);
  if (!vSCData) return false;
  TSCTemplate* lData = vSCData.get();
  // The hooks capture this, which holds because the cart owns the document. The data language is
  // asked anew at each call, while the LString hook is copied once.
  lData->OnGetDataLangISO = [this] { return vServices.DataLanguage ? vServices.DataLanguage() : QString(); };
  lData->OnGetLString = vServices.LString;
  lData->OnRecalcData = [this](TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) {
    return FOnRecalcData && pPosition && FOnRecalcData(this, pPosition, pFlags);
  };
  lData->OnDoAutosave = [this](TSCTemplate*) { return Autosave(); };
  lData->OnDataChange = [this](TSCTemplate*) {
    if (FOnDataChange) FOnDataChange(this);
  };
  lData->OnDataExchange = [this](TSCDataExchangeCommand pCommand, const QString& pParam) {
    return DataExchange(pCommand, pParam);
  };
  if (vServices.CurrentCatID) lData->CurrentCatID = vServices.CurrentCatID();
  if (vServices.CurrentCatVersion) lData->CurrentCatVersion = vServices.CurrentCatVersion();
  // Changes are not counted in load mode, so setting up the numbering does not make a new cart
  // look modified. OnDataExchange has to be set before this, as the step width is asked through
  // it.
  lData->SetDataMode(cdmLoad);
  lData->Positions()->SetPosNumberingSettings(0, TSCPosition::kMaxPosNumber, lData->GetPositionStepWidth(),
                                              false);
  lData->SetDataMode(cdmWork);
  // Comes last, so that the receiver finds a document with its hooks set and in work mode.
  if (FOnCartTypeCreated) FOnCartTypeCreated(this);
  return true;
}

// If only the save fails, the result is false but the new cart stays open.
bool TShoppingCart::CreateCart(qint32 pSCType, const QString& pTargetFilename) {
  return CreateCart(pSCType) && SaveCart(pTargetFilename);
}

// A document without an "ordertype" entry gives type 0, for which no document is made. When
// filling fails the half-read document is dropped, leaving no cart open.
bool TShoppingCart::CreateCart(const pugi::xml_document& pXML) {
  if (!CreateCart(TSCTemplate::GetOrderTypeFromXML(pXML))) return false;
  if (!vSCData->LoadFrom(pXML)) {
    vSCData.reset();
    return false;
  }
  // Orders are written with ISO country codes, so the addresses are turned back into the program's
  // keys here. A code the service does not know stays as it is. Other cart types skip this step.
  if (auto* lOrder = dynamic_cast<TSCOrder*>(vSCData.get())) {
    TSCOrderHeader* lHeader = lOrder->OrderHeader();
    for (tCustomerAddress* lAddress : {&lHeader->CompanyAddress, &lHeader->DeliveryAddress}) {
      const QString lKey =
          vServices.LKZFromCountryISO ? vServices.LKZFromCountryISO(lAddress->CountryCode) : QString();
      if (!lKey.isEmpty()) lAddress->CountryCode = lKey;
    }
  }
  return true;
}

// Goes from the file to an open cart in three reported steps: file locked, XML read, document
// filled. A failure after the old document is released leaves no cart open.
bool TShoppingCart::LoadCart(const QString& pFilename) {
  // The cart open so far keeps its changes or stays.
  if (vSCData && vSCData->Modified() && !SaveCart()) return false;
  vSCData.reset();
  vCartChangedSinceOpen = false;
  TSCLoader* lLoader = Loader();
  lLoader->SetFilename(pFilename);
  if (!lLoader->Active()) return false;
  Progress(1);
  std::unique_ptr<pugi::xml_document> lXML = lLoader->LoadDataXML();
  if (!lXML) {
    // Gives the lock back, so a file that could not be loaded is not held.
    lLoader->SetFilename(QString());
    return false;
  }
  Progress(2);
  if (!CreateCart(*lXML)) {
    lLoader->SetFilename(QString());
    return false;
  }
  Progress(3);
  // Taken from the loader's resolved name and not from the XML, so that a later save goes to the
  // folder the file was opened from.
  vSCData->LocationPath.SetValue(FolderWithDelimiter(lLoader->Filename()));
  const QString lName = NameWithoutExtension(lLoader->Filename());
  // Clears what filling the document counted. It has to precede the name check, whose one change
  // must remain: "A.order" renamed to "B.order" opens as "B" with a count of 1, so closing saves
  // it.
  vSCData->SetModified(false);
  // A file renamed outside the program gives the cart its name.
  if (lName != vSCData->Name.vValue) {
    vSCData->Name.SetValue(lName);
    vSCData->SetModified(true);
  }
  return true;
}

// Copies another document into the open one. With equal types the document copies itself, header
// included; otherwise only the positions are taken and the name and header stay.
bool TShoppingCart::LoadCart(const TSCTemplate* pData) {
  if (!vSCData || !pData) return false;
  bool lResult;
  if (pData->OrderType() == vSCData->OrderType()) {
    lResult = vSCData->LoadFrom(pData);
  } else {
    vSCData->SetDataMode(cdmLoad);
    lResult = vSCData->Positions()->LoadFromPosition(pData->Positions());
    // Work mode is restored before the count is reset below, because SetModified acts only in that
    // mode.
    vSCData->SetDataMode(cdmWork);
  }
  vSCData->SetModified(false);
  return lResult;
}

bool TShoppingCart::SaveCart() {
  // A cart that was never given a name and folder has no file to go to, so it cannot be saved this
  // way.
  if (!vSCData || vSCData->Name.vValue.isEmpty() || vSCData->LocationPath.vValue.isEmpty()) return false;
  QString lTarget = CanonicalCartPath(vSCData->Filepath());
  TSCLoader* lLoader = Loader();
  // With "/c/X.ORDER" held and "/c/X.order" wanted, the lengths and "/c/X" match and the
  // extensions differ only in case, so the held name is used. The part before the dot is compared
  // with case.
  const QString lCurrent = lLoader->Filename();
  // A file opened as "X.ORDER" is the file of this cart, not a new "X.order".
  const qsizetype lDot = lTarget.lastIndexOf(QLatin1Char('.'));
  if (!lCurrent.isEmpty() && lCurrent.size() == lTarget.size() && lCurrent.left(lDot) == lTarget.left(lDot) &&
      lCurrent.mid(lDot).compare(lTarget.mid(lDot), Qt::CaseInsensitive) == 0)
    lTarget = lCurrent;
  // Does nothing for the file already held; for another path it releases the old file and locks
  // the new one.
  lLoader->SetFilename(lTarget);
  if (!lLoader->Active()) return false;
  // The XML is null when a part could not be written, and then the file is left alone.
  const std::unique_ptr<pugi::xml_document> lXML = vSCData->SaveToXML();
  return lXML && lLoader->SaveDataXML(*lXML);
}

// The extension comes from the cart type, not from pFilename: an order saved as "a.txt" becomes
// "a.order". The new name and folder stay set even when the save fails.
bool TShoppingCart::SaveCart(const QString& pFilename) {
  if (!vSCData || pFilename.isEmpty()) return false;
  vSCData->LocationPath.SetValue(FolderWithDelimiter(pFilename));
  vSCData->Name.SetValue(NameWithoutExtension(pFilename));
  return SaveCart();
}

bool TShoppingCart::RenameCart(const QString& pNewName) {
  if (!vSCData) return false;
  return RenameCart(vSCData->LocationPath.vValue, pNewName);
}

// Saves the cart under the new name and then removes the old file, so there is a complete file at
// each moment. An existing target is refused, which includes the cart's own present name.
bool TShoppingCart::RenameCart(const QString& pNewPath, const QString& pNewName) {
  if (!vSCData || pNewName.isEmpty()) return false;
  const TAtomarString lOldName = vSCData->Name;
  const TAtomarString lOldPath = vSCData->LocationPath;
  // Read before SaveCart, which moves the loader to the new file.
  const QString lOldFile = Loader()->Filename();
  vSCData->Name.SetValue(pNewName);
  QString lPath = pNewPath;
  if (!lPath.endsWith(QLatin1Char('/'))) lPath += QLatin1Char('/');
  vSCData->LocationPath.SetValue(lPath);
  const QString lNewFile = vSCData->Filepath();
  if (QFileInfo::exists(lNewFile) || !SaveCart()) {
    vSCData->Name = lOldName;
    vSCData->LocationPath = lOldPath;
    // SaveCart may already have let go of the old file, so it is attached and locked again.
    Loader()->SetFilename(lOldFile);
    return false;
  }
  const bool lResult = QFileInfo::exists(lNewFile);
  // The old file goes only when the new one is on disk and is a different file. A cart never saved
  // has no old file.
  if (lResult && !lOldFile.isEmpty() && lOldFile != Loader()->Filename() && QFileInfo::exists(lOldFile)) {
    // Windows does not delete a file marked read-only.
    QFile::setPermissions(lOldFile, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(lOldFile);
  }
  return lResult;
}

// Ends the hold on the file. When the changes cannot be saved, the file stays locked and attached
// so that the caller can try again. On success the lock is released, but the document object
// remains in memory.
bool TShoppingCart::CloseCart() {
  if (vSCData && vSCData->Modified() && !SaveCart()) {
    if (OnSaveFailed) OnSaveFailed(this, vSCData->Filepath());
    return false;
  }
  Loader()->SetFilename(QString());
  return true;
}
