#pragma once
// One list of the tech-data filter: a title and a drop-down list of values.
// Each item is a pair of the text shown and the key the filter compares;
// the key of the chosen item is found by its position, never by its text.
// TAG is the item the user chose last (text and key), or the first item.
#include <QFrame>
#include <functional>
#include <vector>

#include "catalog/filter/TecDataFilter.h"

class QComboBox;
class QLabel;

class TfraPartNoTecDataFilterElement : public QFrame {
  Q_OBJECT

 public:
  explicit TfraPartNoTecDataFilterElement(QWidget* pParent = nullptr);

  void AddItem(const QString& pText, const QString& pKeyValue);
  // Empty for an index out of range.
  QString GetItemName(int pIndex) const;
  void Clear();
  int ItemCount() const { return int(vItemList.size()); }

  int SelectedIndex() const;
  // Out of range changes nothing.
  void SetSelectedIndex(int pIndex);
  // The chosen item's text; empty when none is chosen.
  QString SelectedName() const;
  // Chooses the first item of exactly that text, else the first item.
  void SetSelectedName(const QString& pValue);
  // The chosen item's key; empty when none is chosen.
  QString SelectedValue() const;
  // Chooses the first item of that key, else the first item.
  void SetSelectedValue(const QString& pKey);
  // The first item's text; empty without items.
  QString UnselectedName() const;

  // The item chosen last.
  const TTecDataChoice& TAG() const { return vTAG; }
  void SetTAG(const TTecDataChoice& pValue) { vTAG = pValue; }
  // Whether the user chose a value, that is TAG is not the first item.
  bool HasChoice() const { return !vTAG.Key.isEmpty(); }

  QString Title() const;
  void SetTitle(const QString& pValue);
  void SetOnSelectItem(std::function<void(QObject* Sender)> pEvent) { FOnSelectItem = std::move(pEvent); }
  // Of the drop-down list.
  bool ListEnabled() const;
  void SetListEnabled(bool pValue);

  // Chooses the item as the user does (mouse or keys).
  void ChooseItem(int pIndex);

  QLabel* LaTitle;
  QComboBox* cxCoSelection;

 private:
  void cxCoSelectionClick();

  std::function<void(QObject* Sender)> FOnSelectItem;
  std::vector<TTecDataChoice> vItemList;
  TTecDataChoice vTAG;
};
