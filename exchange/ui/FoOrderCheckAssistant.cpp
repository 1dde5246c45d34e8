/*
 * Checks an order in a modal dialog built as a stack of pages: an overview of the problems found,
 * and repair pages for header data, order quantities, delivery dates and the merging of positions.
 * SetFirstPage is the hub: it has the session analyse the order, passes the resulting rows to the
 * list models and lets the overview show the lines that apply. Repairs run through RunAction or
 * the header page's Change methods, and both RunAction and the pages' back buttons lead to
 * SetFirstPage again, so the overview follows the changed order. Callers bind the controller with
 * Init, set the session, call SetFirstPage and then Execute, which does not analyse by itself.
 */
#include "exchange/ui/FoOrderCheckAssistant.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include "articles/LMRCountryCurrencyController.h"
#include "carts/SCTemplate.h"
#include "catalog/grid/DataViewFormatter.h"
#include "customers/CustomerBaseDataController.h"
#include "customers/CustomerDataController.h"
#include "customers/ui/CustomerDataDialogs.h"
#include "customers/ui/FoSelectKorvaneContactPartnerDialog.h"
#include "foundation/files/HelpController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/ui/FoMessageBox.h"

namespace {

// Lower bound for the width of a hint, so that text over a narrow column is not broken after
// nearly every word. A column 40 pixels wide still gets a table of 150, one of 300 pixels gets
// 300.
constexpr int kMinHintWidth = 150;

}  // namespace

// Wraps the text in a one-cell table, because a rich text tool tip keeps to a table's width while
// plain text would run on as one long line.
QString OrderCheckHintHtml(const QString& pText, int pColumnWidth) {
  const int lWidth = std::max(kMinHintWidth, pColumnWidth);
  // Escaping has to come before the breaks are inserted; the other way round the <br> tags would
  // be escaped too and appear as text.
  QString lBody = pText.toHtmlEscaped();
  // The pair is replaced before the single line feed. "a\r\nb" becomes "a<br>b"; with the steps
  // swapped a stray carriage return would stay in front of the tag.
  lBody.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  lBody.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  // The body is inserted last, so a "%1" or "%2" within the text itself is no longer seen as a
  // place marker.
  return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(lWidth).arg(lBody);
}

bool TOrderCheckCellDelegate::HasBottomRule(int pColumn) const {
  return std::find(vIdentifyingColumns.begin(), vIdentifyingColumns.end(), pColumn) !=
         vIdentifyingColumns.end();
}

// The rules are drawn after the base class has painted the cell, as its background would otherwise
// cover them.
void TOrderCheckCellDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                    const QModelIndex& pIndex) const {
  QStyledItemDelegate::paint(pPainter, pOption, pIndex);
  // The view uses one painter for many cells, so the changed pen must not reach the next one.
  pPainter->save();
  pPainter->setPen(pOption.palette.color(QPalette::Mid));
  pPainter->drawLine(pOption.rect.topLeft(), pOption.rect.topRight());
  // A top line is drawn in each cell, a bottom line just in the identifying columns handed to the
  // constructor.
  if (HasBottomRule(pIndex.column()))
    pPainter->drawLine(pOption.rect.bottomLeft(), pOption.rect.bottomRight());
  pPainter->restore();
}

// The pages are built first, since SetLangStrings and UpdateModes use their widgets without null
// checks. The models come before the pages because MakeList attaches them to the views.
TFoOrderCheckAssistant::TFoOrderCheckAssistant(QWidget* pParent)
    : QDialog(pParent),
      // Through the form's hook, so that it follows Init; unbound: the defaults.
      vDataViewFormatter(std::make_unique<TDataViewFormatter>(
          [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
            return OnGetLString ? OnGetLString(pKey, pLangISO, pDefault) : pDefault;
          })),
      vMinQtyModel(std::make_unique<TOrderCheckMinQtyModel>()),
      vDateModel(std::make_unique<TOrderCheckDateModel>()),
      vMergeModel(std::make_unique<TOrderCheckMergeModel>()) {
  setModal(true);
  // Shown in the task bar of its own.
  setWindowFlag(Qt::Window, true);
  pcOrderCheck = new QStackedWidget(this);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(pcOrderCheck);
  BuildOverview();
  BuildHeaderPage();
  BuildMinQtyPage();
  BuildDatePage();
  BuildMergePage();
  // A rejected edit in the quantity or date list is reported through ShowError, so a bound
  // OnShowError hook receives it too. The merge model gets no such handler.
  const auto lError = [this](const QString& pText) { ShowError(pText); };
  vMinQtyModel->OnEditError = lError;
  vDateModel->OnEditError = lError;
  resize(760, 480);
  // No language hook is bound yet, so this pass sets the default texts; Init calls it again with
  // the controller's hook.
  SetLangStrings();
  // The automatic radio buttons were checked before their toggled signals were connected, so the
  // matching state of buttons and panels has to be set here once.
  UpdateModes();
}

// Members are destroyed before the QWidget base deletes its children. Without the explicit delete
// the views would outlive their models for a moment.
TFoOrderCheckAssistant::~TFoOrderCheckAssistant() {
  // The views go before the models they show.
  delete pcOrderCheck;
  pcOrderCheck = nullptr;
}

// Returns the hook's text for the key, or the default when no hook is bound. Defaults are read as
// UTF-8 because they contain umlauts; the keys are plain ASCII.
QString TFoOrderCheckAssistant::Text(const char* pKey, const char* pDefault) const {
  const QString lDefault = QString::fromUtf8(pDefault);
  return OnGetLString ? OnGetLString(QString::fromLatin1(pKey), QString(), lDefault) : lDefault;
}

