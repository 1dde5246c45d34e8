/*
 * Runs a modal dialog that edits the name and the position number range of one group. Edit keeps
 * the group and the defaults, fills the controls through FillData, runs the dialog and calls Save
 * after it was accepted, so the dialog writes nothing to the group before that. Meanwhile the
 * change handlers keep two flags, vNameInUse and vRangeOK, and UpdateOK derives the state of the
 * OK button from both. vLoadMode silences the handlers while FillData sets values, so FillData
 * runs the checks itself afterwards.
 */
#include "carts/ui/FoSCGroupDetails.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

#include "carts/SCPositionGroup.h"
#include "carts/SCViewerServices.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"

namespace {
QSpinBox* SpinEdit(QWidget* pParent, int pMin, int pMax, int pStep, int pValue) {
  auto* lEdit = new QSpinBox(pParent);
  // The range goes in before the value, because a new QSpinBox runs from 0 to 99 and would cut
  // 1000 down to 99.
  lEdit->setRange(pMin, pMax);
  lEdit->setSingleStep(pStep);
  lEdit->setValue(pValue);
  // Only the arrows change the value.
  lEdit->setKeyboardTracking(false);
  return lEdit;
}
}  // namespace

TFoSCGroupDetails::TFoSCGroupDetails(QWidget* pParent) : QDialog(pParent) {
  setObjectName(QStringLiteral("FoSCGroupDetails"));
  vLaGroupName = new QLabel(this);
  edGroupName = new QLineEdit(this);
  LaGroupNameInUseError = new QLabel(this);
  LaGroupNameInUseError->setStyleSheet(QStringLiteral("color: red"));
  LaGroupNameInUseError->setVisible(false);
  ckUseGroupPosNumbering = new QCheckBox(this);
  paGroupPosNumbering = new QWidget(this);
  paGroupPosNumbering->setVisible(false);
  edPosNumberBase = SpinEdit(paGroupPosNumbering, 1000, 99999, 1000, 1000);
  edPosNumberMax = SpinEdit(paGroupPosNumbering, 10000, 99999, 1000, 10000);
  edPosNumberStepWidth = SpinEdit(paGroupPosNumbering, 1, 20, 1, 10);
  vLaPosNumberBase = new QLabel(paGroupPosNumbering);
  vLaPosNumberTo = new QLabel(paGroupPosNumbering);
  vLaStepWidth = new QLabel(paGroupPosNumbering);
  ckAutoRenumber = new QCheckBox(paGroupPosNumbering);
  btOK = new QPushButton(this);
  btOK->setDefault(true);
  btCancel = new QPushButton(this);
  btHelp = new QPushButton(QStringLiteral("?"), this);

  auto* lRange = new QGridLayout(paGroupPosNumbering);
  lRange->addWidget(vLaPosNumberBase, 0, 0);
  lRange->addWidget(edPosNumberBase, 0, 1);
  lRange->addWidget(vLaPosNumberTo, 0, 2);
  lRange->addWidget(edPosNumberMax, 0, 3);
  lRange->addWidget(vLaStepWidth, 1, 0);
  lRange->addWidget(edPosNumberStepWidth, 1, 1);
  lRange->addWidget(ckAutoRenumber, 2, 0, 1, 4);
  auto* lButtons = new QHBoxLayout();
  lButtons->addWidget(btHelp);
  lButtons->addStretch();
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(vLaGroupName);
  lLayout->addWidget(edGroupName);
  lLayout->addWidget(LaGroupNameInUseError);
  lLayout->addWidget(ckUseGroupPosNumbering);
  lLayout->addWidget(paGroupPosNumbering);
  lLayout->addStretch();
  lLayout->addLayout(lButtons);
  resize(441, 194);

  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] {
    if (ISCViewerDesktop* lDesktop = SCViewerDesktop()) lDesktop->ShowHelp(kHelpTopic);
  });
  // Connected last, so the start values set above reach no handler.
  connect(edGroupName, &QLineEdit::textChanged, this, [this] { NameChanged(); });
  connect(ckUseGroupPosNumbering, &QCheckBox::toggled, this, [this] { UseNumberingChanged(); });
  connect(edPosNumberBase, &QSpinBox::valueChanged, this, [this] { StartChanged(); });
  connect(edPosNumberMax, &QSpinBox::valueChanged, this, [this] { CheckRange(); });
}

