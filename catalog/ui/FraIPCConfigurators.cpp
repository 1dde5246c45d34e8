/*
 * Lets the user pick online or offline mode, then one configurator of that mode, and start it. The
 * mode decides which of two boxes is shown; each box entry carries a pointer to its configurator,
 * from which title, description and the started key are read. The list is not owned, so it must
 * outlive the entries made from it. SetLangStrings empties both boxes and therefore belongs before
 * LoadConfigurators, and SetOnlineOffline belongs after it, because a mode without entries is
 * disabled.
 */
#include "catalog/ui/FraIPCConfigurators.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "articles/IPCConfigurators.h"

namespace {

// A missing text gives an empty string, so a configurator without a caption still gets an entry,
// with a blank line.
QString langText(const TMultiLangText& pText, const QString& pLang) {
  const TLangText* t = pText.GetAsLangText(pLang);
  return t ? t->Text().vValue : QString();
}

}  // namespace

TFraIPCConfigurators::TFraIPCConfigurators(QWidget* pParent) : QWidget(pParent) {
  rbOffline = new QRadioButton(this);
  rbOnline = new QRadioButton(this);
  CoConfiguratorsOffline = new QComboBox(this);
  CoConfiguratorsOnline = new QComboBox(this);
  LaConfiguratorSelection = new QLabel(this);
  LaConfiguratorTitle = new QLabel(this);
  htmlInfo = new QLabel(this);
  htmlInfo->setTextFormat(Qt::RichText);
  htmlInfo->setWordWrap(true);
  btOK = new QPushButton(QStringLiteral("Start"), this);
  auto* l = new QGridLayout(this);
  l->addWidget(LaConfiguratorSelection, 0, 0, 1, 2);
  l->addWidget(rbOnline, 1, 0);
  l->addWidget(rbOffline, 1, 1);
  l->addWidget(CoConfiguratorsOnline, 2, 0, 1, 2);
  l->addWidget(CoConfiguratorsOffline, 3, 0, 1, 2);
  l->addWidget(LaConfiguratorTitle, 4, 0, 1, 2);
  l->addWidget(htmlInfo, 5, 0, 1, 2);
  l->addWidget(btOK, 6, 0);
  l->setRowStretch(7, 1);
  // clicked comes only from the user, not from setChecked, which is why SetOnlineOffline calls
  // RadioClick itself.
  connect(rbOnline, &QRadioButton::clicked, this, [this] { RadioClick(); });
  connect(rbOffline, &QRadioButton::clicked, this, [this] { RadioClick(); });
  // This signal also fires while the boxes are filled, since the first entry added to an empty box
  // becomes current. The labels are settled by the RadioClick that follows in SetOnlineOffline.
  connect(CoConfiguratorsOnline, &QComboBox::currentIndexChanged, this,
          [this] { SelectionChanged(CoConfiguratorsOnline); });
  connect(CoConfiguratorsOffline, &QComboBox::currentIndexChanged, this,
          [this] { SelectionChanged(CoConfiguratorsOffline); });
  connect(btOK, &QPushButton::clicked, this, [this] { StartClick(); });
  SetLangStrings();
}

QString TFraIPCConfigurators::Text(const char* pKey, const QString& pDefault) const {
  return HookText(FLangStringHook, QString::fromLatin1(pKey), pDefault);
}

void TFraIPCConfigurators::SetLangStrings() {
  rbOffline->setText(Text("IDCONF_OFFLINECAPTION", QStringLiteral("Offline")));
  rbOnline->setText(Text("IDCONF_ONLINECAPTION", QStringLiteral("Online")));
  LaConfiguratorSelection->setText(
      Text("IDCONF_SelectionCaption", QStringLiteral("Wählen Sie einen Konfigurator")));
  LaConfiguratorTitle->clear();
  htmlInfo->clear();
  CoConfiguratorsOffline->clear();
  CoConfiguratorsOnline->clear();
}

