// Bytes as a cart file, and as the Data.XML of a cart file: opened by the
// cart object as the program opens a cart, and a cart that opens is written
// to XML again. Nothing may crash, hang or leak, and the input file keeps
// its bytes. The same bytes as clipboard text: a group that pastes is
// written to clipboard text again.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "carts/SCClipboard.h"
#include "carts/SCPositionGroup.h"
#include "carts/ShoppingCart.h"
#include "foundation/files/ZIPControllerZF.h"

namespace {

const QString& Folder() {
  static const QString sFolder = [] {
    QString lFolder = QDir::tempPath() + QStringLiteral("/cart-fuzz-%1").arg(QString::number(::getpid()));
    QDir().mkpath(lFolder);
    return lFolder;
  }();
  return sFolder;
}

void OpenCart(const QString& pFile) {
  const QByteArray lBefore = [&] {
    QFile lFile(pFile);
    return lFile.open(QIODevice::ReadOnly) ? lFile.readAll() : QByteArray();
  }();
  {
    TShoppingCart lCart{TSCCartServices()};
    if (lCart.LoadCart(pFile)) {
      std::unique_ptr<pugi::xml_document> lXML = lCart.SCData()->SaveToXML();
      (void)lXML;
      lCart.SCData()->GetValueFromName(QStringLiteral("COMPLETEPRICE"));
      // Not written back: the input must stay as it was.
      lCart.SCData()->SetModified(false);
    }
  }
  QFile lFile(pFile);
  if (!lFile.open(QIODevice::ReadOnly) || lFile.readAll() != lBefore) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  const QByteArray lBytes(reinterpret_cast<const char*>(pData), qsizetype(pSize));
  const QString lFile = Folder() + QStringLiteral("/Fuzz.order");
  {
    QFile lOut(lFile);
    if (!lOut.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    lOut.write(lBytes);
  }
  OpenCart(lFile);
  if (std::unique_ptr<TSCPositionGroup> lGroup = TSCClipboard::GroupFromText(QString::fromUtf8(lBytes))) {
    const QString lText = TSCClipboard::PositionsToText(lGroup->PosList().AsVector());
    (void)lText;
  }
  // The archive controller leaks the buffer of an empty entry (a foundation
  // matter of its own); an empty Data.XML is the empty file's case anyway.
  if (lBytes.isEmpty()) return 0;

  const QString lWrapped = Folder() + QStringLiteral("/Wrapped.order");
  QFile::remove(lWrapped);
  {
    TZIPControllerZF lZip;
    lZip.SetFilename(lWrapped);
    if (!lZip.OpenArchive(TZIPController::fmCreate)) return 0;
    QBuffer lBuffer;
    lBuffer.setData(lBytes);
    lBuffer.open(QIODevice::ReadOnly);
    lZip.AddFromStream(QStringLiteral("Data.XML"), lBuffer);
    lZip.CloseArchive();
  }
  OpenCart(lWrapped);
  return 0;
}
