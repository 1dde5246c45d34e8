/*
 * Works out the installation's folders in two stages. Init finds the path settings file below the
 * program folder, in the all-users folder of an earlier Init or on a mounted catalogue DVD, lays
 * its values over the defaults, and checks or creates the base folders. SetVersion then adds the
 * release: the base folders stay free of it, and getters such as DataPath join it on at each call
 * through subFolder. An empty text stands for an unknown folder and passes through the helpers as
 * empty. Init clears the release, so SetVersion has to come after it.
 */
#include "foundation/settings/LMRPathController.h"
#include "foundation/values/ToolFunctions.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/values/FileNameResolver.h"
#include "foundation/text/IniFile.h"

namespace {

const QString kVendorFolder = QStringLiteral("Korvane/");
const QString kPathSettings = QStringLiteral("Settings/PathSettings.ini");
const QString kPathSection = QStringLiteral("Path");
const QString kLineBreak = QStringLiteral("\n");

// Gives the parent with its closing "/": "/opt/lumora/Program/" loses its last slash, then
// everything after the one before, leaving "/opt/lumora/". The root "/" is its own parent, and a
// name without a slash has none.
QString parentFolder(const QString& folder) {
  QString p = folder;
  while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  const qsizetype at = p.lastIndexOf(QLatin1Char('/'));
  return at < 0 ? QString() : p.left(at + 1);
}

// base + name + "/", with the real spelling when such a folder exists.
// A name that would leave base (a release name from data) gives none.
QString subFolder(const QString& base, const QString& name) {
  if (base.isEmpty()) return {};
  QString n = name;
  while (n.endsWith(QLatin1Char('/'))) n.chop(1);
  // No name means the base itself. DataPath() and its like rely on this while no release is set:
  // subFolder(vDataPath, "") is the data folder.
  if (n.isEmpty()) return base;
  if (!IsNameInsideFolder(n)) return {};
  const QString real = ResolveFileNoCase(base, n + QLatin1Char('/'));
  // The folder need not exist: the real spelling wins when there is one, else the path is joined
  // as written, so created() can make it afterwards.
  return real.isEmpty() ? WithTrailingSlash(base) + n + QLatin1Char('/') : real;
}

QString created(const QString& folder) {
  if (folder.isEmpty()) return {};
  return QDir().mkpath(folder) ? folder : QString();
}

QString standardFolder(QStandardPaths::StandardLocation loc) {
  const QString folder = QStandardPaths::writableLocation(loc);
  return folder.isEmpty() ? folder : WithTrailingSlash(folder);
}

QString loginName() {
  // The account behind the effective user id comes before USER, which the environment can set to
  // anything or leave out.
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return QString::fromLocal8Bit(qgetenv("USER"));
}

}  // namespace

TLMRSpecialFolders TLMRSpecialFolders::FromSystem() {
  TLMRSpecialFolders f;
  f.vSystem = QStringLiteral("/usr/lib/");
  f.vLocalAppData = standardFolder(QStandardPaths::GenericDataLocation);
  f.vDocuments = standardFolder(QStandardPaths::DocumentsLocation);
  f.vCommonAppData = f.vLocalAppData;
  f.vProgramFiles = QStringLiteral("/opt/");
  f.vProgramFilesX86 = QStringLiteral("/usr/");
  f.vUserName = loginName();
  return f;
}

TLMRPathController::TLMRPathController() : vSpecial(TLMRSpecialFolders::FromSystem()) {}

TLMRPathController::~TLMRPathController() = default;

// The value has to end with "/", since Init, the cache and the DVD search join it directly to the
// next part. An override moves the default user folders, the cache and the DVD lookup together.
QString TLMRPathController::GetReleaseSubFolder() const { return QStringLiteral("TQ55/"); }
QString TLMRPathController::CatalogApplicationFilename() const { return QStringLiteral("Lumora"); }
QString TLMRPathController::TidewellEXEFilename() const { return QStringLiteral("Tidewell"); }
QString TLMRPathController::CatalogPatcherFilename() const { return QStringLiteral("Menderby"); }
QString TLMRPathController::DataAccessDLLFilename() const { return QStringLiteral("libLumlink.so"); }

