/*
 * Edits the proxy servers, ports and login flag. The inner frame holds the widgets and knows no
 * settings; it just copies a TSettingsInternetValues into its boxes with Show and out again with
 * Take. The page around it loads and saves such an object, and can fill the boxes from the
 * system's proxy. The process-wide proxy data is shared state: saving changes it for good, while
 * reading the system's proxy changes it only for a moment.
 */
#include "shell/ui/FraSettingsInternet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/InternetTransfer.h"
#include "shell/SettingsPageValues.h"

TFraSettingsInternetProxy::TFraSettingsInternetProxy(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FraSettingsInternetProxy"));
  grProxy = new QGroupBox(this);
  auto lEdit = [this](const char* pName, bool pPort) {
    auto* lEdit = new QLineEdit(grProxy);
    lEdit->setObjectName(QString::fromLatin1(pName));
    if (pPort) {
      // Limits typing to whole numbers up to 65535, the highest TCP port. The validator does not
      // hold back setText, so a stored value is shown unchecked; the edit box owns the validator
      // and deletes it.
      lEdit->setValidator(new QIntValidator(0, 65535, lEdit));
      lEdit->setMaximumWidth(80);
    }
    return lEdit;
  };
  laServerHTTP = new QLabel(grProxy);
  edServerHTTP = lEdit("edServerHTTP", false);
  laPortHTTP = new QLabel(grProxy);
  edPortHTTP = lEdit("edPortHTTP", true);
  laServerHTTPS = new QLabel(grProxy);
  edServerHTTPS = lEdit("edServerHTTPS", false);
  laPortHTTPS = new QLabel(grProxy);
  edPortHTTPS = lEdit("edPortHTTPS", true);
  ckNeedLogin = new QCheckBox(grProxy);
  ckNeedLogin->setObjectName(QStringLiteral("ckNeedLogin"));
  btProxySettingsFromIE = new QPushButton(grProxy);
  btProxySettingsFromIE->setObjectName(QStringLiteral("btProxySettingsFromIE"));

  auto* lGrid = new QGridLayout(grProxy);
  lGrid->addWidget(laServerHTTP, 0, 0);
  lGrid->addWidget(edServerHTTP, 0, 1);
  lGrid->addWidget(laPortHTTP, 0, 2);
  lGrid->addWidget(edPortHTTP, 0, 3);
  lGrid->addWidget(laServerHTTPS, 1, 0);
  lGrid->addWidget(edServerHTTPS, 1, 1);
  lGrid->addWidget(laPortHTTPS, 1, 2);
  lGrid->addWidget(edPortHTTPS, 1, 3);
  lGrid->addWidget(ckNeedLogin, 2, 0, 1, 4);
  lGrid->addWidget(btProxySettingsFromIE, 3, 0, 1, 4, Qt::AlignLeft);
  lGrid->setColumnStretch(1, 1);
  laServerHTTP->setBuddy(edServerHTTP);
  laPortHTTP->setBuddy(edPortHTTP);
  laServerHTTPS->setBuddy(edServerHTTPS);
  laPortHTTPS->setBuddy(edPortHTTPS);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->addWidget(grProxy);
}

// The frame is a plain QWidget without GetLString, so the owner passes its lookup in. The function
// is used during the call and not kept.
void TFraSettingsInternetProxy::SetLangstrings(
    const std::function<QString(const char* pKey, const char* pDefault)>& pText) {
  const auto& lText = pText;
  grProxy->setTitle(lText("IDSETTINGS_Internet_ProxyTitle", "Proxy"));
  laServerHTTP->setText(lText("IDSETTINGS_Internet_ProxyServerHTTP", "HTTP-Proxy Server"));
  laPortHTTP->setText(lText("IDSETTINGS_Internet_ProxyPortHTTP", "Port"));
  laServerHTTPS->setText(lText("IDSETTINGS_Internet_ProxyServerHTTPS", "HTTPS-Proxy Server"));
  laPortHTTPS->setText(lText("IDSETTINGS_Internet_ProxyPortHTTPS", "Port"));
  ckNeedLogin->setText(lText("IDSETTINGS_Internet_ProxyNeedLogin", "Proxyserver mit Anmeldung"));
  btProxySettingsFromIE->setText(
      lText("IDSETTINGS_Internet_BUTTONProxySettingsFromIE", "Proxy-Einstellungen aus IE übernehmen"));
}

