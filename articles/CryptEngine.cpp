/*
 * Enciphers and deciphers buffers and single values with Twofish from libgcrypt. The typed
 * functions turn a value into little-endian bytes, hash the passed vector into an initial vector
 * and use a TCipherContext for that one call. The context runs whole blocks in CBC mode and the
 * remaining bytes in CFB8, so the result is as long as the input and needs no padding. A failure
 * comes back as false and leaves the caller's output unchanged.
 */
#include "articles/CryptEngine.h"

#include <gcrypt.h>

#include <QtEndian>
#include <cstring>

namespace {

// libgcrypt wants to be set up once before its first use; nothing else in
// the programs uses it, so the first cipher call does it.
bool gcryptReady() {
  // A local static is initialised once even when several threads arrive together; the outcome, a
  // failure included, holds for the rest of the process.
  static const bool kReady = [] {
    if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) return true;
    // This call also initialises the library, so it has to precede the settings below; it gives
    // null when the loaded library is older than the header.
    if (gcry_check_version(GCRYPT_VERSION) == nullptr) return false;
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    return true;
  }();
  return kReady;
}

// explicit_bzero is not optimised away, as a plain memset before a release may be. data() detaches
// a shared array and would then wipe a copy, so pass only arrays that share their bytes with no
// other.
void wipe(QByteArray& pBytes) {
  if (!pBytes.isEmpty()) explicit_bzero(pBytes.data(), size_t(pBytes.size()));
}

// The key as Twofish takes it: cut to 32 bytes, zero-filled to 16 or 32.
qsizetype cipherKeySize(const QByteArray& pKey) {
  const qsizetype lSize = qMin<qsizetype>(pKey.size(), TCryptEngine::kMaxKeySize);
  if (lSize == 0) return 0;
  // The result is the filled size, 0 meaning unusable: 5 bytes give 16, 25 give 32, 40 give 32,
  // and 17 to 24 give 0.
  if (lSize <= 16) return 16;
  if (lSize <= 24) return 0;  // 192-bit Twofish
  return TCryptEngine::kMaxKeySize;
}

gcry_cipher_hd_t openKeyed(int pMode, const QByteArray& pKey) {
  gcry_cipher_hd_t lHandle = nullptr;
  if (gcry_cipher_open(&lHandle, GCRY_CIPHER_TWOFISH, pMode, 0) != 0) return nullptr;
  // The caller owns the returned handle; when the key is refused it is closed here, so null leaves
  // nothing open.
  if (gcry_cipher_setkey(lHandle, pKey.constData(), size_t(pKey.size())) != 0) {
    gcry_cipher_close(lHandle);
    return nullptr;
  }
  return lHandle;
}

bool run(gcry_cipher_hd_t pHandle, const char* pIV, bool pEncipher, char* pData, qsizetype pCount) {
  // Setting the vector on each call drops the chaining state of the last one, so a handle can
  // serve many buffers.
  if (gcry_cipher_setiv(pHandle, pIV, TCryptEngine::kBlockSize) != 0) return false;
  // A null input of length 0 makes libgcrypt work in place on pData.
  return (pEncipher ? gcry_cipher_encrypt(pHandle, pData, size_t(pCount), nullptr, 0)
                    : gcry_cipher_decrypt(pHandle, pData, size_t(pCount), nullptr, 0)) == 0;
}

template <typename TInt>
QByteArray littleEndianBytes(TInt pValue) {
  // The byte order is fixed whatever the machine: a quint32 of 1 gives 01 00 00 00.
  QByteArray lBytes(sizeof(TInt), '\0');
  qToLittleEndian(pValue, lBytes.data());
  return lBytes;
}

// Enciphers the plain bytes; pData receives them only on success.
bool encryptBytes(const QByteArray& pKey, const QByteArray& pVector, QByteArray pPlain, QByteArray& pData) {
  // pPlain is a by-value copy and data() detaches it, so the caller's array keeps the plain bytes.
  if (!TCryptEngine::EncipherBuffer(pKey, pVector, pPlain.size(), pPlain.data())) return false;
  pData = pPlain;
  return true;
}

// The deciphered bytes of pData when it has pSize bytes (any even size for 0).
bool decryptBytes(const QByteArray& pKey, const QByteArray& pVector, const QByteArray& pData, qsizetype pSize,
                  QByteArray& pPlain) {
  // The cipher keeps the length, so the size can be checked before any work is done.
  if (pSize > 0 ? pData.size() != pSize : pData.size() % 2 != 0) return false;
  pPlain = QByteArray(pData.constData(), pData.size());
  return TCryptEngine::DecipherBuffer(pKey, pVector, pPlain.size(), pPlain.data());
}

}  // namespace

