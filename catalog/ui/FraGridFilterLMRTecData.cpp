/*
 * Offers one choice list per caption read for the current node and turns the chosen values into a
 * grid condition. FillFilter creates the lists, FillFilterChoices loads their values under the
 * choices made so far, and SelectItem follows a user's choice with a refill and, outside manual
 * mode, the filter event. What the user chose lives in each element's TAG, not in the displayed
 * entry, and the queries are built from those keys. Leaving fill mode arranges the lists, shows or
 * hides the frame and updates its buttons, so changes to the lists belong between BeginUpdate and
 * EndUpdate.
 */
#include "catalog/ui/FraGridFilterLMRTecData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "catalog/ui/FraPartNoTecDataFilterElement.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/settings/SettingsController.h"

namespace {

constexpr int kColumnGap = 4;
// Used both as grid spacing and in the height sum of ArrangeElements, which keeps the two in step.
constexpr int kRowGap = 3;

const QColor kPanelColor(0xEE, 0xEE, 0xEE);

void SetColor(QWidget* pWidget, const QColor& pColor) {
  QPalette lPalette = pWidget->palette();
  lPalette.setColor(QPalette::Window, pColor);
  pWidget->setPalette(lPalette);
  // Without this a child widget does not paint the window colour of its palette.
  pWidget->setAutoFillBackground(true);
}

QToolButton* RoundedButton(QWidget* pParent, const char* pName) {
  auto* lButton = new QToolButton(pParent);
  lButton->setObjectName(QString::fromLatin1(pName));
  lButton->setStyleSheet(QStringLiteral(
      "QToolButton { background-color: #B6B6B6; color: white; border-radius: 4px; padding: 2px 1px; }"));
  QFont lSmall = lButton->font();
  lSmall.setPointSizeF(lSmall.pointSizeF() * 0.9);
  lButton->setFont(lSmall);
  lButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return lButton;
}

}  // namespace

TfraGridFilterLMRTecData::TfraGridFilterLMRTecData(QWidget* pParent) : TfraGridFilter(pParent) {
  setObjectName(QStringLiteral("fraGridFilterLMRTecData"));
  LaFilterTitle = new QLabel(this);
  LaFilterTitle->setObjectName(QStringLiteral("LaFilterTitle"));
  QFont lBold = LaFilterTitle->font();
  lBold.setBold(true);
  LaFilterTitle->setFont(lBold);

  paFilterData = new QWidget;
  paFilterData->setObjectName(QStringLiteral("paFilterData"));
  SetColor(paFilterData, kPanelColor);
  vGrid = new QGridLayout(paFilterData);
  vGrid->setContentsMargins(0, 0, 0, 0);
  vGrid->setHorizontalSpacing(kColumnGap);
  vGrid->setVerticalSpacing(kRowGap);
  vGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scrFilter = new QScrollArea(this);
  scrFilter->setObjectName(QStringLiteral("scrFilter"));
  scrFilter->setFrameShape(QFrame::NoFrame);
  scrFilter->setMinimumHeight(50);
  scrFilter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrFilter->setWidgetResizable(true);
  // The scroll area takes ownership of the panel, which was created without a parent. Being
  // resizable, the panel follows the viewport's width, while its height is fixed in
  // ArrangeElements.
  scrFilter->setWidget(paFilterData);
  SetColor(scrFilter->viewport(), kPanelColor);

  paButtons = new QWidget(this);
  paButtons->setObjectName(QStringLiteral("paButtons"));
  paButtons->setFixedWidth(kButtonsWidth);
  SetColor(paButtons, kPanelColor);
  btStartFilter = RoundedButton(paButtons, "btStartFilter");
  btClearFilter = RoundedButton(paButtons, "btClearFilter");
  imgMinimize = new QToolButton(paButtons);
  imgMinimize->setObjectName(QStringLiteral("imgMinimize"));
  imgMinimize->setArrowType(Qt::UpArrow);
  imgMinimize->setAutoRaise(true);
  imgMinimize->setFixedSize(12, 12);
  imgMaximize = new QToolButton(paButtons);
  imgMaximize->setObjectName(QStringLiteral("imgMaximize"));
  imgMaximize->setArrowType(Qt::DownArrow);
  imgMaximize->setAutoRaise(true);
  imgMaximize->setFixedSize(12, 12);
  auto* lButtons = new QVBoxLayout(paButtons);
  lButtons->setContentsMargins(3, 4, 3, 2);
  lButtons->setSpacing(3);
  lButtons->addWidget(btStartFilter);
  lButtons->addWidget(btClearFilter);
  lButtons->addStretch();
  lButtons->addWidget(imgMinimize, 0, Qt::AlignRight);
  lButtons->addWidget(imgMaximize, 0, Qt::AlignRight);

  auto* lLeft = new QVBoxLayout;
  lLeft->setSpacing(2);
  lLeft->addWidget(LaFilterTitle);
  lLeft->addWidget(scrFilter, 1);
  auto* lLayout = new QHBoxLayout(this);
  lLayout->setContentsMargins(4, 2, 0, 2);
  lLayout->setSpacing(4);
  lLayout->addLayout(lLeft, 1);
  lLayout->addWidget(paButtons);

  connect(btStartFilter, &QToolButton::clicked, this, [this] { btStartFilterClick(); });
  connect(btClearFilter, &QToolButton::clicked, this, [this] { btClearFilterClick(); });
  connect(imgMinimize, &QToolButton::clicked, this, [this] { imgMinimizeClick(); });
  connect(imgMaximize, &QToolButton::clicked, this, [this] { imgMaximizeClick(); });
}

