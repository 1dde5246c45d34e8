#pragma once
// File names that come from data, settings or fixed texts were written for a
// file system that ignores case. These routines find the file that is really
// there, matching each name part without regard to case, and decide whether
// a name from data stays inside the folder it is meant for.
#include <QString>

// True when pName ("\" or "/" separated), taken below any folder, names
// something inside that folder: not empty, not absolute ("/x", "\x"), no
// drive ("C:x"), no ".." part, no NUL, and not only "." and empty parts
// (which would name the folder itself). Every name from catalogue data,
// archives, settings or help topics goes through this one check.
bool IsNameInsideFolder(const QString& pName);

// True when pName is the name of one entry of a folder, as a release, a
// package or a database named in data is: IsNameInsideFolder holds and there
// is no separator and no "." name.
bool IsPlainName(const QString& pName);

// True when the absolute path pPath lies below the existing folder pFolder
// once every link in both is resolved; a folder of pPath that does not
// exist yet must not be "..". The last part is taken as named: a link
// there is judged by where it lies, not where it points. For files that
// programs outside the system name (transfer files), before we delete them.
bool IsPathInsideFolder(const QString& pPath, const QString& pFolder);

// Turns "\" into "/"; data and settings use "\" as the separator.
QString NormalizePathSeparators(const QString& pPath);

// The folder with a trailing "/" (added only when missing).
QString WithTrailingSlash(const QString& pFolder);

// Looks up pRelativePath (parts separated by "\" or "/") below pBaseFolder,
// which is taken as it is. Each part is matched exactly first, then without
// regard to case. Returns the existing path (base + the real names), with a
// trailing "/" when it is a folder, or an empty text when nothing matches.
// A relative path ending with a separator must name a folder. A path that
// IsNameInsideFolder refuses gives an empty text: names from data never
// leave the folder they are meant for. An empty relative path (or one of
// "." parts only) answers the base folder itself when it exists.
QString ResolveFileNoCase(const QString& pBaseFolder, const QString& pRelativePath);

// The same for a whole absolute path: every part below the root is matched.
QString ResolvePathNoCase(const QString& pPath);
