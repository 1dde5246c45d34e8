/*
 * Runs the modal dialog for one article position and shows its prices while the user edits.
 * Quantity, date, text and conditions go into the position at once, so that the prices shown can
 * come from it; the position number waits for OK. Edit therefore takes a clone first and loads it
 * back when the dialog is not accepted. The handlers for quantity, rebates and net price leave
 * early under vLoadMode, change the position and refresh the display with FillPriceArea. SetError
 * collects refused entries by control and thereby switches the OK button.
 */
#include "carts/ui/FoSCPositionDetails.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "articles/LMRCountryCurrencyController.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionDetailsRows.h"
#include "carts/SCPositionGroup.h"
#include "carts/TreeListViewContentLMR.h"
#include "catalog/grid/DataViewFormatter.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/values/ToolFunctions.h"

namespace {
QLineEdit* NewEdit(QWidget* pParent, bool pEnabled = true) {
  auto* lEdit = new QLineEdit(pParent);
  lEdit->setEnabled(pEnabled);
  return lEdit;
}

bool WholeNumber(const QString& pText, qint32& pValue) {
  bool lOK = false;
  // toInt gives 0 on failure, so pValue means something only when the result is true: 12 with
  // blanks around it is read as 12, while 12.5 and an empty text are refused.
  pValue = pText.trimmed().toInt(&lOK);
  return lOK;
}

// A number as the user types it, with a comma or a point.
bool Amount(const QString& pText, double& pValue) {
  QString lText = pText.trimmed();
  lText.replace(QLatin1Char(','), QLatin1Char('.'));
  bool lOK = false;
  pValue = lText.toDouble(&lOK);
  return lOK && !lText.isEmpty();
}
}  // namespace

