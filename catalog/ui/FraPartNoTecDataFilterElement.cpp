/*
 * Keeps each choice twice at the same position: the text in the combo box and the text with its
 * key in vItemList. Every lookup goes through the combo box's current index, so AddItem and Clear
 * must change both sides together. A choice by the user arrives through activated and ends in
 * FOnSelectItem. The setters move the selection without calling that handler.
 */
#include "catalog/ui/FraPartNoTecDataFilterElement.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

TfraPartNoTecDataFilterElement::TfraPartNoTecDataFilterElement(QWidget* pParent) : QFrame(pParent) {
  resize(320, 42);
  QPalette lPalette = palette();
  lPalette.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
  setPalette(lPalette);
  // Without this the frame would not paint the Window colour set above.
  setAutoFillBackground(true);
  LaTitle = new QLabel(this);
  LaTitle->setObjectName(QStringLiteral("LaTitle"));
  LaTitle->setTextFormat(Qt::PlainText);
  cxCoSelection = new QComboBox(this);
  cxCoSelection->setObjectName(QStringLiteral("cxCoSelection"));
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(1);
  lLayout->addWidget(LaTitle);
  lLayout->addWidget(cxCoSelection);
  connect(cxCoSelection, &QComboBox::activated, this, [this] { cxCoSelectionClick(); });
}

void TfraPartNoTecDataFilterElement::AddItem(const QString& pText, const QString& pKeyValue) {
  cxCoSelection->addItem(pText);
  vItemList.push_back({pText, pKeyValue});
}

QString TfraPartNoTecDataFilterElement::GetItemName(int pIndex) const {
  return pIndex >= 0 && pIndex < ItemCount() ? vItemList[size_t(pIndex)].Caption : QString();
}

// With the combo box emptied the index is -1, so SelectedName and SelectedValue return empty
// strings.
void TfraPartNoTecDataFilterElement::Clear() {
  cxCoSelection->clear();
  vItemList.clear();
}

int TfraPartNoTecDataFilterElement::SelectedIndex() const { return cxCoSelection->currentIndex(); }

void TfraPartNoTecDataFilterElement::SetSelectedIndex(int pIndex) {
  if (pIndex >= 0 && pIndex < ItemCount()) cxCoSelection->setCurrentIndex(pIndex);
}

QString TfraPartNoTecDataFilterElement::SelectedName() const { return GetItemName(SelectedIndex()); }

void TfraPartNoTecDataFilterElement::SetSelectedName(const QString& pValue) {
  for (int i = 0; i < ItemCount(); ++i) {
    if (vItemList[size_t(i)].Caption == pValue) {
      SetSelectedIndex(i);
      return;
    }
  }
  // In an empty list index 0 is out of range too, so SetSelectedIndex changes nothing.
  SetSelectedIndex(0);
}

QString TfraPartNoTecDataFilterElement::SelectedValue() const {
  const int lIndex = SelectedIndex();
  return lIndex >= 0 && lIndex < ItemCount() ? vItemList[size_t(lIndex)].Key : QString();
}

void TfraPartNoTecDataFilterElement::SetSelectedValue(const QString& pKey) {
  for (int i = 0; i < ItemCount(); ++i) {
    // An empty key is never matched and falls through to the first item. With the keys "", "10"
    // and "20", "20" selects index 2, while "" and "30" both select index 0.
    if (!pKey.isEmpty() && vItemList[size_t(i)].Key == pKey) {
      SetSelectedIndex(i);
      return;
    }
  }
  SetSelectedIndex(0);
}

QString TfraPartNoTecDataFilterElement::UnselectedName() const { return GetItemName(0); }

QString TfraPartNoTecDataFilterElement::Title() const { return LaTitle->text(); }

void TfraPartNoTecDataFilterElement::SetTitle(const QString& pValue) { LaTitle->setText(pValue); }

bool TfraPartNoTecDataFilterElement::ListEnabled() const { return cxCoSelection->isEnabled(); }

void TfraPartNoTecDataFilterElement::SetListEnabled(bool pValue) { cxCoSelection->setEnabled(pValue); }

void TfraPartNoTecDataFilterElement::ChooseItem(int pIndex) {
  if (pIndex < 0 || pIndex >= ItemCount()) return;
  // setCurrentIndex does not emit activated, so the handler has to be called by hand. It also runs
  // when pIndex was already selected.
  cxCoSelection->setCurrentIndex(pIndex);
  cxCoSelectionClick();
}

void TfraPartNoTecDataFilterElement::cxCoSelectionClick() {
  if (SelectedIndex() >= 0 && FOnSelectItem) FOnSelectItem(this);
}
