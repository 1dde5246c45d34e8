#include "shell/SettingsPageValues.h"

#include "foundation/settings/SettingsController.h"
#include "shell/InternetTransfer.h"
#include "shell/SystemProxy.h"

namespace {

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

QString Flag(bool pValue) { return pValue ? kOne : kZero; }

bool Is(TLMRSettingsController& pSettings, const QString& pKey, const QString& pDefault,
        const QString& pValue) {
  return pSettings.GetValue(pKey, pDefault) == pValue;
}

// Writes every value it is given and remembers whether the store took all.
class TSettingsWriter {
 public:
  explicit TSettingsWriter(TLMRSettingsController& pSettings) : vSettings(pSettings) {}
  void Put(const QString& pKey, const QString& pValue, TSettingsHookContent pLevel = shcUserdata) {
    vOK = vSettings.SetValue(pKey, pValue, pLevel) && vOK;
  }
  bool OK() const { return vOK; }

 private:
  TLMRSettingsController& vSettings;
  bool vOK = true;
};

}  // namespace

// ---------------------------------------------------------------- catalogue

QString TSettingsCatalogValues::DefaultVexelDeactivated(bool pNetworkStart) { return Flag(pNetworkStart); }

bool TSettingsCatalogValues::RegionSelectable(TLMRSettingsController& pSettings) {
  return pSettings.GetValueFrom(shcDataIni, QStringLiteral("Localization/RegionFix"), kOne) == kZero;
}

void TSettingsCatalogValues::Load(TLMRSettingsController& pSettings, bool pNetworkStart) {
  vVexelDeactivated =
      Is(pSettings, QStringLiteral("Catalog/VEXEL/OFF"), DefaultVexelDeactivated(pNetworkStart), kOne);
  vUseDefaultTree = Is(pSettings, QStringLiteral("Catalog/UseDefaultTree"), kZero, kOne);
  vManualFilterSettings =
      Is(pSettings, QStringLiteral("Catalog/Filter/UseManualFilterSettings"), kZero, kOne);
  vShowBanner = Is(pSettings, QStringLiteral("Catalog/HideHeader"), kZero, kZero);
  vZOptRepeatedSelectionOK = Is(pSettings, QStringLiteral("Catalog/RepeatedZOptSelection"), kOne, kOne);
  if (Is(pSettings, QStringLiteral("Catalog/InternetAutoDetection"), kOne, kOne))
    vInternetAccess = iamAutomatic;
  else if (Is(pSettings, QStringLiteral("Catalog/OfflineMode"), kZero, kOne))
    vInternetAccess = iamOffline;
  else
    vInternetAccess = iamOnline;
}

bool TSettingsCatalogValues::Save(TLMRSettingsController& pSettings) const {
  TSettingsWriter w(pSettings);
  w.Put(QStringLiteral("Catalog/VEXEL/OFF"), Flag(vVexelDeactivated));
  w.Put(QStringLiteral("Catalog/UseDefaultTree"), Flag(vUseDefaultTree));
  w.Put(QStringLiteral("Catalog/Filter/UseManualFilterSettings"), Flag(vManualFilterSettings));
  w.Put(QStringLiteral("Catalog/HideHeader"), Flag(!vShowBanner));
  w.Put(QStringLiteral("Catalog/RepeatedZOptSelection"), Flag(vZOptRepeatedSelectionOK));
  w.Put(QStringLiteral("Catalog/InternetAutoDetection"), Flag(vInternetAccess == iamAutomatic));
  w.Put(QStringLiteral("Catalog/OfflineMode"), Flag(vInternetAccess == iamOffline));
  return w.OK();
}

// ---------------------------------------------------------------- EDIFACT

namespace {

const QString kSendWithNames[] = {QStringLiteral("MAPI"), QStringLiteral("MailTo"), QStringLiteral("SMTP")};

}  // namespace

void TSettingsEDIFACTValues::Load(TLMRSettingsController& pSettings, const QString& pDefaultEDIMailAdress) {
  vEDIMailAdress = pSettings.GetValue(QStringLiteral("EDIFACT/EDIMailAdress"), pDefaultEDIMailAdress);
  if (vEDIMailAdress.isEmpty()) vEDIMailAdress = pDefaultEDIMailAdress;
  const QString lSendWith = pSettings.GetValue(QStringLiteral("EDIFACT/SendWith"), kSendWithNames[eswMAPI]);
  vSendWith = eswNone;
  for (int i = eswMAPI; i <= eswSMTP; ++i)
    if (lSendWith == kSendWithNames[i]) vSendWith = TEDISendWith(i);
  vMailToOutlook2003 = Is(pSettings, QStringLiteral("EDIFACT/MailToOutlook2003"), kZero, kOne);
  vSMTPServer = pSettings.GetValue(QStringLiteral("EDIFACT/SMTPServer"), QString());
  vSMTPPort = pSettings.GetValue(QStringLiteral("EDIFACT/SMTPPort"), QString());
  vSMTPSenderMailAdress = pSettings.GetValue(QStringLiteral("EDIFACT/SMTPSenderMailAdress"), QString());
  vSMTPUsername = pSettings.GetValue(QStringLiteral("EDIFACT/SMTPUsername"), QString());
}