TfraGridFilterLMRTecData::~TfraGridFilterLMRTecData() = default;

bool TfraGridFilterLMRTecData::Init(tDBBackend* pDBBackend, TLMRSettingsController* pSettingsController,
                                    TOnGetCurrentTreeType pOnGetCurrentTreeType,
                                    TOnGetCurrentNodeData pOnGetCurrentNodeData, TNotifyEvent pOnSetFilter,
                                    TLangStringHookFunc pOnGetLString) {
  const bool lResult = TfraGridFilter::Init(pDBBackend, pSettingsController, std::move(pOnGetCurrentTreeType),
                                            std::move(pOnGetCurrentNodeData), std::move(pOnSetFilter),
                                            std::move(pOnGetLString));
  vDefaultFilterWidth = 200;
  // A maximum of -1 lets the column count follow the width. A current count of -1 means nothing is
  // arranged yet, so the next arrangement is not skipped as unchanged.
  vMaxFilterColumns = vMaxFilterRows = -1;
  vCurrentFilterColumns = vCurrentFilterRows = -1;
  // Stays hidden until fill mode ends with at least one list.
  hide();
  paFilterData->setFixedHeight(0);
  LaFilterTitle->setText(GetLangText(QStringLiteral("IDGRIDFILTER_Title"), QStringLiteral("Filtern nach")));
  btStartFilter->setText(
      GetLangText(QStringLiteral("IDGRIDFILTER_SetFilter"), QStringLiteral("Filter aktivieren")));
  btClearFilter->setText(
      GetLangText(QStringLiteral("IDGRIDFILTER_ClearButton"), QStringLiteral("alle Filter entfernen")));
  UpdateButtonStates();
  // Comes after the title text is set, since the height is computed from the title's size hint.
  Maximize();
  return lResult;
}

bool TfraGridFilterLMRTecData::ManualMode() const {
  // Only the exact value 1 turns manual mode on; without a settings controller a choice filters at
  // once.
  return vSettingsController &&
         vSettingsController->GetValue(kManualModeKey, QStringLiteral("0")) == QLatin1String("1");
}

