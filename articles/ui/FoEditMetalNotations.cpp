/*
 * Ties a fixed table of metals to rows of widgets and lends the finished window to the metal
 * factor controller as a callback. The constructor builds vRows from the table, so table, array
 * and grid share one index, and SetTexts relies on that. Values come in through SetRows, live in
 * the line edits while the window is open and go out through Rows. Typing stamps a row with
 * today's date, while text set by code leaves the date alone. The caller's rows change only after
 * the dialog is accepted.
 */
#include "articles/ui/FoEditMetalNotations.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"
#include "foundation/ui/FormTools.h"

namespace {

struct TRowText {
  TMetalType vMetalType;
  const char* vKey;
  const char* vDefault;
};

// The order fixes both the grid row and the index in vRows. A metal added here needs the
// five-element array in the header enlarged too, or the constructor loop writes past its end.
constexpr std::array<TRowText, 5> kRowTexts = {{
    {rmtAG, "IDMETAL_AGNameWeight", "Silber pro 1 kg"},
    {rmtAL, "IDMETAL_ALNameWeight", "Aluminium pro 100 kg"},
    {rmtCU, "IDMETAL_CUNameWeight", "Kupfer pro 100 kg"},
    {rmtDY, "IDMETAL_DYNameWeight", "Dysprosium pro 1 kg"},
    {rmtND, "IDMETAL_NDNameWeight", "Neodym pro 1 kg"},
}};

QString RowName(const char* pPrefix, TMetalType pMetalType, const char* pSuffix) {
  return QLatin1String(pPrefix) + GetMetalString(pMetalType) + QLatin1String(pSuffix);
}

}  // namespace

