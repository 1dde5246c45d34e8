#pragma once
// Where an update package installs and whether each of its entries may go
// there. Everything here is decided before the package changes a byte:
// a refused package leaves the installation as it was.
//
// The target base by installation kind and TYPE (RELEASE a folder name):
//   TYPE 1  copy: program folder      replace: program folder + RELEASE
//   TYPE 2  data base folder + RELEASE
//   TYPE 3  copy, replace: configurators base folder + RELEASE
//   difference databases of any TYPE: data base folder + RELEASE
// The rollback of a cut-off package restores below the same folder.
#include <QString>

#include "shell/LocalUpdateBaseClasses.h"

class TLMRPathController;

enum class TInstallKind { ikCopy, ikReplace, ikDiffDB };

// SUBTYPE code 3 difference databases, 2 replace, any other copy.
TInstallKind InstallKindOf(quint8 pSubType);

// The target base with a trailing "/", its existing spelling found without
// regard to case. Empty, with the reason in pError, for a TYPE other than
// 1 to 3 and for a RELEASE that is not a plain folder name (empty only
// where it is not used).
QString PatcherTargetBase(const TLMRPathController& pPaths, quint8 pType, quint8 pSubType,
                          const QString& pRelease, QString* pError);

// pBase + pRelative with the spelling of what exists (without regard to
// case), after checking that the path stays below pBase: no part leaves it,
// begins with "." (the rollback skips such names) or ends with ".~~" (the
// name of a saved file); no folder on the way is a symbolic link leading
// out of pBase or a file; an existing target is a plain file. Empty, with
// the reason in pError, when refused.
QString CheckedTargetPath(const QString& pBase, const QString& pRelative, QString* pError);

// Checks every entry of the list and fills its target and saved path
// (target + ".~~") and whether the target exists. Refused besides
// CheckedTargetPath: a stored symbolic link, a history marker (".RUNNING")
// and two entries with one target (letter case ignored). For difference
// databases only entries "DIFF.<name>" at the archive's root; their target
// is the database "<base>DB/<name>". False, with the first refused name
// and the reason in pError.
bool CheckPackageEntries(const tUpdateFileList& pFiles, const QString& pTargetBase, TInstallKind pKind,
                         QString* pError);

// The access rights a file extracted from the entry gets: its stored unix
// mode without set-id, sticky and group or other write bits, else 0644.
quint32 EntryFileMode(const TZipArchiveItem& pItem);