TCipherContext::TCipherContext(const QByteArray& pKey) {
  const qsizetype lKeySize = cipherKeySize(pKey);
  // A constructor cannot return a failure, so Process asks Valid() before it uses the handles.
  if (lKeySize == 0 || !gcryptReady()) return;
  QByteArray lKey(lKeySize, '\0');
  // A 5-byte key leaves 11 zero bytes behind it; of a 40-byte key the first 32 count.
  std::memcpy(lKey.data(), pKey.constData(), size_t(qMin(pKey.size(), lKeySize)));
  // A libgcrypt handle is bound to one mode, so the same key is set in two of them.
  vCBC = openKeyed(GCRY_CIPHER_MODE_CBC, lKey);
  vCFB8 = openKeyed(GCRY_CIPHER_MODE_CFB8, lKey);
  wipe(lKey);
}

TCipherContext::~TCipherContext() {
  if (vCBC != nullptr) gcry_cipher_close(vCBC);
  if (vCFB8 != nullptr) gcry_cipher_close(vCFB8);
}

bool TCipherContext::Encipher(const QByteArray& pIV, qsizetype pCount, char* pBuffer) {
  return Process(pIV, pCount, pBuffer, true);
}

bool TCipherContext::Decipher(const QByteArray& pIV, qsizetype pCount, char* pBuffer) {
  return Process(pIV, pCount, pBuffer, false);
}

bool TCipherContext::Process(const QByteArray& pIV, qsizetype pCount, char* pBuffer, bool pEncipher) {
  constexpr qsizetype kBlock = TCryptEngine::kBlockSize;
  // A null buffer passes only with length 0, where nothing is done and the result is true.
  if (!Valid() || pIV.size() != kBlock || pCount < 0 || (pCount > 0 && pBuffer == nullptr)) return false;
  // The work is done on a copy, so a failure in the second step cannot leave the caller's buffer
  // half converted.
  QByteArray lWork(pBuffer, pCount);
  char lFeedback[kBlock];
  std::memcpy(lFeedback, pIV.constData(), kBlock);

  bool lOK = true;
  // 37 bytes split into 32 for CBC and 5 for CFB8. An 8-byte value has no whole block and goes
  // through CFB8 alone, starting from pIV.
  const qsizetype lWhole = pCount / kBlock * kBlock;
  if (lWhole > 0) {
    // The tail goes on from the last cipher block, which deciphering overwrites.
    char lLastCipher[kBlock];
    std::memcpy(lLastCipher, lWork.constData() + lWhole - kBlock, kBlock);
    lOK = run(vCBC, lFeedback, pEncipher, lWork.data(), lWhole);
    // Both directions must start the tail from the same cipher block: after enciphering it stands
    // in lWork, for deciphering it was saved above.
    std::memcpy(lFeedback, pEncipher ? lWork.constData() + lWhole - kBlock : lLastCipher, kBlock);
  }
  if (lOK && pCount > lWhole) lOK = run(vCFB8, lFeedback, pEncipher, lWork.data() + lWhole, pCount - lWhole);
  if (lOK) std::memcpy(pBuffer, lWork.constData(), size_t(pCount));
  // The copy may hold plain text, so it is wiped after a failure too.
  wipe(lWork);
  return lOK;
}

// ---------------------------------------------------------------------------

bool TCryptEngine::KeyUsable(const QByteArray& pKey) { return cipherKeySize(pKey) > 0; }

QByteArray TCryptEngine::InitVector(const QByteArray& pVector) {
  if (!gcryptReady()) return {};
  char lDigest[64];
  // SHA-512 accepts a vector of any length, and the first kBlockSize of its 64 bytes are kept. If
  // the library is not ready, the empty result fails the size check in Process.
  gcry_md_hash_buffer(GCRY_MD_SHA512, lDigest, pVector.constData(), size_t(pVector.size()));
  return QByteArray(lDigest, kBlockSize);
}

bool TCryptEngine::EncipherBuffer(const QByteArray& pKey, const QByteArray& pVector, qsizetype pCount,
                                  char* pBuffer) {
  return EncipherBufferIV(pKey, InitVector(pVector), pCount, pBuffer);
}

bool TCryptEngine::DecipherBuffer(const QByteArray& pKey, const QByteArray& pVector, qsizetype pCount,
                                  char* pBuffer) {
  return DecipherBufferIV(pKey, InitVector(pVector), pCount, pBuffer);
}

bool TCryptEngine::EncipherBufferIV(const QByteArray& pKey, const QByteArray& pIV, qsizetype pCount,
                                    char* pBuffer) {
  // pIV is used as it is, without hashing. The key is set up anew for each call; for many buffers
  // under one key a kept TCipherContext avoids that.
  return TCipherContext(pKey).Encipher(pIV, pCount, pBuffer);
}

