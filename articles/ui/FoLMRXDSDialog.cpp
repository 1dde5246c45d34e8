/*
 * Runs one round of configuring an order number as a modal window around the selection frame.
 * ClassifyPartNo hands the number to the caller's controller, wires the frame to it, blocks in
 * exec and loads the classified record once more on acceptance. Selection changes reported by the
 * frame reach UpdateArticleData, which reloads that record and copies price, weight, delivery time
 * and texts into the frame's fields. The language hook has to be set before ClassifyPartNo,
 * because frame and delivery class take it over there.
 */
#include "articles/ui/FoLMRXDSDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "articles/PartNoControllerLMR.h"
#include "articles/PartNoDataToolClasses.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/XDSDataController.h"
#include "articles/ui/FraLMRXDSSelection.h"
#include "foundation/files/HelpController.h"

TFoLMRXDSDialog::TFoLMRXDSDialog(QWidget* AOwner)
    : QDialog(AOwner), vDeliveryClass(std::make_unique<tDeliveryClass>(false)) {
  setObjectName(QStringLiteral("FoLMRXDSDialog"));
  resize(555, 378);
  // Raises the width of 555 set above to 564, because a widget is not kept smaller than its
  // minimum.
  setMinimumWidth(564);
  // A button of its own in the task bar.
  setWindowFlag(Qt::Window, true);
  auto* lMain = new QVBoxLayout(this);
  FraLMRXDSSelection = new TFraLMRXDSSelection(this);
  lMain->addWidget(FraLMRXDSSelection, 1);
  auto* lButtons = new QHBoxLayout();
  btHelp = new QPushButton(this);
  btOK = new QPushButton(this);
  btCancel = new QPushButton(this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp->setObjectName(QStringLiteral("btHelp"));
  btOK->setAutoDefault(false);
  btOK->setDefault(true);
  lButtons->addWidget(btHelp);
  lButtons->addStretch(1);
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  lMain->addLayout(lButtons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  SetTexts();
}

// Defined here because the header merely forward-declares tDeliveryClass, and unique_ptr needs the
// complete type to delete it.
TFoLMRXDSDialog::~TFoLMRXDSDialog() = default;

QString TFoLMRXDSDialog::DialogText(const char* pKey, const char* pDefault) const {
  return HookText(FONLangISOHook, QString::fromLatin1(pKey), QString::fromUtf8(pDefault), vSelLangISO);
}

void TFoLMRXDSDialog::SetTexts() {
  setWindowTitle(DialogText("IDXDSFORM_Title", "Produkt konfigurieren"));
  btOK->setText(DialogText("IDXDSFORM_BtnOK", "Übernehmen"));
  btCancel->setText(DialogText("IDXDSFORM_BtnCancel", "Abbrechen"));
  btHelp->setText(QStringLiteral("?"));
}

bool TFoLMRXDSDialog::ClassifyPartNo(int pX, int pY, bool pShowPrices, const QString& pUsedPriceTypeStr,
                                     const QString& pLangISO, tXDSDataController* pXDSController,
                                     const QString& pFreetext, const tPartNoRec& pPartNo) {
  if (!pXDSController) return false;
  // Override cursors stack, so each path below restores exactly once. The successful path does so
  // before exec; otherwise the wait cursor would stay while the user works in the dialog.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!pXDSController->SetPartNo(pPartNo, pFreetext)) {
    QApplication::restoreOverrideCursor();
    return false;
  }
  vXDSController = pXDSController;
  vSelLangISO = pLangISO;
  FraLMRXDSSelection->SetOnXDSSelectionChanged([this] { UpdateArticleData(); });
  FraLMRXDSSelection->SetOnLangISOHook(FONLangISOHook);
  *vDeliveryClass = tDeliveryClass(false, FONLangISOHook);
  const auto* lBase = dynamic_cast<const tPartNoPMDRawDataLMR*>(&pXDSController->BasePartNoData());
  // A base record with UseMCLogic hides the prices even when the caller asks for them.
  const bool lShowPrices = pShowPrices && !(lBase && lBase->UseMCLogic());
  bool lResult = false;
  if (FraLMRXDSSelection->Init(pXDSController, pLangISO, lShowPrices, pUsedPriceTypeStr)) {
    vInitialized = true;
    // The constructor fetched the texts before hook and language were known, so they are read
    // again.
    SetTexts();
    setResult(QDialog::Rejected);
    UpdateArticleData();
    move(pX, pY);
    QApplication::restoreOverrideCursor();
    raise();
    // The record is loaded here only after acceptance, and a failed load turns a confirmed dialog
    // into false.
    lResult = exec() == QDialog::Accepted && pXDSController->LoadClassifiedPartNoData();
  } else {
    QApplication::restoreOverrideCursor();
  }
  // Runs whether or not Init succeeded, so the controller, which the caller owns, keeps no
  // callback into the frame.
  FraLMRXDSSelection->DeInit();
  vInitialized = false;
  return lResult;
}

void TFoLMRXDSDialog::UpdateArticleData() {
  if (!vXDSController) return;
  TFraLMRXDSSelection& F = *FraLMRXDSSelection;
  // The button is set before the load, so it follows completeness even when the load fails and the
  // other fields keep their former contents.
  btOK->setEnabled(vXDSController->PartNoIsComplete());
  if (!vXDSController->LoadClassifiedPartNoData()) return;
  const auto* lData = dynamic_cast<const tPartNoPMDRawDataLMR*>(&vXDSController->ClassifiedPartNoData());
  if (!lData) return;
  const QString& lTypeKey = F.UsedPriceTypeStr();

  const TPartNoPriceTypeLMR* lType = lData->Sales().PriceTypes().GetPartNoPriceType(lTypeKey);
  const tPartNoPrice lPrice = lType ? lType->GetPriceForScaleQty(1) : tPartNoPrice();
  // A missing price type, one without scales, a price on request and a hidden type all show the
  // same text with an empty currency.
  if (!lType || lType->PriceScaleCount() == 0 || lPrice.Price.vOnRequest || lType->IsHidden) {
    F.edPrice->setText(DialogText("IDPRICING_ONREQUEST", "auf Anfrage"));
    F.edCurrency->clear();
  } else {
    F.edPrice->setText(lPrice.Price.ValueAsStrF(QString(), 2).trimmed());
    F.edCurrency->setText(lType->PCur.vValue);
  }

  const TWeight& lWeight = lData->NetWeight();
  // A weight of zero counts as none: the label is hidden and the box emptied.
  const bool lHasWeight = lWeight.Value().vAssigned && lWeight.Value().vValue > 0;
  F.LaWeight->setVisible(lHasWeight);
  F.edWeight->setText(lHasWeight ? lWeight.GetAsText() : QString());

  const tPartNoPMDSupplierTypeData* lSupplier = lData->Logistics().GetSupplierType(QStringLiteral("N001"));
  vDeliveryClass->SetAsInteger(lSupplier ? lSupplier->DeliveryTime : TAtomarInteger());
  F.edDeliveryTime->setText(vDeliveryClass->asShownText());

  QString lText;
  if (const tPartNoSalesText* lSales = lData->Sales().Texts().GetPartNoSalesText(QStringLiteral("0001")))
    if (const TLangText* lEntry = lSales->Text().GetAsLangText(vSelLangISO)) lText = lEntry->Text().vValue;
  const QString lFree = lData->Freetext().vValue;
  if (!lFree.isEmpty()) lText += QLatin1Char('\n') + lFree;
  F.cxmeArticleDescription->setPlainText(lText);

  // The last mixer info decides. The special-price label needs it to come from short data and a
  // price type to exist.
  const int lInfos = lData->MixerInfos().DataCount();
  const tMixerInfoLMR* lLast = lInfos > 0 ? lData->MixerInfos().GetMixerInfoLMR(lInfos - 1) : nullptr;
  F.LaSpecialPriceInfo->setVisible(lLast && lLast->PType == pmdtShortData && lType);
}

void UseXDSDialog() {
  TPartNoControllerLMR::SetXDSDialog([](const TXDSDialogRequest& pRequest) {
    auto* lOwner = qobject_cast<QWidget*>(pRequest.vParentForm);
    TFoLMRXDSDialog lDialog(lOwner);
    lDialog.SetOnLangISOHook(pRequest.vOnGetLString);
    int lX = lDialog.x();
    int lY = lDialog.y();
    if (lOwner) {
      const QRect lParent = lOwner->frameGeometry();
      // With a parent frame at left 100 and 1200 wide and a dialog 564 wide, lX is 100 + 318 =
      // 418. Without a parent widget the dialog's own position is used.
      lX = lParent.left() + (lParent.width() - lDialog.width()) / 2;
      lY = lParent.top() + (lParent.height() - lDialog.height()) / 2;
    }
    return lDialog.ClassifyPartNo(lX, lY, pRequest.vShowPrices, pRequest.vUsedPriceTypeStr, pRequest.vLangISO,
                                  pRequest.vXDSController, pRequest.vFreetext, pRequest.vPartNo);
  });
}
