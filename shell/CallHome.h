#pragma once
// The start report: at every successful start one POST to the maker's
// endpoint with the catalogue release, the catalogue data's date, the
// program's version and an installation id made once at random. The user
// is not asked and sees nothing but a log line; the answer is not read.
//
// The id is up to 16 characters, each the Windows-1252 character of one
// random byte (up to the first zero byte). On the wire it is its UTF-16
// little-endian bytes in Base64 with "/" as "_" and "+" as "-".
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Where the installation id is kept.
class TUIDSaver {
 public:
  virtual ~TUIDSaver() = default;
  virtual void LoadUID(QString& pUID) = 0;
  virtual void SaveUID(const QString& pUID) = 0;
};

// pLength random bytes; nothing when the source fails.
using TRandomByteSource = std::function<std::optional<QByteArray>(qsizetype pLength)>;

class TCallHome {
 public:
  static constexpr qsizetype kUIDBytes = 16;

  // pSWType: the catalogue release; pRelease: the catalogue data's
  // valid-from date as yyyymmdd. Country and language are optional.
  TCallHome(std::unique_ptr<TUIDSaver> pUIDSaver, const QString& pSWType, const QString& pCountry,
            const QString& pLanguage, qint32 pRelease);

  // True when the request was made, whatever its outcome; false when there
  // was nothing to send (no URL, no id) or sending failed.
  bool Call(const QString& pURL);

  // The id as the wire carries it.
  static QString EncodeUID(const QString& pUID);
  // "<type>_[<country>_][<language>_]<release>_<file version>_<encoded id>".
  QString BuildResource(const QString& pEncodedUID) const;
  // The stored id, or a new one (stored at once); nothing when the random
  // source fails.
  std::optional<QString> GetUID();

  // GetRandomByteString unless set (tests give their own bytes).
  void SetRandomSource(TRandomByteSource pSource) { vRandom = std::move(pSource); }
  // The program's version unless set.
  void SetFileVersion(const QString& pVersion) { vFileVersion = pVersion; }

 private:
  std::unique_ptr<TUIDSaver> vUIDSaver;
  QString vSWType;
  QString vLanguage;
  QString vCountry;
  qint32 vRelease;
  QString vFileVersion;
  TRandomByteSource vRandom;
};