TFoSCPositionDetails::TFoSCPositionDetails(QWidget* pParent) : QDialog(pParent) {
  setObjectName(QStringLiteral("FoSCPositionDetails"));
  edPartNo = NewEdit(this, false);
  btChangePartNo = new QPushButton(QStringLiteral("..."), this);
  btChangePartNo->setVisible(false);
  edPosNumber = NewEdit(this);
  edQuantity = NewEdit(this);
  LaMinOrderQtyInfo = new QLabel(this);
  edReqDeliverydate = new QDateEdit(this);
  edReqDeliverydate->setCalendarPopup(true);
  meCustomerText = new QPlainTextEdit(this);
  meCustomerText->setTabChangesFocus(true);
  paListprice = new QWidget(this);
  edListprice = NewEdit(paListprice, false);
  LaCurrencyLP = new QLabel(paListprice);
  paConditions = new QWidget(this);
  edRebate1 = NewEdit(paConditions);
  edRebate1->setProperty("tag", 1);
  edRebate2 = NewEdit(paConditions);
  edRebate2->setProperty("tag", 2);
  ckIsNetprice = new QCheckBox(paConditions);
  LaCustomerPricePerUnit = new QLabel(this);
  edCustomerPricePerUnit = NewEdit(this, false);
  LaCurrencyCPpU = new QLabel(this);
  edPosPrice = NewEdit(this, false);
  LaCurrencyPP = new QLabel(this);
  LaMetalsurchargePerUnit = new QLabel(this);
  LaMetalsurchargeContained = new QLabel(this);
  btOK = new QPushButton(this);
  // A QPushButton inside a QDialog is auto-default unless told otherwise, and Return could then
  // press it from another control. Here Return moves the focus on, see keyPressEvent.
  btOK->setAutoDefault(false);
  btCancel = new QPushButton(this);
  btCancel->setAutoDefault(false);
  btHelp = new QPushButton(QStringLiteral("?"), this);
  btHelp->setAutoDefault(false);
  gtvProductDetails = new QTreeView(this);
  gtvProductDetails->setHeaderHidden(true);
  gtvProductDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vModel = new QStandardItemModel(this);
  gtvProductDetails->setModel(vModel);

  // Creates a caption and files it under its text key, so that SetTexts can find and fill it
  // later.
  const auto lLabel = [this](const char* pKey) {
    auto* lLabel = new QLabel(this);
    vLabels.insert(QString::fromLatin1(pKey), lLabel);
    return lLabel;
  };
  auto* lPartNo = new QHBoxLayout();
  lPartNo->addWidget(edPartNo);
  lPartNo->addWidget(btChangePartNo);
  auto* lQuantity = new QHBoxLayout();
  lQuantity->addWidget(edQuantity);
  lQuantity->addWidget(LaMinOrderQtyInfo);
  // The layout sits on the panel itself, so FillPriceArea hides caption, price and currency
  // together by hiding paListprice. The conditions panel below works the same way.
  auto* lListprice = new QHBoxLayout(paListprice);
  lListprice->setContentsMargins(0, 0, 0, 0);
  lListprice->addWidget(lLabel("IDPOSDETAILS_Listprice"));
  lListprice->addWidget(edListprice);
  lListprice->addWidget(LaCurrencyLP);
  auto* lConditions = new QHBoxLayout(paConditions);
  lConditions->setContentsMargins(0, 0, 0, 0);
  QLabel* lRebate1 = new QLabel(paConditions);
  vLabels.insert(QStringLiteral("IDPOSDETAILS_Rebate1"), lRebate1);
  QLabel* lRebate2 = new QLabel(paConditions);
  vLabels.insert(QStringLiteral("IDPOSDETAILS_Rebate2"), lRebate2);
  lConditions->addWidget(lRebate1);
  lConditions->addWidget(edRebate1);
  lConditions->addWidget(lRebate2);
  lConditions->addWidget(edRebate2);
  lConditions->addWidget(ckIsNetprice);
  auto* lCustomerPrice = new QHBoxLayout();
  lCustomerPrice->addWidget(edCustomerPricePerUnit);
  lCustomerPrice->addWidget(LaCurrencyCPpU);
  auto* lPosPrice = new QHBoxLayout();
  lPosPrice->addWidget(edPosPrice);
  lPosPrice->addWidget(LaCurrencyPP);

  auto* lForm = new QFormLayout();
  lForm->addRow(lLabel("IDPOSDETAILS_PartNo"), lPartNo);
  lForm->addRow(lLabel("IDPOSDETAILS_PosNumber"), edPosNumber);
  lForm->addRow(lLabel("IDPOSDETAILS_QrderQty"), lQuantity);
  lForm->addRow(lLabel("IDPOSDETAILS_ReqDeliveryDate"), edReqDeliverydate);
  lForm->addRow(lLabel("IDPOSDETAILS_CustomerInfo"), meCustomerText);
  lForm->addRow(paListprice);
  lForm->addRow(paConditions);
  lForm->addRow(LaCustomerPricePerUnit, lCustomerPrice);
  lForm->addRow(lLabel("IDPOSDETAILS_PosPricecomplete"), lPosPrice);
  lForm->addRow(LaMetalsurchargePerUnit);
  lForm->addRow(LaMetalsurchargeContained);
  auto* lData = new QHBoxLayout();
  lData->addLayout(lForm, 1);
  lData->addWidget(gtvProductDetails, 1);
  auto* lButtons = new QHBoxLayout();
  lButtons->addWidget(btHelp);
  lButtons->addStretch();
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addLayout(lData);
  lLayout->addLayout(lButtons);
  resize(654, 372);

  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] {
    if (ISCViewerDesktop* lDesktop = SCViewerDesktop()) lDesktop->ShowHelp(kHelpTopic);
  });
  // Without a callback the button does nothing. After a successful reconfiguration the whole
  // dialog is filled again, since number and prices may differ.
  connect(btChangePartNo, &QPushButton::clicked, this, [this] {
    if (OnReconfigureArticle && OnReconfigureArticle(vData, this)) FillData();
  });
  // textChanged and toggled also fire when the code itself sets a value, not just for the user.
  // That is why the handlers connected here begin with a check of vLoadMode.
  connect(edPosNumber, &QLineEdit::textChanged, this, [this] { PosNumberChanged(); });
  connect(edQuantity, &QLineEdit::textChanged, this, [this] { QuantityChanged(); });
  connect(edRebate1, &QLineEdit::textChanged, this, [this] { RebateChanged(1); });
  connect(edRebate2, &QLineEdit::textChanged, this, [this] { RebateChanged(2); });
  connect(ckIsNetprice, &QCheckBox::toggled, this, [this] { NetpriceChanged(); });
  connect(edCustomerPricePerUnit, &QLineEdit::textChanged, this, [this] { CustomerPriceChanged(); });
  // Date and text go into the position at once, also while filling.
  connect(edReqDeliverydate, &QDateEdit::dateChanged, this, [this](const QDate& pDate) {
    // A position without a date keeps none until the user picks one.
    if (vData && (!vLoadMode || vData->ReqDeliveryDate().vAssigned))
      vData->SetReqDeliveryDate(TAtomarDateTime::Create(DateToDateTime(pDate)));
  });
  // SetModified is not called here; Edit does that after OK and after a cancel alike.
  connect(meCustomerText, &QPlainTextEdit::textChanged, this, [this] {
    if (vData) vData->SetCustomerText(TAtomarString::Create(meCustomerText->toPlainText()));
  });
}