TFoEditMetalNotations::TFoEditMetalNotations(QWidget* AOwner, TLangStringHookFunc pOnGetLString)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FOnGetLString(std::move(pOnGetLString)) {
  setObjectName(QStringLiteral("FoEditMetalNotations"));
  SetWhiteBackground(this);
  setFont(QFont(QStringLiteral("Tahoma"), 8));

  advGBRawMatNotations = new QGroupBox(this);
  advGBRawMatNotations->setObjectName(QStringLiteral("advGBRawMatNotations"));
  auto* lGrid = new QGridLayout(advGBRawMatNotations);
  for (size_t i = 0; i < kRowTexts.size(); ++i) {
    const TMetalType lType = kRowTexts[i].vMetalType;
    // The slots below capture this reference. It stays valid because vRows is a member array that
    // does not move while the dialog lives; a reference to a local copy would dangle.
    TRow& lRow = vRows[i];
    lRow.vMetalType = lType;
    lRow.pa = new QWidget(advGBRawMatNotations);
    lRow.pa->setObjectName(RowName("pa", lType, ""));
    lRow.cxLaName = new QLabel(lRow.pa);
    lRow.cxLaName->setObjectName(RowName("cxLa", lType, "Name"));
    lRow.cxCEdValue = new QLineEdit(lRow.pa);
    lRow.cxCEdValue->setObjectName(RowName("cxCEd", lType, "Value"));
    lRow.cxCEdValue->setAlignment(Qt::AlignRight);
    lRow.cxCEdValue->setPlaceholderText(QStringLiteral("<kein Wert>"));
    lRow.cxLaName->setBuddy(lRow.cxCEdValue);
    lRow.LaCurrency = new QLabel(QStringLiteral("EUR"), lRow.pa);
    lRow.LaCurrency->setObjectName(RowName("LaCurrency", lType, ""));
    lRow.cxLaDate = new QLabel(QStringLiteral("vom"), lRow.pa);
    lRow.cxLaDate->setObjectName(RowName("cxLa", lType, "Date"));
    lRow.cxDEdDate = new QLineEdit(lRow.pa);
    lRow.cxDEdDate->setObjectName(RowName("cxDEd", lType, "Date"));
    lRow.cxDEdDate->setReadOnly(true);
    lRow.cxDEdDate->setEnabled(false);

    auto* lLine = new QHBoxLayout(lRow.pa);
    lLine->setContentsMargins(0, 0, 0, 0);
    lLine->addWidget(lRow.cxLaName, 1);
    lLine->addWidget(lRow.cxCEdValue);
    lLine->addWidget(lRow.LaCurrency);
    lLine->addSpacing(8);
    lLine->addWidget(lRow.cxLaDate);
    lLine->addWidget(lRow.cxDEdDate);
    lRow.cxLaName->setMinimumWidth(140);
    lRow.cxCEdValue->setFixedWidth(100);
    lRow.cxDEdDate->setFixedWidth(90);
    lGrid->addWidget(lRow.pa, int(i), 0);

    // textEdited fires for typing but not for setText, so filling a row from outside keeps the
    // date that came with it.
    connect(lRow.cxCEdValue, &QLineEdit::textEdited, this, [this, &lRow] { ValueEdited(lRow); });
    connect(lRow.cxCEdValue, &QLineEdit::editingFinished, this, [this, &lRow] { ValueFinished(lRow); });
  }

  btOK = new QPushButton(QStringLiteral("Speichern"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp = new QPushButton(QStringLiteral("?"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  btDownloadNotations = new QPushButton(QStringLiteral("Herunterladen"), this);
  btDownloadNotations->setObjectName(QStringLiteral("btDownloadNotations"));

  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(advGBRawMatNotations);
  auto* lButtons = new QHBoxLayout();
  lButtons->addWidget(btDownloadNotations);
  lButtons->addStretch(1);
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  lButtons->addWidget(btHelp);
  lLayout->addLayout(lButtons);

  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  // The handler is looked up at click time, so it may be set after construction, as
  // UseMetalNotationsDialog does.
  connect(btDownloadNotations, &QPushButton::clicked, this, [this] {
    if (FOnDownloadNotations) FOnDownloadNotations();
  });
  SetTexts();
}

QString TFoEditMetalNotations::GetLString(const char* pKey, const char* pDefault) const {
  const QString lDefault = QString::fromUtf8(pDefault);
  return FOnGetLString ? FOnGetLString(QString::fromLatin1(pKey), QString(), lDefault) : lDefault;
}

void TFoEditMetalNotations::SetTexts() {
  setWindowTitle(GetLString("IDMETAL_EditNotationsTitle", "Metallnotierungen bearbeiten"));
  advGBRawMatNotations->setTitle(GetLString("IDRMN_Notation", "Börsennotierung"));
  for (size_t i = 0; i < kRowTexts.size(); ++i) {
    vRows[i].cxLaName->setText(GetLString(kRowTexts[i].vKey, kRowTexts[i].vDefault));
    vRows[i].cxLaDate->setText(GetLString("IDMETAL_From", "vom"));
  }
  btOK->setText(GetLString("IDBUTTON_Save", "Speichern"));
  btCancel->setText(GetLString("IDBUTTON_Cancel", "Abbrechen"));
  btDownloadNotations->setText(GetLString("IDMETAL_DOWNLOADNOTATIONS", "Herunterladen"));
}

// The row is const, but its pointers still lead to changeable widgets, which is how SetRows writes
// through the result. Null means the metal has no row.
const TFoEditMetalNotations::TRow* TFoEditMetalNotations::Row(TMetalType pMetalType) const {
  for (const TRow& lRow : vRows)
    if (lRow.vMetalType == pMetalType) return &lRow;
  return nullptr;
}

// Metals absent from pRows keep what they show, and of two entries for one metal the later wins.
void TFoEditMetalNotations::SetRows(const TMetalNotationEditRows& pRows) {
  for (const TMetalNotationEditRow& lData : pRows) {
    const TRow* lRow = Row(lData.vMetalType);
    if (!lRow) continue;
    lRow->cxCEdValue->setText(lData.vValue);
    lRow->cxDEdDate->setText(lData.vDate);
  }
}

// Returns the texts as they stand, in table order and without checking that a value can be read as
// an amount.
TMetalNotationEditRows TFoEditMetalNotations::Rows() const {
  TMetalNotationEditRows lRows;
  for (const TRow& lRow : vRows)
    lRows.push_back({lRow.vMetalType, lRow.cxCEdValue->text(), lRow.cxDEdDate->text()});
  return lRows;
}

void TFoEditMetalNotations::ValueEdited(TRow& pRow) {
  pRow.cxDEdDate->setText(DateToStr(DateToDateTime(QDate::currentDate())));
}

void TFoEditMetalNotations::ValueFinished(TRow& pRow) {
  // The amount keeps the shown form while the text is one.
  Currency lValue;
  // Text that cannot be converted stays as typed, and Rows hands it on in that form.
  if (TLMRMetalFactorController::NotationValueFromText(pRow.cxCEdValue->text(), lValue))
    pRow.cxCEdValue->setText(TLMRMetalFactorController::NotationValueText(lValue));
}

void UseMetalNotationsDialog() {
  TLMRMetalFactorController::SetNotationsDialog(
      [](const TMetalNotationsDialogRequest& pRequest, TMetalNotationEditRows& pRows) {
        // A missing parent, or one that is not a widget, gives null: the dialog then opens without
        // an owner and is not centred.
        auto* lOwner = qobject_cast<QWidget*>(pRequest.vParentForm);
        TFoEditMetalNotations lDialog(lOwner, pRequest.vOnGetLString);
        lDialog.SetRows(pRows);
        lDialog.btDownloadNotations->setEnabled(pRequest.vDownloadOK);
        // The download works on a copy of the shown rows, so a missing handler or one that returns
        // false leaves the fields as typed. The captured references hold because exec blocks below
        // while both objects are alive.
        lDialog.SetOnDownloadNotations([&lDialog, &pRequest] {
          TMetalNotationEditRows lRows = lDialog.Rows();
          if (pRequest.vOnDownloadNotations && pRequest.vOnDownloadNotations(&lDialog, lRows))
            lDialog.SetRows(lRows);
        });
        lDialog.adjustSize();
        // The size must be settled by adjustSize first. With the owner's centre at (800, 500) and
        // a dialog of 400 by 200, rect().center() is (199, 99) and the window moves to (601, 401).
        if (lOwner) lDialog.move(lOwner->window()->geometry().center() - lDialog.rect().center());
        const TTopMostSuspender lSuspender(&lDialog);
        // Cancel returns before pRows is written, so downloaded values shown in the window are not
        // passed back either.
        if (lDialog.exec() != QDialog::Accepted) return false;
        pRows = lDialog.Rows();
        return true;
      });
}
