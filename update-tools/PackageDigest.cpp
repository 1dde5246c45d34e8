/*
 * Computes a file's SHA-256 and checks digests and package names as plain text. A failed
 * computation yields an empty digest, which SameDigest does not accept as equal to anything.
 */
#include "update-tools/PackageDigest.h"

#include <gcrypt.h>

#include <QFile>
#include <QRegularExpression>

namespace {

// libgcrypt wants its version check once before the first use.
bool GcryptReady() {
  // The static runs its initialiser once, even with several threads, and a failure is remembered
  // as well.
  static const bool kReady = [] {
    if (!gcry_check_version(nullptr)) return false;
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    return true;
  }();
  return kReady;
}

}  // namespace

QByteArray PackageSHA256(const QString& pFileName, const std::function<void(qint64, qint64)>& pProgress) {
  QFile lFile(pFileName);
  if (!GcryptReady() || !lFile.open(QIODevice::ReadOnly)) return {};
  gcry_md_hd_t lHash = nullptr;
  if (gcry_md_open(&lHash, GCRY_MD_SHA256, 0) != 0) return {};
  const qint64 lTotal = lFile.size();
  // Blocks of 1 MiB keep memory use independent of the file's size.
  QByteArray lBlock(1 << 20, Qt::Uninitialized);
  qint64 lDone = 0;
  bool lOK = true;
  for (;;) {
    const qint64 n = lFile.read(lBlock.data(), lBlock.size());
    if (n < 0) {
      lOK = false;
      break;
    }
    if (n == 0) break;
    gcry_md_write(lHash, lBlock.constData(), size_t(n));
    lDone += n;
    if (pProgress) pProgress(lDone, lTotal);
  }
  QByteArray lResult;
  // After a read error the result stays empty, because a digest of part of the file would look
  // valid.
  if (lOK) {
    const unsigned char* lDigest = gcry_md_read(lHash, GCRY_MD_SHA256);
    // The 32 raw bytes become 64 hex digits.
    lResult = QByteArray(reinterpret_cast<const char*>(lDigest), 32).toHex();
  }
  gcry_md_close(lHash);
  return lResult;
}

bool IsSHA256Text(const QByteArray& pText) {
  static const QRegularExpression kDigest(QStringLiteral("^[0-9A-Fa-f]{64}$"));
  return kDigest.match(QString::fromLatin1(pText)).hasMatch();
}

bool SameDigest(const QByteArray& pA, const QByteArray& pB) {
  // The format check stops two empty texts from counting as equal.
  return IsSHA256Text(pA) && IsSHA256Text(pB) && pA.toLower() == pB.toLower();
}

bool IsStorageName(const QString& pName) {
  // "a-1.zip" matches; ".zip" and "a/b.zip" don't.
  static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*\\.[Zz][Ii][Pp]$"));
  return kName.match(pName).hasMatch();
}

// Without a "/" the index is -1 and the whole text is returned.
QString URLLastSegment(const QString& pURL) { return pURL.mid(pURL.lastIndexOf(QLatin1Char('/')) + 1); }