TFoSCPositionDetails::~TFoSCPositionDetails() = default;

QString TFoSCPositionDetails::LString(const char* pKey, const char* pDefault) const {
  // Read as UTF-8 because some of the built-in German texts contain umlauts.
  const QString lDefault = QString::fromUtf8(pDefault);
  return vBasedataController ? vBasedataController->LString(QString::fromLatin1(pKey), QString(), lDefault)
                             : lDefault;
}

void TFoSCPositionDetails::SetTexts() {
  setWindowTitle(LString("IDPOSDETAILS_Title", "Position bearbeiten"));
  // These keys must match the ones the constructor filed in vLabels, including the spelling
  // QrderQty. A key changed in one place alone finds no label, and that caption stays empty.
  static const std::pair<const char*, const char*> kLabels[] = {
      {"IDPOSDETAILS_PartNo", "Artikelnummer"},
      {"IDPOSDETAILS_PosNumber", "Position"},
      {"IDPOSDETAILS_QrderQty", "Bestellmenge"},
      {"IDPOSDETAILS_ReqDeliveryDate", "Wunschliefertermin"},
      {"IDPOSDETAILS_CustomerInfo", "Info"},
      {"IDPOSDETAILS_Listprice", "Einzelpreis"},
      {"IDPOSDETAILS_Rebate1", "Rabatt 1"},
      {"IDPOSDETAILS_Rebate2", "2"},
      {"IDPOSDETAILS_PosPricecomplete", "Positionspreis"},
  };
  for (const auto& [lKey, lDefault] : kLabels)
    if (QLabel* lLabel = vLabels.value(QString::fromLatin1(lKey))) lLabel->setText(LString(lKey, lDefault));
  ckIsNetprice->setText(LString("IDPOSDETAILS_IsNetprice", "Nettopreis"));
  btOK->setText(LString("IDBUTTON_SAVE", "Speichern"));
  btCancel->setText(LString("IDBUTTON_CANCEL", "Abbrechen"));
}

// Returns true after OK. pPosChanged tells the caller whether the position moved within its group,
// which can happen only when its number was changed. Without a clone the dialog does not open,
// because a cancel could not be undone.
bool TFoSCPositionDetails::Edit(TSCPositionArticle* pData, TLMRBaseDataController* pBasedataController,
                                bool& pPosChanged) {
  pPosChanged = false;
  if (!pData) return false;
  vData = pData;
  vBasedataController = pBasedataController;
  vFormatter = std::make_unique<TDataViewFormatter>(
      pBasedataController ? pBasedataController->LStringHook()
                          : TLangStringHookFunc([](const QString&, const QString&, const QString& pDefault) {
                              return pDefault;
                            }));
  // Ownership passes from the clone's pointer to vOrigData. The static_cast relies on the clone of
  // an article position being an article position too.
  auto lClone = vData->Clone();
  vOrigData.reset(static_cast<TSCPositionArticle*>(lClone.release()));
  SetTexts();
  bool lResult = false;
  // The order matters: the clone has to exist before FillData runs, because setting date and text
  // there already writes into the position.
  if (vOrigData && FillData() && exec() == QDialog::Accepted) {
    qint32 lNumber = 0;
    if (WholeNumber(edPosNumber->text(), lNumber) && lNumber != vData->PosNumber()) {
      if (auto* lParent = dynamic_cast<TSCPositionGroup*>(vData->Parent())) {
        // The old index is taken before number and order change. A new number that leaves the
        // position in its place after Sort gives false for pPosChanged, one that moves it from
        // index 2 to 0 gives true.
        const int lIndex = vData->Index();
        vData->SetPosNumber(lNumber);
        lParent->Sort();
        pPosChanged = vData->Index() != lIndex;
      } else {
        // Without a parent group there is nothing to sort, and pPosChanged stays false.
        vData->SetPosNumber(lNumber);
      }
    }
    vData->SetModified(true);
    lResult = true;
  } else if (vOrigData) {
    // The restored position counts as a change, so that the next save
    // writes it back over anything saved while the dialog was open.
    vData->LoadFrom(vOrigData.get());
    vData->SetModified(true);
  }
  vOrigData.reset();
  return lResult;
}

