/*
 * Lets the user pick option keys position by position and keeps tabs, option list and number boxes
 * in step with a controller it does not own. Init connects the callbacks and builds one tab per
 * position list; changing the tab refills the option list for that position. A tick goes to the
 * controller first, then the whole selection is checked for combinations that no longer fit, and
 * the resulting number is shown. Fill mode, a nesting counter, disables the frame and mutes its
 * handlers while code changes the widgets. DeInit must run while the controller is still alive.
 */
#include "articles/ui/FraLMRXDSSelection.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QVBoxLayout>

#include "articles/PartNoPMDPriceControllerLMR.h"
#include "articles/XDSDataController.h"
#include "articles/XDSOptionKeyList.h"
#include "articles/ui/FraXDSOptionList.h"
#include "foundation/ui/FoMessageBox.h"

namespace {

// Tabs grey with black text.
const QColor kTabColor(0xDE, 0xDE, 0xDE);

// Restores the cursor however the block is left.
class TWaitCursor {
 public:
  // Qt keeps override cursors on a stack, so constructor and destructor must pair up. Copying is
  // deleted because a second destructor would pop a cursor that belongs to someone else.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Fill mode for the lifetime of the block.
class TFillModeScope {
 public:
  // Scopes may nest, as when FillEditData calls FillOptionList; SetFillMode counts them.
  explicit TFillModeScope(TFraLMRXDSSelection& pFrame) : vFrame(pFrame) { vFrame.SetFillMode(true); }
  ~TFillModeScope() { vFrame.SetFillMode(false); }
  TFillModeScope(const TFillModeScope&) = delete;
  TFillModeScope& operator=(const TFillModeScope&) = delete;