// A folder value of PathSettings.ini: "\" is a separator, relative values
// lie below the program folder (never the current folder).
QString TLMRPathController::FolderSetting(const QString& pValue) const {
  const QString v = NormalizePathSeparators(pValue.trimmed());
  if (v.isEmpty()) return {};
  if (QDir::isAbsolutePath(v)) return WithTrailingSlash(v);
  if (vProgramPath.isEmpty()) return {};
  return WithTrailingSlash(ResolveRelativePath(vProgramPath, v));
}

bool TLMRPathController::Init(const QString& pProgramPath) {
  const QString given = NormalizePathSeparators(pProgramPath.trimmed());
  vProgramPath = given.isEmpty() ? QString() : WithTrailingSlash(QFileInfo(given).absoluteFilePath());
  // The release must be cleared before FindCatalogDVD() and DataPath() run below, as both use it.
  // vAllUsersPath is left alone until the settings file has been looked for, and the alternate
  // update folder keeps its value.
  vVersion.clear();
  vDBPath.clear();
  vINIDBPath.clear();
  vConfPath.clear();
  vArchivePath.clear();
  vLocalUserCache.clear();
  vIsNetwork = false;
  vPathsOK = false;
  vLastError.clear();

  // 1. The settings file; the all-users folder is known only from an
  // earlier reading.
  QString ini = vProgramPath.isEmpty() ? QString() : ResolveFileNoCase(vProgramPath, kPathSettings);
  if (ini.isEmpty() && !vAllUsersPath.isEmpty())
    ini = ResolveFileNoCase(vAllUsersPath, QStringLiteral("PathSettings.ini"));
  // Without a settings file the given program folder is dropped, and that of a catalogue DVD takes
  // its place, or none does. With none, the missing path file is the only message, because the
  // folder messages below need a program folder.
  if (ini.isEmpty()) {
    const QString dvd = FindCatalogDVD();
    vProgramPath = dvd.isEmpty()
                       ? QString()
                       : subFolder(subFolder(dvd, GetReleaseSubFolder()), QStringLiteral("Program"));
    if (!vProgramPath.isEmpty()) ini = ResolveFileNoCase(vProgramPath, kPathSettings);
  }

  // 2. Defaults.
  const QString product = kVendorFolder + GetReleaseSubFolder();
  const QString dataDefault =
      vProgramPath.isEmpty() ? QString() : subFolder(parentFolder(vProgramPath), QStringLiteral("Data"));
  const QString userDefault = vSpecial.vLocalAppData.isEmpty() ? QString() : vSpecial.vLocalAppData + product;
  const QString allUsersDefault = vSpecial.vCommonAppData.isEmpty()
                                      ? QString()
                                      : vSpecial.vCommonAppData + product + QStringLiteral("Userdata/");
  vDataPath = dataDefault;
  vUserPath = userDefault;
  vAllUsersPath = allUsersDefault;

  // 3. The file's keys; a value equal to the default changes nothing.
  if (!ini.isEmpty()) {
    const TIniFile file(ini);
    auto read = [&](const QString& key) { return file.ReadString(kPathSection, key, QString()); };
    const QString data = FolderSetting(read(QStringLiteral("Data")));
    if (!data.isEmpty() && data != dataDefault) {
      vDataPath = data;
      // The release is empty at this point, so DataPath() is the folder just read and vDBPath
      // becomes its DB folder; SetVersion replaces that with the one of the release.
      vDBPath = subFolder(DataPath(), QStringLiteral("DB"));
    }
    const QString user = FolderSetting(read(QStringLiteral("User")));
    // A configured user folder gets a part for each login: User=/srv/lumora and the login kim give
    // "/srv/lumora/kim/". The default lies in the user's own data folder and gets no name.
    if (!user.isEmpty() && user != userDefault) vUserPath = user + vSpecial.vUserName + QLatin1Char('/');
    const QString allUsers = FolderSetting(read(QStringLiteral("AllUsers")));
    if (!allUsers.isEmpty() && allUsers != allUsersDefault) vAllUsersPath = allUsers;
    const QString conf = FolderSetting(read(QStringLiteral("Configurators")));
    // A configurators folder that does not exist is ignored, which leaves
    // CommonConfiguratorsBasePath() on the Conf folder below the data folder.
    if (!conf.isEmpty() && QFileInfo(conf).isDir()) vConfPath = conf;
    vArchivePath = FolderSetting(read(QStringLiteral("Archive")));
    vINIDBPath = FolderSetting(read(QStringLiteral("DATABASE")));
    vIsNetwork =
        file.ReadString(QStringLiteral("Settings"), QStringLiteral("NETWORK"), QString()).trimmed() ==
        QLatin1String("1");
  } else {
    vLastError = QStringLiteral("Path file not found.") + kLineBreak;
  }

  // 4. Program and data folders must exist; the user folders are created.
  const bool programOK = !vProgramPath.isEmpty() && QFileInfo(vProgramPath).isDir();
  const bool dataOK = !vDataPath.isEmpty() && QFileInfo(vDataPath).isDir();
  vPathsOK = programOK && dataOK;
  if (vPathsOK) {
    vPathsOK = !created(vAllUsersPath).isEmpty() && !created(vUserPath).isEmpty();
  } else if (!vProgramPath.isEmpty()) {
    if (!programOK)
      vLastError += QStringLiteral("Program path not found (") + vProgramPath + QLatin1Char(')') + kLineBreak;
    if (!dataOK)
      vLastError += QStringLiteral("Data path not found (") + vDataPath + QLatin1Char(')') + kLineBreak;
  }
  return vPathsOK;
}

