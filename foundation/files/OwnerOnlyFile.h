#pragma once
// Files that hold a secret (the deployment file with the database password
// and the price cipher values) are readable by their owner only from their
// first byte. The temporary file beside the target is created with mode 0600
// whatever the umask, filled, flushed to disk and renamed over the target:
// the target is whole with the new bytes, or unchanged.
#include <QByteArray>
#include <QString>

class TOwnerOnlyFile {
 public:
  explicit TOwnerOnlyFile(const QString& pFileName);
  // Drops the temporary file unless it was committed.
  ~TOwnerOnlyFile();
  TOwnerOnlyFile(const TOwnerOnlyFile&) = delete;
  TOwnerOnlyFile& operator=(const TOwnerOnlyFile&) = delete;

  // Creates the temporary file in the target's folder, which must exist.
  bool Open();
  bool Write(const QByteArray& pBytes);
  // Flushes the bytes to disk and renames the temporary file over the target.
  bool Commit();

  // The temporary file while open, else empty.
  const QString& TemporaryFileName() const { return vTempName; }
  const QString& ErrorString() const { return vError; }

 private:
  // Records what failed (with the system's reason) and drops the temporary file.
  bool Fail(const QString& pWhat);
  void Drop();

  QString vFileName;
  QString vTempName;
  int vFD = -1;
  QString vError;
};

// Writes pBytes as the whole file pFileName, mode 0600. False with pError set
// when it failed; an existing file is then unchanged.
bool WriteOwnerOnlyFile(const QString& pFileName, const QByteArray& pBytes, QString* pError = nullptr);
