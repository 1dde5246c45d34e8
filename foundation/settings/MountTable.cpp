/*
 * Turns the kernel's mount list into entries and picks the one that holds a path. Read takes the
 * first file that opens and hands its text to Parse, which accepts both line formats. Entries keep
 * the order of the file, and FindForPath depends on that order when one mount covers another.
 */
#include "foundation/settings/MountTable.h"

#include <QFile>

namespace {

QString unescape(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    // Three octal digits after a backslash stand for one byte: \040 is 32, a space. The bytes are
    // gathered first and decoded as UTF-8 together; a backslash without three such digits is
    // copied unchanged.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const QByteArray oct = field.mid(i + 1, 3);
      bool ok = oct.size() == 3;
      for (const char c : oct) ok = ok && c >= '0' && c <= '7';
      if (ok) {
        out.append(char(oct.toInt(nullptr, 8)));
        i += 3;
        continue;
      }
    }
    out.append(field[i]);
  }
  return QString::fromUtf8(out);
}

QString trimMountPoint(QString p) {
  while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  return p;
}

}  // namespace

QList<TMountEntry> TMountTable::Parse(const QByteArray& pText) {
  QList<TMountEntry> out;
  for (const QByteArray& line : pText.split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() < 3) continue;
    const qsizetype dash = f.indexOf("-");
    // Six fixed fields come first in mountinfo, so its "-" stands at index 6 or later. In "40 28
    // 11:0 / /media/disc ro - udf /dev/sr0 ro" it is at 6, the type at 7 and the source at 8.
    if (dash >= 6 && dash + 2 < f.size()) {
      // mountinfo: id parent major:minor root mountpoint options ... - type source ...
      out.append({trimMountPoint(unescape(f[4])), unescape(f[dash + 1]), unescape(f[dash + 2])});
    } else {
      // mounts: source mountpoint type options dump pass
      out.append({trimMountPoint(unescape(f[1])), unescape(f[2]), unescape(f[0])});
    }
  }
  return out;
}

QList<TMountEntry> TMountTable::Read(const QString& pFileName) {
  const QStringList candidates = pFileName.isEmpty() ? QStringList{QStringLiteral("/proc/self/mountinfo"),
                                                                   QStringLiteral("/proc/mounts")}
                                                     : QStringList{pFileName};
  for (const QString& name : candidates) {
    QFile f(name);
    // /proc files report size 0; readAll reads until the end anyway.
    if (f.open(QIODevice::ReadOnly)) return Parse(f.readAll());
  }
  return {};
}

const TMountEntry* TMountTable::FindForPath(const QList<TMountEntry>& pTable, const QString& pPath) {
  const TMountEntry* best = nullptr;
  for (const TMountEntry& e : pTable) {
    const QString& mp = e.vMountPoint;
    // The "/" after the mount point is required, so "/mnt/disc" holds "/mnt/disc/a" but not
    // "/mnt/disc2".
    const bool holds =
        mp == QLatin1String("/") || pPath == mp ||
        (pPath.startsWith(mp) && pPath.size() > mp.size() && pPath[mp.size()] == QLatin1Char('/'));
    // Later lines of the same mount point are mounted over the earlier ones.
    if (holds && (!best || mp.size() >= best->vMountPoint.size())) best = &e;
  }
  return best;
}

bool TMountTable::IsOpticalFs(const QString& pFsType) {
  return pFsType == QLatin1String("iso9660") || pFsType == QLatin1String("udf");
}

bool TMountTable::IsNetworkFs(const QString& pFsType) {
  static const QStringList types = {QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
                                    QStringLiteral("smb3"), QStringLiteral("smbfs")};
  return types.contains(pFsType);
}