// Gives the screen position of the button's lower left corner, where the choice dialogs are to
// open. For a button 24 pixels high that is its local point (0, 24).
QPoint TFoOrderCheckAssistant::BelowOf(QWidget* pButton) const {
  return pButton->mapToGlobal(QPoint(0, pButton->height()));
}

// Builds a list view without a parent; the caller has to put it into a layout, which then takes it
// over.
QTreeView* TFoOrderCheckAssistant::MakeList(QAbstractItemModel* pModel,
                                            std::vector<int> pIdentifyingColumns) {
  auto* lView = new QTreeView();
  lView->setModel(pModel);
  // A view does not own its delegate, so the view is passed as the parent that deletes it.
  lView->setItemDelegate(new TOrderCheckCellDelegate(std::move(pIdentifyingColumns), lView));
  lView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  lView->header()->setStyleSheet(QStringLiteral("QHeaderView::section { border: 1px solid palette(mid); }"));
  // Tool tip events for the cells arrive at the viewport, not at the view itself, so eventFilter
  // has to watch the viewport.
  lView->viewport()->installEventFilter(this);
  return lView;
}

// Replaces the views' own cell tool tips by wrapped ones as wide as the column. Other events, and
// other watched objects, go on to QDialog.
bool TFoOrderCheckAssistant::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pEvent->type() == QEvent::ToolTip) {
    for (QTreeView* lView : {cxTLMinOrderQty, cxTLReqDeliveryDate, cxTLMergePositions}) {
      // The filter is installed while later pages are still to be built, hence the check for a
      // null list.
      if (!lView || pWatched != lView->viewport()) continue;
      auto* lHelp = static_cast<QHelpEvent*>(pEvent);
      // The event position is relative to the viewport, which is what indexAt expects. Outside the
      // rows the index is invalid, its text is empty and a hint still open is hidden.
      const QModelIndex lIndex = lView->indexAt(lHelp->pos());
      const QString lText = lIndex.data(Qt::ToolTipRole).toString();
      if (lText.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(lHelp->globalPos(), OrderCheckHintHtml(lText, lView->columnWidth(lIndex.column())),
                           lView->viewport());
      // Marks the event as handled; otherwise the view would go on to show its own tool tip for
      // the same cell.
      return true;
    }
  }
  return QDialog::eventFilter(pWatched, pEvent);
}

// ---- pages -----------------------------------------------------------------------------

