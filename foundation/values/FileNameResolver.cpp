/*
 * Decides from the text of a name whether it stays below a folder, and searches the disk for the
 * entry a wrongly cased name stands for. Both lookups split the path into parts and hand them to
 * resolveBelow, which tries the given spelling first and falls back to resolveParts, folder by
 * folder. The relative lookup refuses ".." through IsNameInsideFolder before it touches the disk;
 * the absolute one has QDir::cleanPath fold it away. IsPathInsideFolder alone compares paths with
 * their links resolved, so it needs the folder to exist.
 */
#include "foundation/values/FileNameResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

bool endsWithSeparator(const QString& p) {
  return p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'));
}

// The entry of folder whose name equals name without regard to case; when
// several do (a case-sensitive file system), the first in name order.
QString findEntryNoCase(const QString& folder, const QString& name) {
  const QStringList entries = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}

// Each step searches only the folder the step before it chose. With "/data" and the parts "Img",
// "A.PNG" over a real "/data/img/a.png", current becomes "/data/img", then "/data/img/a.png".
// There is no way back: if the chosen folder lacks the next part, a sibling differing only in case
// is not tried.
QString resolveParts(QString current, const QStringList& parts, bool wantFolder) {
  for (const QString& part : parts) {
    const QString exact = WithTrailingSlash(current) + part;
    if (QFileInfo::exists(exact)) {
      current = exact;
      continue;
    }
    const QString real = findEntryNoCase(current, part);
    if (real.isEmpty()) return {};
    current = WithTrailingSlash(current) + real;
  }
  // Without parts the loop has tested nothing, so this is where a missing base shows.
  const QFileInfo info(current);
  if (!info.exists()) return {};
  if (info.isDir()) return WithTrailingSlash(current);
  return wantFolder ? QString() : current;
}

// The existing path of parts below base; folderOnly asks for a folder.
QString resolveBelow(const QString& base, const QStringList& parts, bool folderOnly) {
  const bool wantFolder = parts.isEmpty() || folderOnly;
  // Most names are spelled right; one stat answers them.
  if (!parts.isEmpty()) {
    const QString direct = WithTrailingSlash(base) + parts.join(QLatin1Char('/'));
    const QFileInfo info(direct);
    if (info.exists()) {
      if (info.isDir()) return WithTrailingSlash(direct);
      // A file spelled exactly like the wanted folder ends the search here, without a look at
      // other spellings.
      if (!wantFolder) return direct;
      return {};
    }
  }
  return resolveParts(base, parts, wantFolder);
}

// The parts of a relative path, without empty and "." parts.
QStringList splitParts(const QString& path) {
  QStringList parts = NormalizePathSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  parts.removeAll(QStringLiteral("."));
  return parts;
}

}  // namespace

bool IsNameInsideFolder(const QString& pName) {
  const QString name = NormalizePathSeparators(pName);
  if (name.startsWith(QLatin1Char('/')) || name.contains(QChar(0))) return false;
  if (name.size() >= 2 && name[1] == QLatin1Char(':')) return false;  // C:x, C:/x
  const QStringList parts = splitParts(name);
  // Whole parts are compared: "a/../b" is refused although it would stay inside, while "..a"
  // passes.
  return !parts.isEmpty() && !parts.contains(QStringLiteral(".."));
}

bool IsPlainName(const QString& pName) {
  return IsNameInsideFolder(pName) && !pName.contains(QLatin1Char('/')) && !pName.contains(QLatin1Char('\\')) &&
         pName != QLatin1String(".");
}

bool IsPathInsideFolder(const QString& pPath, const QString& pFolder) {
  const QString folder = QFileInfo(NormalizePathSeparators(pFolder)).canonicalFilePath();
  const QString path = NormalizePathSeparators(pPath);
  if (folder.isEmpty() || !path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return false;
  QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  parts.removeAll(QStringLiteral("."));
  if (parts.isEmpty() || parts.last() == QLatin1String("..")) return false;
  const QString name = parts.takeLast();
  // The deepest existing folder, links resolved; below it nothing may climb.
  QStringList missing;
  QString existing;
  // For "/in/new/x.txt" with only "/in" present, "new" moves to missing and "/in" is resolved;
  // prepend keeps several missing parts in their order.
  while (true) {
    existing = QFileInfo(QLatin1Char('/') + parts.join(QLatin1Char('/'))).canonicalFilePath();
    if (!existing.isEmpty() || parts.isEmpty()) break;
    missing.prepend(parts.takeLast());
  }
  if (existing.isEmpty() || missing.contains(QStringLiteral(".."))) return false;
  QString parent = existing;
  for (const QString& part : missing) parent += QLatin1Char('/') + part;
  // The slash after the folder keeps "/data2/x" from counting as below "/data".
  return (parent + QLatin1Char('/') + name).startsWith(WithTrailingSlash(folder));
}

QString NormalizePathSeparators(const QString& pPath) {
  QString s = pPath;
  s.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return s;
}

QString WithTrailingSlash(const QString& pFolder) {
  return pFolder.endsWith(QLatin1Char('/')) ? pFolder : pFolder + QLatin1Char('/');
}

QString ResolveFileNoCase(const QString& pBaseFolder, const QString& pRelativePath) {
  if (pBaseFolder.isEmpty()) return {};
  const QString rel = NormalizePathSeparators(pRelativePath);
  const QStringList parts = splitParts(rel);
  // Only an empty path or "." parts name the base folder itself.
  const bool namesBase = parts.isEmpty() && !rel.startsWith(QLatin1Char('/'));
  // The empty path has to bypass the check, which refuses it; "/" has no parts either but is
  // absolute and stays refused.
  if (!namesBase && !IsNameInsideFolder(rel)) return {};
  return resolveBelow(NormalizePathSeparators(pBaseFolder), parts, endsWithSeparator(rel));
}

QString ResolvePathNoCase(const QString& pPath) {
  const QString path = NormalizePathSeparators(pPath);
  if (!path.startsWith(QLatin1Char('/'))) return {};
  // cleanPath drops a trailing slash, so the wish for a folder is read from path.
  return resolveBelow(QStringLiteral("/"), splitParts(QDir::cleanPath(path)), endsWithSeparator(path));
}