// Copies the position into the controls, at the start and again after a reconfiguration. False
// comes back only for a missing position or an empty part number; an exception while filling still
// gives true, and the dialog then opens locked.
bool TFoSCPositionDetails::FillData() {
  if (!vData || vData->PartNo().GetCompleteNumber().isEmpty()) return false;
  vLoadMode = true;
  try {
    edPosNumber->setText(QString::number(vData->PosNumber()));
    const QString lPartNo = vData->PartNo().GetCompleteNumber();
    edPartNo->setText(lPartNo);
    const QString lBase = vData->PartNoBase().GetCompleteNumber();
    // Reconfiguring is offered when the position has a base number that differs from its complete
    // number.
    btChangePartNo->setVisible(!lBase.isEmpty() && lBase != lPartNo);
    edQuantity->setText(QString::number(vData->PosQty()));
    // For a position without a date, today is merely displayed; the dateChanged handler does not
    // store it during loading.
    edReqDeliverydate->setDate(vData->ReqDeliveryDate().vAssigned
                                   ? DateTimeToQDate(vData->ReqDeliveryDate().vValue)
                                   : QDate::currentDate());
    meCustomerText->setPlainText(vData->CustomerText().vValue);

    edListprice->setText(ShownPrice(2, 1, false));
    QString lCurrency = ShownCurrency();
    // A price for more than one piece names its quantity: with EUR and a quantity of 100 the text
    // reads EUR / 100, followed by the unit.
    if (vData->GetPriceQty(2) > 1)
      lCurrency += QStringLiteral(" / ") + QString::number(vData->GetPriceQty(2)) + QLatin1Char(' ') +
                   (vFormatter ? vFormatter->Format(vData->GetPriceQtyUnit(2), QStringLiteral("QTYUNIT"))
                               : vData->GetPriceQtyUnit(2));
    LaCurrencyLP->setText(lCurrency);

    const TLMRConditionData& lManual = vData->ManualCondition();
    // An assigned net price of 0 does not check the box. With UseMCLogic the box is checked and
    // locked, whatever the manual condition holds.
    ckIsNetprice->setChecked((lManual.NetPrice.vAssigned && lManual.NetPrice.vValue.ToDouble() > 0) ||
                             vData->UseMCLogic());
    ckIsNetprice->setEnabled(!vData->UseMCLogic());
    // Runs after the net price box is set, because it reads that box to decide which fields to
    // show and enable.
    FillPriceArea();
    // The hint appears from 2 upwards; a minimum of 1 or none at all leaves it empty.
    const qint32 lMin = vData->MinOrderQty().vAssigned ? vData->MinOrderQty().vValue : 0;
    LaMinOrderQtyInfo->setText(
        lMin >= 2 ? FillPlaceholders(LString("IDPOSDETAILS_MinOrderQtyInfo", "min. Bestellmenge = %s"),
                                     {QString::number(lMin)})
                  : QString());
    FillDataGrid();
    // Has to follow the lines above, which show btChangePartNo and enable ckIsNetprice without
    // asking whether the position is read-only.
    if (vData->IsReadonly()) SetReadOnly();
  } catch (...) {
    TLogInfo::AddLog(QStringLiteral("carts: the position dialog could not be filled"));
    // The controls may be only partly filled at this point, so they are locked against editing.
    SetReadOnly();
  }
  // Entries refused before a refill no longer count, so OK starts enabled.
  vErrors.clear();
  btOK->setEnabled(true);
  vLoadMode = false;
  return true;
}

