#pragma once
// The about box: the program's and the catalogue data's versions, a contact
// line with the support mailbox, the operating system, and a button that
// packs every log file of the log folder into one ZIP file for support.
#include <QDialog>
#include <QString>

#include "foundation/text/LangStringHook.h"

class QLabel;
class QPushButton;
class TLMRBaseDataController;
class TLMRDBHeader;

class TFoAbout : public QDialog {
  Q_OBJECT

 public:
  static constexpr int cHelpContext = 3024;

  // Centred on the owner's window.
  explicit TFoAbout(QWidget* AOwner, TLangStringHookFunc pOnGetLString = nullptr);

  // Fills the texts: pHeader (the catalogue's database header, may be
  // none) gives the data and editorial dates, pDataTitle the catalogue's
  // title, pSWReleaseVersion the software version; pLogfilePath is the
  // folder the export packs. Always true.
  bool Init(const TLMRDBHeader* pHeader, const QString& pDataTitle, const QString& pLogfilePath,
            const QString& pSWReleaseVersion);
  int GO();

  // Asks for the ZIP file and packs the log files into it; true when packed.
  bool btExportLogfilesClick();
  void btHelpClick();

  const QString& LogfilePath() const { return vLogfilePath; }

  QLabel* imHeader;
  QLabel* imLogo;
  QLabel* LaTitle;
  QLabel* LaTitle2;
  QLabel* LaCopyright;
  QLabel* LaAutor;
  QLabel* LaSWVersion;
  QLabel* LaDataRelease;
  QLabel* LaEditorialRelease;
  QLabel* LaContact;
  QLabel* hLaContactURL;
  QLabel* LaWindowsVersion;
  QPushButton* btOK;
  QPushButton* btHelp;
  QPushButton* btExportLogfiles;

 private:
  QString GetLString(const char* pKey, const char* pDefault) const;

  TLangStringHookFunc FOnGetLString;
  QString vLogfilePath;
};

// The version the about box shows: the newest installed software release
// the composition root found, else the running program's version.
QString AboutSWReleaseVersion(const QString& pLatestSWRelease);

// The box over pOwner with these values, shown modally.
void ShowAboutBox(QWidget* pOwner, const TLMRDBHeader* pHeader, const QString& pCatalogTitle,
                  const QString& pLogfilePath, const QString& pLatestSWRelease,
                  TLangStringHookFunc pOnGetLString);
// The catalogue window's about command: the composition root's database
// header, catalogue title, log folder, latest software release and texts.
void ShowAboutBox(QWidget* pOwner, TLMRBaseDataController& pBasedataController);