 private:
  TFraLMRXDSSelection& vFrame;
};

// Each "%s" in turn takes the next argument.
QString FormatS(QString pText, const QStringList& pArgs) {
  int lFrom = 0;
  for (const QString& lArg : pArgs) {
    // The search resumes behind the inserted text, so a "%s" inside an argument is not replaced.
    // In "Ergänzungsstelle %s: %s" with "5" as first argument the placeholder is found at 17 and
    // the next search starts at 18. Surplus placeholders stay and surplus arguments are dropped.
    const int lAt = pText.indexOf(QStringLiteral("%s"), lFrom);
    if (lAt < 0) break;
    pText.replace(lAt, 2, lArg);
    lFrom = lAt + lArg.size();
  }
  return pText;
}

QLineEdit* ReadOnlyBox(QWidget* pParent, const QString& pName) {
  auto* lBox = new QLineEdit(pParent);
  lBox->setObjectName(pName);
  lBox->setReadOnly(true);
  return lBox;
}

}  // namespace

TFraLMRXDSSelection::TFraLMRXDSSelection(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FraLMRXDSSelection"));
  auto* lMain = new QVBoxLayout(this);

  auto* lBaseRow = new QHBoxLayout();
  LaBaseNumber = new QLabel(this);
  paBaseNumber = new QWidget(this);
  paBaseNumber->setObjectName(QStringLiteral("paBaseNumber"));
  auto* lBaseLayout = new QHBoxLayout(paBaseNumber);
  lBaseLayout->setContentsMargins(0, 0, 0, 0);
  edBaseNumber = ReadOnlyBox(paBaseNumber, QStringLiteral("edBaseNumber"));
  lBaseLayout->addWidget(edBaseNumber);
  paBaseNumber->setEnabled(false);
  lBaseRow->addWidget(LaBaseNumber);
  lBaseRow->addWidget(paBaseNumber, 1);
  lMain->addLayout(lBaseRow);

  LaOptions = new QLabel(this);
  lMain->addWidget(LaOptions);
  auto* lOptionGrid = new QGridLayout();
  lOptionGrid->setSpacing(2);
  for (int i = 0; i < kOptionBoxCount; ++i) {
    // The number is padded to two digits: i = 0 gives "edOption01" and i = 9 gives "edOption10".
    QLineEdit* lBox = ReadOnlyBox(this, QStringLiteral("edOption%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    // Text set by code is cut to three characters as well.
    lBox->setMaxLength(3);
    lBox->setFixedWidth(34);
    lBox->setAlignment(Qt::AlignCenter);
    edOptions[size_t(i)] = lBox;
    // Sixteen boxes to a row: i = 17 lands in row 1, column 1.
    lOptionGrid->addWidget(lBox, i / 16, i % 16);
  }
  lMain->addLayout(lOptionGrid);

  cxmeArticleDescription = new QPlainTextEdit(this);
  cxmeArticleDescription->setObjectName(QStringLiteral("cxmeArticleDescription"));
  cxmeArticleDescription->setReadOnly(true);
  cxmeArticleDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  cxmeArticleDescription->setMaximumHeight(60);
  lMain->addWidget(cxmeArticleDescription);

  auto* lArticle = new QHBoxLayout();
  LaPrice = new QLabel(this);
  edPrice = ReadOnlyBox(this, QStringLiteral("edPrice"));
  edPrice->setAlignment(Qt::AlignRight);
  edPrice->setMinimumWidth(80);
  LaCurrency = new QLabel(this);
  edCurrency = ReadOnlyBox(this, QStringLiteral("edCurrency"));
  edCurrency->setFixedWidth(48);
  LaSpecialPriceInfo = new QLabel(this);
  LaSpecialPriceInfo->setObjectName(QStringLiteral("LaSpecialPriceInfo"));
  LaSpecialPriceInfo->hide();
  LaWeight = new QLabel(this);
  edWeight = ReadOnlyBox(this, QStringLiteral("edWeight"));
  edWeight->setMinimumWidth(70);
  LaDeliveryTime = new QLabel(this);
  edDeliveryTime = ReadOnlyBox(this, QStringLiteral("edDeliveryTime"));
  edDeliveryTime->setMinimumWidth(70);
  // The element type is spelled out because labels and line edits have different pointer types,
  // from which no common list type is deduced.
  for (QWidget* w :
       std::initializer_list<QWidget*>{LaPrice, edPrice, LaCurrency, edCurrency, LaSpecialPriceInfo, LaWeight,
                                       edWeight, LaDeliveryTime, edDeliveryTime})
    lArticle->addWidget(w);
  lMain->addLayout(lArticle);

  atsPositionTabSet = new QTabBar(this);
  atsPositionTabSet->setObjectName(QStringLiteral("atsPositionTabSet"));
  atsPositionTabSet->setExpanding(false);
  atsPositionTabSet->setStyleSheet(
      QStringLiteral("QTabBar::tab { background: %1; color: black; padding: 3px 8px; }"
                     "QTabBar::tab:selected { background: white; }")
          .arg(kTabColor.name()));
  lMain->addWidget(atsPositionTabSet);
  FraXDSOptionList = new TFraXDSOptionList(this);
  lMain->addWidget(FraXDSOptionList, 1);

  // currentChanged also fires when code changes the tab. Connecting after the children are built
  // keeps the handler from reaching an option list that does not exist yet.
  connect(atsPositionTabSet, &QTabBar::currentChanged, this, [this](int i) { atsPositionTabSetChange(i); });
}

// The controller holds a callback that captures this frame, so it must be cleared before the frame
// goes. After an earlier DeInit the pointer is null and nothing happens.
TFraLMRXDSSelection::~TFraLMRXDSSelection() { DeInit(); }

// Passes no language to the hook, unlike OnRequestText, which asks for the language chosen in
// Init.
QString TFraLMRXDSSelection::LString(const char* pKey, const char* pDefault) const {
  return HookText(FONLangISOHook, QString::fromLatin1(pKey), QString::fromUtf8(pDefault), QString());
}

QString TFraLMRXDSSelection::OnRequestText() const {
  return HookText(FONLangISOHook, QStringLiteral("IDPRICING_ONREQUEST"), QStringLiteral("auf Anfrage"),
                  vSelLangISO);
}

void TFraLMRXDSSelection::SetLangStrings() {
  LaBaseNumber->setText(LString("IDXDS_BasenumberLabel", "Artikel-Rumpf"));
  LaOptions->setText(LString("IDXDS_OptionsLabel", "Kurzangaben"));
  LaPrice->setText(LString("IDXDS_PriceLabel", "Preis"));
  LaCurrency->setText(LString("IDXDS_CurrencyLabel", "Währung"));
  LaSpecialPriceInfo->setText(LString("IDXDS_SpecialPriceTag", "Sonderpreis"));
  LaWeight->setText(LString("IDXDS_WeightLabel", "Gewicht"));
  LaDeliveryTime->setText(LString("IDXDS_DeliverytimeLabel", "Lieferzeit"));
  FraXDSOptionList->SetHeaders(LString("IDXDS_OPTIONLISTHEADER_Value", "Wert"),
                               LString("IDXDS_OPTIONLISTHEADER_Option", "Kurzang."),
                               LString("IDXDS_OPTIONLISTHEADER_Description", "Beschreibung"),
                               LString("IDXDS_OPTIONLISTHEADER_Price", "Preis"));
}

// The language hook must be set before this call, because the labels are fetched at once. False
// comes back only for a null controller; a controller without position lists still gives true.
bool TFraLMRXDSSelection::Init(tXDSDataController* pXDSController, const QString& pSelLangISO,
                               bool pShowPrices, const QString& pUsedPriceTypeStr) {
  if (!pXDSController) return false;
  SetLangStrings();
  vXDSController = pXDSController;
  vXDSController->SetOnXDSSelectionChanged([this](tXDSDataController*) { ControllerSelectionChanged(); });
  LaPrice->setVisible(pShowPrices);
  edPrice->setVisible(pShowPrices);
  // Must be stored before FillEditData, whose lines take their descriptions and the on-request
  // text in this language.
  vSelLangISO = pSelLangISO;
  FraXDSOptionList->Init(pSelLangISO, pShowPrices);
  FraXDSOptionList->SetOnCheckboxClick(
      [this](TFraXDSOptionList*, int pLine, bool pTicked) { OptionListCheckboxClick(pLine, pTicked); });
  FraXDSOptionList->SetOnDataChanged([this](TFraXDSOptionList*) { OptionListDataChanged(); });
  FraXDSOptionList->SetOnDescriptionEdited([this](TFraXDSOptionList*, int pLine, const QString& pText) {
    OptionListDescriptionEdited(pLine, pText);
  });
  vUsedPriceTypeStr = pUsedPriceTypeStr;
  vIsInFillMode = 0;
  const bool lFilled = FillEditData();
  // Follows FillEditData because that method clears the option boxes, which are refilled here from
  // the controller's selection.
  ShowClassifiedNumber();
  return lFilled;
}

// Handlers that still fire later find a null controller: FillOptionList, OptionListCheckboxClick
// and ShowClassifiedNumber test for it and return. A second call has no effect.
void TFraLMRXDSSelection::DeInit() {
  if (vXDSController) vXDSController->SetOnXDSSelectionChanged(nullptr);
  vXDSController = nullptr;
}

void TFraLMRXDSSelection::SetFillMode(bool pOn) {
  // A counter instead of a flag, so that an inner scope does not end the outer one: 0, 1, 2, 1, 0
  // for FillOptionList inside FillEditData. The frame is enabled again at 0, and qMax keeps an
  // unmatched switch-off from going negative.
  vIsInFillMode = pOn ? vIsInFillMode + 1 : qMax(0, vIsInFillMode - 1);
  setEnabled(vIsInFillMode == 0);
}

int TFraLMRXDSSelection::CurrentPosition() const {
  const int lIndex = atsPositionTabSet->currentIndex();
  // The position is kept as tab data because it is not the tab index; without a current tab the
  // result is -1.
  return lIndex < 0 ? -1 : atsPositionTabSet->tabData(lIndex).toInt();
}

bool TFraLMRXDSSelection::FillEditData() {
  if (!vXDSController) return false;
  for (QLineEdit* lBox : edOptions) lBox->clear();
  TFillModeScope lFill(*this);
  {
    // Removing and adding tabs changes the current index. Blocking the signal keeps those
    // intermediate states from reaching the handler.
    const QSignalBlocker lBlock(atsPositionTabSet);
    while (atsPositionTabSet->count() > 0) atsPositionTabSet->removeTab(0);
    tOptionKeyList& lKeys = vXDSController->XDSKeys();
    for (int i = 0; i < lKeys.ListCount(); ++i) {
      const int lPosition = lKeys.GetList(i)->Position();
      const QString lCaption =
          lPosition == kZOptionPosition
              ? LString("IDXDS_TABHEADER_ZOptions", "Kurzangaben")
              : FormatS(LString("IDXDS_TABHEADER_Position", "Position %s"), {QString::number(lPosition)});
      const int lTab = atsPositionTabSet->addTab(lCaption);
      atsPositionTabSet->setTabData(lTab, lPosition);
      atsPositionTabSet->setTabTextColor(lTab, Qt::black);
    }
    if (atsPositionTabSet->count() > 0) atsPositionTabSet->setCurrentIndex(0);
  }
  // Selecting tab 0 happened with signals blocked, so the list has to be filled by hand.
  if (atsPositionTabSet->count() > 0) FillOptionList(CurrentPosition());
  return true;
}

void TFraLMRXDSSelection::atsPositionTabSetChange(int pIndex) {
  // Index -1 means the bar has no current tab. In fill mode the code that changes the tabs fills
  // the list itself.
  if (pIndex < 0 || FillMode()) return;
  FillOptionList(CurrentPosition());
}

// Writes the unticked state of a line. Callers that show a selected option set Checked and DATA
// afterwards, so the order of the two steps matters.
void TFraLMRXDSSelection::FillLineData(int pLine, tOptionKeyBaseDataElement* pElement) {
  TLineData l = FraXDSOptionList->GetLineData(pLine);
  l.Checked = false;
  l.DATA = nullptr;
  l.Value = pElement->Value();
  l.Option = pElement->OptionName();
  // A line of the list holds one row of text. The pair "\r\n" goes first: "A\r\nB" becomes "A; B",
  // whereas replacing the single characters first would give "A; ; B".
  l.Description = pElement->GetDescription(vSelLangISO)
                      .replace(QStringLiteral("\r\n"), QStringLiteral("; "))
                      .replace(QLatin1Char('\n'), QStringLiteral("; "))
                      .replace(QLatin1Char('\r'), QStringLiteral("; "));
  const tPartNoPMDRawData* lRecord = pElement->RawDataIfAny();
  const tPartNoPriceType* lType =
      lRecord ? lRecord->Sales().PriceTypes().GetPartNoPriceType(vUsedPriceTypeStr) : nullptr;
  // Three outcomes: without a record or price type the price is on request, a hidden type shows a
  // blank, and otherwise the price for quantity 1 appears, unless that is itself on request.
  if (!lType) {
    l.Price = OnRequestText();
  } else if (const auto* lLMR = dynamic_cast<const TPartNoPriceTypeLMR*>(lType); lLMR && lLMR->IsHidden) {
    l.Price = QStringLiteral(" ");
  } else {
    const tPartNoPrice lPrice = lType->GetPriceForScaleQty(1);
    l.Price = lPrice.Price.vOnRequest ? OnRequestText() : lPrice.Price.ValueAsStrF(QString(), 2).trimmed();
  }
  // The key is what ties the line to its option later: a click looks the entry up again with
  // GetOptionForValue.
  l.ValueKey = pElement->ValueKey();
  FraXDSOptionList->SetLineData(pLine, l);
}

void TFraLMRXDSSelection::FillOptionList(int pPosition) {
  if (!vXDSController) return;
  TFillModeScope lFill(*this);
  TWaitCursor lCursor;
  FraXDSOptionList->BeginUpdate();
  FraXDSOptionList->Clear();
  tOptionKeyPositionList* lList = vXDSController->XDSKeys().GetPositionList(pPosition);
  if (lList) {
    // Z options can be selected several times over, so there is no single selected element for
    // them; they are added in a loop of their own below.
    tOptionKeyBaseDataElement* lSelected =
        pPosition != kZOptionPosition ? vXDSController->GetSelectedPositionData(pPosition) : nullptr;
    // The mask comes from the number as classified so far and must be set before MaskedList is
    // counted.
    lList->SetMask(vXDSController->PartNoClassified());
    for (int i = 0; i < lList->MaskedList().Count(); ++i) {
      tOptionKeyBaseDataElement* lElement = vXDSController->GetXDSKeyEntryNrFromMaskedList(pPosition, i);
      if (!lElement) continue;
      // Null entries are skipped above, so the line number can lag behind i; the code below goes
      // by the returned line.
      const int lLine = FraXDSOptionList->AddLine();
      FillLineData(lLine, lElement);
      // Compared by key, so the match does not depend on both pointers naming the same object.
      // DATA then takes the selected element, because free text edits must reach the selection and
      // not the list entry.
      if (lSelected && lElement->ValueKey() == lSelected->ValueKey()) {
        TLineData l = FraXDSOptionList->GetLineData(lLine);
        l.Checked = true;
        l.DATA = lSelected;
        if (!lSelected->Freetext().isEmpty()) l.Description = lSelected->Freetext();
        FraXDSOptionList->SetLineData(lLine, l);
      }
    }
    if (pPosition == kZOptionPosition) {
      // Selected Z options stand below the offered ones, each line tied to its own selected
      // element, so that unticking passes exactly that element to the controller.
      for (int i = 0; i < vXDSController->SelectedZOptionCount(); ++i) {
        tOptionKeyBaseDataElement* lZ = vXDSController->GetSelectedZOptionData(i);
        const int lLine = FraXDSOptionList->AddLine();
        FillLineData(lLine, lZ);
        TLineData l = FraXDSOptionList->GetLineData(lLine);
        l.Checked = true;
        l.DATA = lZ;
        if (!lZ->Freetext().isEmpty()) l.Description = lZ->Freetext();
        FraXDSOptionList->SetLineData(lLine, l);
      }
    }
  }
  FraXDSOptionList->EndUpdate();
}

void TFraLMRXDSSelection::OptionListCheckboxClick(int pLine, bool pTicked) {
  if (FillMode() || !vXDSController) return;
  // Taken before lines are inserted or removed, so that FocusLine can be given the former scroll
  // position.
  const int lFirstVisible = FraXDSOptionList->FirstVisibleRow();
  bool lMoveOn = false;
  {
    // The scope ends before the tab is moved on at the bottom; inside it atsPositionTabSetChange
    // would return early and the next position would not be listed.
    TFillModeScope lFill(*this);
    FraXDSOptionList->setEnabled(false);
    const int lPosition = CurrentPosition();
    tOptionKeyPositionList* lList = vXDSController->XDSKeys().GetPositionList(lPosition);
    TLineData l = FraXDSOptionList->GetLineData(pLine);
    if (lPosition == kZOptionPosition) {
      if (pTicked) {
        tOptionKeyBaseDataElement* lEntry = lList ? lList->GetOptionForValue(l.ValueKey) : nullptr;
        // No more Z options are accepted than there are boxes. At the limit, or when the key is
        // not found, the tick is taken back in the else branch.
        if (vXDSController->SelectedZOptionCount() < kOptionBoxCount && lEntry) {
          l.DATA = vXDSController->AddSelectedOption(lEntry);
          l.Checked = l.DATA != nullptr;
          FraXDSOptionList->SetLineData(pLine, l);
          if (l.DATA && vXDSController->ZOptRepeatedSelectionOK()) {
            const int lCopy = FraXDSOptionList->InsertLine(pLine + 1);
            FillLineData(lCopy, lEntry);
          }
        } else {
          l.Checked = false;
          l.DATA = nullptr;
          FraXDSOptionList->SetLineData(pLine, l);
        }
      } else {
        const bool lRemoved = l.DATA && vXDSController->RemoveSelectedOption(l.DATA);
        // With repeats allowed an unticked copy was put in when the line was ticked, so the line
        // itself is removed rather than unticked.
        if (lRemoved && vXDSController->ZOptRepeatedSelectionOK()) {
          FraXDSOptionList->RemoveLine(pLine);
        } else {
          l.Checked = false;
          l.DATA = nullptr;
          FraXDSOptionList->SetLineData(pLine, l);
        }
      }
    } else if (pTicked) {
      // An ordinary position takes one value, so ticks on other lines are cleared before the new
      // one is set.
      for (int i = 0; i < FraXDSOptionList->LineCount(); ++i) {
        TLineData lOther = FraXDSOptionList->GetLineData(i);
        if (i == pLine || !lOther.Checked) continue;
        lOther.Checked = false;
        lOther.DATA = nullptr;
        FraXDSOptionList->SetLineData(i, lOther);
      }
      tOptionKeyBaseDataElement* lEntry = lList ? lList->GetOptionForValue(l.ValueKey) : nullptr;
      l.DATA = lEntry ? vXDSController->AddSelectedOption(lEntry) : nullptr;
      // The tick stands only if the controller returned an element; an unknown key or a refused
      // option leaves the line unticked.
      l.Checked = l.DATA != nullptr;
      if (l.DATA && l.DATA->HasFreetext()) l.Description = l.DATA->Freetext();
      FraXDSOptionList->SetLineData(pLine, l);
      // An option with free text keeps the user on this tab, so that the text can be entered.
      lMoveOn = l.DATA && !l.DATA->HasFreetext();
    } else {
      // The pointer is dropped before the controller removes the selection it refers to.
      l.DATA = nullptr;
      FraXDSOptionList->SetLineData(pLine, l);
      vXDSController->RemoveSelectedOptionForPosition(lPosition);
    }
    // Comes before the number is shown, because the check may remove or adapt other options.
    ReportBadSelection();
    ShowClassifiedNumber();
    FraXDSOptionList->setEnabled(true);
  }
  FraXDSOptionList->FocusLine(pLine, lFirstVisible);
  // The last tab stays: with five tabs, index 4 is not below 4. Otherwise the tab signal refills
  // the list for the next position.
  if (lMoveOn && atsPositionTabSet->currentIndex() < atsPositionTabSet->count() - 1)
    atsPositionTabSet->setCurrentIndex(atsPositionTabSet->currentIndex() + 1);
}

void TFraLMRXDSSelection::ReportBadSelection() {
  tXDSDataController::tElementList lBad;
  bool lAdapted = false;
  vXDSController->CheckCurrentSelection(&lBad, lAdapted);
  // Removed options are listed one by one, while adapted ones are mentioned in a general sentence.
  // With neither, no message appears.
  if (lBad.empty() && !lAdapted) return;
  QStringList lLines;
  if (!lBad.empty()) {
    lLines << LString("IDXDS_OptionsBadlistTitle",
                      "Folgende Ergänzungen / Kurzangaben lassen sich mit Ihrer aktuellen Auswahl\n"
                      "nicht mehr kombinieren und werden entfernt: ")
           << QString();
    for (const auto& lElement : lBad) {
      if (lElement->Position() == kZOptionPosition)
        lLines << FormatS(LString("IDXDS_OptionsBadlistZOPT", "Kurzangabe: %s"), {lElement->OptionName()});
      else
        lLines << FormatS(LString("IDXDS_OptionsBadlistERG", "Ergänzungsstelle %s: %s"),
                          {QString::number(lElement->Position()), lElement->ValueKey()});
    }
    if (lAdapted)
      lLines << QString()
             << LString(
                    "IDXDS_OptionsBadlistMoreInfoAdd",
                    "Ausserdem wurden weitere Ergänzungen / Kurzangaben an die geänderte Auswahl angepasst.");
  } else {
    lLines << LString("IDXDS_OptionsBadlistMoreInfo",
                      "Es wurden Ergänzungen / Kurzangaben an die geänderte Auswahl angepasst.");
  }
  const QString lButton = LString("IDBUTTON_OK", "OK");
  // A set handler takes the place of the message box and receives the same text and button
  // caption.
  if (vShowMessage) {
    vShowMessage(lLines.join(QLatin1Char('\n')), lButton);
    return;
  }
  const QPoint lMouse = QCursor::pos();
  ShowMessageBoxAt(this, lMouse.x(), lMouse.y(), lLines.join(QLatin1Char('\n')), QString(), mbtOK, {lButton});
}

void TFraLMRXDSSelection::OptionListDescriptionEdited(int pLine, const QString& pText) {
  TLineData l = FraXDSOptionList->GetLineData(pLine);
  // Text is accepted only for a selected option that takes free text and has a record; other edits
  // are dropped and the stored line stays.
  if (!l.DATA || !l.DATA->HasFreetext() || !l.DATA->RawDataIfAny()) return;
  const QString lName = l.DATA->OptionName();
  QString lText = pText.trimmed();
  // The name and one leading "=" or ":" are stripped before the name is put back, so repeated
  // edits do not pile it up. For an option named ABC, "abc : 5 V" becomes "5 V" and is stored as
  // "ABC=5 V".
  if (lText.startsWith(lName, Qt::CaseInsensitive)) lText = lText.mid(lName.size()).trimmed();
  if (lText.startsWith(QLatin1Char('=')) || lText.startsWith(QLatin1Char(':')))
    lText = lText.mid(1).trimmed();
  l.DATA->SetFreetext(lName + QLatin1Char('=') + lText);
  l.Description = l.DATA->Freetext();
  FraXDSOptionList->SetLineData(pLine, l);
  FraXDSOptionList->DataChanged();
}

// Passes the event on without rewriting the number boxes, unlike ControllerSelectionChanged.
void TFraLMRXDSSelection::OptionListDataChanged() {
  if (FOnXDSSelectionChanged) FOnXDSSelectionChanged();
}

void TFraLMRXDSSelection::ShowClassifiedNumber() {
  if (!vXDSController) return;
  edBaseNumber->setText(vXDSController->PartNoClassified().Value());
  // One counter runs through both loops: completions come first, Z options follow without a gap,
  // and a completion without a name takes no box. Three completions, one of them unnamed, and two
  // Z options fill boxes 0 to 3.
  int lBox = 0;
  for (int i = 0; i < vXDSController->SelectedCompletionsCount() && lBox < kOptionBoxCount; ++i) {
    const tOptionKeyBaseDataElement* e = vXDSController->GetSelectedCompletion(i);
    if (!e->OptionName().isEmpty()) edOptions[size_t(lBox++)]->setText(e->OptionName());
  }
  for (int i = 0; i < vXDSController->SelectedZOptionCount() && lBox < kOptionBoxCount; ++i)
    edOptions[size_t(lBox++)]->setText(vXDSController->GetSelectedZOptionData(i)->OptionName());
  // Clears what a longer selection left behind.
  for (; lBox < kOptionBoxCount; ++lBox) edOptions[size_t(lBox)]->clear();
}

// The frame's own boxes are updated before the listener is told, so it finds them current.
void TFraLMRXDSSelection::ControllerSelectionChanged() {
  ShowClassifiedNumber();
  if (FOnXDSSelectionChanged) FOnXDSSelectionChanged();
}