// Locks the input controls and hides the reconfigure button. OK, Cancel and help stay usable, so
// the dialog can still be closed normally.
void TFoSCPositionDetails::SetReadOnly() {
  btChangePartNo->setVisible(false);
  for (QWidget* lControl :
       std::initializer_list<QWidget*>{edPosNumber, edQuantity, edReqDeliverydate, meCustomerText, edRebate1,
                                       edRebate2, edCustomerPricePerUnit, ckIsNetprice})
    lControl->setEnabled(false);
}

// The currency the position's prices are stored in: its own ISO code, or the base currency from
// the database header when it has none. The result can be empty if there is no controller or
// header.
QString TFoSCPositionDetails::PriceCurrency() const {
  const QString lCurrency = vData->GetPriceCurrencyISO();
  if (!lCurrency.isEmpty() || !vBasedataController || !vBasedataController->DBHeader()) return lCurrency;
  return vBasedataController->DBHeader()->BaseCurrency().vValue;
}

// The currency for display. If no currency is selected for showing, prices appear in their own.
QString TFoSCPositionDetails::ShownCurrency() const {
  TLMRCountryCurrencyController* lCurrencies =
      vBasedataController ? vBasedataController->LMRCountryCurrencyController() : nullptr;
  return lCurrencies && !lCurrencies->ShownCurrency().isEmpty() ? lCurrencies->ShownCurrency()
                                                                : PriceCurrency();
}

// Gives an empty text for an unassigned price, so that a missing price is not shown as zero.
// Otherwise the amount is converted from PriceCurrency to ShownCurrency and written with two
// decimals. pWithSign is for amounts inside a sentence; the price fields have a currency label
// beside them instead.
QString TFoSCPositionDetails::ShownPrice(int pType, int pQtyType, bool pWithSign) const {
  TAtomarCurrency lPrice = vData->GetPrice(pType, pQtyType);
  if (!lPrice.vAssigned) return QString();
  QString lSign;
  if (TLMRCountryCurrencyController* lCurrencies =
          vBasedataController ? vBasedataController->LMRCountryCurrencyController() : nullptr) {
    lPrice = lCurrencies->CurrencyConvert(lPrice, PriceCurrency(), ShownCurrency());
    if (pWithSign) {
      const TLMRCurrencyEntry* lEntry = lCurrencies->GetCurrencyData(ShownCurrency());
      // A currency without an entry in the currency data is marked with its code.
      lSign = lEntry ? lEntry->CurrencyStr() : ShownCurrency();
    }
  } else if (pWithSign) {
    lSign = PriceCurrency();
  }
  const QString lText = lPrice.ValueAsStrF(lSign, 2);
  return vFormatter ? vFormatter->Format(lText, QStringLiteral("PRICE")) : lText;
}