void TLMRPathController::SetVersion(const QString& pVersion) {
  vVersion = pVersion.trimmed().toUpper();
  // The remembered cache folder belongs to the old release, so LocalAllUsersCachePath() has to
  // work it out again.
  vLocalUserCache.clear();
  const QString db = QStringLiteral("DB");
  // With the data folder "/opt/lumora/Data/" the release "r24" gives "/opt/lumora/Data/R24/DB/";
  // with DATABASE=/srv/db it gives "/srv/db/R24/DB/".
  vDBPath = vINIDBPath.isEmpty() ? subFolder(DataPath(), db) : subFolder(subFolder(vINIDBPath, vVersion), db);
}

// Letter case does not matter in the lookup, so the upper-cased release R24 still finds a folder
// named "r24". A release that would lead out of the base folder gives an empty path.
QString TLMRPathController::DataPath() const { return subFolder(vDataPath, vVersion); }
QString TLMRPathController::UserPath() const { return subFolder(vUserPath, vVersion); }
QString TLMRPathController::AllUsersPath() const { return subFolder(vAllUsersPath, vVersion); }
// Built on vUserPath and not on UserPath(), so the log folder stays the same when the release
// changes.
QString TLMRPathController::LogfilePath() const { return subFolder(vUserPath, QStringLiteral("Logs")); }

QString TLMRPathController::CommonConfiguratorsBasePath() const {
  return vConfPath.isEmpty() ? subFolder(vDataPath, QStringLiteral("Conf")) : vConfPath;
}

QString TLMRPathController::ReleaseConfiguratorsBasePath() const {
  return subFolder(DataPath(), QStringLiteral("Configurators"));
}

QString TLMRPathController::ShoppingCartExportTemplatesPath() const {
  return subFolder(subFolder(subFolder(DataPath(), QStringLiteral("Common")), QStringLiteral("Templates")),
                   QStringLiteral("CartExport"));
}

QString TLMRPathController::ShoppingCartsBasePath() const {
  return created(subFolder(AllUsersPath(), QStringLiteral("CARTS")));
}

static QString cartsSubFolder(const QString& base, const QString& name) {
  if (base.isEmpty()) return {};
  QString folder = subFolder(base, name);
  // subFolder closes the name with "/", and this takes exactly that off: "CARTS/Orders/" becomes
  // "CARTS/Orders".
  folder.chop(1);
  return QDir().mkpath(folder) ? folder : QString();
}

QString TLMRPathController::ShoppingCartsOrderPath() const {
  return cartsSubFolder(ShoppingCartsBasePath(), QStringLiteral("Orders"));
}
QString TLMRPathController::ShoppingCartsOfferPath() const {
  return cartsSubFolder(ShoppingCartsBasePath(), QStringLiteral("Offers"));
}
QString TLMRPathController::ShoppingCartsTemplatePath() const {
  return cartsSubFolder(ShoppingCartsBasePath(), QStringLiteral("Templates"));
}