TfraPartNoTecDataFilterElement* TfraGridFilterLMRTecData::Element(int pIndex) const {
  return pIndex >= 0 && pIndex < ElementCount() ? vElements[size_t(pIndex)] : nullptr;
}

TTecDataFilterNode TfraGridFilterLMRTecData::FilterNode(bool& pHasNode) const {
  const tLMRNodeDataPageItem* lPage = CurrentNode();
  // The tree key sits on the parent of the page item, so a page without a parent counts as no
  // node. Callers test the flag before they use the returned node.
  pHasNode = lPage && lPage->Parent();
  TTecDataFilterNode lNode;
  if (!pHasNode) return lNode;
  const TLMRTreeKey& lKey = lPage->Parent()->TreeKey();
  lNode.TreeType = lKey.TreeType;
  lNode.TreeVersion = lKey.TreeVersion;
  lNode.NodeID = lKey.NodeID;
  lNode.LangISO = vCurrentDataLanguage;
  return lNode;
}

QStringList TfraGridFilterLMRTecData::ChosenKeys() const {
  QStringList lKeys;
  // One key per list in list order, empty where nothing is chosen, so the position tells which
  // list a key belongs to. With three lists and a choice in the second only, the result is empty,
  // key, empty.
  for (const TfraPartNoTecDataFilterElement* lElement : vElements) lKeys << lElement->TAG().Key;
  return lKeys;
}

void TfraGridFilterLMRTecData::RemoveElements() {
  for (TfraPartNoTecDataFilterElement* lElement : vElements) {
    vGrid->removeWidget(lElement);
    // Deleted at once, so this must not run from inside an element's own select callback.
    delete lElement;
  }
  vElements.clear();
  // Forgets the arrangement; otherwise new lists that need the same number of columns would not be
  // put into the grid.
  vCurrentFilterColumns = vCurrentFilterRows = -1;
}

void TfraGridFilterLMRTecData::FillFilter() {
  BeginUpdate();
  RemoveElements();
  bool lHasNode = false;
  const TTecDataFilterNode lNode = FilterNode(lHasNode);
  const TTecDataFilterQuery lQuery(vDBBackend);
  if (lHasNode && lQuery.HeaderTableResolves()) {
    const QString lNoFilter = GetLangText(QStringLiteral("IDFILTER_NOFILTER"),
                                          QStringLiteral("Bitte auswählen"), vCurrentDataLanguage);
    // A failed read counts as no captions, which leaves the frame hidden. The lists start with the
    // unselected entry alone; their values come from a separate call of FillFilterChoices.
    for (const QString& lCaption : lQuery.ReadCaptions(lNode).value_or(QStringList())) {
      auto* lElement = new TfraPartNoTecDataFilterElement(paFilterData);
      // Numbered from 1 with two digits: the first list is Filter01, the tenth Filter10.
      lElement->setObjectName(QStringLiteral("Filter%1").arg(ElementCount() + 1, 2, 10, QLatin1Char('0')));
      lElement->SetTitle(lCaption);
      lElement->setFixedWidth(vDefaultFilterWidth);
      lElement->SetOnSelectItem([this, lElement](QObject*) { SelectItem(lElement); });
      lElement->AddItem(lNoFilter, QString());
      lElement->SetSelectedIndex(0);
      lElement->SetTAG({lNoFilter, QString()});
      vElements.push_back(lElement);
    }
  }
  EndUpdate();
}