// Refreshes prices, rebates and surcharges from the position and decides which of them can be
// edited. It is called from FillData with load mode on and from handlers with it off, so the old
// value is restored at the end. Without load mode each setText here would run a handler, which
// would apply a condition and come back here.
void TFoSCPositionDetails::FillPriceArea() {
  const bool lOldLoadMode = vLoadMode;
  vLoadMode = true;
  TPartNoPriceTypeLMR* lListType = vData->GetPriceType(2);
  // A missing price type counts as not net. If the type is net already, or UseMCLogic is set,
  // rebates and net price make no sense as input and the panel disappears.
  const bool lShowConditions = (!lListType || !lListType->IsNetprice) && !vData->UseMCLogic();
  paConditions->setVisible(lShowConditions);
  if (lShowConditions) {
    const bool lNet = ckIsNetprice->isChecked();
    // Either the customer price or the two rebates are open for input, depending on the net price
    // box; a read-only position opens neither.
    edCustomerPricePerUnit->setEnabled(lNet && !vData->UseMCLogic() && !vData->IsReadonly());
    edRebate1->setEnabled(!lNet && !vData->IsReadonly());
    edRebate2->setEnabled(!lNet && !vData->IsReadonly());
    paListprice->setVisible(!lNet);
    if (lNet) {
      edRebate1->clear();
      edRebate2->clear();
      LaCustomerPricePerUnit->setText(LString("IDPOSDETAILS_CustPricePerUnitNetprice", "Nettopreis"));
    } else {
      // Unassigned rebates are shown as zero. A focused field is left alone because this runs
      // after each keystroke: a 1 typed on the way to 12 would be replaced by its two-decimal
      // form.
      const TLMRConditionData lCondition = vData->CurrentCondition();
      // Only the rebate not being typed is rewritten.
      if (!edRebate1->hasFocus())
        edRebate1->setText(
            TAtomarFloat::Create(lCondition.Condition1.vAssigned ? lCondition.Condition1.vValue : 0.0)
                .ValueAsStrF(2));
      if (!edRebate2->hasFocus())
        edRebate2->setText(
            TAtomarFloat::Create(lCondition.Condition2.vAssigned ? lCondition.Condition2.vValue : 0.0)
                .ValueAsStrF(2));
      LaCustomerPricePerUnit->setText(LString("IDPOSDETAILS_CustPricePerUnitRebate", "rab. Einzelpreis"));
    }
  } else {
    paListprice->setVisible(false);
  }
  // Left alone while focused, for the same reason as the rebate fields.
  if (!edCustomerPricePerUnit->hasFocus()) edCustomerPricePerUnit->setText(ShownPrice(9, 0, false));
  LaCurrencyCPpU->setText(ShownCurrency());
  edPosPrice->setText(ShownPrice(11, 2, false));
  LaCurrencyPP->setText(ShownCurrency());
  // Both surcharge lines stay empty unless their amount is assigned and above 0. They carry the
  // currency sign within the text.
  const TAtomarCurrency lPerUnit = vData->GetPrice(8, 0);
  LaMetalsurchargePerUnit->setText(
      lPerUnit.vAssigned && lPerUnit.vValue.ToDouble() > 0
          ? FillPlaceholders(LString("IDPOSDETAILS_MetalsurchargePerUnitInfo", "zuzüglich %s Metallzuschlag"),
                             {ShownPrice(8, 0, true)})
          : QString());
  const TAtomarCurrency lContained = vData->GetPrice(8, 2);
  LaMetalsurchargeContained->setText(
      lContained.vAssigned && lContained.vValue.ToDouble() > 0
          ? FillPlaceholders(LString("IDPOSDETAILS_MetalsurchargeInfo", "enthält %s Metallzuschlag"),
                             {ShownPrice(8, 2, true)})
          : QString());
  vLoadMode = lOldLoadMode;
}

// Rebuilds the tree of product details: one top-level item per group, with caption and value of
// each row below it.
void TFoSCPositionDetails::FillDataGrid() {
  vModel->clear();
  // clear also removes the columns, so they are set up again on every fill.
  vModel->setColumnCount(2);
  TSCPositionDetailsRows lRows(
      vFormatter.get(), vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc());
  vTecDataSource.clear();
  // The first entry whose type text ("<tree type> <version>") names a tree
  // type of the catalogue with a name in the data language.
  TLMRTreeData* lTrees = vBasedataController ? vBasedataController->LMRTreeData() : nullptr;
  // Stops at the first entry that yields a name. A type text of 3 1.5 is looked up as type 3,
  // version 1.5; a text with one part, three parts or a part that is no number is passed over. If
  // none fits, the source name stays empty.
  for (int i = 0; lTrees && vTecDataSource.isEmpty() && i < vData->TecData().Count(); ++i) {
    const QStringList lParts =
        vData->TecData().Items(i)->TDType().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool lTypeOK = false;
    bool lVersionOK = false;
    const qint32 lType = lParts.value(0).toInt(&lTypeOK);
    const float lVersion = lParts.value(1).toFloat(&lVersionOK);
    if (lParts.size() != 2 || !lTypeOK || !lVersionOK) continue;
    if (const TLMRTreeType* lTreeType = lTrees->GetTreeType(lType, lVersion))
      if (const TLangText* lName =
              lTreeType->Name().GetAsLangText(vBasedataController->CurrentDataLanguage()))
        vTecDataSource = lName->Text().vValue;
  }
  // The map is ordered by key, so groups appear by ascending group number whatever the order of
  // the rows. A group is created with its first row, so no empty group appears.
  QMap<int, QStandardItem*> lGroups;
  for (const TSCPositionDetailsRow& lRow : lRows.Rows(vData)) {
    QStandardItem* lGroup = lGroups.value(lRow.Group);
    if (!lGroup) {
      lGroup = new QStandardItem(lRows.GroupCaption(lRow.Group, vTecDataSource));
      lGroups.insert(lRow.Group, lGroup);
    }
    auto* lValue = new QStandardItem(lRow.Value);
    lValue->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lGroup->appendRow({new QStandardItem(lRow.Caption), lValue});
  }
  // Groups enter the model once their rows are complete; from then on the model owns them.
  for (QStandardItem* lGroup : lGroups) vModel->appendRow(lGroup);
  gtvProductDetails->expandAll();
  gtvProductDetails->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  gtvProductDetails->header()->setStretchLastSection(true);
}

