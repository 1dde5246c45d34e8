/*
 * Shows a two-level tree of tickable keys under one root row and keeps a running count of the
 * ticks in the root's description. The frame creates its own model, and FillFieldList rebuilds the
 * rows in it. Each tick reaches ShowCount through the model's CheckStatesChanged signal. The
 * selection is read back as one divided text, from which the two getters at the end separate the
 * row for articles without a key.
 */
#include "exchange/ui/FraExportArticleChoiceTreeList.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

#include "exchange/articleexport/ConvertSettings.h"

// The four text pointers are stored, not copied, so they must outlive the frame, as string
// literals do. The model is made before the frame exists as its parent and is handed over in the
// body.
TFraExportArticleChoiceTreeList::TFraExportArticleChoiceTreeList(const char* pDescriptionKey,
                                                                 const char* pDescription,
                                                                 const char* pColumnKey, const char* pColumn,
                                                                 QWidget* pParent)
    : TFraExportTreeListBase(new TExportArticleChoiceModel(), pParent),
      vChoices(static_cast<TExportArticleChoiceModel*>(Model())),
      vDescriptionKey(pDescriptionKey),
      vDescription(pDescription),
      vColumnKey(pColumnKey),
      vColumn(pColumn) {
  vChoices->setParent(this);
  setObjectName(QStringLiteral("FraExportArticleChoiceTreeList"));
  // The choices stay open: nothing collapses.
  tlItems->setItemsExpandable(false);
  tlItems->header()->setSectionResizeMode(TExportArticleChoiceModel::colValue, QHeaderView::ResizeToContents);
  connect(vChoices, &TExportTreeListModel::CheckStatesChanged, this,
          &TFraExportArticleChoiceTreeList::ShowCount);
  // Collapsing can still be triggered in other ways, so it is undone at once. The base class has
  // already noted the collapse in the model by then; the new expand sets the model's state back as
  // well.
  connect(tlItems, &QTreeView::collapsed, this, [this](const QModelIndex& pRow) { tlItems->expand(pRow); });
  SetLangStrings();
}

void TFraExportArticleChoiceTreeList::SetLangStrings() {
  lblDescrText->setText(LString(vDescriptionKey, vDescription));
  vChoices->SetColumnCaption(TExportArticleChoiceModel::colValue, LString(vColumnKey, vColumn));
  vChoices->SetColumnCaption(TExportArticleChoiceModel::colText,
                             LString("IDCONVERT_COLUMN_DESCRIPTION", "Beschreibung"));
  // The root's caption was written in the language valid at filling time, so it is renewed here.
  // Before the first FillFieldList, as in the constructor, there is no root yet.
  if (vChoices->rowCount() > 0)
    vChoices->SetValue(vChoices->index(0, 0), TExportArticleChoiceModel::colValue,
                       LString("IDCONVERT_ALLITEMS", "Alle"));
  ShowCount();
}

// Duplicate keys are not merged, and with empty pRows the root still appears. The root's
// description is left to ShowCount at the end.
void TFraExportArticleChoiceTreeList::FillFieldList(const TRows& pRows, bool pWithNullValue) {
  vChoices->BeginUpdate();
  vChoices->Clear();
  const QModelIndex lRoot = vChoices->AddRow(QModelIndex());
  vChoices->SetValue(lRoot, TExportArticleChoiceModel::colValue, LString("IDCONVERT_ALLITEMS", "Alle"));
  vChoices->SetImageIndex(lRoot, TExportTreeListModel::iiGroupOpen);
  // The key stays "(Ohne)" in every language: stored selections name it.
  if (pWithNullValue) {
    const QModelIndex lNone = vChoices->AddRow(lRoot);
    vChoices->SetValue(lNone, TExportArticleChoiceModel::colValue, kConvertNoneItem);
    vChoices->SetValue(lNone, TExportArticleChoiceModel::colText, QString());
    vChoices->SetImageIndex(lNone, TExportTreeListModel::iiField);
  }
  for (const auto& [lKey, lText] : pRows) {
    const QModelIndex lRow = vChoices->AddRow(lRoot);
    vChoices->SetValue(lRow, TExportArticleChoiceModel::colValue, lKey);
    vChoices->SetValue(lRow, TExportArticleChoiceModel::colText, lText);
    vChoices->SetImageIndex(lRow, TExportTreeListModel::iiField);
  }
  vChoices->SetExpanded(lRoot, true);
  vChoices->EndUpdate();
  tlItems->expandAll();
  ShowCount();
}

QString TFraExportArticleChoiceTreeList::GetCheckedItemsWithoutNone() const {
  // An empty selection gives an empty list here and so an empty text, not one empty key.
  QStringList lKeys = GetCheckedItems().split(TExportTreeListModel::kListDivider, Qt::SkipEmptyParts);
  lKeys.removeAll(kConvertNoneItem);
  return lKeys.join(TExportTreeListModel::kListDivider);
}

bool TFraExportArticleChoiceTreeList::GetNullItemChecked() const {
  // Whole parts are compared, so a longer key that merely contains the text of kConvertNoneItem
  // does not count.
  return GetCheckedItems().split(TExportTreeListModel::kListDivider).contains(kConvertNoneItem);
}

void TFraExportArticleChoiceTreeList::ShowCount() {
  if (vChoices->rowCount() == 0) return;
  const int lCount = GetCheckedItemsCount();
  QString lText;
  if (lCount == 0)
    lText = LString("IDCONVERT_INFO_NOITEMSCHECKED", "keine Einträge ausgewählt");
  else if (lCount == 1)
    lText = LString("IDCONVERT_INFO_1ITEMCHECKED", "1 Eintrag ausgewählt");
  else
    lText = LString("IDCONVERT_INFO_NITEMSCHECKED", "%d Einträge ausgewählt")
                .replace(QLatin1String("%d"), QString::number(lCount));
  vChoices->SetValue(vChoices->index(0, 0), TExportArticleChoiceModel::colText, lText);
}
