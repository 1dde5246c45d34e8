/*
 * Reports a program start with a single form POST. Call obtains the id from GetUID, passes it
 * through EncodeUID and BuildResource, and posts the resulting text with a TWinInetDownload. The
 * id comes from the saver that the object owns; only when that delivers an empty text is a new one
 * drawn and saved, so later starts report the same id. Standard exceptions end in the log and a
 * false result.
 */
#include "shell/CallHome.h"

#include <QBuffer>
#include <exception>

#include "foundation/log/LogInfo.h"
#include "foundation/text/Codepage.h"
#include "foundation/values/RandomBytes.h"
#include "foundation/values/WindowsInfo.h"
#include "shell/WinInetDownload.h"

TCallHome::TCallHome(std::unique_ptr<TUIDSaver> pUIDSaver, const QString& pSWType, const QString& pCountry,
                     const QString& pLanguage, qint32 pRelease)
    : vUIDSaver(std::move(pUIDSaver)),
      vSWType(pSWType),
      vLanguage(pLanguage),
      vCountry(pCountry),
      vRelease(pRelease),
      vFileVersion(GetProgramVersion()),
      vRandom(&GetRandomByteString) {}

// Each character gives two bytes, low byte first: "A" (U+0041) becomes 41 00 and then "QQA=". The
// "=" padding stays; "+" has to go because a form decoder reads it as a blank.
QString TCallHome::EncodeUID(const QString& pUID) {
  QByteArray lBytes;
  for (const QChar c : pUID) {
    lBytes.append(char(c.unicode() & 0xFF));
    lBytes.append(char(c.unicode() >> 8));
  }
  QString lText = QString::fromLatin1(lBytes.toBase64());
  lText.replace(QLatin1Char('/'), QLatin1Char('_'));
  lText.replace(QLatin1Char('+'), QLatin1Char('-'));
  return lText;
}

QString TCallHome::BuildResource(const QString& pEncodedUID) const {
  QString lResource = vSWType + QLatin1Char('_');
  if (!vCountry.isEmpty()) lResource += vCountry + QLatin1Char('_');
  if (!vLanguage.isEmpty()) lResource += vLanguage + QLatin1Char('_');
  return lResource + QString::number(vRelease) + QLatin1Char('_') + vFileVersion + QLatin1Char('_') +
         pEncodedUID;
}

std::optional<QString> TCallHome::GetUID() {
  QString lUID;
  vUIDSaver->LoadUID(lUID);
  if (!lUID.isEmpty()) return lUID;
  // An empty random source counts as a failed one, so no id is made or saved.
  std::optional<QByteArray> lBytes = vRandom ? vRandom(kUIDBytes) : std::nullopt;
  if (!lBytes) return std::nullopt;
  // The bytes up to the first zero; it may leave none.
  const qsizetype lZero = lBytes->indexOf('\0');
  if (lZero >= 0) lBytes->truncate(lZero);
  lUID = Codepage::DecodeWindows1252(lBytes->left(kUIDBytes));
  vUIDSaver->SaveUID(lUID);
  return lUID;
}

bool TCallHome::Call(const QString& pURL) {
  try {
    // 1.-3. The id and the resource; no id, no request.
    const std::optional<QString> lUID = GetUID();
    // BuildResource writes its underscores and the release number in any case, so an empty
    // resource can only mean that GetUID gave no id.
    const QString lResource = lUID ? BuildResource(EncodeUID(*lUID)) : QString();
    if (lResource.isEmpty() || pURL.isEmpty()) return false;

    // 4. The form, in the 8-bit code page; the answer is not read.
    const QByteArray lBody = Codepage::EncodeWindows1252(QStringLiteral("resource=") + lResource +
                                                         QStringLiteral("&interfaceuserid=") + vSWType);
    TWinInetDownload lDownload;
    QBuffer lAnswer;
    lAnswer.open(QIODevice::ReadWrite);
    const bool lOK =
        lDownload.DownloadToStream(pURL, lBody, lAnswer, QString(), 0, QString(), QString(), true);
    TLogInfo::AddLog(QStringLiteral("Check Online Connection\t") +
                     (lOK ? QStringLiteral("OK") : QStringLiteral("NOK")));
    return true;
  } catch (const std::exception&) {
    TLogInfo::AddLog(QStringLiteral("Check Online Connection\tfail"));
    return false;
  }
}
