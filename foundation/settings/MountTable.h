#pragma once
// The mounted file systems, read from /proc/self/mountinfo or /proc/mounts.
// Used to tell a start from the catalogue DVD (optical file systems) or from
// a network share.
#include <QList>
#include <QString>

struct TMountEntry {
  QString vMountPoint;  // without trailing "/" (except the root "/")
  QString vFsType;
  QString vSource;
};

class TMountTable {
 public:
  // Parses either format (mountinfo lines carry " - " before the type);
  // octal escapes such as \040 are decoded.
  static QList<TMountEntry> Parse(const QByteArray& pText);
  // Reads the file, or /proc/self/mountinfo (else /proc/mounts) when empty.
  static QList<TMountEntry> Read(const QString& pFileName = QString());

  // The entry whose mount point holds the path (the longest that does);
  // nullptr when none does. The path is taken as it is (no symlinks resolved).
  static const TMountEntry* FindForPath(const QList<TMountEntry>& pTable, const QString& pPath);

  static bool IsOpticalFs(const QString& pFsType);  // iso9660, udf
  static bool IsNetworkFs(const QString& pFsType);  // nfs, nfs4, cifs, smb3, smbfs
};
