/*
 * Shows contacts as a tree of countries, sites and persons and returns the one chosen. The
 * controller owns the contacts; the tree nodes only carry pointers to them, which SelectedContact
 * reads back from the current node. ContactDialog runs the steps in the needed order: reload the
 * personal contacts, set the text hook and the texts, fill the tree, show it. UpdateOK follows the
 * current node throughout, so the save button depends on where the user stands in the tree.
 */
#include "customers/ui/FoSelectKorvaneContactPartnerDialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "customers/ui/DialogParts.h"
#include "foundation/ui/FormTools.h"
#include "foundation/files/HelpController.h"

namespace {
constexpr int kHelpContext = 3030;

// Stores the pointer under Qt::UserRole. Country, site and root nodes store a null pointer, so
// SelectedContact gives none for them.
QTreeWidgetItem* NewNode(const QString& pText, TKorvaneContactPartner* pContact = nullptr) {
  auto* item = new QTreeWidgetItem(QStringList{pText});
  item->setData(0, Qt::UserRole, QVariant::fromValue(pContact));
  return item;
}
}  // namespace

TFoSelectKorvaneContactPartnerDialog::TFoSelectKorvaneContactPartnerDialog(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoSelectKorvaneContactPartnerDialog"));
  SetWhiteBackground(this);
  resize(328, 430);

  vTree = new QTreeWidget(this);
  vTree->setObjectName(QStringLiteral("cxTreeContacts"));
  vTree->setColumnCount(1);
  vTree->setHeaderHidden(true);
  vTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vTree->setSortingEnabled(true);
  vTree->sortByColumn(0, Qt::AscendingOrder);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(vTree);
  const TDialogButtons buttons = AddDialogButtons(this, layout, QStringLiteral("Speichern"), QStringLiteral("btOK"));
  vBtOK = buttons.vOK;
  vBtCancel = buttons.vCancel;
  vBtHelp = buttons.vHelp;

  connect(vTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateOK(); });
  connect(vBtHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  SetLangStrings();
}

QString TFoSelectKorvaneContactPartnerDialog::GetLString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

void TFoSelectKorvaneContactPartnerDialog::SetLangStrings() {
  setWindowTitle(GetLString("IDSELCONTACT_CAPTION", "Wählen Sie Ihren Korvane-Ansprechpartner"));
  vBtOK->setText(GetLString("IDBUTTON_SAVE", "Speichern"));
  vBtCancel->setText(GetLString("IDBUTTON_CANCEL", "Abbrechen"));
}

void TFoSelectKorvaneContactPartnerDialog::UpdateOK() {
  const QTreeWidgetItem* item = vTree->currentItem();
  // Countries with sites and sites with contacts have children and therefore keep the button
  // disabled.
  vBtOK->setEnabled(item && item->childCount() == 0);
}

// Adds one node per site with its contacts below it. A null pParent puts the sites at the top
// level, as is done when just one country is shown.
void TFoSelectKorvaneContactPartnerDialog::AddSiteNodes(QTreeWidgetItem* pParent,
                                                        const TContactCountry& pCountry,
                                                        const QString& pLangISO) {
  for (int s = 0; s < pCountry.SiteCount(); ++s) {
    const TContactSite* site = pCountry.GetSiteByIndex(s);
    QTreeWidgetItem* siteNode = NewNode(site->GetName(pLangISO));
    for (int c = 0; c < site->ContactCount(); ++c) {
      TKorvaneContactPartner* contact = site->GetContactByIndex(c);
      siteNode->addChild(NewNode(contact->ShortText(), contact));
    }
    // Either call hands the site node and its children over to the tree, which deletes them on
    // clear or destruction.
    if (pParent)
      pParent->addChild(siteNode);
    else
      vTree->addTopLevelItem(siteNode);
  }
}

void TFoSelectKorvaneContactPartnerDialog::FillTree(const TKorvaneContactPartnerController& pData,
                                                    const QString& pCountryCode, const QString& pPresetCCode,
                                                    const QString& pLangISO) {
  vTree->clear();
  // When the country is found its own node is left out and its sites form the top level; otherwise
  // each country gets a node with its sites one level down.
  if (const TContactCountry* country = pData.GetCountryByLKZ(pCountryCode)) {
    AddSiteNodes(nullptr, *country, pLangISO);
  } else {
    for (const auto& entry : pData.Countries()) {
      const QString name = entry->GetName(pLangISO);
      // A country without a name in this language is shown by its key, so that no blank node
      // appears.
      QTreeWidgetItem* countryNode = NewNode(name.isEmpty() ? entry->LKZ() : name);
      vTree->addTopLevelItem(countryNode);
      AddSiteNodes(countryNode, *entry, pLangISO);
      // The comparison is exact, including letter case. Expanding works only on a node already in
      // the tree, hence after addTopLevelItem.
      if (entry->LKZ() == pPresetCCode) {
        countryNode->setExpanded(true);
        vTree->setCurrentItem(countryNode);
      }
    }
  }
  if (!pData.PersonalContacts().empty()) {
    // The leading space sorts before letters, which keeps this root above the countries and sites
    // in the ascending order; translated texts get it too.
    QTreeWidgetItem* root =
        NewNode(QLatin1Char(' ') + GetLString("IDSELCONTACT_PersonalContactRoot", "persönliche Kontakte"));
    for (TKorvaneContactPartner* contact : pData.PersonalContacts())
      root->addChild(NewNode(contact->ShortText(), contact));
    vTree->addTopLevelItem(root);
    root->setExpanded(true);
  }
  // Sorts the children of each node as well as the top level, once everything is in place.
  vTree->sortItems(0, Qt::AscendingOrder);
  // Filling may leave no current node, so the button is set from the final state.
  UpdateOK();
}

TKorvaneContactPartner* TFoSelectKorvaneContactPartnerDialog::SelectedContact() const {
  const QTreeWidgetItem* item = vTree->currentItem();
  return item ? item->data(0, Qt::UserRole).value<TKorvaneContactPartner*>() : nullptr;
}

TKorvaneContactPartner* ContactDialog(TKorvaneContactPartnerController& pController, QWidget* pParent,
                                      const QString& pCountryCode, const QString& pPresetCCode,
                                      const QString& pLangISO, const TLangStringHookFunc& pLangStrHookFunc) {
  // Must come before FillTree, which takes over the contact pointers and their texts as they are
  // at that moment.
  pController.ReloadPersonalSupplierContacts();
  TFoSelectKorvaneContactPartnerDialog dialog;
  dialog.SetOnGetLString(pLangStrHookFunc);
  // The constructor set the texts before the hook was known, so they are set a second time.
  // FillTree also needs the hook, for the name of the personal root.
  dialog.SetLangStrings();
  dialog.FillTree(pController, pCountryCode, pPresetCCode, pLangISO);
  // pParent serves only for the position and does not become the dialog's parent.
  if (pParent) dialog.move(pParent->geometry().center() - dialog.rect().center());
  // The pointer stays usable after the dialog is gone, since the contact belongs to the controller
  // and not to the tree.
  return dialog.exec() == QDialog::Accepted ? dialog.SelectedContact() : nullptr;
}
