/*
 * Shows who created and last changed a cart and when, and lets the user edit the project info of
 * an order. FillInfoAboutData copies the header into the fields, and ProjectInfoChanged writes the
 * one editable text back. Because that handler also hears changes made by code, both sides compare
 * texts before they act. SCDataChange and UpdateAccessMode only show, hide, enable or disable the
 * project info panel. Init must supply the callbacks before edits can reach the document.
 */
#include "carts/ui/FraSCInfoAboutLMR.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "carts/SCTemplate.h"
#include "foundation/values/ValueConversion.h"

namespace {

// An unassigned time gives an empty field, not a default date.
QString DateText(const TAtomarDateTime& pValue) {
  return pValue.vAssigned ? DateToStr(pValue.vValue) : QString();
}

}  // namespace

TfraSCInfoAboutLMR::TfraSCInfoAboutLMR(QWidget* pParent) : QFrame(pParent) {
  setObjectName(QStringLiteral("fraSCInfoAboutLMR"));
  auto* lMain = new QVBoxLayout(this);
  auto* lForm = new QFormLayout;
  // Adds one captioned row to the form and returns its edit. The edits are disabled for good,
  // since UpdateAccessMode touches only the project info panel. The caption is kept with its key
  // for SetLangStrings, so key and default must be string literals or live as long.
  auto Field = [this, lForm](const char* pName, const char* pKey, const char* pDefault) {
    auto* lEdit = new QLineEdit(this);
    lEdit->setObjectName(QString::fromLatin1(pName));
    lEdit->setReadOnly(true);
    lEdit->setEnabled(false);
    auto* lLabel = new QLabel(QString::fromUtf8(pDefault), this);
    vCaptions.push_back({lLabel, {pKey, pDefault}});
    lForm->addRow(lLabel, lEdit);
    return lEdit;
  };
  edCreatedFrom = Field("edCreatedFrom", "IDSCHeadData_CreatedBy", "Erstellt von");
  edCreatedAt = Field("edCreatedAt", "IDSCHeadData_CreatedAt", "Erstellt am");
  edLastChangeFrom = Field("edLastChangeFrom", "IDSCHeadData_LastChangeBy", "letzte Änderung von");
  edLastChangeAt = Field("edLastChangeAt", "IDSCHeadData_LastChangeAt", "letzte Änderung am");
  lMain->addLayout(lForm);
  paCustomerDataInfoAbout = new QFrame(this);
  paCustomerDataInfoAbout->setObjectName(QStringLiteral("paCustomerDataInfoAbout"));
  auto* lInfo = new QVBoxLayout(paCustomerDataInfoAbout);
  lInfo->setContentsMargins(0, 0, 0, 0);
  auto* lInfoLabel = new QLabel(QStringLiteral("Projektinfo"), paCustomerDataInfoAbout);
  vCaptions.push_back({lInfoLabel, {"IDSCHeadData_ProjectInfo", "Projektinfo"}});
  meProjectInfo = new QPlainTextEdit(paCustomerDataInfoAbout);
  meProjectInfo->setObjectName(QStringLiteral("meProjectInfo"));
  lInfo->addWidget(lInfoLabel);
  lInfo->addWidget(meProjectInfo);
  lMain->addWidget(paCustomerDataInfoAbout, 1);
  // QPlainTextEdit has no signal for user input alone; textChanged also fires when
  // FillInfoAboutData sets the text.
  connect(meProjectInfo, &QPlainTextEdit::textChanged, this, &TfraSCInfoAboutLMR::ProjectInfoChanged);
}

bool TfraSCInfoAboutLMR::Init(std::function<bool()> pOnGetLoadMode, TLangStringHookFunc pOnGetLString,
                              std::function<TSCTemplate*()> pOnGetSCData,
                              TSCGetCartSettingsFunc pOnGetSettings) {
  FOnGetLoadMode = std::move(pOnGetLoadMode);
  FOnGetLString = std::move(pOnGetLString);
  FOnGetSCData = std::move(pOnGetSCData);
  FOnGetSettings = std::move(pOnGetSettings);
  return true;
}

void TfraSCInfoAboutLMR::SetLangStrings() {
  for (const auto& [lLabel, lText] : vCaptions)
    lLabel->setText(LookupText(FOnGetLString, lText.first, lText.second));
}

void TfraSCInfoAboutLMR::FillInfoAboutData() {
  TSCTemplate* lData = Data();
  if (!lData) return;
  const TSCHeader* lHeader = lData->Header();
  edLastChangeFrom->setText(lHeader->LastChangeBy.vValue);
  edLastChangeAt->setText(DateText(lHeader->LastChangeAt));
  edCreatedFrom->setText(lHeader->CreatedBy.vValue);
  edCreatedAt->setText(DateText(lHeader->CreatedAt));
  // Setting equal text again would reset the cursor and the undo history while the user is typing.
  if (meProjectInfo->toPlainText() != lHeader->ProjectInfo.vValue)
    meProjectInfo->setPlainText(lHeader->ProjectInfo.vValue);
}

void TfraSCInfoAboutLMR::SCDataChange() {
  TSCTemplate* lData = Data();
  // Only orders show the project info; without a document the panel stays as it was.
  if (lData) paCustomerDataInfoAbout->setVisible(lData->OrderType() == kSCTypeOrder);
}

void TfraSCInfoAboutLMR::UpdateAccessMode() {
  TSCTemplate* lData = Data();
  // Without a document the panel is disabled, just as for a read-only cart.
  paCustomerDataInfoAbout->setEnabled(lData && !lData->IsReadonly());
}

void TfraSCInfoAboutLMR::ProjectInfoChanged() {
  // A missing load-mode callback counts as loading, so nothing is written before Init.
  if (!FOnGetLoadMode || FOnGetLoadMode()) return;
  TSCTemplate* lData = Data();
  if (!lData) return;
  const QString lText = meProjectInfo->toPlainText();
  // Text just filled in from the document ends here: if the header holds "A" and the memo is set
  // to "A", the cart is not marked as modified.
  if (lText == lData->Header()->ProjectInfo.vValue) return;
  lData->Header()->ProjectInfo = TAtomarString::Create(lText);
  lData->SetModified(true);
}
