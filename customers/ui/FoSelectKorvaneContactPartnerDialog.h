#pragma once
// Choosing the maker's contact person: the catalogue by country and site,
// and the user's personal contacts.
#include <QDialog>
#include <QString>

#include "customers/KorvaneContactPartnerController.h"
#include "foundation/text/LangStringHook.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFoSelectKorvaneContactPartnerDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TFoSelectKorvaneContactPartnerDialog(QWidget* pParent = nullptr);

  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }
  void SetLangStrings();
  // Fills the tree: the sites of a known country key pCountryCode, else every
  // country with the one of pPresetCCode opened; personal contacts first.
  void FillTree(const TKorvaneContactPartnerController& pData, const QString& pCountryCode,
                const QString& pPresetCCode, const QString& pLangISO);
  // The contact of the current node; none for a country or site node.
  TKorvaneContactPartner* SelectedContact() const;

  QTreeWidget* Tree() const { return vTree; }
  QPushButton* BtOK() const { return vBtOK; }
  QPushButton* BtCancel() const { return vBtCancel; }

 private:
  QString GetLString(const char* pKey, const char* pDefault) const;
  void AddSiteNodes(QTreeWidgetItem* pParent, const TContactCountry& pCountry, const QString& pLangISO);
  void UpdateOK();

  QTreeWidget* vTree;
  QPushButton* vBtOK;
  QPushButton* vBtCancel;
  QPushButton* vBtHelp;
  TLangStringHookFunc FOnGetLString;
};

// Reloads the personal contacts, shows the dialog centred on pParent and
// returns the chosen contact (owned by the controller) or none.
TKorvaneContactPartner* ContactDialog(TKorvaneContactPartnerController& pController, QWidget* pParent,
                                      const QString& pCountryCode, const QString& pPresetCCode,
                                      const QString& pLangISO, const TLangStringHookFunc& pLangStrHookFunc);
