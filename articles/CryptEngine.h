#pragma once
// The cipher of the catalogue's hidden prices and the hidden customer
// rebates: Twofish, whole 16-byte blocks in CBC and a shorter tail in 8-bit
// CFB that goes on from the last cipher block (from the initialisation
// vector when there is no whole block). The initialisation vector is the
// first 16 bytes of the SHA-512 digest of a vector text. Nothing is padded,
// so a value keeps its length: an 8-byte price is pure CFB-8.
//
// Keys longer than 32 bytes are cut to 32; shorter ones are filled with zero
// bytes to 16 or 32 as Twofish does. A key of 17 to 24 bytes would need the
// 192-bit form, which libgcrypt lacks: such a key, like an empty one, fails.
//
// Enciphered values are handled as their bytes only. About one enciphered
// double in 2,048 is a NaN pattern that a conversion or a database would
// change, so the enciphered side of every value is a QByteArray.
#include <QByteArray>
#include <QString>

#include "foundation/values/ValueConversion.h"

struct gcry_cipher_handle;

// The cipher with one key, set up once for many values: the key schedule
// is the costly part. Not for use by several threads at once.
class TCipherContext {
 public:
  explicit TCipherContext(const QByteArray& pKey);
  ~TCipherContext();
  TCipherContext(const TCipherContext&) = delete;
  TCipherContext& operator=(const TCipherContext&) = delete;

  // False when the cipher cannot take the key.
  bool Valid() const { return vCBC != nullptr && vCFB8 != nullptr; }
  // pCount bytes of pBuffer in place from the 16-byte initialisation
  // vector pIV; false on any cipher error, and pBuffer is then unchanged.
  bool Encipher(const QByteArray& pIV, qsizetype pCount, char* pBuffer);
  bool Decipher(const QByteArray& pIV, qsizetype pCount, char* pBuffer);

 private:
  bool Process(const QByteArray& pIV, qsizetype pCount, char* pBuffer, bool pEncipher);

  gcry_cipher_handle* vCBC = nullptr;
  gcry_cipher_handle* vCFB8 = nullptr;
};

class TCryptEngine {
 public:
  static constexpr int kBlockSize = 16;
  static constexpr int kMaxKeySize = 32;

  // Whether the cipher can take the key.
  static bool KeyUsable(const QByteArray& pKey);
  // The initialisation vector that pVector stands for.
  static QByteArray InitVector(const QByteArray& pVector);

  // Enciphers or deciphers pCount bytes of pBuffer in place; false when the
  // cipher fails, and pBuffer is then unchanged.
  static bool EncipherBuffer(const QByteArray& pKey, const QByteArray& pVector, qsizetype pCount,
                             char* pBuffer);
  static bool DecipherBuffer(const QByteArray& pKey, const QByteArray& pVector, qsizetype pCount,
                             char* pBuffer);
  // The same with the 16-byte initialisation vector itself.
  static bool EncipherBufferIV(const QByteArray& pKey, const QByteArray& pIV, qsizetype pCount,
                               char* pBuffer);
  static bool DecipherBufferIV(const QByteArray& pKey, const QByteArray& pIV, qsizetype pCount,
                               char* pBuffer);

  // The plain bytes of a value as they are enciphered (see below), and the
  // value of plain bytes; false for bytes of another length.
  static QByteArray PlainBytes(Currency pValue);
  static QByteArray PlainBytes(double pValue);
  static bool FromPlainBytes(const QByteArray& pBytes, Currency& pValue);
  static bool FromPlainBytes(const QByteArray& pBytes, double& pValue);

  // A value and its enciphered bytes: a currency amount (amount x 10000 as
  // a signed 64-bit integer) and a double are 8 bytes, a single 4, a string
  // 2 per UTF-16 code unit, all little-endian. False when the cipher fails
  // or the bytes have the wrong length; the output is then unchanged.
  static bool EncryptCurrency(const QByteArray& pKey, const QByteArray& pVector, Currency pValue,
                              QByteArray& pData);
  static bool DecryptCurrency(const QByteArray& pKey, const QByteArray& pVector, const QByteArray& pData,
                              Currency& pValue);
  static bool EncryptDouble(const QByteArray& pKey, const QByteArray& pVector, double pValue,
                            QByteArray& pData);
  static bool DecryptDouble(const QByteArray& pKey, const QByteArray& pVector, const QByteArray& pData,
                            double& pValue);
  static bool EncryptSingle(const QByteArray& pKey, const QByteArray& pVector, float pValue,
                            QByteArray& pData);
  static bool DecryptSingle(const QByteArray& pKey, const QByteArray& pVector, const QByteArray& pData,
                            float& pValue);
  static bool EncryptString(const QByteArray& pKey, const QByteArray& pVector, const QString& pValue,
                            QByteArray& pData);
  static bool DecryptString(const QByteArray& pKey, const QByteArray& pVector, const QByteArray& pData,
                            QString& pValue);
};