bool TCryptEngine::DecipherBufferIV(const QByteArray& pKey, const QByteArray& pIV, qsizetype pCount,
                                    char* pBuffer) {
  return TCipherContext(pKey).Decipher(pIV, pCount, pBuffer);
}

QByteArray TCryptEngine::PlainBytes(Currency pValue) { return littleEndianBytes<qint64>(pValue.Scaled()); }

QByteArray TCryptEngine::PlainBytes(double pValue) {
  quint64 lBits;
  // Copies the bit pattern without converting the number: 1.0 gives the bytes 00 00 00 00 00 00 F0
  // 3F.
  std::memcpy(&lBits, &pValue, sizeof lBits);
  return littleEndianBytes(lBits);
}

bool TCryptEngine::FromPlainBytes(const QByteArray& pBytes, Currency& pValue) {
  if (pBytes.size() != 8) return false;
  pValue = Currency::FromScaled(qFromLittleEndian<qint64>(pBytes.constData()));
  return true;
}

bool TCryptEngine::FromPlainBytes(const QByteArray& pBytes, double& pValue) {
  if (pBytes.size() != 8) return false;
  const quint64 lBits = qFromLittleEndian<quint64>(pBytes.constData());
  std::memcpy(&pValue, &lBits, sizeof lBits);
  return true;
}

bool TCryptEngine::EncryptCurrency(const QByteArray& pKey, const QByteArray& pVector, Currency pValue,
                                   QByteArray& pData) {
  return encryptBytes(pKey, pVector, PlainBytes(pValue), pData);
}

bool TCryptEngine::DecryptCurrency(const QByteArray& pKey, const QByteArray& pVector, const QByteArray& pData,
                                   Currency& pValue) {
  QByteArray lPlain;
  // The value is written only after both steps succeed.
  return decryptBytes(pKey, pVector, pData, 8, lPlain) && FromPlainBytes(lPlain, pValue);
}

bool TCryptEngine::EncryptDouble(const QByteArray& pKey, const QByteArray& pVector, double pValue,
                                 QByteArray& pData) {
  return encryptBytes(pKey, pVector, PlainBytes(pValue), pData);
}

bool TCryptEngine::DecryptDouble(const QByteArray& pKey, const QByteArray& pVector, const QByteArray& pData,
                                 double& pValue) {
  QByteArray lPlain;
  return decryptBytes(pKey, pVector, pData, 8, lPlain) && FromPlainBytes(lPlain, pValue);
}

bool TCryptEngine::EncryptSingle(const QByteArray& pKey, const QByteArray& pVector, float pValue,
                                 QByteArray& pData) {
  quint32 lBits;
  // A float is stored in four bytes, not widened to a double: 1.5 gives 00 00 C0 3F.
  std::memcpy(&lBits, &pValue, sizeof lBits);
  return encryptBytes(pKey, pVector, littleEndianBytes(lBits), pData);
}

bool TCryptEngine::DecryptSingle(const QByteArray& pKey, const QByteArray& pVector, const QByteArray& pData,
                                 float& pValue) {
  QByteArray lPlain;
  if (!decryptBytes(pKey, pVector, pData, 4, lPlain)) return false;
  const quint32 lBits = qFromLittleEndian<quint32>(lPlain.constData());
  std::memcpy(&pValue, &lBits, sizeof lBits);
  return true;
}

bool TCryptEngine::EncryptString(const QByteArray& pKey, const QByteArray& pVector, const QString& pValue,
                                 QByteArray& pData) {
  // Two bytes per UTF-16 unit, with no length or byte order mark: "AB" becomes 41 00 42 00. A
  // character beyond the basic plane takes two units, so four bytes.
  QByteArray lPlain(pValue.size() * 2, '\0');
  for (qsizetype i = 0; i < pValue.size(); ++i)
    qToLittleEndian(pValue.at(i).unicode(), lPlain.data() + 2 * i);
  return encryptBytes(pKey, pVector, lPlain, pData);
}

bool TCryptEngine::DecryptString(const QByteArray& pKey, const QByteArray& pVector, const QByteArray& pData,
                                 QString& pValue) {
  QByteArray lPlain;
  // The 0 admits any even length, so the halving below loses no byte; empty data gives an empty
  // text.
  if (!decryptBytes(pKey, pVector, pData, 0, lPlain)) return false;
  // The units start uninitialised, so the loop has to fill every one.
  QString lText(lPlain.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < lText.size(); ++i)
    lText[i] = QChar(qFromLittleEndian<quint16>(lPlain.constData() + 2 * i));
  pValue = lText;
  return true;
}
