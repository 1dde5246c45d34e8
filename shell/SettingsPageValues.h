#pragma once
// The settings owned by the pages of the settings dialog, one record per
// page, as its controls show them: read from the settings store with each
// key's read default, written back at the user's level (shcUserdata) or the
// all users' level (shcAllUsersData). A value whose default follows a
// source of its own (the EDI mail address of the customer's organisation,
// the shop upload address of the URL table) is written empty while it
// equals that default, so that a later change of the source reaches it.
//
// Each Save writes every key of its page and answers false when the store
// did not take one of them.
#include <QString>
#include <QStringList>

class TLMRSettingsController;
class TProxyData;

enum TInternetAccessMode { iamAutomatic = 0, iamOnline = 1, iamOffline = 2 };

struct TSettingsCatalogValues {
  bool vVexelDeactivated = false;
  bool vUseDefaultTree = false;
  bool vManualFilterSettings = false;
  bool vShowBanner = true;
  bool vZOptRepeatedSelectionOK = true;
  TInternetAccessMode vInternetAccess = iamAutomatic;

  // The read default of Catalog/VEXEL/OFF: "1" on a network start.
  static QString DefaultVexelDeactivated(bool pNetworkStart);
  // Only while Localization/RegionFix of the data settings is "0".
  static bool RegionSelectable(TLMRSettingsController& pSettings);

  void Load(TLMRSettingsController& pSettings, bool pNetworkStart);
  bool Save(TLMRSettingsController& pSettings) const;
};

enum TEDISendWith { eswNone = -1, eswMAPI = 0, eswMailTo = 1, eswSMTP = 2 };

struct TSettingsEDIFACTValues {
  QString vEDIMailAdress;
  // eswNone for a stored value that names no channel; nothing is written then.
  TEDISendWith vSendWith = eswMAPI;
  bool vMailToOutlook2003 = false;
  QString vSMTPServer;
  QString vSMTPPort;
  QString vSMTPSenderMailAdress;
  QString vSMTPUsername;

  // An address stored empty shows the default.
  void Load(TLMRSettingsController& pSettings, const QString& pDefaultEDIMailAdress);
  bool Save(TLMRSettingsController& pSettings, const QString& pDefaultEDIMailAdress) const;
};

struct TSettingsBazaarUploadValues {
  QString vUploadURL;

  // An address missing or stored empty shows the default; one equal to the
  // default (letter case counts) is written empty.
  void Load(TLMRSettingsController& pSettings, const QString& pDefaultUploadURL);
  bool Save(TLMRSettingsController& pSettings, const QString& pDefaultUploadURL) const;
};

struct TSettingsShoppingCartValues {
  // 0 raise the quantity where possible, 1 always a new position, 2 ask;
  // -1 for a stored value that is none of them (nothing written then).
  int vAddPosAsNew = 1;
  bool vProjectNameIsNeeded = false;
  // The key of the chosen cart view; empty when none is chosen (nothing
  // written then).
  QString vOrderCartTemplate;
  QString vOfferCartTemplate;
  QString vTemplateCartTemplate;

  static QString DefaultCartTemplate() { return QStringLiteral("DefaultCart"); }
  void Load(TLMRSettingsController& pSettings);
  bool Save(TLMRSettingsController& pSettings) const;
};

struct TSettingsArchiveValues {
  bool vAutoArchivation = false;
  // Always on while automatic archiving is.
  bool vAutoOverwrite = false;
  QString vPath;
  // The folder as loaded; the folder is written only when it differs.
  QString vOrigPath;

  // A non-empty folder ends with a path delimiter ("/" added unless it ends
  // with "/" or "\").
  static QString WithPathDelimiter(const QString& pFolder);
  void SetAutoArchivation(bool pValue);
  void Load(TLMRSettingsController& pSettings);
  bool Save(TLMRSettingsController& pSettings) const;
};

// One group of the import and export page: text files or CSV files.
struct TSettingsTextFormatValues {
  QString vTextDelimiter;
  QString vFieldDivider;
  bool vShowHeader = true;
  QString vDecimalSeparator;
};

struct TSettingsImportExportValues {
  static inline const QString kTab = QStringLiteral("\t");

  TSettingsTextFormatValues vText;
  TSettingsTextFormatValues vCSV;

  // The choices of the decimal separator list: the locale's separator, then
  // "." and "," where they differ from it.
  static QStringList DecimalSeparatorChoices(const QString& pLocaleSeparator);
  // Makes field divider and decimal separator of a group differ again after
  // the user changed one of them to the other's value: a changed divider
  // becomes a tab, a changed decimal separator the second choice of its
  // list. False when they differed already.
  static bool ResolveSeparatorConflict(TSettingsTextFormatValues& pGroup, bool pDividerChanged,
                                       const QString& pLocaleSeparator);

  void Load(TLMRSettingsController& pSettings, const QString& pLocaleSeparator);
  // A group whose divider equals its decimal separator is written with a tab
  // as divider: a file with both the same could not be read back.
  bool Save(TLMRSettingsController& pSettings) const;
};

struct TSettingsInternetValues {
  QString vHTTPServer;
  QString vHTTPPort;
  QString vHTTPSServer;
  QString vHTTPSPort;
  bool vWithLogin = false;

  // "server" or "server:port" from the boxes; empty without a server, no
  // port for an empty or 0 port.
  static QString ProxyText(const QString& pServer, const QString& pPort);

  // The stored proxies parsed as the transfer parses them (a scheme is
  // dropped, a host without port keeps its host).
  void Load(TLMRSettingsController& pSettings);
  bool Save(TLMRSettingsController& pSettings) const;
  // Servers and ports of the proxy data (the system's proxy after a
  // transfer's Init(true)).
  void TakeServers(const TProxyData& pData);
  // Hands the boxes to the process's proxy data; a held proxy password
  // survives only when servers, ports and the login flag are unchanged.
  void ApplyTo(TProxyData& pData) const;
};

struct TSettingsUpdateValues {
  QString vAlternateUpdatePath;
  bool vDeleteAfterInstallation = true;

  void Load(TLMRSettingsController& pSettings);
  bool Save(TLMRSettingsController& pSettings) const;
};