bool TSettingsEDIFACTValues::Save(TLMRSettingsController& pSettings,
                                  const QString& pDefaultEDIMailAdress) const {
  TSettingsWriter w(pSettings);
  const bool lDefaultAddress = vEDIMailAdress.compare(pDefaultEDIMailAdress, Qt::CaseInsensitive) == 0;
  w.Put(QStringLiteral("EDIFACT/EDIMailAdress"), lDefaultAddress ? QString() : vEDIMailAdress);
  if (vSendWith != eswNone) w.Put(QStringLiteral("EDIFACT/SendWith"), kSendWithNames[vSendWith]);
  w.Put(QStringLiteral("EDIFACT/MailToOutlook2003"), Flag(vMailToOutlook2003));
  w.Put(QStringLiteral("EDIFACT/SMTPServer"), vSMTPServer);
  w.Put(QStringLiteral("EDIFACT/SMTPPort"), vSMTPPort);
  w.Put(QStringLiteral("EDIFACT/SMTPSenderMailAdress"),
        vSMTPSenderMailAdress == pDefaultEDIMailAdress ? QString() : vSMTPSenderMailAdress);
  w.Put(QStringLiteral("EDIFACT/SMTPUsername"), vSMTPUsername);
  return w.OK();
}

// ---------------------------------------------------------------- shop upload

void TSettingsBazaarUploadValues::Load(TLMRSettingsController& pSettings, const QString& pDefaultUploadURL) {
  vUploadURL = pSettings.GetValue(QStringLiteral("ordering/xmlupload/uploadpath"), pDefaultUploadURL);
  if (vUploadURL.isEmpty()) vUploadURL = pDefaultUploadURL;
}

bool TSettingsBazaarUploadValues::Save(TLMRSettingsController& pSettings,
                                       const QString& pDefaultUploadURL) const {
  return pSettings.SetValue(QStringLiteral("ordering/xmlupload/uploadpath"),
                            vUploadURL == pDefaultUploadURL ? QString() : vUploadURL, shcUserdata);
}

// ---------------------------------------------------------------- carts

void TSettingsShoppingCartValues::Load(TLMRSettingsController& pSettings) {
  const QString lAddPos = pSettings.GetValue(QStringLiteral("ShoppingCarts/AddPosAsNew"), kOne);
  vAddPosAsNew = -1;
  for (int i = 0; i <= 2; ++i)
    if (lAddPos == QString::number(i)) vAddPosAsNew = i;
  vProjectNameIsNeeded =
      !Is(pSettings, QStringLiteral("ShoppingCarts/OptionalEDIChecks/ProjectNameIsNeeded"), kZero, kZero);
  vOrderCartTemplate =
      pSettings.GetValue(QStringLiteral("ShoppingCarts/OrderCartTemplate"), DefaultCartTemplate());
  vOfferCartTemplate =
      pSettings.GetValue(QStringLiteral("ShoppingCarts/OfferCartTemplate"), DefaultCartTemplate());
  vTemplateCartTemplate =
      pSettings.GetValue(QStringLiteral("ShoppingCarts/TemplateCartTemplate"), DefaultCartTemplate());
}

bool TSettingsShoppingCartValues::Save(TLMRSettingsController& pSettings) const {
  TSettingsWriter w(pSettings);
  if (vAddPosAsNew >= 0) w.Put(QStringLiteral("ShoppingCarts/AddPosAsNew"), QString::number(vAddPosAsNew));
  w.Put(QStringLiteral("ShoppingCarts/OptionalEDIChecks/ProjectNameIsNeeded"), Flag(vProjectNameIsNeeded));
  const std::pair<const char*, const QString*> kViews[] = {
      {"ShoppingCarts/OrderCartTemplate", &vOrderCartTemplate},
      {"ShoppingCarts/OfferCartTemplate", &vOfferCartTemplate},
      {"ShoppingCarts/TemplateCartTemplate", &vTemplateCartTemplate}};
  for (const auto& [lKey, lView] : kViews)
    if (!lView->isEmpty()) w.Put(QString::fromLatin1(lKey), *lView);
  return w.OK();
}

