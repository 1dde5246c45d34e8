#pragma once
// Every folder and file name of the installation: program, data and
// database folders of the catalogue release, the user's and all users'
// folders, configurators, archive, carts, updates, cache, temporary and log
// folders, and the names of the sibling programs. Worked out once from the
// program folder, Settings/PathSettings.ini, the special folders and the
// release. Every folder text ends with "/".
#include <QList>
#include <QString>

#include "foundation/settings/MountTable.h"

enum TLMRPathType { ptProgram = 0, ptData = 1, ptUsers = 2, ptAllUsers = 3 };

// The platform folders the paths are built on; each ends with "/" or is
// empty when unknown.
struct TLMRSpecialFolders {
  QString vSystem;
  QString vLocalAppData;  // the user's data folder (XDG data home)
  QString vDocuments;
  QString
      vCommonAppData;  // machine-wide data; no such folder is writable for users, so the user's data folder
  QString vProgramFiles;
  QString vProgramFilesX86;
  QString vUserName;

  static TLMRSpecialFolders FromSystem();
};

class TLMRPathController {
 public:
  // All folders empty, PathsOK false; special folders from the system.
  TLMRPathController();
  virtual ~TLMRPathController();

  virtual QString GetReleaseSubFolder() const;         // "TQ55/"
  virtual QString CatalogApplicationFilename() const;  // the main program
  virtual QString TidewellEXEFilename() const;         // "Tidewell"
  virtual QString CatalogPatcherFilename() const;      // "Menderby"
  virtual QString DataAccessDLLFilename() const;       // "libLumlink.so"

  // Where the platform facts come from; for tests and special set-ups. Take
  // effect at the next Init.
  void SetSpecialFolders(const TLMRSpecialFolders& pFolders) { vSpecial = pFolders; }
  const TLMRSpecialFolders& SpecialFolders() const { return vSpecial; }
  // An empty name reads /proc/self/mountinfo (else /proc/mounts).
  void SetMountTableFile(const QString& pFileName) { vMountTableFile = pFileName; }

  // Sets the program folder ("\" or "/" separated), clears the release and
  // reads the paths. Returns PathsOK; problems are in LastError.
  bool Init(const QString& pProgramPath);

  bool PathsOK() const { return vPathsOK; }
  const QString& LastError() const { return vLastError; }

  const QString& Version() const { return vVersion; }
  // Upper-cases the release and works out the database folder; every
  // release-dependent answer follows at once.
  void SetVersion(const QString& pVersion);

  const QString& ProgramPath() const { return vProgramPath; }
  const QString& DataPathBase() const { return vDataPath; }
  QString DataPath() const;
  const QString& DBPath() const { return vDBPath; }
  QString UserPath() const;
  QString AllUsersPath() const;
  const QString& AllUsersPathBase() const { return vAllUsersPath; }
  const QString& UserPathBase() const { return vUserPath; }
  QString LogfilePath() const;
  QString CommonConfiguratorsBasePath() const;
  QString ReleaseConfiguratorsBasePath() const;
  QString ShoppingCartExportTemplatesPath() const;

  // These create the folder when missing; empty when that fails.
  QString ShoppingCartsBasePath() const;
  QString ShoppingCartsOrderPath() const;     // no trailing "/"
  QString ShoppingCartsOfferPath() const;     // no trailing "/"
  QString ShoppingCartsTemplatePath() const;  // no trailing "/"
  QString ArchivePathBase() const;            // empty when no archive folder is set
  bool ArchivePathActive() const { return !ArchivePathBase().isEmpty(); }
  QString GetShoppingCartsArchiveBasePath() const;
  QString LocalAllUsersCachePath() const;
  QString LocalAllUsersCachePathDB() const;
  QString LocalAllUsersCachePathMM() const;
  QString LocalUserTempPath() const;

  // An empty value clears the archive folder; any other is created when
  // missing and taken only when it then exists.
  void SetArchivePathBase(const QString& pPath);

  const QString& AlternateUpdateBasePath() const { return vUpdateBasePath; }
  void SetAlternateUpdateBasePath(const QString& pPath);
  QString UpdateStorageBasePath() const;
  QString UpdateStorageConfBasePath() const;
  QString UpdateStorageDataBasePath() const;
  QString UpdateStorageSoftwarePath() const;
  QString UpdateStorageDataPath() const;

  QString SystemPath() const { return vSpecial.vSystem; }
  QString ActiveUserDocumentsPath() const { return vSpecial.vDocuments; }
  // The catalogue DVD's Data folder of the release; empty without a DVD.
  QString DataPathDVD() const;
  QString GetCurrentHelpSubPath(const QString& pLangISO) const;

  // The existing file or folder below the type's base folder (one leading
  // separator of the sub-path dropped, names matched without regard to
  // case); a sub-path ending with a separator must be a folder, any other a
  // file. Empty when it does not exist.
  QString FindFullPath(TLMRPathType pPathType, const QString& pSubPath) const;

  bool IsDVDStart() const;
  bool IsNetworkStart() const;
  bool DVDActive() const { return !FindCatalogDVD().isEmpty(); }
  bool ProgramPathIsInWindowsProgramPath() const;

  // Write [Path] User or [Path] AllUsers into Settings/PathSettings.ini of
  // the program folder when that file exists; effective at the next start.
  bool SetUserPath(const QString& pData);
  bool SetAllUserPath(const QString& pData);

 private:
  QString FindCatalogDVD() const;
  QString FolderSetting(const QString& pValue) const;
  const TMountEntry* ProgramMount(QList<TMountEntry>& pTable) const;
  bool WritePathSetting(const QString& pKey, const QString& pValue);

  QString vVersion;
  QString vProgramPath;
  QString vDataPath;
  QString vDBPath;
  QString vINIDBPath;
  QString vAllUsersPath;
  QString vUserPath;
  QString vConfPath;
  QString vArchivePath;
  mutable QString vLocalUserCache;
  bool vPathsOK = false;
  bool vIsNetwork = false;
  QString vUpdateBasePath;
  QString vLastError;

  TLMRSpecialFolders vSpecial;
  QString vMountTableFile;
};
