#include "carts/ui/FraSCPositionDataV2.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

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
  edLinecount->setSingleStep(kLineHeightStep);
  edLinecount->setValue(kMinLineHeight);
  // Only the arrows change the height.
  if (auto* lEdit = edLinecount->findChild<QLineEdit*>()) lEdit->setReadOnly(true);
  lSettings->addWidget(CoTreeListViewSelection);
  lSettings->addStretch();
  lSettings->addWidget(LaPosHeightSelection);
  lSettings->addWidget(edLinecount);
  vLayout->addWidget(paTreeSettings);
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
  if (cxTLPosition == pTreeList) return;
  if (cxTLPosition) vLayout->removeWidget(cxTLPosition);
  cxTLPosition = pTreeList;
  if (!cxTLPosition) return;
  cxTLPosition->setParent(this);
  cxTLPosition->setObjectName(QStringLiteral("cxTLPosition"));
  vLayout->addWidget(cxTLPosition, 1);
  cxTLPosition->show();
}

void TfraSCPositionDataV2::LineHeightChanged(int pValue) {
  if (!cxTLPosition || pValue < kMinLineHeight || pValue > kMaxLineHeight) return;
  cxTLPosition->SetLineHeight(pValue);
}