// ---------------------------------------------------------------- archive

QString TSettingsArchiveValues::WithPathDelimiter(const QString& pFolder) {
  if (pFolder.isEmpty() || pFolder.endsWith(QLatin1Char('/')) || pFolder.endsWith(QLatin1Char('\\')))
    return pFolder;
  return pFolder + QLatin1Char('/');
}

void TSettingsArchiveValues::SetAutoArchivation(bool pValue) {
  vAutoArchivation = pValue;
  // Automatic archiving cannot stop to ask; unchecking leaves the choice open again.
  vAutoOverwrite = pValue;
}

void TSettingsArchiveValues::Load(TLMRSettingsController& pSettings) {
  vAutoOverwrite = Is(pSettings, QStringLiteral("ordering/archivation/autooverwritetoarchive"), kZero, kOne);
  if (Is(pSettings, QStringLiteral("ordering/archivation/autoarchivation"), kZero, kOne))
    SetAutoArchivation(true);
  else
    vAutoArchivation = false;
  vPath = WithPathDelimiter(pSettings.GetValue(QStringLiteral("ordering/archivation/path"), QString()));
  vOrigPath = vPath;
}

bool TSettingsArchiveValues::Save(TLMRSettingsController& pSettings) const {
  TSettingsWriter w(pSettings);
  w.Put(QStringLiteral("ordering/archivation/autoarchivation"), Flag(vAutoArchivation));
  w.Put(QStringLiteral("ordering/archivation/autooverwritetoarchive"), Flag(vAutoOverwrite));
  // Folder names differ in letter case here: compared exactly.
  const QString lPath = WithPathDelimiter(vPath);
  if (lPath != vOrigPath) w.Put(QStringLiteral("ordering/archivation/path"), lPath, shcAllUsersData);
  return w.OK();
}

// ---------------------------------------------------------------- import and export

namespace {

struct TFormatKeys {
  const char* vGroup;
  const char* vDefaultTextDelimiter;
  const char* vDefaultFieldDivider;
};
const TFormatKeys kTextKeys = {"ImportExport/Text/", "", "\t"};
const TFormatKeys kCSVKeys = {"ImportExport/CSV/", "\"", ";"};

QString Key(const TFormatKeys& pKeys, const char* pName) {
  return QString::fromLatin1(pKeys.vGroup) + QString::fromLatin1(pName);
}

void LoadGroup(TLMRSettingsController& pSettings, const TFormatKeys& pKeys, const QString& pLocaleSeparator,
               TSettingsTextFormatValues& pGroup) {
  pGroup.vTextDelimiter =
      pSettings.GetValue(Key(pKeys, "TextDelimiter"), QString::fromLatin1(pKeys.vDefaultTextDelimiter));
  pGroup.vFieldDivider =
      pSettings.GetValue(Key(pKeys, "FieldDivider"), QString::fromLatin1(pKeys.vDefaultFieldDivider));
  pGroup.vShowHeader = Is(pSettings, Key(pKeys, "ShowHeader"), kOne, kOne);
  pGroup.vDecimalSeparator = pSettings.GetValue(Key(pKeys, "DecimalSeparator"), pLocaleSeparator);
}

void SaveGroup(TSettingsWriter& pWriter, const TFormatKeys& pKeys, const TSettingsTextFormatValues& pGroup) {
  pWriter.Put(Key(pKeys, "TextDelimiter"), pGroup.vTextDelimiter);
  pWriter.Put(Key(pKeys, "FieldDivider"), pGroup.vFieldDivider == pGroup.vDecimalSeparator
                                              ? TSettingsImportExportValues::kTab
                                              : pGroup.vFieldDivider);
  pWriter.Put(Key(pKeys, "ShowHeader"), Flag(pGroup.vShowHeader));
  pWriter.Put(Key(pKeys, "DecimalSeparator"), pGroup.vDecimalSeparator);
}

}  // namespace

QStringList TSettingsImportExportValues::DecimalSeparatorChoices(const QString& pLocaleSeparator) {
  QStringList lChoices{pLocaleSeparator};
  for (const QString& lOther : {QStringLiteral("."), QStringLiteral(",")})
    if (lOther != pLocaleSeparator) lChoices << lOther;
  return lChoices;
}