TFoSCGroupDetails::~TFoSCGroupDetails() = default;

QString TFoSCGroupDetails::LString(const char* pKey, const char* pDefault) const {
  const QString lDefault = QString::fromUtf8(pDefault);
  return vBasedataController ? vBasedataController->LString(QString::fromLatin1(pKey), QString(), lDefault)
                             : lDefault;
}

void TFoSCGroupDetails::SetTexts() {
  setWindowTitle(LString("IDGROUPDETAILS_TITLE", "Gruppe bearbeiten"));
  vLaGroupName->setText(LString("IDGROUPDETAILS_GroupName", "Gruppenname"));
  btOK->setText(LString("IDBUTTON_SAVE", "Speichern"));
  btCancel->setText(LString("IDBUTTON_CANCEL", "Abbrechen"));
  vLaPosNumberBase->setText(LString("IDGROUPDETAILS_PosNumberBase", "Positionsnummern von"));
  vLaPosNumberTo->setText(LString("IDGROUPDETAILS_PosNumberTo", "bis"));
  vLaStepWidth->setText(LString("IDGROUPDETAILS_Schrittweite", "Schrittweite"));
  ckUseGroupPosNumbering->setText(
      LString("IDGROUPDETAILS_UseGroupPosnumbers", "verwende Gruppen-Positionsnummern"));
  ckAutoRenumber->setText(LString("IDGROUPDETAILS_GroupPosnumbersAutorenum", "automatisch Neunummerieren"));
  LaGroupNameInUseError->setText(
      LString("IDGROUPDETAILS_GroupnameInUseError", "Der Gruppenname existiert bereits!"));
}

bool TFoSCGroupDetails::Edit(TSCPositionGroup* pData, TLMRBaseDataController* pBasedataController,
                             qint32 pDefPosNumberMin, qint32 pDefPosNumberStep) {
  if (!pData) return false;
  vData = pData;
  vBasedataController = pBasedataController;
  vDefPosNumberMin = pDefPosNumberMin >= 1 ? pDefPosNumberMin : 1000;
  vDefPosNumberStep = pDefPosNumberStep;
  SetTexts();
  // A failed fill and a cancelled dialog both end here, before Save.
  if (!FillData() || exec() != QDialog::Accepted) return false;
  Save();
  return true;
}

bool TFoSCGroupDetails::FillData() {
  if (!vData) return false;
  vLoadMode = true;
  bool lResult = true;
  try {
    edGroupName->setText(vData->Name());
    // A negative start means that the group has no range of its own; the box is then unchecked and
    // the panel hidden.
    ckUseGroupPosNumbering->setChecked(vData->PosNumberMin() >= 0);
    paGroupPosNumbering->setVisible(ckUseGroupPosNumbering->isChecked());
    // The end field starts out with a minimum of 10000. For a stored end of 1999 the minimum drops
    // to 1999 first, otherwise setValue would show 10000 instead.
    if (vData->PosNumberMax() > 0)
      edPosNumberMax->setMinimum(qMin(edPosNumberMax->minimum(), vData->PosNumberMax()));
    edPosNumberBase->setValue(vData->PosNumberMin());
    edPosNumberMax->setValue(vData->PosNumberMax());
    edPosNumberStepWidth->setValue(vData->PosNumberStep());
    ckAutoRenumber->setChecked(vData->PosNumberAutoRenumber());
  } catch (...) {
    lResult = false;
  }
  // Load mode has to end before CheckRange, which returns at once while it is on. The name is
  // checked directly because NameChanged was silenced above.
  vLoadMode = false;
  vNameInUse = NameInUse(edGroupName->text());
  LaGroupNameInUseError->setVisible(vNameInUse);
  CheckRange();
  return lResult;
}

