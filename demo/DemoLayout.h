#pragma once
// Folder layout of the demo installation and the context every writer
// module shares: where files go, the size options, and the first error.
#include <QByteArray>
#include <QString>

namespace pugi {
class xml_document;
}

// The catalogue release the demo installs (folder name and Version.ini).
inline constexpr char kDemoRelease[] = "KV2501";
inline constexpr char kDemoReleaseTitle[] = "Korvane Katalog 2025/1 (Demo)";
// Every online service of the demo lives on the loopback interface; the
// update list, whose digests the update tool trusts, only over https.
inline constexpr char kDemoServiceBase[] = "http://127.0.0.1:8765";
// The shop's cart upload, which the user's browser posts over https.
inline constexpr char kDemoShopUploadURL[] = "https://127.0.0.1:8766/bazaar/upload";
inline constexpr char kDemoSecureServiceBase[] = "https://127.0.0.1:8765";
inline constexpr int kDemoDefaultArticles = 500;

// The release databases, in the order of Database/Database<n>.
inline constexpr char kDemoCatalogDB[] = "Catalog.mdb";
inline constexpr char kDemoArticlesDB[] = "Articles.mdb";

struct TDemoOptions {
  int articles = kDemoDefaultArticles;
  // A customer database template to copy into the program folder (empty:
  // none given; the generator then looks beside its own executable).
  QString customerTemplate;
  // A folder of built programs (a build's bin/) to place in the program
  // folder; empty: none.
  QString programsDir;
};

// Paths of the installation; all end without a separator.
struct TDemoLayout {
  explicit TDemoLayout(const QString& pRoot);

  QString root;         // FOLDER
  QString programDir;   // FOLDER/Program
  QString dataDir;      // FOLDER/Data (the data base folder)
  QString releaseDir;   // FOLDER/Data/KV2501
  QString usersDir;     // FOLDER/Users/Personal (user base folder; the login name is appended by the system)
  QString allUsersDir;  // FOLDER/Users/AllUsers
  QString archiveDir;   // FOLDER/Users/Archive

  QString program(const QString& pRel) const { return programDir + QLatin1Char('/') + pRel; }
  QString release(const QString& pRel) const { return releaseDir + QLatin1Char('/') + pRel; }
  QString releaseDB(const QString& pFile) const { return releaseDir + QStringLiteral("/DB/") + pFile; }
  QString completeMarker() const { return root + QStringLiteral("/.complete"); }
  QString ownerMarker() const { return root + QStringLiteral("/.lumora-demo"); }
};

// Text in the Windows ANSI code page (Windows-1252), as the system reads
// its data files; characters outside it become "?".
QByteArray DemoAnsi(const QString& pText);

class TDemoContext {
 public:
  TDemoContext(const QString& pRoot, const TDemoOptions& pOptions) : layout(pRoot), options(pOptions) {}

  const TDemoLayout layout;
  const TDemoOptions options;

  bool ok() const { return vError.isEmpty(); }
  const QString& error() const { return vError; }
  // Records the first failure; always returns false.
  bool fail(const QString& pText);

  // Writes a whole file (temporary file and rename), creating its folder.
  bool writeFile(const QString& pPath, const QByteArray& pBytes);
  // The same for a file that holds a secret: mode 0600 from its first byte.
  bool writeOwnerOnlyFile(const QString& pPath, const QByteArray& pBytes);
  // Saves an XML document (UTF-8, indented) as a whole file.
  bool writeXml(const QString& pPath, const pugi::xml_document& pDoc);
  bool makeDir(const QString& pPath);

 private:
  QString vError;
};