void TFraIPCConfigurators::LoadConfigurators(const TIPCConfigurators* pConfigurators,
                                             const QString& pDataLanguage) {
  vConfigurators = pConfigurators;
  vDataLanguage = pDataLanguage;
  CoConfiguratorsOffline->clear();
  CoConfiguratorsOnline->clear();
  if (!pConfigurators) return;
  for (int i = 0; i < pConfigurators->Count(); ++i) {
    const TIPCConfigurator* c = pConfigurators->GetConfigurator(i);
    if (!c) continue;
    const QString lCaption = langText(c->Caption(), pDataLanguage);
    // ConfiguratorOf must read the pointer back as the same type, const void*, or the variant
    // yields null.
    const QVariant lData = QVariant::fromValue(static_cast<const void*>(c));
    if (c->Online()) CoConfiguratorsOnline->addItem(lCaption, lData);
    if (c->Offline()) CoConfiguratorsOffline->addItem(lCaption, lData);
  }
}

void TFraIPCConfigurators::SetOnlineOffline(bool pOnlineAllowed, bool pOfflineAllowed, bool pOnlineDefault) {
  rbOffline->setEnabled(pOfflineAllowed && CoConfiguratorsOffline->count() > 0);
  rbOnline->setEnabled(pOnlineAllowed && CoConfiguratorsOnline->count() > 0);
  // At most one of the two becomes true, and the default gives way to a mode that is disabled.
  // With both enabled and pOnlineDefault false, online is false and offline true; with only online
  // enabled and the same default, online is true. With neither enabled both stay off, and
  // RadioClick hides the boxes and clears the labels.
  const bool lOnline = rbOnline->isEnabled() && (pOnlineDefault || !rbOffline->isEnabled());
  const bool lOffline = rbOffline->isEnabled() && !(pOnlineDefault && rbOnline->isEnabled());
  // Radio buttons of one parent exclude each other: clear both first.
  rbOnline->setAutoExclusive(false);
  rbOffline->setAutoExclusive(false);
  rbOnline->setChecked(lOnline);
  rbOffline->setChecked(lOffline);
  rbOnline->setAutoExclusive(true);
  rbOffline->setAutoExclusive(true);
  RadioClick();
}

const TIPCConfigurator* TFraIPCConfigurators::ConfiguratorOf(QComboBox* pBox) {
  if (pBox->currentIndex() < 0) return nullptr;
  return static_cast<const TIPCConfigurator*>(pBox->currentData().value<const void*>());
}

void TFraIPCConfigurators::RadioClick() {
  CoConfiguratorsOnline->hide();
  CoConfiguratorsOffline->hide();
  QComboBox* lBox = rbOnline->isChecked()    ? CoConfiguratorsOnline
                    : rbOffline->isChecked() ? CoConfiguratorsOffline
                                             : nullptr;
  if (!lBox) {
    LaConfiguratorTitle->clear();
    htmlInfo->clear();
    return;
  }
  lBox->show();
  if (lBox->count() > 0 && lBox->currentIndex() < 0) lBox->setCurrentIndex(0);
  SelectionChanged(lBox);
}

void TFraIPCConfigurators::SelectionChanged(QComboBox* pBox) {
  const TIPCConfigurator* c = ConfiguratorOf(pBox);
  if (!c) {
    LaConfiguratorTitle->clear();
    htmlInfo->clear();
    return;
  }
  LaConfiguratorTitle->setText(langText(c->Caption(), vDataLanguage));
  htmlInfo->setText(langText(c->Description(), vDataLanguage));
}

// Does nothing without a mode, an entry or a handler. The mode is passed along with the key
// because one configurator may stand in both boxes.
void TFraIPCConfigurators::StartClick() {
  QComboBox* lBox = rbOnline->isChecked()    ? CoConfiguratorsOnline
                    : rbOffline->isChecked() ? CoConfiguratorsOffline
                                             : nullptr;
  const TIPCConfigurator* c = lBox ? ConfiguratorOf(lBox) : nullptr;
  if (c && FOnStartConfigurator) FOnStartConfigurator(c->Key(), lBox == CoConfiguratorsOnline);
}