void TFoSCGroupDetails::Save() {
  vData->SetName(edGroupName->text());
  if (ckUseGroupPosNumbering->isChecked()) {
    try {
      vData->SetPosNumberingSettings(edPosNumberBase->value(), edPosNumberMax->value(),
                                     edPosNumberStepWidth->value(), ckAutoRenumber->isChecked());
    } catch (...) {
      // If the group throws on the entered settings, it gets -1, which UseNumberingChanged reads
      // as having no range.
      vData->SetPosNumberingSettings(-1, -1, -1, false);
    }
  }
  vData->SetModified(true);
}

// Searches the tree from its root for another group of this name, ignoring case, so Pumpen
// collides with PUMPEN at whatever depth. The edited group is skipped, or its own unchanged name
// would block OK. An empty name counts as free.
bool TFoSCGroupDetails::NameInUse(const QString& pName) const {
  if (!vData || pName.isEmpty()) return false;
  const auto* lRoot = dynamic_cast<const TSCPositionGroup*>(const_cast<TSCPositionGroup*>(vData)->GetRoot());
  if (!lRoot) return false;
  std::function<bool(const TSCPositionGroup*)> lFind = [&](const TSCPositionGroup* pGroup) {
    for (TSCPosition* lChild : pGroup->PosList().AsVector()) {
      const auto* lGroup = dynamic_cast<const TSCPositionGroup*>(lChild);
      if (!lGroup) continue;
      if (lGroup != vData && lGroup->Name().compare(pName, Qt::CaseInsensitive) == 0) return true;
      if (lFind(lGroup)) return true;
    }
    return false;
  };
  return lFind(lRoot);
}

void TFoSCGroupDetails::NameChanged() {
  if (vLoadMode) return;
  vNameInUse = NameInUse(edGroupName->text());
  LaGroupNameInUseError->setVisible(vNameInUse);
  UpdateOK();
}

void TFoSCGroupDetails::UseNumberingChanged() {
  if (vLoadMode) return;
  const bool lUse = ckUseGroupPosNumbering->isChecked();
  paGroupPosNumbering->setVisible(lUse);
  if (lUse) {
    // The defaults go to a group without a range; one that has a range keeps the values shown. If
    // the start shown changes here, StartChanged runs too and moves the end.
    if (vData->PosNumberMin() == -1) {
      edPosNumberBase->setValue(vDefPosNumberMin);
      edPosNumberStepWidth->setValue(vDefPosNumberStep);
    }
    // Switching the numbering on brings automatic renumbering with it, and the locked box keeps
    // the user from taking it off.
    ckAutoRenumber->setChecked(true);
    ckAutoRenumber->setEnabled(false);
  }
  CheckRange();
}

void TFoSCGroupDetails::StartChanged() {
  if (vLoadMode) return;
  const int lStart = edPosNumberBase->value();
  // The minimum moves before the value: going from start 50000 to 2000 with a default step of 10,
  // the old minimum 50009 would otherwise refuse the new end 2999. The new minimum is 2009. For
  // start 99500 the field cuts the end 100499 to its maximum 99999.
  edPosNumberMax->setMinimum(qMin(lStart + vDefPosNumberStep - 1, edPosNumberMax->maximum()));
  edPosNumberMax->setValue(lStart + 999);
  // Needed besides the signal of the end field, which stays silent when the end keeps its value.
  CheckRange();
}

void TFoSCGroupDetails::CheckRange() {
  if (vLoadMode) return;
  // Without own numbering the range counts as valid; otherwise the group itself judges start and
  // end.
  vRangeOK = !ckUseGroupPosNumbering->isChecked() ||
             (vData && vData->PosNumberSettingsOK(edPosNumberBase->value(), edPosNumberMax->value()));
  UpdateOK();
}

void TFoSCGroupDetails::UpdateOK() { btOK->setEnabled(!vNameInUse && vRangeOK); }