QString TLMRPathController::ArchivePathBase() const { return created(subFolder(vArchivePath, vVersion)); }

void TLMRPathController::SetArchivePathBase(const QString& pPath) {
  if (pPath.trimmed().isEmpty()) {
    vArchivePath.clear();
    return;
  }
  const QString folder = FolderSetting(pPath);
  // A folder that cannot be created leaves the earlier archive folder in force.
  if (!created(folder).isEmpty()) vArchivePath = folder;
}

QString TLMRPathController::GetShoppingCartsArchiveBasePath() const {
  return created(subFolder(ArchivePathBase(), QStringLiteral("CARTS")));
}

void TLMRPathController::SetAlternateUpdateBasePath(const QString& pPath) {
  vUpdateBasePath = FolderSetting(pPath);
}

QString TLMRPathController::UpdateStorageBasePath() const {
  // When the alternate folder is unset or cannot be made, updates go below the all-users base
  // folder. That path carries no release and is not created here.
  if (!vUpdateBasePath.isEmpty() && !created(vUpdateBasePath).isEmpty()) return vUpdateBasePath;
  return subFolder(vAllUsersPath, QStringLiteral("Updates"));
}

QString TLMRPathController::UpdateStorageConfBasePath() const {
  return subFolder(UpdateStorageBasePath(), QStringLiteral("Conf"));
}
QString TLMRPathController::UpdateStorageDataBasePath() const {
  return subFolder(UpdateStorageBasePath(), QStringLiteral("Data"));
}
QString TLMRPathController::UpdateStorageSoftwarePath() const {
  return subFolder(UpdateStorageBasePath(), QStringLiteral("Program"));
}
QString TLMRPathController::UpdateStorageDataPath() const {
  return subFolder(UpdateStorageDataBasePath(), vVersion);
}

// The first folder that can be created is kept until Init or SetVersion clears it. A failure is
// not kept, so the next call tries again.
QString TLMRPathController::LocalAllUsersCachePath() const {
  if (!vLocalUserCache.isEmpty()) return vLocalUserCache;
  const QString tail = kVendorFolder + GetReleaseSubFolder() + QStringLiteral("Cache/");
  for (const QString& base : {vSpecial.vCommonAppData, vSpecial.vLocalAppData}) {
    if (base.isEmpty()) continue;
    const QString folder = created(subFolder(base + tail, vVersion));
    if (!folder.isEmpty()) {
      vLocalUserCache = folder;
      break;
    }
  }
  return vLocalUserCache;
}

QString TLMRPathController::LocalAllUsersCachePathDB() const {
  return subFolder(LocalAllUsersCachePath(), QStringLiteral("DB"));
}
QString TLMRPathController::LocalAllUsersCachePathMM() const {
  return subFolder(LocalAllUsersCachePath(), QStringLiteral("LMData"));
}

QString TLMRPathController::LocalUserTempPath() const {
  if (vSpecial.vLocalAppData.isEmpty()) return {};
  return created(vSpecial.vLocalAppData + kVendorFolder + GetReleaseSubFolder());
}

QString TLMRPathController::DataPathDVD() const {
  const QString dvd = FindCatalogDVD();
  if (dvd.isEmpty()) return {};
  return subFolder(subFolder(subFolder(dvd, GetReleaseSubFolder()), QStringLiteral("Data")), vVersion);
}

QString TLMRPathController::GetCurrentHelpSubPath(const QString& pLangISO) const {
  return QStringLiteral("Common/Help/") + pLangISO;
}

