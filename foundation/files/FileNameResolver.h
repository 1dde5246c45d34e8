#pragma once
// File names that come from data, settings or fixed texts were written for a
// file system that ignores case. These routines find the file that is really
// there, matching each name part without regard to case.
#include <QString>

// Turns "\" into "/"; data and settings use "\" as the separator.
QString NormalizePathSeparators(const QString& pPath);

// The folder with a trailing "/" (added only when missing).
QString WithTrailingSlash(const QString& pFolder);

// Looks up pRelativePath (parts separated by "\" or "/") below pBaseFolder,
// which is taken as it is. Each part is matched exactly first, then without
// regard to case. Returns the existing path (base + the real names), with a
// trailing "/" when it is a folder, or an empty text when nothing matches.
// A relative path ending with a separator must name a folder. A part ".."
// or an absolute relative path gives an empty text: names from data never
// leave the folder they are meant for. An empty relative path answers the
// base folder itself when it exists.
QString ResolveFileNoCase(const QString& pBaseFolder, const QString& pRelativePath);

// The same for a whole absolute path: every part below the root is matched.
QString ResolvePathNoCase(const QString& pPath);
