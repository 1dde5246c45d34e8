#pragma once
// The update packages the update tool has checked: after a download it
// compares the package's SHA-256 with the digest of the update list and
// records the package here; Menderby installs a package from the shared
// update storage only when a record has its file name, size and digest.
//
// The list lives in the user's own folder, readable and writable by the
// user alone (0600), and is written whole. One line per package, UTF-8:
//   <SHA-256, 64 lower-case hex digits> TAB <size in bytes> TAB <file name>
// A list that another user owns or others may write is not trusted.
#include <QByteArray>
#include <QString>
#include <vector>

class TLMRPathController;

struct TCheckedPackage {
  QByteArray vSHA256;  // hex, lower case
  qint64 vSize = 0;
  QString vName;  // the package's file name, without folder
};

class TCheckedPackageList {
 public:
  // <user folder>CheckedPackages.lst
  static QString DefaultFileName(const TLMRPathController& pPaths);

  // A missing file gives an empty list and true. False, with an empty
  // list, for a file that cannot be read, is no plain file, belongs to
  // another user or may be written by others. Lines of another form are
  // skipped.
  bool Load(const QString& pFileName);
  // The whole list, mode 0600; an existing file is replaced only by a
  // complete new one.
  bool Save(const QString& pFileName) const;

  // Adds the record unless the same one is listed; a name with a bad
  // digest or a folder part is refused.
  bool Add(const TCheckedPackage& pPackage);
  // Drops every record of the file name.
  void Remove(const QString& pName);
  // A record with the file name (exact), size and digest.
  bool Contains(const QString& pName, qint64 pSize, const QByteArray& pSHA256) const;
  const std::vector<TCheckedPackage>& Items() const { return vItems; }

 private:
  std::vector<TCheckedPackage> vItems;
};

// A file only its owner may change, read whole: the user's own regular
// file (no link), writable by nobody else; anything else is refused.
enum class TOwnFileResult { ofRead, ofMissing, ofRefused };
TOwnFileResult ReadOwnFile(const QString& pFileName, QByteArray& pBytes);

// The SHA-256 of the file's bytes as lower-case hex; empty when it cannot
// be read.
QByteArray FileSHA256(const QString& pFileName);
