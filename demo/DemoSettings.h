#pragma once
// Settings files of the demo installation: PathSettings.ini and
// PSettings.ini of the program, the deployment settings with the release
// database password and the price cipher values, and the release's
// Version.ini and DSettings.ini.
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

class TDemoContext;

// An INI file built from "/"-joined key paths: the part before the last "/"
// is the section (inner "/" kept), the rest the key; sections and keys keep
// the order in which they were first set. Written with CRLF line ends.
class TDemoIni {
 public:
  void set(const QString& pKeyPath, const QString& pValue);
  void set(std::initializer_list<std::pair<const char*, QString>> pValues);
  void comment(const QString& pSection, const QString& pText);
  QByteArray bytes() const;

 private:
  struct TSection {
    QString name;
    std::vector<QString> comments;
    std::vector<std::pair<QString, QString>> values;
  };
  TSection& section(const QString& pName);
  std::vector<TSection> vSections;
};

// File names the other modules and the tests refer to.
inline constexpr char kDemoDeploymentIni[] = "Settings/Deployment.ini";
inline constexpr char kDemoArticleDetailsDef[] = "TQ55.XML";
inline constexpr char kDemoDefaultCartView[] = "DefaultCart";

// The validity stages of the release: ID, first day (yyyymmdd) and the
// message file below the release's data folder ("\" separated, as stored).
struct TDemoValidityStage {
  int id;
  int date;
  QString messageFile;
};
std::vector<TDemoValidityStage> DemoValidityStages();

// The release databases as Database/Database<n> lists them: file, cache
// flag, password flag.
struct TDemoReleaseDatabase {
  QString file;
  bool cache;
  bool password;
};
std::vector<TDemoReleaseDatabase> DemoReleaseDatabases();

bool DemoWriteProgramSettings(TDemoContext& pCtx);
bool DemoWriteReleaseSettings(TDemoContext& pCtx);