// An empty text clears the control's error, another text sets it as tooltip and red border. Since
// errors are kept by control, correcting a wrong quantity does not enable OK while a wrong rebate
// remains.
void TFoSCPositionDetails::SetError(QWidget* pControl, const QString& pText) {
  if (pText.isEmpty())
    vErrors.remove(pControl);
  else
    vErrors.insert(pControl, pText);
  pControl->setToolTip(pText);
  pControl->setStyleSheet(pText.isEmpty() ? QString() : QStringLiteral("border: 1px solid red"));
  // A refused entry is never saved.
  btOK->setEnabled(vErrors.isEmpty());
}

// Returns the error text, empty when the number is accepted. The content object is created without
// data of its own, just to apply its check for this column.
QString TFoSCPositionDetails::CheckPosNumber(const QString& pText) const {
  tTreeListViewContentLMR lContent(
      nullptr, nullptr, vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc());
  QString lError = lContent.ValidateContentValue(vData, tTreeListViewContentLMR::kKeyPosNumber, pText);
  qint32 lNumber = 0;
  const auto* lParent = dynamic_cast<const TSCPositionGroup*>(vData->Parent());
  // The group is asked only about a valid number that differs from the current one, so a position
  // may keep the number it already has.
  if (lError.isEmpty() && WholeNumber(pText, lNumber) && lNumber != vData->PosNumber() && lParent &&
      !lParent->PosNumberOKForGroup(lNumber))
    lError = LString("IDSCPOSEDITERR_PosNumberNOKForGroup",
                     "Diese Positionsnummer darf nicht für diese Position verwendet werden, ") +
             QStringLiteral("\r\n") +
             QStringLiteral("da sie für Positionen einer anderen Gruppe reserviert ist!");
  return lError;
}

// An empty field is valid and means no rebate. 99,9 passes, 100 is refused.
QString TFoSCPositionDetails::CheckRebate(const QString& pText) const {
  if (pText.trimmed().isEmpty()) return QString();
  double lValue = 0;
  if (!Amount(pText, lValue))
    return LString("IDSCPOSEDITERR_RebateNoNumber", "Bitte geben Sie eine Zahl ein!");
  if (lValue >= 100) return LString("IDSCPOSEDITERR_RebateTooLarge", "Der Rabatt muß < 100% sein!");
  return QString();
}

// Only checks. The number is written by Edit after OK, where the group is sorted as well.
void TFoSCPositionDetails::PosNumberChanged() {
  if (vLoadMode) return;
  SetError(edPosNumber, CheckPosNumber(edPosNumber->text()));
}

void TFoSCPositionDetails::QuantityChanged() {
  if (vLoadMode) return;
  tTreeListViewContentLMR lContent(
      nullptr, nullptr, vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc());
  const QString lError =
      lContent.ValidateContentValue(vData, tTreeListViewContentLMR::kKeyQuantity, edQuantity->text());
  SetError(edQuantity, lError);
  qint32 lQty = 0;
  // A refused quantity does not reach the position, which keeps the last accepted one while OK is
  // disabled.
  if (!lError.isEmpty() || !WholeNumber(edQuantity->text(), lQty)) return;
  vData->SetPosQty(lQty);
  vData->SetModified(true);
  FillPriceArea();
}

// The common end of the condition handlers. The prices are recalculated after the condition is set
// and before FillPriceArea reads them; in another order the dialog would show the old prices.
void TFoSCPositionDetails::ApplyCondition(const TLMRConditionData& pCondition) {
  vData->SetManualCondition(pCondition);
  vData->RecalculatePrices();
  vData->SetModified(true);
  FillPriceArea();
}

