/*
 * Edits the link between a customer's part number and an article number and stores it through the
 * controller. EditCustomerPartNo loads the entry, then repeats dialog and checks until the entry
 * passes or the user cancels; a refusal or a "no" leads back to the dialog with the typed values.
 * The dialog class only fills its fields, enables saving and hands back the texts. Dialog and
 * questions are reached through two callbacks, so a caller can replace both and run the same
 * checks without these windows.
 */
#include "customers/ui/FoEditCustomerPartNo.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "customers/ui/DialogParts.h"
#include "foundation/files/HelpController.h"
#include "foundation/values/ToolFunctions.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FormTools.h"

namespace {
constexpr int kHelpContext = 3011;

QLabel* MandatoryMark(QWidget* pParent) {
  auto* mark = new QLabel(QStringLiteral("*"), pParent);
  mark->setStyleSheet(QStringLiteral("color: red"));
  return mark;
}
}  // namespace

TFoEditCustomerPartNo::TFoEditCustomerPartNo(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoEditCustomerPartNo"));
  SetWhiteBackground(this);
  resize(293, 211);

  vLaCustomerPartNo = new QLabel(QStringLiteral("Kundenerzeugnisnummer"), this);
  vEdCustomerPartNo = new QLineEdit(this);
  vEdCustomerPartNo->setObjectName(QStringLiteral("edCustomerPartNo"));
  vLaPartNo = new QLabel(QStringLiteral("Korvane-Artikelnummer"), this);
  vEdPartNo = new QLineEdit(this);
  vEdPartNo->setObjectName(QStringLiteral("edPartNo"));
  vLaDescription = new QLabel(QStringLiteral("Beschreibung"), this);
  vEdInfo = new QPlainTextEdit(this);
  vEdInfo->setObjectName(QStringLiteral("edInfo"));
  vLaEditInfo = new QLabel(QStringLiteral("mit * gekennzeichnete Felder sind Pflichtfelder"), this);
  vBtOK = new QPushButton(QStringLiteral("Speichern"), this);
  vBtOK->setObjectName(QStringLiteral("btOK"));
  vBtOK->setDefault(true);
  vBtOK->setEnabled(false);
  vBtCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  vBtCancel->setObjectName(QStringLiteral("btCancel"));
  vBtHelp = new QPushButton(QStringLiteral("?"), this);
  vBtHelp->setObjectName(QStringLiteral("btHelp"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(vLaCustomerPartNo, 0, 0);
  grid->addWidget(MandatoryMark(this), 0, 1);
  grid->addWidget(vEdCustomerPartNo, 1, 0, 1, 2);
  grid->addWidget(vLaPartNo, 2, 0);
  grid->addWidget(MandatoryMark(this), 2, 1);
  grid->addWidget(vEdPartNo, 3, 0, 1, 2);
  grid->addWidget(vLaDescription, 4, 0, 1, 2);
  grid->addWidget(vEdInfo, 5, 0, 1, 2);
  grid->addWidget(vLaEditInfo, 6, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(vBtOK);
  buttons->addWidget(vBtCancel);
  buttons->addWidget(vBtHelp);
  grid->addLayout(buttons, 7, 0, 1, 2);

  connect(vEdCustomerPartNo, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(vEdPartNo, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(vBtOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(vBtCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(vBtHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
}

QString TFoEditCustomerPartNo::GetLString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

// Both numbers are mandatory, the description is not. A change in either field leads here, and
// Prepare calls it too, because setting an unchanged text sends no signal.
void TFoEditCustomerPartNo::UpdateOK() {
  vBtOK->setEnabled(!vEdCustomerPartNo->text().isEmpty() && !vEdPartNo->text().isEmpty());
}

// The title is chosen by whether the customer part number field is empty, so the fields must be
// filled before this runs.
void TFoEditCustomerPartNo::SetLangstrings() {
  setWindowTitle(vEdCustomerPartNo->text().isEmpty()
                     ? GetLString("IDCPNE_TitleCreate", "Kundenerzeugnisnummer")
                     : GetLString("IDCPNE_Title", "Kundenerzeugnisnummer"));
  vLaCustomerPartNo->setText(GetLString("IDCPNE_CustPartNo", "Kundenerzeugnisnummer"));
  vLaPartNo->setText(GetLString("IDCPNE_PartNo", "Artikelnummer"));
  vLaDescription->setText(GetLString("IDCPNE_Description", "Information"));
  vLaEditInfo->setText(GetLString("IDCPNE_INFO", "mit * gekennzeichnete Felder sind Pflichtfelder"));
  vBtOK->setText(GetLString("IDBUTTON_SAVE", "Speichern"));
  vBtCancel->setText(GetLString("IDBUTTON_CANCEL", "Abbrechen"));
}

void TFoEditCustomerPartNo::Prepare(const QString& pCustomerPartNo, const QString& pPartNo,
                                    const QString& pDescription) {
  vEdCustomerPartNo->setText(pCustomerPartNo);
  vEdPartNo->setText(pPartNo);
  vEdInfo->setPlainText(pDescription);
  SetLangstrings();
  // An article number given by the caller is fixed; it can be typed only when none was given.
  vEdPartNo->setEnabled(pPartNo.isEmpty());
  UpdateOK();
}

// Shows the form modally and writes the three strings only on acceptance, so cancelling leaves the
// caller's values as they were. A negative coordinate leaves the placement to Qt.
bool TFoEditCustomerPartNo::Start(int pX, int pY, QString& pCustomerPartNo, QString& pPartNo,
                                  QString& pDescription) {
  if (pX >= 0 && pY >= 0) {
    QRect area =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    int left = pX;
    int top = pY;
    if (area.isValid()) {
      // Pulls the form back inside the primary screen's usable area. With a right edge of 1919 and
      // a width of 293, a requested 1800 would end at 2093, so the left edge becomes 1626.
      if (left + width() > area.right()) left = area.right() - width();
      if (top + height() > area.bottom()) top = area.bottom() - height();
    }
    // Zero or a negative result, as for a form larger than the screen, becomes 1, which keeps the
    // top left corner visible.
    move(left <= 0 ? 1 : left, top <= 0 ? 1 : top);
  }
  Prepare(pCustomerPartNo, pPartNo, pDescription);
  if (exec() != QDialog::Accepted) return false;
  pCustomerPartNo = vEdCustomerPartNo->text();
  pPartNo = vEdPartNo->text();
  pDescription = vEdInfo->toPlainText();
  return true;
}

// Returns the result of storing, or false when the user cancels. The controller is changed only
// after all the checks have passed.
bool EditCustomerPartNo(TLMRCustomerPartNoController& pController, QWidget* pParentForm,
                        const QString& pPartNo, const QString& pCustPartNo,
                        const TOnPartNoExists& pOnPartNoExists, const TCustomerPartNoEditUI* pUI) {
  const TLangStringHookFunc& hook = pController.OnGetLString();
  const auto text = [&](const char* pKey, const char* pDefault) { return LookupText(hook, pKey, pDefault); };

  TLMRCustomerPartNo entry = pController.GetCustomerPartNoRecord(pPartNo, pCustPartNo);
  // Fields the lookup left empty are filled from the arguments, so a new entry starts with what
  // the caller already knows.
  if (entry.PartNo.isEmpty()) entry.PartNo = pPartNo;
  if (entry.CustomerPartNo.isEmpty()) entry.CustomerPartNo = pCustPartNo;
  // The existence check applies only to an article number the user types, not to one the caller
  // supplied.
  const bool checkArticle = pPartNo.isEmpty();

  TFoEditCustomerPartNo dialog(pParentForm);
  dialog.SetOnGetLString(hook);
  TCustomerPartNoEditUI ui;
  // The strings are passed by reference and the same dialog is used in each round, so after a
  // refusal the user continues from the last input.
  ui.Start = [&](QString& pCust, QString& pPart, QString& pDesc) {
    return dialog.Start(-1, -1, pCust, pPart, pDesc);
  };
  // A plain notice offers no choice and counts as agreed; a question is agreed only by "yes".
  ui.Ask = [&](const QString& pText, bool pOnlyOK) {
    if (pOnlyOK) {
      ShowMessageBox(pParentForm, pText, QString(), mbtOK, {text("IDBUTTON_OK", "OK")});
      return true;
    }
    return ShowMessageBox(pParentForm, pText, QString(), mbtYes | mbtNo,
                          {text("IDBUTTON_YES", "Ja"), text("IDBUTTON_NO", "Nein")}) == mrYes;
  };
  // The whole set is replaced, not single callbacks, so a caller passing pUI has to supply both
  // Start and Ask.
  if (pUI) ui = *pUI;

  QString custPartNo = entry.CustomerPartNo;
  QString partNo = entry.PartNo;
  QString description = entry.Description;
  while (ui.Start(custPartNo, partNo, description)) {
    // Looks up the customer part number alone to find the article that holds it. Finding the same
    // article is fine, which lets an entry be saved with only its description changed. Another
    // article blocks the number, with no option to override.
    const TLMRCustomerPartNo owner = pController.GetCustomerPartNoRecord(QString(), custPartNo);
    if (!owner.PartNo.isEmpty() && owner.PartNo != partNo) {
      ui.Ask(text("IDCUSTPARTNO_MsgErr1",
                  "Diese Kundenerzeugnisnummer existiert bereits für eine andere Artikelnummer\r\n"
                  "und darf nicht noch einmal verwendet werden!"),
             true);
      continue;
    }
    // The order of the conditions matters: the question appears only if the check applies, a hook
    // is present and the hook does not know the article. Answering "no" returns to the dialog.
    if (checkArticle && pOnPartNoExists && !pOnPartNoExists(partNo) &&
        !ui.Ask(FillPlaceholders(text("IDCUSTPARTNO_MsgErr3",
                                      "Die Artikelnummer (%s) existiert nicht im aktuellen TQ 55.\r\n"
                                      "Möchten Sie die Kundenerzeugnisnummer dennoch anlegen?"),
                                 {partNo}),
                false))
      continue;
    // Now the lookup goes by article number, to catch an article that already has a customer part
    // number. The question names the stored number, and overwriting needs a "yes".
    const TLMRCustomerPartNo stored = pController.GetCustomerPartNoRecord(partNo, QString());
    if (!stored.PartNo.isEmpty() &&
        !ui.Ask(FillPlaceholders(
                    text("IDCUSTPARTNO_MsgErr2",
                         "Für diese Artikelnummer existiert schon eine Kundenerzeugnisnummer (%s).\r\n"
                         "Möchten Sie die Kundenerzeugnisnummer überschreiben?"),
                    {stored.CustomerPartNo}),
                false))
      continue;
    // The old pair is named by the arguments, because the local strings may hold a changed number
    // by now. If A1 with C1 becomes A1 with C2, C1 is removed and then C2 added. Without both
    // arguments there is no known pair to remove.
    if (!pPartNo.isEmpty() && !pCustPartNo.isEmpty()) pController.RemoveCustomerPartNo(pPartNo, pCustPartNo);
    return pController.AddCustomerPartNo(partNo, custPartNo, description);
  }
  // Reached only when the dialog was cancelled, so nothing has been removed or added.
  return false;
}