void TFraSettingsInternetProxy::Show(const TSettingsInternetValues& pValues) {
  edServerHTTP->setText(pValues.vHTTPServer);
  edPortHTTP->setText(pValues.vHTTPPort);
  edServerHTTPS->setText(pValues.vHTTPSServer);
  edPortHTTPS->setText(pValues.vHTTPSPort);
  ckNeedLogin->setChecked(pValues.vWithLogin);
}

// Overwrites the five fields the boxes stand for and leaves anything else in pValues alone, so a
// caller may pass an object that is already filled. Ports are handed on as text, and an empty box
// gives an empty string.
void TFraSettingsInternetProxy::Take(TSettingsInternetValues& pValues) const {
  pValues.vHTTPServer = edServerHTTP->text();
  pValues.vHTTPPort = edPortHTTP->text();
  pValues.vHTTPSServer = edServerHTTPS->text();
  pValues.vHTTPSPort = edPortHTTPS->text();
  pValues.vWithLogin = ckNeedLogin->isChecked();
}

TFraSettingsInternet::TFraSettingsInternet(QWidget* pParent) : TfraSettingsTemplate(pParent) {
  setObjectName(QStringLiteral("FraSettingsInternet"));
  FraSettingsInternetProxy = new TFraSettingsInternetProxy(this);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(FraSettingsInternetProxy);
  lLayout->addStretch(1);
  // The button sits in the frame, but the page handles the click, because the frame does not touch
  // the process's proxy data.
  connect(FraSettingsInternetProxy->btProxySettingsFromIE, &QPushButton::clicked, this,
          [this] { ProxySettingsFromSystem(); });
}

bool TFraSettingsInternet::Init(TLMRSettingsController* pData) {
  SetLangstrings();
  StartWith(pData);
  return true;
}

void TFraSettingsInternet::SetLangstrings() {
  // The proxy frame gets this page's text lookup.
  FraSettingsInternetProxy->SetLangstrings(
      [this](const char* pKey, const char* pDefault) { return GetLString(pKey, pDefault); });
}

void TFraSettingsInternet::ProxySettingsFromSystem() {
  // The system's proxy is read through a transfer's initialisation, which
  // replaces the process's proxy data; they stay as they were until saved.
  TProxyData& lProxy = GetGlobalProxyData();
  // A real copy, as lProxy is a reference to the global object that Init overwrites.
  const TProxyData lHeld = lProxy;
  // If the initialisation fails, the boxes keep what the user entered.
  if (TInternetTransfer::Init(true)) {
    TSettingsInternetValues lValues;
    // The boxes are taken first, so that what TakeServers does not set, keeps the user's current
    // entry when Show writes the whole object back.
    FraSettingsInternetProxy->Take(lValues);
    lValues.TakeServers(lProxy);
    FraSettingsInternetProxy->Show(lValues);
  }
  // Runs after success and failure alike. An early return above it would leave the system's proxy
  // active without the user having saved.
  lProxy = lHeld;
}

void TFraSettingsInternet::LoadSettings() {
  TSettingsInternetValues lValues;
  lValues.Load(*vSettings);
  FraSettingsInternetProxy->Show(lValues);
}

bool TFraSettingsInternet::SaveSettings() {
  TSettingsInternetValues lValues;
  FraSettingsInternetProxy->Take(lValues);
  // The result is held so that the running process gets the new proxy even when storing fails; the
  // caller still learns of the failure.
  const bool lResult = lValues.Save(*vSettings);
  // Works on the object just read from the boxes, so the proxy takes effect without a restart or a
  // reload of the settings.
  lValues.ApplyTo(GetGlobalProxyData());
  return lResult;
}