void TFoSCPositionDetails::RebateChanged(int pTag) {
  if (vLoadMode) return;
  QLineEdit* lEdit = pTag == 1 ? edRebate1 : edRebate2;
  const QString lError = CheckRebate(lEdit->text());
  SetError(lEdit, lError);
  if (!lError.isEmpty()) return;
  // Starts from the current condition so that the other rebate is kept. Net price and part number
  // are emptied, because a rebate and a net price exclude each other here.
  TLMRConditionData lCondition = vData->CurrentCondition();
  lCondition.MANUAL = true;
  lCondition.NetPrice = TAtomarCurrency();
  lCondition.PartNo = TAtomarString();
  double lValue = 0;
  // An emptied field gives an unassigned rebate rather than a zero; 12,5 gives 12.5.
  const TAtomarFloat lRebate = Amount(lEdit->text(), lValue) ? TAtomarFloat::Create(lValue) : TAtomarFloat();
  (pTag == 1 ? lCondition.Condition1 : lCondition.Condition2) = lRebate;
  ApplyCondition(lCondition);
}

// Switches between net price and rebates. Checking the box drops both rebates and ties the
// condition to this part number; the net price itself stays unassigned until CustomerPriceChanged
// supplies it. Unchecking removes net price and part number again.
void TFoSCPositionDetails::NetpriceChanged() {
  if (vLoadMode) return;
  TLMRConditionData lCondition = vData->CurrentCondition();
  lCondition.MANUAL = true;
  lCondition.NetPrice = TAtomarCurrency();
  if (ckIsNetprice->isChecked()) {
    lCondition.PartNo = TAtomarString::Create(vData->PartNo().GetCompleteNumber());
    lCondition.Condition1 = TAtomarFloat();
    lCondition.Condition2 = TAtomarFloat();
    // FillPriceArea empties these fields under load mode, so their handler would not run to remove
    // an old error, and OK would stay disabled because of a field that is no longer open for
    // input.
    SetError(edRebate1, QString());
    SetError(edRebate2, QString());
  } else {
    lCondition.PartNo = TAtomarString();
    // The customer price field is closed now, so its error must go with it.
    SetError(edCustomerPricePerUnit, QString());
  }
  ApplyCondition(lCondition);
}

// Turns the typed unit price into a manual net price. Unlike a rebate, an empty field is an error
// here, and the position keeps its last condition.
void TFoSCPositionDetails::CustomerPriceChanged() {
  if (vLoadMode) return;
  double lValue = 0;
  if (!Amount(edCustomerPricePerUnit->text(), lValue)) {
    SetError(edCustomerPricePerUnit,
             LString("IDSCPOSEDITERR_UnitPriceNoNumber", "Bitte geben Sie eine Zahl ein!"));
    return;
  }
  SetError(edCustomerPricePerUnit, QString());
  TLMRConditionData lCondition = vData->ManualCondition();
  lCondition.MANUAL = true;
  // The input is per unit, the stored price per price quantity: 1,25 at a quantity of 100 becomes
  // 125. qMax keeps a quantity of 0 from turning the price into 0.
  TAtomarCurrency lPrice =
      TAtomarCurrency::Create(Currency::FromDouble(lValue * qMax(vData->GetPriceQty(9), 1)));
  // The reverse of ShownPrice: the user types in the shown currency, the condition stores the
  // price currency together with its code.
  const QString lTo = PriceCurrency();
  if (TLMRCountryCurrencyController* lCurrencies =
          vBasedataController ? vBasedataController->LMRCountryCurrencyController() : nullptr)
    lPrice = lCurrencies->CurrencyConvert(lPrice, ShownCurrency(), lTo);
  lCondition.NetPrice = lPrice;
  lCondition.CurrencyISO = TAtomarString::Create(lTo);
  lCondition.PartNo = TAtomarString::Create(vData->PartNo().GetCompleteNumber());
  ApplyCondition(lCondition);
}

// Return and Enter move to the next control, so that finishing a field does not close the dialog.
// On OK and Cancel the key is left to QDialog. In the customer text it adds a line, since the text
// field takes the key before it gets here.
void TFoSCPositionDetails::keyPressEvent(QKeyEvent* pEvent) {
  if ((pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) && focusWidget() != btOK &&
      focusWidget() != btCancel) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(pEvent);
}