QString TLMRPathController::FindFullPath(TLMRPathType pPathType, const QString& pSubPath) const {
  QString base;
  switch (pPathType) {
    case ptProgram:
      base = vProgramPath;
      break;
    case ptData:
      base = DataPath();
      break;
    case ptUsers:
      base = UserPath();
      break;
    case ptAllUsers:
      base = AllUsersPath();
      break;
  }
  if (base.isEmpty()) return {};
  // "\Common\logo.png" becomes "/Common/logo.png" and then "Common/logo.png", a name relative to
  // the base folder. Only one leading slash is taken off.
  QString sub = NormalizePathSeparators(pSubPath);
  if (sub.startsWith(QLatin1Char('/'))) sub = sub.mid(1);
  const QString found = ResolveFileNoCase(base, sub);
  // Without a trailing separator the name must be a file.
  if (!sub.isEmpty() && !sub.endsWith(QLatin1Char('/')) && found.endsWith(QLatin1Char('/'))) return {};
  return found;
}

// A catalogue DVD is a mounted optical file system holding the main program
// and, once a release is set, that release's data folder.
QString TLMRPathController::FindCatalogDVD() const {
  // Read anew at each call, so a disc mounted or removed while the program runs counts at once.
  const QList<TMountEntry> table = TMountTable::Read(vMountTableFile);
  const QString program = GetReleaseSubFolder() + QStringLiteral("Program/") + CatalogApplicationFilename();
  const QString release = GetReleaseSubFolder() + QStringLiteral("Data/") + vVersion + QLatin1Char('/');
  for (const TMountEntry& e : table) {
    if (!TMountTable::IsOpticalFs(e.vFsType)) continue;
    const QString root = WithTrailingSlash(e.vMountPoint);
    if (ResolveFileNoCase(root, program).isEmpty()) continue;
    // With the release R24 the disc must also hold "TQ55/Data/R24/". A disc without it is passed
    // over and the search goes on with the next mount.
    if (!vVersion.isEmpty() && ResolveFileNoCase(root, release).isEmpty()) continue;
    return root;
  }
  return {};
}

// The result points into pTable, so the caller's list has to outlive it and stay unchanged.
const TMountEntry* TLMRPathController::ProgramMount(QList<TMountEntry>& pTable) const {
  if (vProgramPath.isEmpty()) return nullptr;
  pTable = TMountTable::Read(vMountTableFile);
  // FindForPath compares plain text, so symbolic links are resolved first; a folder linked to a
  // share then counts as lying on the share. canonicalFilePath() is empty for a folder that does
  // not exist, and the cleaned path is used instead.
  QString path = QFileInfo(vProgramPath).canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(vProgramPath);
  return TMountTable::FindForPath(pTable, path);
}

bool TLMRPathController::IsDVDStart() const {
  QList<TMountEntry> table;
  const TMountEntry* m = ProgramMount(table);
  return m && TMountTable::IsOpticalFs(m->vFsType);
}

bool TLMRPathController::IsNetworkStart() const {
  if (vIsNetwork || vProgramPath.startsWith(QLatin1String("//"))) return true;
  QList<TMountEntry> table;
  const TMountEntry* m = ProgramMount(table);
  return m && TMountTable::IsNetworkFs(m->vFsType);
}

bool TLMRPathController::ProgramPathIsInWindowsProgramPath() const {
  // The closing "/" of the folders keeps "/opt2/" from passing as "/opt/". An empty folder is
  // skipped, since every text starts with the empty text.
  for (const QString& folder : {vSpecial.vProgramFiles, vSpecial.vProgramFilesX86})
    if (!folder.isEmpty() && vProgramPath.startsWith(folder, Qt::CaseInsensitive)) return true;
  return false;
}

// Needs an existing settings file and does not make one. The paths held by this object stay as
// they are.
bool TLMRPathController::WritePathSetting(const QString& pKey, const QString& pValue) {
  if (vProgramPath.isEmpty()) return false;
  const QString ini = ResolveFileNoCase(vProgramPath, kPathSettings);
  if (ini.isEmpty()) return false;
  TIniFile file(ini);
  return file.WriteString(kPathSection, pKey, pValue);
}

// Pass the folder without the login name: Init appends the name when it reads the value, so a
// stored "/srv/lumora/kim" would become "/srv/lumora/kim/kim/".
bool TLMRPathController::SetUserPath(const QString& pData) {
  return WritePathSetting(QStringLiteral("User"), pData);
}

bool TLMRPathController::SetAllUserPath(const QString& pData) {
  return WritePathSetting(QStringLiteral("AllUsers"), pData);
}
