/*
 * Puts a settings row above a tree list that is created elsewhere and handed in by SetTreeList.
 * The spin box drives the list's row height through LineHeightChanged, and an event filter on the
 * list's viewport replaces the tooltip display with one limited in width. Until a list is set,
 * height changes do nothing and events take the default path.
 */
#include "carts/ui/FraSCPositionDataV2.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

#include "carts/SCCartWindowRules.h"
#include "carts/ui/SCPositionTreeList.h"

TfraSCPositionDataV2::TfraSCPositionDataV2(QWidget* pParent) : QFrame(pParent) {
  setObjectName(QStringLiteral("fraSCPositionDataV2"));
  vLayout = new QVBoxLayout(this);
  vLayout->setContentsMargins(0, 0, 0, 0);
  paTreeSettings = new QFrame(this);
  paTreeSettings->setObjectName(QStringLiteral("paTreeSettings"));
  auto* lSettings = new QHBoxLayout(paTreeSettings);
  CoTreeListViewSelection = new QComboBox(paTreeSettings);
  CoTreeListViewSelection->setObjectName(QStringLiteral("CoTreeListViewSelection"));
  CoTreeListViewSelection->setEditable(false);
  CoTreeListViewSelection->setMinimumWidth(200);
  LaPosHeightSelection = new QLabel(QStringLiteral("Positionshöhe"), paTreeSettings);
  LaPosHeightSelection->setObjectName(QStringLiteral("LaPosHeightSelection"));
  edLinecount = new QSpinBox(paTreeSettings);
  edLinecount->setObjectName(QStringLiteral("edLinecount"));
  edLinecount->setRange(kMinLineHeight, kMaxLineHeight);
  // Stepping up from 17 gives 20, 23 and so on to 50; the next step is cut to the maximum of 51.
  edLinecount->setSingleStep(kLineHeightStep);
  edLinecount->setValue(kMinLineHeight);
  // Only the arrows change the height.
  if (auto* lEdit = edLinecount->findChild<QLineEdit*>()) lEdit->setReadOnly(true);
  lSettings->addWidget(CoTreeListViewSelection);
  lSettings->addStretch();
  lSettings->addWidget(LaPosHeightSelection);
  lSettings->addWidget(edLinecount);
  vLayout->addWidget(paTreeSettings);
  // Connected after the start value is set, so construction triggers no height change.
  connect(edLinecount, &QSpinBox::valueChanged, this, &TfraSCPositionDataV2::LineHeightChanged);
}

bool TfraSCPositionDataV2::Init(TLangStringHookFunc pOnGetLString) {
  FOnGetLString = std::move(pOnGetLString);
  return true;
}

void TfraSCPositionDataV2::SetLangStrings() {
  LaPosHeightSelection->setText(LookupText(FOnGetLString, "IDSCTabCaption_SetPosHeight", "Positionshöhe"));
}

void TfraSCPositionDataV2::SetTreeList(TSCPositionTreeList* pTreeList) {
  // Setting the same list again must not add it to the layout a second time.
  if (cxTLPosition == pTreeList) return;
  if (cxTLPosition) vLayout->removeWidget(cxTLPosition);
  cxTLPosition = pTreeList;
  if (!cxTLPosition) return;
  cxTLPosition->setParent(this);
  cxTLPosition->setObjectName(QStringLiteral("cxTLPosition"));
  vLayout->addWidget(cxTLPosition, 1);
  // A scroll area's tooltip events arrive at its viewport, not at the view itself; eventFilter
  // compares against the same object.
  cxTLPosition->viewport()->installEventFilter(this);
  cxTLPosition->show();
}

bool TfraSCPositionDataV2::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (!cxTLPosition || pWatched != cxTLPosition->viewport() || pEvent->type() != QEvent::ToolTip)
    return QFrame::eventFilter(pWatched, pEvent);
  auto* lHelp = static_cast<QHelpEvent*>(pEvent);
  const QModelIndex lIndex = cxTLPosition->indexAt(lHelp->pos());
  const QString lHint = lIndex.isValid() ? lIndex.data(Qt::ToolTipRole).toString() : QString();
  // An empty hint also hides a tooltip left over from the cell before, and the event counts as
  // handled.
  if (lHint.isEmpty()) {
    QToolTip::hideText();
    return true;
  }
  const int lWidth = SCHintMaxWidth(lIndex.isValid() ? cxTLPosition->columnWidth(lIndex.column()) : -1);
  // A rich-text table wraps the lines at the allowed width.
  QString lHtml = lHint.toHtmlEscaped();
  // Runs after the escaping, or the inserted break tags would be shown as text. The two-character
  // line end goes first so that it yields one break and leaves no carriage return behind.
  lHtml.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"))
      .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  // The hint is filled in last, so a percent sign followed by a digit in its text is not taken for
  // a placeholder.
  QToolTip::showText(
      lHelp->globalPos(),
      QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(lWidth).arg(lHtml),
      cxTLPosition->viewport());
  return true;
}

void TfraSCPositionDataV2::LineHeightChanged(int pValue) {
  if (!cxTLPosition || pValue < kMinLineHeight || pValue > kMaxLineHeight) return;
  cxTLPosition->SetLineHeight(pValue);
}