bool TSettingsImportExportValues::ResolveSeparatorConflict(TSettingsTextFormatValues& pGroup,
                                                           bool pDividerChanged,
                                                           const QString& pLocaleSeparator) {
  if (pGroup.vFieldDivider != pGroup.vDecimalSeparator) return false;
  if (pDividerChanged)
    pGroup.vFieldDivider = kTab;
  else
    pGroup.vDecimalSeparator = DecimalSeparatorChoices(pLocaleSeparator).value(1);
  return true;
}

void TSettingsImportExportValues::Load(TLMRSettingsController& pSettings, const QString& pLocaleSeparator) {
  LoadGroup(pSettings, kTextKeys, pLocaleSeparator, vText);
  LoadGroup(pSettings, kCSVKeys, pLocaleSeparator, vCSV);
}

bool TSettingsImportExportValues::Save(TLMRSettingsController& pSettings) const {
  TSettingsWriter w(pSettings);
  SaveGroup(w, kTextKeys, vText);
  SaveGroup(w, kCSVKeys, vCSV);
  return w.OK();
}

// ---------------------------------------------------------------- internet

namespace {

void SplitForBoxes(const QString& pText, QString& pServer, QString& pPort) {
  qint32 lPort = 0;
  SplitProxyServerAndPort(pText, pServer, lPort);
  pServer = pServer.trimmed();
  pPort = lPort > 0 ? QString::number(lPort) : QString();
}

}  // namespace

QString TSettingsInternetValues::ProxyText(const QString& pServer, const QString& pPort) {
  const QString lServer = pServer.trimmed();
  const QString lPort = pPort.trimmed();
  if (lServer.isEmpty()) return QString();
  if (lPort.isEmpty() || lPort == kZero) return lServer;
  return lServer + QLatin1Char(':') + lPort;
}

void TSettingsInternetValues::Load(TLMRSettingsController& pSettings) {
  SplitForBoxes(pSettings.GetValue(QStringLiteral("Internet/Proxy/HTTP"), QString()), vHTTPServer, vHTTPPort);
  SplitForBoxes(pSettings.GetValue(QStringLiteral("Internet/Proxy/HTTPS"), QString()), vHTTPSServer,
                vHTTPSPort);
  vWithLogin = Is(pSettings, QStringLiteral("Internet/Proxy/WithLogin"), kZero, kOne);
}

bool TSettingsInternetValues::Save(TLMRSettingsController& pSettings) const {
  TSettingsWriter w(pSettings);
  const QString lHTTP = ProxyText(vHTTPServer, vHTTPPort);
  const QString lHTTPS = ProxyText(vHTTPSServer, vHTTPSPort);
  w.Put(QStringLiteral("Internet/Proxy/HTTP"), lHTTP);
  w.Put(QStringLiteral("Internet/Proxy/HTTPS"), lHTTPS);
  w.Put(QStringLiteral("Internet/Proxy/WithLogin"), Flag(vWithLogin));
  w.Put(QStringLiteral("Internet/Proxy/SET"), Flag(!lHTTP.isEmpty() || !lHTTPS.isEmpty()));
  return w.OK();
}

void TSettingsInternetValues::TakeServers(const TProxyData& pData) {
  vHTTPServer = pData.HTTPServer;
  vHTTPPort = pData.HTTPPort > 0 ? QString::number(pData.HTTPPort) : QString();
  vHTTPSServer = pData.HTTPSServer;
  vHTTPSPort = pData.HTTPSPort > 0 ? QString::number(pData.HTTPSPort) : QString();
}

void TSettingsInternetValues::ApplyTo(TProxyData& pData) const {
  pData.Load(ProxyText(vHTTPServer, vHTTPPort), ProxyText(vHTTPSServer, vHTTPSPort), vWithLogin);
}

// ---------------------------------------------------------------- updates

void TSettingsUpdateValues::Load(TLMRSettingsController& pSettings) {
  vAlternateUpdatePath = pSettings.GetValue(QStringLiteral("Catalog/Update/AlternateUpdatePath"), QString());
  vDeleteAfterInstallation =
      Is(pSettings, QStringLiteral("Catalog/Update/DeleteAfterInstallation"), kOne, kOne);
}

bool TSettingsUpdateValues::Save(TLMRSettingsController& pSettings) const {
  TSettingsWriter w(pSettings);
  w.Put(QStringLiteral("Catalog/Update/AlternateUpdatePath"), vAlternateUpdatePath, shcAllUsersData);
  w.Put(QStringLiteral("Catalog/Update/DeleteAfterInstallation"), Flag(vDeleteAfterInstallation),
        shcAllUsersData);
  return w.OK();
}
