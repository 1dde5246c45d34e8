/*
 * Maps a path written without care for case to the entry that exists on disk. The path is split
 * into parts and first tried as spelled; only when that fails does a walk go down folder by
 * folder, listing a folder where the exact name is missing. Results use "/" throughout, and an
 * empty text means failure.
 */
#include "foundation/files/FileNameResolver.h"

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
  // Hidden and System are named because entryList would otherwise leave such entries out, and an
  // existing file would seem missing.
  const QStringList entries = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}

// Each part is settled before the next and never reconsidered: with folders "DATA" and "Data"
// present, "data/x" looks only in the one chosen, even if x lies in the other.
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
  const QFileInfo info(current);
  // Needed for an empty part list, where the base is still unchecked, and for a dangling link,
  // which a listing can show although it does not exist.
  if (!info.exists()) return {};
  if (info.isDir()) return WithTrailingSlash(current);
  return wantFolder ? QString() : current;
}

// Splits at either separator, dropping empty and "." parts. False for "..".
bool splitParts(const QString& path, QStringList& parts) {
  const QStringList raw = NormalizePathSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& p : raw) {
    if (p == QLatin1String(".")) continue;
    // Refused even where the path would stay inside, as in "a/../b".
    if (p == QLatin1String("..")) return false;
    parts.append(p);
  }
  return true;
}

}  // namespace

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
  // Tested before splitting, which drops empty parts and would turn "/a" into "a" below the base.
  if (rel.startsWith(QLatin1Char('/'))) return {};
  QStringList parts;
  if (!splitParts(rel, parts)) return {};
  const QString base = NormalizePathSeparators(pBaseFolder);
  // Read from the original text, since the parts of "a\b\" no longer show the final separator.
  const bool wantFolder = parts.isEmpty() || endsWithSeparator(pRelativePath);
  // Most names are spelled right; one stat answers them.
  if (!parts.isEmpty()) {
    const QString direct = WithTrailingSlash(base) + parts.join(QLatin1Char('/'));
    const QFileInfo info(direct);
    if (info.exists()) {
      if (info.isDir()) return WithTrailingSlash(direct);
      if (!wantFolder) return direct;
      return {};
    }
  }
  return resolveParts(base, parts, wantFolder);
}

QString ResolvePathNoCase(const QString& pPath) {
  const QString path = NormalizePathSeparators(pPath);
  if (!path.startsWith(QLatin1Char('/'))) return {};
  // cleanPath also strips a final "/", so the next line restores it: "/a/../b/" becomes "b", then
  // "b/", and still demands a folder.
  QString rel = QDir::cleanPath(path).mid(1);
  if (endsWithSeparator(path) && !rel.isEmpty()) rel += QLatin1Char('/');
  return ResolveFileNoCase(QStringLiteral("/"), rel);
}