// Returns false without a node, without the data table or when a read fails. After a failed read
// the lists before it hold new values, and the later ones keep what they had.
bool TfraGridFilterLMRTecData::FillFilterChoices() {
  bool lHasNode = false;
  const TTecDataFilterNode lNode = FilterNode(lHasNode);
  const TTecDataFilterQuery lQuery(vDBBackend);
  if (!lHasNode || !lQuery.DataTableResolves()) return false;
  BeginUpdate();
  bool lResult = true;
  // A choice that fell back no longer narrows the others: fill again.
  for (bool lFellBack = true; lFellBack && lResult;) {
    // If the third of three lists falls back, the first two were already read with its old key, so
    // another pass reads them again. A pass only empties remembered keys and never sets one.
    lFellBack = false;
    for (int i = 0; i < ElementCount() && lResult; ++i) {
      TfraPartNoTecDataFilterElement* lElement = vElements[size_t(i)];
      // Lists are numbered from 1 here, so index 0 asks for list 1. The keys are collected anew
      // for each list, so a choice dropped a moment ago no longer narrows this one.
      std::optional<std::vector<TTecDataChoice>> lChoices = lQuery.ReadChoices(lNode, i + 1, ChosenKeys());
      if (!lChoices) {
        lResult = false;
        break;
      }
      // Taken before the list is emptied and put back as entry 0, which the test for a lost choice
      // below relies on.
      const QString lNoFilter = lElement->UnselectedName();
      lElement->Clear();
      lElement->AddItem(lNoFilter, QString());
      SortTecDataChoices(*lChoices, vFormatSettings);
      for (const TTecDataChoice& lChoice : *lChoices) lElement->AddItem(lChoice.Caption, lChoice.Key);
      lElement->SetSelectedValue(lElement->TAG().Key);
      // The remembered key is no longer among the values, so the choice is forgotten.
      if (lElement->HasChoice() && lElement->SelectedIndex() == 0) {
        lElement->SetTAG({lNoFilter, QString()});
        lFellBack = true;
      }
      // The count includes the unselected entry: 2 items are a single value and leave nothing to
      // choose, 3 items are two values and enable the list.
      lElement->SetListEnabled(lElement->ItemCount() > 2);
      // The only value shows chosen; it is not a choice of the user.
      if (lElement->ItemCount() <= 2) lElement->SetSelectedIndex(1);
    }
  }
  EndUpdate();
  return lResult;
}

void TfraGridFilterLMRTecData::SelectItem(TfraPartNoTecDataFilterElement* pElement) {
  // Filling the lists selects entries too; only a selection outside fill mode is the user's.
  if (vFillMode) return;
  // Stored before the refill, which reads the TAGs and not the displayed entries.
  pElement->SetTAG({pElement->SelectedName(), pElement->SelectedValue()});
  FillFilterChoices();
  // The refill has closed its own update by now, so the event is not held back.
  if (!ManualMode()) SetFilter();
}

void TfraGridFilterLMRTecData::Clear() {
  BeginUpdate();
  for (TfraPartNoTecDataFilterElement* lElement : vElements) {
    lElement->SetSelectedIndex(0);
    lElement->SetTAG({lElement->UnselectedName(), QString()});
  }
  EndUpdate();
  // Goes out only when no outer update is open; the clear button and ResetFilter hold it back that
  // way.
  SetFilter();
}

void TfraGridFilterLMRTecData::btClearFilterClick() {
  // The lists offer all their values again before the grid reloads.
  BeginUpdate();
  Clear();
  FillFilterChoices();
  EndUpdate();
  // The event of Clear was held by the outer update, so the grid gets a single one, in manual mode
  // as well.
  SetFilter();
}

void TfraGridFilterLMRTecData::btStartFilterClick() { SetFilter(); }

void TfraGridFilterLMRTecData::ResetFilter() {
  BeginUpdate();
  // The base clears and raises the event, but the open update swallows it, and none is sent after
  // the rebuild.
  TfraGridFilter::ResetFilter();
  FillFilter();
  FillFilterChoices();
  EndUpdate();
}

TSQLCondition TfraGridFilterLMRTecData::GetSQLWherePart() const {
  // While the lists are being rebuilt their keys may be incomplete, so no condition is given.
  if (vFillMode) return {};
  return TTecDataFilterQuery(vDBBackend).Condition(vCurrentDataLanguage, ChosenKeys());
}