void TFoOrderCheckAssistant::BuildOverview() {
  tsOverview = new QWidget();
  auto* lLayout = new QVBoxLayout(tsOverview);
  // Adds one problem line, a wrapping label with its repair button, and stores both in the members
  // passed by reference. SetOverview later shows or hides the two together.
  const auto lLine = [lLayout](QLabel*& pLabel, QPushButton*& pButton) {
    auto* lRow = new QHBoxLayout();
    pLabel = new QLabel();
    pLabel->setWordWrap(true);
    pButton = new QPushButton();
    lRow->addWidget(pLabel, 1);
    lRow->addWidget(pButton);
    lLayout->addLayout(lRow);
  };
  QFont lBold = font();
  lBold.setBold(true);
  LaProblemsCritical = new QLabel();
  LaProblemsCritical->setFont(lBold);
  lLayout->addWidget(LaProblemsCritical);
  lLine(LaHeaderdataError, btRepairHeader);
  lLine(LaMinOrderQtyError, btRepairMinOrderQty);
  LaProblemsRelevant = new QLabel();
  LaProblemsRelevant->setFont(lBold);
  lLayout->addWidget(LaProblemsRelevant);
  lLine(LaReqDeliveryDateError, btRepairReqDeliveryDate);
  lLine(LaArticlePricesNotUpToDateError, btRepairArticlePrices);
  LaOptionalChanges = new QLabel();
  LaOptionalChanges->setFont(lBold);
  lLayout->addWidget(LaOptionalChanges);
  lLine(LaMergePositions, btMergePositions);
  paNoError = new QWidget();
  auto* lNoError = new QVBoxLayout(paNoError);
  LaNoProblems = new QLabel();
  LaNoProblems->setWordWrap(true);
  lNoError->addWidget(LaNoProblems);
  lLayout->addWidget(paNoError);
  lLayout->addStretch();
  auto* lButtons = new QHBoxLayout();
  btHelp = new QPushButton();
  btCancel = new QPushButton();
  btOK = new QPushButton();
  lButtons->addWidget(btHelp);
  lButtons->addStretch();
  lButtons->addWidget(btCancel);
  lButtons->addWidget(btOK);
  lLayout->addLayout(lButtons);
  // The first widget added to the stack becomes its current page, so the dialog starts with the
  // overview.
  pcOrderCheck->addWidget(tsOverview);

  // The page is filled at each opening, so it shows the header as it is now and not as it was at
  // the last analysis.
  connect(btRepairHeader, &QPushButton::clicked, this, [this] {
    FillOrderHeaderData();
    pcOrderCheck->setCurrentWidget(tsRepairOrderHeader);
  });
  connect(btRepairMinOrderQty, &QPushButton::clicked, this,
          [this] { pcOrderCheck->setCurrentWidget(tsRepairMinOrderQty); });
  connect(btRepairReqDeliveryDate, &QPushButton::clicked, this,
          [this] { pcOrderCheck->setCurrentWidget(tsRepairReqDeliveryDate); });
  // Prices have no repair page: the action runs straight from the overview, and RunAction then
  // refreshes the lines.
  connect(btRepairArticlePrices, &QPushButton::clicked, this, [this] { RunAction(ocaRepairArticlePrices); });
  connect(btMergePositions, &QPushButton::clicked, this,
          [this] { pcOrderCheck->setCurrentWidget(tsMergePositions); });
  connect(btHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // SetOverview and Execute click this button from code as well, so whatever is connected here
  // also runs when the wizard confirms itself.
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFoOrderCheckAssistant::BuildHeaderPage() {
  tsRepairOrderHeader = new QWidget();
  auto* lLayout = new QVBoxLayout(tsRepairOrderHeader);
  LaRepOrderHeaderTitle = new QLabel();
  lLayout->addWidget(LaRepOrderHeaderTitle);
  auto* lForm = new QFormLayout();
  // Puts a field and its button into a box of their own, so that the form sees them as one row.
  // The button stays at the top beside a tall memo. SetLangStrings depends on this extra parent
  // level to find the row's label.
  const auto lWithButton = [](QWidget* pField, QPushButton* pButton) {
    auto* lBox = new QWidget();
    auto* lRow = new QHBoxLayout(lBox);
    lRow->setContentsMargins(0, 0, 0, 0);
    lRow->addWidget(pField, 1);
    if (pButton) lRow->addWidget(pButton, 0, Qt::AlignTop);
    return lBox;
  };
  const auto lMemo = [] {
    auto* lEdit = new QPlainTextEdit();
    // Addresses and contacts are changed just through the choice dialogs; the memos merely display
    // them.
    lEdit->setReadOnly(true);
    lEdit->setMaximumHeight(80);
    return lEdit;
  };
  edCustomerNumber = new QLineEdit();
  edCustomerNumber->setReadOnly(true);
  btChangeCustomerNumber = new QPushButton(QStringLiteral("..."));
  // Rows with a bare label have no member for it. SetLangStrings reaches the label through the
  // field and sets its text.
  lForm->addRow(new QLabel(), lWithButton(edCustomerNumber, btChangeCustomerNumber));
  LaProjektName = new QLabel();
  edProjectName = new QLineEdit();
  lForm->addRow(LaProjektName, edProjectName);
  meCompanyAddress = lMemo();
  lForm->addRow(new QLabel(), meCompanyAddress);
  meDeliveryAddress = lMemo();
  btChangeDeliveryAddress = new QPushButton(QStringLiteral("..."));
  lForm->addRow(new QLabel(), lWithButton(meDeliveryAddress, btChangeDeliveryAddress));
  meKorvaneContact = lMemo();
  btChangeKorvaneContact = new QPushButton(QStringLiteral("..."));
  lForm->addRow(new QLabel(), lWithButton(meKorvaneContact, btChangeKorvaneContact));
  meCustomerContact = lMemo();
  btChangeCustomerContact = new QPushButton(QStringLiteral("..."));
  lForm->addRow(new QLabel(), lWithButton(meCustomerContact, btChangeCustomerContact));
  lLayout->addLayout(lForm);
  auto* lButtons = new QHBoxLayout();
  btRepairOrderHeaderHelp = new QPushButton();
  btRepairOrderHeaderBack = new QPushButton();
  lButtons->addWidget(btRepairOrderHeaderHelp);
  lButtons->addStretch();
  lButtons->addWidget(btRepairOrderHeaderBack);
  lLayout->addLayout(lButtons);
  pcOrderCheck->addWidget(tsRepairOrderHeader);

  // textEdited reports the user's typing but not setText, so filling the page does not write back
  // to the order. The vLoadMode check holds off edits during a load as well.
  connect(edProjectName, &QLineEdit::textEdited, this, [this](const QString& pText) {
    if (vLoadMode || !vSession || !vSession->Order()) return;
    ApplyCheckProjectName(*vSession->Order(), pText);
  });
  connect(btChangeCustomerNumber, &QPushButton::clicked, this, [this] { ChangeCustomerNumber(); });
  connect(btChangeDeliveryAddress, &QPushButton::clicked, this, [this] { ChangeDeliveryAddress(); });
  connect(btChangeCustomerContact, &QPushButton::clicked, this, [this] { ChangeCustomerContact(); });
  connect(btChangeKorvaneContact, &QPushButton::clicked, this, [this] { ChangeKorvaneContact(); });
  connect(btRepairOrderHeaderHelp, &QPushButton::clicked, this,
          [] { tHelpController::ShowHelp(kHelpContext); });
  // Going back runs a new analysis, which is how changes made on this page reach the overview.
  connect(btRepairOrderHeaderBack, &QPushButton::clicked, this, [this] { SetFirstPage(); });
}

namespace {

// One repair page's frame: title, the two radio buttons with the execute
// button, the manual panel with its list, the bottom buttons.
struct TRepairPage {
  // The struct just passes pointers back to the caller. Page has no parent until it is added to
  // the stack, and the two layouts already belong to the page's widgets.
  QWidget* Page;
  QLabel* Title;
  QVBoxLayout* Manual;
  QHBoxLayout* Bottom;
};

// Creates the frame shared by the quantity, date and merge pages. The radio buttons, the execute
// button and the panel are stored in the caller's members, while the rest comes back in the struct
// for the caller to fill.
TRepairPage MakeRepairPage(QRadioButton*& pAutomatic, QRadioButton*& pManual, QPushButton*& pExecute,
                           QWidget*& pPanel) {
  TRepairPage lPage;
  lPage.Page = new QWidget();
  auto* lLayout = new QVBoxLayout(lPage.Page);
  lPage.Title = new QLabel();
  lLayout->addWidget(lPage.Title);
  auto* lAutomatic = new QHBoxLayout();
  pAutomatic = new QRadioButton();
  // Nothing is connected yet, so this does not call UpdateModes, which would touch pages not built
  // so far.
  pAutomatic->setChecked(true);
  pExecute = new QPushButton();
  lAutomatic->addWidget(pAutomatic);
  lAutomatic->addStretch();
  lAutomatic->addWidget(pExecute);
  lLayout->addLayout(lAutomatic);
  // Both radio buttons end up as children of the page, and Qt makes such siblings exclusive by
  // default. No button group is needed, but a further radio button placed directly on the page
  // would join them.
  pManual = new QRadioButton();
  lLayout->addWidget(pManual);
  pPanel = new QWidget();
  lPage.Manual = new QVBoxLayout(pPanel);
  lPage.Manual->setContentsMargins(0, 0, 0, 0);
  lLayout->addWidget(pPanel, 1);
  lPage.Bottom = new QHBoxLayout();
  lLayout->addLayout(lPage.Bottom);
  return lPage;
}

}  // namespace

void TFoOrderCheckAssistant::BuildMinQtyPage() {
  TRepairPage lPage = MakeRepairPage(rbRepairMinOrderQtyAutomatic, rbRepairMinOrderQtyManual,
                                     btRepairMinOrderQtyAutomatic, paRepairMinOrderQtyManual);
  tsRepairMinOrderQty = lPage.Page;
  // The title has no member of its own. SetLangStrings finds it by this name and uses the result
  // without a null check, so the two strings must stay equal.
  lPage.Title->setObjectName(QStringLiteral("LaRepMinOrderQtyTitle"));
  // The columns listed here are the identifying ones, which the delegate underlines.
  cxTLMinOrderQty =
      MakeList(vMinQtyModel.get(), {TOrderCheckMinQtyModel::colPosition, TOrderCheckMinQtyModel::colPartNo});
  cxTLMinOrderQty->setRootIsDecorated(false);
  lPage.Manual->addWidget(cxTLMinOrderQty);
  btRepairMinOrderQtyHelp = new QPushButton();
  btRepairMinOrderQtyBack = new QPushButton();
  lPage.Bottom->addWidget(btRepairMinOrderQtyHelp);
  lPage.Bottom->addStretch();
  lPage.Bottom->addWidget(btRepairMinOrderQtyBack);
  pcOrderCheck->addWidget(tsRepairMinOrderQty);
  // Listening to one radio button is enough: choosing the manual one switches this one off, which
  // also emits toggled.
  connect(rbRepairMinOrderQtyAutomatic, &QRadioButton::toggled, this, [this] { UpdateModes(); });
  connect(btRepairMinOrderQtyAutomatic, &QPushButton::clicked, this,
          [this] { RunAction(ocaRepairMinOrderQty); });
  connect(btRepairMinOrderQtyHelp, &QPushButton::clicked, this,
          [] { tHelpController::ShowHelp(kHelpContext); });
  connect(btRepairMinOrderQtyBack, &QPushButton::clicked, this, [this] { SetFirstPage(); });
}

void TFoOrderCheckAssistant::BuildDatePage() {
  TRepairPage lPage = MakeRepairPage(rbRepairReqDeliveryDateAutomatic, rbRepairReqDeliveryDateManual,
                                     btRepairReqDeliveryDateAutomatic, paRepairReqDeliveryDateManual);
  tsRepairReqDeliveryDate = lPage.Page;
  // SetLangStrings looks the title up by this name, as on the quantity page.
  lPage.Title->setObjectName(QStringLiteral("LaRepReqDeliveryDateTitle"));
  cxTLReqDeliveryDate =
      MakeList(vDateModel.get(), {TOrderCheckDateModel::colPosition, TOrderCheckDateModel::colPartNo});
  cxTLReqDeliveryDate->setRootIsDecorated(false);
  lPage.Manual->addWidget(cxTLReqDeliveryDate);
  btRepairReqDeliveryDateHelp = new QPushButton();
  btRepairReqDeliveryDateBack = new QPushButton();
  lPage.Bottom->addWidget(btRepairReqDeliveryDateHelp);
  lPage.Bottom->addStretch();
  lPage.Bottom->addWidget(btRepairReqDeliveryDateBack);
  pcOrderCheck->addWidget(tsRepairReqDeliveryDate);
  connect(rbRepairReqDeliveryDateAutomatic, &QRadioButton::toggled, this, [this] { UpdateModes(); });
  connect(btRepairReqDeliveryDateAutomatic, &QPushButton::clicked, this,
          [this] { RunAction(ocaRepairReqDeliveryDate); });
  connect(btRepairReqDeliveryDateHelp, &QPushButton::clicked, this,
          [] { tHelpController::ShowHelp(kHelpContext); });
  connect(btRepairReqDeliveryDateBack, &QPushButton::clicked, this, [this] { SetFirstPage(); });
}

void TFoOrderCheckAssistant::BuildMergePage() {
  TRepairPage lPage = MakeRepairPage(rbMergePositionsAutomatic, rbMergePositionsManual,
                                     btMergePositionsAutomatic, paMergePositionsManual);
  tsMergePositions = lPage.Page;
  lPage.Title->setObjectName(QStringLiteral("LaMergePositionsTitle"));
  cxTLMergePositions =
      MakeList(vMergeModel.get(), {TOrderCheckMergeModel::colPosition, TOrderCheckMergeModel::colPartNo});
  // Groups stay open.
  cxTLMergePositions->setItemsExpandable(false);
  // Together with items that cannot be expanded by the user, this leaves no branch controls on the
  // groups.
  cxTLMergePositions->setRootIsDecorated(false);
  // Should a group be collapsed by other means, it is opened again at once.
  connect(cxTLMergePositions, &QTreeView::collapsed, cxTLMergePositions, &QTreeView::expand);
  // A reset drops the expansion state, so the groups are opened anew whenever the model is reset.
  // The view connected its own reset handler earlier, in setModel, and so runs it first; in the
  // reverse order the groups would end up closed.
  connect(vMergeModel.get(), &QAbstractItemModel::modelReset, cxTLMergePositions, &QTreeView::expandAll);
  lPage.Manual->addWidget(cxTLMergePositions);
  btMergePositionsManual = new QPushButton();
  auto* lManualRow = new QHBoxLayout();
  lManualRow->addStretch();
  lManualRow->addWidget(btMergePositionsManual);
  lPage.Manual->addLayout(lManualRow);
  btMergePositionsBack = new QPushButton();
  lPage.Bottom->addStretch();
  lPage.Bottom->addWidget(btMergePositionsBack);
  pcOrderCheck->addWidget(tsMergePositions);
  connect(rbMergePositionsAutomatic, &QRadioButton::toggled, this, [this] { UpdateModes(); });
  // Automatic merging is the manual action with every group ticked beforehand: RunAction reads the
  // selection from the model, so the ticks must be set first.
  connect(btMergePositionsAutomatic, &QPushButton::clicked, this, [this] {
    vMergeModel->SetAllChecked(true);
    RunAction(ocaMergePositions);
  });
  // Runs with the ticks as they stand in the list.
  connect(btMergePositionsManual, &QPushButton::clicked, this, [this] { RunAction(ocaMergePositions); });
  connect(btMergePositionsBack, &QPushButton::clicked, this, [this] { SetFirstPage(); });
}

// In automatic mode a page shows its execute button and disables the list panel; in manual mode it
// is the other way round. The merge page has a second button for the manual mode, as its ticks
// take effect just when that button is pressed.
void TFoOrderCheckAssistant::UpdateModes() {
  const bool lQtyAuto = rbRepairMinOrderQtyAutomatic->isChecked();
  btRepairMinOrderQtyAutomatic->setVisible(lQtyAuto);
  paRepairMinOrderQtyManual->setEnabled(!lQtyAuto);
  const bool lDateAuto = rbRepairReqDeliveryDateAutomatic->isChecked();
  btRepairReqDeliveryDateAutomatic->setVisible(lDateAuto);
  paRepairReqDeliveryDateManual->setEnabled(!lDateAuto);
  const bool lMergeAuto = rbMergePositionsAutomatic->isChecked();
  btMergePositionsAutomatic->setVisible(lMergeAuto);
  btMergePositionsManual->setVisible(!lMergeAuto);
  paMergePositionsManual->setEnabled(!lMergeAuto);
}

// ---- texts -----------------------------------------------------------------------------

void TFoOrderCheckAssistant::SetLangStrings() {
  // Sets the texts for the current hook. It can be called repeatedly, and must be called again
  // after OnGetLString is replaced, because the widgets keep the strings they were given.
  setWindowTitle(Text("IDORDERCHECK_Title", "Auftragsprüfung"));
  LaProblemsCritical->setText(Text("IDORDERCHECK_ProblemsCriticalTitle", "kritische Fehler"));
  LaProblemsRelevant->setText(Text("IDORDERCHECK_ProblemsRelevantTitle", "wichtige Warnungen"));
  LaOptionalChanges->setText(Text("IDORDERCHECK_OptionalChangesTitle", "optionale Hinweise"));
  LaHeaderdataError->setText(
      Text("IDORDERCHECK_HeaderDataErrorInfo",
           "Fehlende oder unvollständige Daten: Besteller- / Lieferanschrift, Kontakt, "
           "Korvane-Kontakt"));
  LaMinOrderQtyError->setText(Text("IDORDERCHECK_MinOrderQtyErrorInfo",
                                   "Bei mindestens einer Position ist die Bestellmenge kein Vielfaches der "
                                   "Mindestbestellmenge"));
  LaReqDeliveryDateError->setText(
      Text("IDORDERCHECK_ReqDeliveryDateErrorInfo",
           "Der Auftrags-Wunschliefertermin oder einzelne Positionswunschliefertermine "
           "sind nicht haltbar"));
  LaArticlePricesNotUpToDateError->setText(Text("IDORDERCHECK_ArticlePricesNotUpToDate",
                                                "Die Artikelpreise sind nicht alle auf dem aktuellem Stand"));
  LaMergePositions->setText(Text("IDORDERCHECK_MergePositionsInfo",
                                 "Positionen mit gleichem Inhalt können zusammengefasst werden"));
  // The line break is reduced to a single line feed after the lookup, so the translated text is
  // treated like the default.
  LaNoProblems->setText(
      Text("IDORDERCHECK_NoProblems",
           "Die Auftragsprüfung wurde ohne Fehler beendet.\r\nSie können den Bestellvorgang "
           "fortsetzen.")
          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  const QString lRepair = Text("IDORDERCHECK_Repair", "Beheben");
  for (QPushButton* lButton : {btRepairHeader, btRepairMinOrderQty, btRepairReqDeliveryDate,
                               btRepairArticlePrices, btMergePositions})
    lButton->setText(lRepair);
  const QString lExecute = Text("IDORDERCHECK_Execute", "Ausführen");
  for (QPushButton* lButton : {btRepairMinOrderQtyAutomatic, btRepairReqDeliveryDateAutomatic,
                               btMergePositionsAutomatic, btMergePositionsManual})
    lButton->setText(lExecute);
  const QString lAutomatic = Text("IDORDERCHECK_RepairAutomatic", "Automatisch");
  const QString lManual = Text("IDORDERCHECK_RepairManual", "Manuell");
  for (QRadioButton* lButton :
       {rbRepairMinOrderQtyAutomatic, rbRepairReqDeliveryDateAutomatic, rbMergePositionsAutomatic})
    lButton->setText(lAutomatic);
  for (QRadioButton* lButton :
       {rbRepairMinOrderQtyManual, rbRepairReqDeliveryDateManual, rbMergePositionsManual})
    lButton->setText(lManual);
  const QString lBack = Text("IDBUTTON_OK", "OK");
  for (QPushButton* lButton :
       {btRepairOrderHeaderBack, btRepairMinOrderQtyBack, btRepairReqDeliveryDateBack, btMergePositionsBack})
    lButton->setText(lBack);
  const QString lHelp = Text("IDBUTTON_HELP", "Hilfe");
  for (QPushButton* lButton :
       {btHelp, btRepairOrderHeaderHelp, btRepairMinOrderQtyHelp, btRepairReqDeliveryDateHelp})
    lButton->setText(lHelp);
  btOK->setText(Text("IDBUTTON_Continue", "Weiter"));
  btCancel->setText(Text("IDBUTTON_Cancel", "Abbrechen"));
  LaRepOrderHeaderTitle->setText(
      Text("IDORDERCHECK_RepOrderHeaderTitle", "Bestell- und Lieferdaten vervollständigen"));
  // The titles are found by the object names given in the Build methods.
  tsRepairMinOrderQty->findChild<QLabel*>(QStringLiteral("LaRepMinOrderQtyTitle"))
      ->setText(Text("IDORDERCHECK_RepMinOrderQtyTitle", "Bestellmengen anpassen"));
  tsRepairReqDeliveryDate->findChild<QLabel*>(QStringLiteral("LaRepReqDeliveryDateTitle"))
      ->setText(Text("IDORDERCHECK_RepReqDeliveryDateTitle", "Wunschliefertermine anpassen"));
  tsMergePositions->findChild<QLabel*>(QStringLiteral("LaMergePositionsTitle"))
      ->setText(Text("IDORDERCHECK_MergePositionsTitle", "Bestellpositionen zusammenfassen"));
  LaProjektName->setText(Text("IDORDERCHECK_ProjectName", "Projektkennzeichen"));
  // The header page holds a single form layout, so a search by type finds the right one.
  auto* lForm = tsRepairOrderHeader->findChild<QFormLayout*>();
  // Finds the label of a field's row. A field with a button sits in a box, and the form knows the
  // box, not the field: edCustomerNumber has the box as parent, so the box is looked up, while
  // meCompanyAddress has the page itself as parent and is looked up directly.
  const auto lLabel = [lForm](QWidget* pField, const QString& pText) {
    QWidget* lBox = pField->parentWidget() && pField->parentWidget() != lForm->parentWidget()
                        ? pField->parentWidget()
                        : pField;
    if (auto* lLabelWidget = qobject_cast<QLabel*>(lForm->labelForField(lBox))) lLabelWidget->setText(pText);
  };
  lLabel(edCustomerNumber, Text("IDORDERCHECK_CustomerNumber", "Kundennummer"));
  lLabel(meCompanyAddress, Text("IDORDERCHECK_CompanyAddress", "Firmenanschrift"));
  lLabel(meDeliveryAddress, Text("IDORDERCHECK_DeliverAddress", "Lieferanschrift"));
  lLabel(meKorvaneContact, Text("IDORDERCHECK_KorvaneContact", "Korvane-Ansprechpartner"));
  lLabel(meCustomerContact, Text("IDORDERCHECK_CustomerContact", "Kundenkontakt"));
  // The models get the same hook as the form. In the constructor it is still unbound.
  for (TOrderCheckModelBase* lModel :
       std::initializer_list<TOrderCheckModelBase*>{vMinQtyModel.get(), vDateModel.get(), vMergeModel.get()})
    lModel->LString = OnGetLString;
}

// ---- wizard ----------------------------------------------------------------------------

bool TFoOrderCheckAssistant::Init(TLMRBaseDataController* pBasedataController) {
  // A null controller is accepted: the hook and dialogs then stay as they are, and just the format
  // functions and texts are set.
  vBasedataController = pBasedataController;
  if (pBasedataController) {
    TLMRBaseDataController* lRoot = pBasedataController;
    OnGetLString = lRoot->LStringHook();
    // The customer controller may be missing, and so may its base data. The two are tested
    // separately, so the choice dialogs can be bound even when loading a customer is not possible.
    TLMRCustomerBaseDataController* lCustomers =
        lRoot->CustomerDataController() ? lRoot->CustomerDataController()->CustomerData() : nullptr;
    TLMRCustomerDataController* lCustomerData = lRoot->CustomerDataController();
    if (lCustomerData) {
      // The functions keep plain pointers into the controller, which therefore has to outlive
      // their use by this dialog. A hook left unbound makes the matching Change method return
      // without effect.
      Dialogs.SelectCustomerNumber = [lCustomerData](QPoint pAt) {
        return DialogSelectCustomerNumber(*lCustomerData, pAt.x(), pAt.y());
      };
      Dialogs.SelectDeliveryAddress = [lCustomerData](QPoint pAt, const QString& pNumber,
                                                      tCustomerAddress& pData) {
        return DialogSelectCustomerAddress(*lCustomerData, pAt.x(), pAt.y(), pNumber, pData);
      };
      Dialogs.SelectCustomerContact = [lCustomerData](QPoint pAt, const QString& pNumber,
                                                      TCustomerContact& pData) {
        return DialogSelectCustomerContact(*lCustomerData, pAt.x(), pAt.y(), pNumber, pData);
      };
    }
    if (lCustomers)
      Dialogs.LoadCustomerBasedata = [lCustomers](const QString& pNumber, TLMRCustomerBaseData& pData) {
        return lCustomers->LoadCustomerBasedata(pNumber, pData);
      };
    if (lRoot->KorvaneContactPartnerController())
      Dialogs.SelectKorvaneContact = [this, lRoot](TKorvaneContactPartner& pData) {
        // The country is derived from the current region and stays blank without a currency
        // controller. It is passed to the dialog twice below.
        const QString lCountry =
            lRoot->LMRCountryCurrencyController()
                ? lRoot->LMRCountryCurrencyController()->GetLKZfromCountryISO(lRoot->CurrentRegion())
                : QString();
        TKorvaneContactPartner* lChosen =
            ContactDialog(*lRoot->KorvaneContactPartnerController(), this, lCountry, lCountry,
                          lRoot->CurrentDataLanguage(), lRoot->LStringHook());
        // A null choice means that nothing was selected and gives false; otherwise the result is
        // that of copying the choice into pData.
        return lChosen && pData.LoadFrom(lChosen);
      };
  }
  // Goes through the member, so the models use the form's formatter and with it the hook bound
  // above. The merge model is given no format function.
  const TOrderCheckFormatFunc lFormat = [this](const QString& pData, const QString& pMask) {
    return vDataViewFormatter->Format(pData, pMask);
  };
  vMinQtyModel->Format = lFormat;
  vDateModel->Format = lFormat;
  // Needed a second time, now that the controller's hook is bound.
  SetLangStrings();
  return true;
}

void TFoOrderCheckAssistant::SetSession(TOrderCheckSession* pSession) {
  // The session is kept as a plain pointer and not deleted here. Null is allowed and detaches the
  // models too. Nothing is analysed until SetFirstPage is called.
  vSession = pSession;
  for (TOrderCheckModelBase* lModel :
       std::initializer_list<TOrderCheckModelBase*>{vMinQtyModel.get(), vDateModel.get(), vMergeModel.get()})
    lModel->Session = pSession;
  // Any text other than "0" counts as needed. Without a session the field and its label are
  // hidden.
  const bool lProjectName = pSession && pSession->Context().ProjectNameIsNeeded != QLatin1String("0");
  LaProjektName->setVisible(lProjectName);
  edProjectName->setVisible(lProjectName);
}

bool TFoOrderCheckAssistant::SetFirstPage() {
  // Returns false without a session, leaving page and lists untouched, and also when the analysis
  // fails.
  if (!vSession) return false;
  // Covers both the analysis and the filling, so that neither is taken for a user's edit of the
  // project name.
  vLoadMode = true;
  // After a failed analysis the lists and overview lines keep their former content; the wizard
  // still goes to the overview.
  const bool lDone = vSession->Analyse();
  if (lDone) {
    const TOrderCheckResult& lResult = vSession->Result();
    vMinQtyModel->SetRows(lResult.MinQtyRows);
    vDateModel->SetRows(lResult.DateRows);
    vMergeModel->SetGroups(lResult.MergeGroups);
    if (lResult.HeaderProblem) FillOrderHeaderData();
    // Columns can be fitted only after the new rows are in place, since the width is measured from
    // the content.
    for (QTreeView* lView : {cxTLMinOrderQty, cxTLReqDeliveryDate, cxTLMergePositions})
      for (int i = 0; i < lView->model()->columnCount(); ++i) lView->resizeColumnToContents(i);
  }
  vLoadMode = false;
  pcOrderCheck->setCurrentWidget(tsOverview);
  // Comes last because it may click OK and so end the dialog.
  if (lDone) SetOverview(vSession->Overview());
  return lDone;
}

void TFoOrderCheckAssistant::SetOverview(const TOrderCheckOverview& pView) {
  // Shows exactly what the session's overview says; a line's label and its button share one flag,
  // so a repair cannot be started for a problem that is not listed.
  LaProblemsCritical->setVisible(pView.CriticalTitle);
  LaHeaderdataError->setVisible(pView.HeaderLine);
  btRepairHeader->setVisible(pView.HeaderLine);
  LaMinOrderQtyError->setVisible(pView.MinQtyLine);
  btRepairMinOrderQty->setVisible(pView.MinQtyLine);
  LaProblemsRelevant->setVisible(pView.RelevantTitle);
  LaReqDeliveryDateError->setVisible(pView.DateLine);
  btRepairReqDeliveryDate->setVisible(pView.DateLine);
  LaArticlePricesNotUpToDateError->setVisible(pView.PriceLine);
  btRepairArticlePrices->setVisible(pView.PriceLine);
  LaOptionalChanges->setVisible(pView.OptionalTitle);
  LaMergePositions->setVisible(pView.MergeLine);
  btMergePositions->setVisible(pView.MergeLine);
  paNoError->setVisible(pView.NoError);
  btOK->setEnabled(pView.OKEnabled);
  // Nothing left to repair: a shown wizard confirms itself.
  if (pView.NoError && isVisible()) btOK->click();
}

// The state is read from the panel that SetOverview shows or hides. isHidden reports the panel's
// own flag, whereas isVisible would be false as long as the dialog is not open, and Execute asks
// before that.
bool TFoOrderCheckAssistant::GetIsErrorFree() const { return !paNoError->isHidden(); }

// Runs the dialog and tells whether it was accepted. An order already found free of problems is
// confirmed without the user's help.
bool TFoOrderCheckAssistant::Execute() {
  pcOrderCheck->setCurrentWidget(tsOverview);
  // SetOverview clicks OK just in a shown wizard, so an analysis done before Execute is handled
  // here. The click waits for the event loop that exec starts; made right now, it would come
  // before exec and the dialog would still open and stay.
  if (GetIsErrorFree())
    QTimer::singleShot(0, this, [this] {
      // Asked again because the state may have changed before the timer fires.
      if (GetIsErrorFree()) btOK->click();
    });
  return exec() == QDialog::Accepted;
}

// Runs one repair in the session and then analyses again. Only merging needs the ticked groups;
// the other actions get an empty selection.
void TFoOrderCheckAssistant::RunAction(int pAction) {
  if (!vSession) return;
  if (!vSession->RunAction(pAction, pAction == ocaMergePositions ? vMergeModel->Selection()
                                                                 : std::vector<TOrderCheckMergeSelection>()))
    TLogInfo::AddLog(QStringLiteral("Order check: action %1 did not complete").arg(pAction));
  // Done after a failure as well, so the overview shows the order as the action left it.
  SetFirstPage();
}

void TFoOrderCheckAssistant::ShowError(const QString& pText) {
  // A bound hook takes the place of the message box, so no second modal window is opened.
  if (OnShowError) {
    OnShowError(pText);
    return;
  }
  ShowMessageBox(this, pText, windowTitle(), mbtOK, {Text("IDBUTTON_OK", "OK")});
}

// ---- header page -----------------------------------------------------------------------

void TFoOrderCheckAssistant::FillOrderHeaderData() {
  if (!vSession || !vSession->Order()) return;
  // The former state is restored instead of simply set to false: SetFirstPage calls this while
  // loading, and its load mode must last until it has finished.
  const bool lOldLoadMode = vLoadMode;
  vLoadMode = true;
  const TSCOrderHeader* lHeader = vSession->Order()->OrderHeader();
  edCustomerNumber->setText(lHeader->CustomerNumber.vValue);
  edProjectName->setText(lHeader->ProjectID.vValue);
  meCompanyAddress->setPlainText(lHeader->CompanyAddress.CompleteText());
  meDeliveryAddress->setPlainText(lHeader->DeliveryAddress.CompleteText());
  meKorvaneContact->setPlainText(lHeader->KorvaneContact.CompleteText(false));
  meCustomerContact->setPlainText(lHeader->CustomerContact.CompleteText());
  vLoadMode = lOldLoadMode;
}

// Marks the header as changed and shows the new values. Callers have already checked the session
// and the order, so there is no check here. The analysis is left to the back button.
void TFoOrderCheckAssistant::HeaderChanged() {
  vSession->Order()->OrderHeader()->SetModified(true);
  FillOrderHeaderData();
}

void TFoOrderCheckAssistant::ChangeCustomerNumber() {
  // Both functions are required, since a number alone is not enough to fill the header.
  if (!vSession || !vSession->Order() || !Dialogs.SelectCustomerNumber || !Dialogs.LoadCustomerBasedata)
    return;
  const QString lNumber = Dialogs.SelectCustomerNumber(BelowOf(btChangeCustomerNumber));
  // An empty number means that no customer was chosen.
  if (lNumber.isEmpty()) return;
  TLMRCustomerBaseData lData;
  // The data is loaded into a local object first, so a failure leaves the header exactly as it
  // was.
  if (!Dialogs.LoadCustomerBasedata(lNumber, lData)) {
    TLogInfo::AddLog(
        QStringLiteral("Order check: the base data of customer %1 could not be loaded").arg(lNumber));
    return;
  }
  TSCOrderHeader* lHeader = vSession->Order()->OrderHeader();
  // A new customer replaces the price group, both addresses and both contacts as well. A delivery
  // address or contact chosen earlier on this page is thereby overwritten, so the customer has to
  // be chosen first.
  lHeader->CustomerNumber.SetValue(lData.Number().Number());
  lHeader->CustomerPriceGroup.SetValue(lData.Number().PriceGroup());
  lHeader->CompanyAddress.LoadFrom(&lData.Company());
  lHeader->DeliveryAddress.LoadFrom(&lData.DeliveryAddress());
  lHeader->CustomerContact.LoadFrom(&lData.Contact());
  lHeader->KorvaneContact.LoadFrom(&lData.KorvaneContact());
  HeaderChanged();
}

void TFoOrderCheckAssistant::ChangeDeliveryAddress() {
  if (!vSession || !vSession->Order() || !Dialogs.SelectDeliveryAddress) return;
  TSCOrderHeader* lHeader = vSession->Order()->OrderHeader();
  tCustomerAddress lAddress;
  // The choice is made for the customer number now in the header and goes into a local object;
  // when the dialog returns false, the header is neither changed nor marked as modified.
  if (!Dialogs.SelectDeliveryAddress(BelowOf(btChangeDeliveryAddress), lHeader->CustomerNumber.vValue,
                                     lAddress))
    return;
  lHeader->DeliveryAddress.LoadFrom(&lAddress);
  HeaderChanged();
}

void TFoOrderCheckAssistant::ChangeCustomerContact() {
  if (!vSession || !vSession->Order() || !Dialogs.SelectCustomerContact) return;
  TSCOrderHeader* lHeader = vSession->Order()->OrderHeader();
  TCustomerContact lContact;
  // As for the delivery address, the contact is chosen for the header's current customer number
  // and taken over only on success.
  if (!Dialogs.SelectCustomerContact(BelowOf(btChangeCustomerContact), lHeader->CustomerNumber.vValue,
                                     lContact))
    return;
  lHeader->CustomerContact.LoadFrom(&lContact);
  HeaderChanged();
}

// Needs neither the customer number nor a screen position: the bound function opens its dialog
// with this form as parent and takes the country from the controller.
void TFoOrderCheckAssistant::ChangeKorvaneContact() {
  if (!vSession || !vSession->Order() || !Dialogs.SelectKorvaneContact) return;
  TKorvaneContactPartner lContact;
  if (!Dialogs.SelectKorvaneContact(lContact)) return;
  vSession->Order()->OrderHeader()->KorvaneContact.LoadFrom(&lContact);
  HeaderChanged();
}
