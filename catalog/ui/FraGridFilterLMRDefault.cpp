/*
 * Builds a grid condition from one chosen field and one typed value. FillFilter fills the combo
 * box and the key list side by side, so a combo index is also the index of its entry. The control
 * handlers decide when the filter event goes out. GetSQLWherePart reads the controls at the moment
 * it is called; no separate copy of the active filter is kept.
 */
#include "catalog/ui/FraGridFilterLMRDefault.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "catalog/tree/LMRTreeData.h"

TfraGridFilterLMRDefault::TfraGridFilterLMRDefault(QWidget* pParent) : TfraGridFilter(pParent) {
  setObjectName(QStringLiteral("fraGridFilterLMRDefault"));
  paFilter = new QWidget(this);
  paFilter->setAutoFillBackground(true);
  QPalette lPalette = paFilter->palette();
  lPalette.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
  paFilter->setPalette(lPalette);
  CoFilterSelection = new QComboBox(paFilter);
  CoFilterSelection->setFixedWidth(170);
  paFilterContent = new QWidget(paFilter);
  LaFilterContains = new QLabel(QStringLiteral("="), paFilterContent);
  edFilterContent = new QLineEdit(paFilterContent);
  btActivateFilter = new QToolButton(paFilterContent);
  btActivateFilter->setStyleSheet(QStringLiteral(
      "QToolButton { background: #B6B6B6; color: white; border-radius: 4px; padding: 2px 8px; }"));
  btActivateFilter->setEnabled(false);
  auto* lContent = new QHBoxLayout(paFilterContent);
  lContent->setContentsMargins(0, 0, 0, 0);
  lContent->addWidget(LaFilterContains);
  lContent->addWidget(edFilterContent, 1);
  lContent->addWidget(btActivateFilter);
  paFilterContent->hide();
  auto* lFilter = new QHBoxLayout(paFilter);
  lFilter->setContentsMargins(4, 4, 4, 4);
  lFilter->addWidget(CoFilterSelection);
  lFilter->addWidget(paFilterContent, 1);
  auto* lLayout = new QHBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->addWidget(paFilter);
  connect(CoFilterSelection, &QComboBox::currentIndexChanged, this,
          [this] { CoFilterSelectionPropertiesChange(); });
  connect(edFilterContent, &QLineEdit::textChanged, this, [this] { edFilterContentPropertiesChange(); });
  connect(edFilterContent, &QLineEdit::returnPressed, this, [this] { btActivateFilterClick(); });
  connect(btActivateFilter, &QToolButton::clicked, this, [this] { btActivateFilterClick(); });
}

TfraGridFilterLMRDefault::~TfraGridFilterLMRDefault() = default;

bool TfraGridFilterLMRDefault::Init(tDBBackend* pDBBackend, TLMRSettingsController* pSettingsController,
                                    TOnGetCurrentTreeType pOnGetCurrentTreeType,
                                    TOnGetCurrentNodeData pOnGetCurrentNodeData, TNotifyEvent pOnSetFilter,
                                    TLangStringHookFunc pOnGetLString) {
  // The base stores the text lookup first; the button caption below is read through it.
  const bool lResult = TfraGridFilter::Init(pDBBackend, pSettingsController, std::move(pOnGetCurrentTreeType),
                                            std::move(pOnGetCurrentNodeData), std::move(pOnSetFilter),
                                            std::move(pOnGetLString));
  vKeylist.clear();
  btActivateFilter->setText(
      GetLangText(QStringLiteral("IDGRIDFILTER_Activate"), QStringLiteral("Aktivieren")));
  return lResult;
}

void TfraGridFilterLMRDefault::DeInit() {
  // Clear runs in here and may look up entries through the change handler, so the key list is
  // dropped only afterwards.
  TfraGridFilter::DeInit();
  vKeylist.clear();
}

QString TfraGridFilterLMRDefault::Prefix() const {
  const TLMRTreeType* lTree = CurrentTree();
  return lTree ? lTree->DataTablePrefix() : QStringLiteral("Data_");
}

const TLMRDefaultFilterEntry* TfraGridFilterLMRDefault::Entry(int pIndex) const {
  // A combo box without a selection reports -1, which gives null here like an index past the end;
  // callers test for it.
  return pIndex >= 0 && pIndex < EntryCount() ? vKeylist[size_t(pIndex)].get() : nullptr;
}

void TfraGridFilterLMRDefault::FillFilter() {
  BeginUpdate();
  // Emptying a filled combo box moves its index to -1 and runs the change handler, which then
  // hides the value panel.
  CoFilterSelection->clear();
  vKeylist.clear();
  if (CurrentNode()) {
    for (const TLMRDefaultFilterChoice& c : DefaultFilterChoices()) {
      const QString lCaption = GetLangText(QString::fromLatin1(c.TextKey), QString::fromUtf8(c.DefaultText));
      // The entry goes in before its caption: adding the first item to an empty combo box selects
      // index 0 and runs the change handler, which looks the entry up. Fill mode keeps that from
      // reaching the grid.
      vKeylist.push_back(std::make_unique<TLMRDefaultFilterEntry>(c.Table, QString::fromLatin1(c.Field), true,
                                                                  c.CompareType, lCaption));
      CoFilterSelection->addItem(lCaption);
    }
  }
  EndUpdate();
}

void TfraGridFilterLMRDefault::Clear() {
  // Going back to entry 0 can run the change handler and ask for a reload, so the change is held.
  // No event follows from here; the base ResetFilter sends its own after Clear.
  const bool lHeld = FillMode();
  if (!lHeld) BeginUpdate();
  if (CoFilterSelection->count() > 0) CoFilterSelection->setCurrentIndex(0);
  edFilterContent->clear();
  if (!lHeld) EndUpdate();
}

void TfraGridFilterLMRDefault::ResetFilter() {
  // The event goes out while the controls are already cleared; the rebuild after it sends none.
  TfraGridFilter::ResetFilter();
  FillFilter();
}

TSQLCondition TfraGridFilterLMRDefault::GetSQLWherePart() const {
  const TLMRDefaultFilterEntry* lEntry = Entry(CoFilterSelection->currentIndex());
  // A typed value counts from here on even if it was never confirmed with the button or Enter.
  if (!lEntry || lEntry->Table() == dftNone) return {};
  return DefaultFilterCondition(vDBBackend, Prefix(), *lEntry, edFilterContent->text()).Enclosed();
}

void TfraGridFilterLMRDefault::CoFilterSelectionPropertiesChange() {
  const int lIndex = CoFilterSelection->currentIndex();
  // Index 0 and -1 hide the value panel. Going from field 1 to field 2 keeps it open with the
  // typed text and sends nothing until the value is confirmed.
  paFilterContent->setVisible(lIndex > 0);
  const TLMRDefaultFilterEntry* lEntry = Entry(lIndex);
  if (lEntry && lEntry->Table() == dftNone) SetFilter();
}

void TfraGridFilterLMRDefault::edFilterContentPropertiesChange() {
  btActivateFilter->setEnabled(!edFilterContent->text().isEmpty());
}

void TfraGridFilterLMRDefault::btActivateFilterClick() {
  // Enter in the edit arrives here even while the button is disabled, so the empty value is tested
  // again.
  if (!edFilterContent->text().isEmpty()) SetFilter();
}