void TfraGridFilterLMRTecData::LeaveFillMode() {
  // Runs before the base drops the flag, so the arranging still counts as part of the rebuild.
  ArrangeElements();
  setVisible(!vElements.empty());
  UpdateButtonStates();
  TfraGridFilter::LeaveFillMode();
}

void TfraGridFilterLMRTecData::ArrangeElements() {
  if (vMaxFilterColumns != -1 || vElements.empty()) return;
  const int lWidth = scrFilter->viewport()->width();
  // Ten pixels are kept free, and each column takes its width plus the gap. At 830 pixels and
  // lists of 200 that is 820 / 204 = 4 columns; at 150 pixels the division gives 0 and one column
  // is used.
  const int lColumns = std::max(1, (lWidth - 10) / (vDefaultFilterWidth + kColumnGap));
  if (lColumns == vCurrentFilterColumns) return;
  // Set before the height changes below: that resize can lead back here through Reposition, and
  // the equal count then ends the second call.
  vCurrentFilterColumns = lColumns;
  for (TfraPartNoTecDataFilterElement* lElement : vElements) vGrid->removeWidget(lElement);
  const int lCount = ElementCount();
  for (int i = 0; i < lCount; ++i) {
    vElements[size_t(i)]->setFixedSize(vDefaultFilterWidth, kElementHeight);
    // Fills row by row: with 4 columns, index 5 lands in row 1, column 1.
    vGrid->addWidget(vElements[size_t(i)], i / lColumns, i % lColumns);
  }
  // Rounds up: 10 lists in 4 columns give 13 / 4 = 3 rows. The height is then three elements, two
  // gaps between them and one below, 9 pixels in gaps.
  vCurrentFilterRows = (lCount + lColumns - 1) / lColumns;
  // 3 pixels below the last row.
  paFilterData->setFixedHeight(vCurrentFilterRows * kElementHeight + (vCurrentFilterRows - 1) * kRowGap +
                               kRowGap);
  // The maximized height depends on the panel height just set, so the current state is applied
  // again.
  ApplyHeightState();
}

void TfraGridFilterLMRTecData::ApplyHeightState() {
  if (vHeightState == thsMinimized)
    Minimize();
  else
    Maximize();
}

int TfraGridFilterLMRTecData::ChromeHeight() const {
  // Title and margins above and below the filter lists.
  const QMargins lMargins = layout()->contentsMargins();
  // With the spacing and margins set in the constructor this is the title height plus 8.
  return LaFilterTitle->sizeHint().height() + layout()->spacing() + lMargins.top() + lMargins.bottom();
}

void TfraGridFilterLMRTecData::Maximize() {
  // Lists that need more than the maximum height are reached by scrolling.
  setFixedHeight(std::clamp(ChromeHeight() + paFilterData->height(), kMinHeight, kMaxHeight));
  vHeightState = thsMaximized;
  // Comes after the new height, which decides which arrow shows.
  UpdateButtonStates();
}

void TfraGridFilterLMRTecData::Minimize() {
  setFixedHeight(kMinHeight);
  vHeightState = thsMinimized;
  UpdateButtonStates();
}

void TfraGridFilterLMRTecData::Reposition() {
  // Does nothing while the frame is hidden; the end of the next update arranges the lists then.
  if (isVisible() && vMaxFilterColumns == -1 && vMaxFilterRows == -1) ArrangeElements();
}

void TfraGridFilterLMRTecData::UpdateButtonStates() {
  imgMinimize->setVisible(height() > kMinHeight);
  // Offered only if opening would gain height. When all lists fit into the minimum height, neither
  // arrow shows.
  imgMaximize->setVisible(height() == kMinHeight && ChromeHeight() + paFilterData->height() > kMinHeight);
  btStartFilter->setVisible(ManualMode());
}

void TfraGridFilterLMRTecData::resizeEvent(QResizeEvent* pEvent) {
  TfraGridFilter::resizeEvent(pEvent);
  Reposition();
}
