/*
 * Edits the text format of two groups, plain text and CSV, which share one set of code through
 * TGroup. SetLangstrings fills the combo boxes, so it has to run before LoadSettings can select
 * entries. The first entry of the quote and divider lists is a translated caption; Show and
 * ValueOf translate between it and the stored value. User changes run through CheckSeparators,
 * while vLoading keeps that check quiet as the code itself refills or loads the boxes.
 */
#include "shell/ui/FraSettingsImportExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "foundation/ui/FoMessageBox.h"

namespace {

const QString kQuote = QStringLiteral("\"");

// The first entry of a list stands for a value shown by a caption.
QString ValueOf(const QComboBox* pCombo, const QString& pFirstValue) {
  // The shown text decides, not the index, so typed text counts too. In the divider list
  // "[Tabulator]" gives kTab, while ";" comes back as it is.
  const QString lText = pCombo->currentText();
  return lText == pCombo->itemText(0) ? pFirstValue : lText;
}

// A stored value is the first entry for pFirstValue, its entry when the
// list has one, else put in as text.
void Show(QComboBox* pCombo, const QString& pValue, const QString& pFirstValue) {
  // findText gives -1 for a value the list lacks, for example "|" as field divider; that value
  // then goes in as free text.
  const int lIndex =
      pValue == pFirstValue ? 0 : pCombo->findText(pValue, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // Selecting -1 empties the edit line, so the free text has to be set after it and not before.
  pCombo->setCurrentIndex(lIndex);
  if (lIndex < 0) pCombo->setEditText(pValue);
}

}  // namespace

TFraSettingsImportExport::TFraSettingsImportExport(QWidget* pParent) : TfraSettingsTemplate(pParent) {
  setObjectName(QStringLiteral("FraSettingsImportExport"));
  // Taken once here; the decimal list, the load default and the conflict check all use this copy,
  // so they agree even if the default locale changes later.
  vDecimalSeparator = QLocale().decimalPoint();
  grText = MakeGroup("grText");
  grCSV = MakeGroup("grCSV");
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(grText.vBox);
  lLayout->addWidget(grCSV.vBox);
  lLayout->addStretch(1);
}

TFraSettingsImportExport::TGroup TFraSettingsImportExport::MakeGroup(const char* pName) {
  TGroup lGroup{};
  lGroup.vBox = new QGroupBox(this);
  lGroup.vBox->setObjectName(QString::fromLatin1(pName));
  auto lCombo = [&](const char* pComboName) {
    auto* lCombo = new QComboBox(lGroup.vBox);
    lCombo->setObjectName(QString::fromLatin1(pComboName));
    lCombo->setEditable(true);
    // Typed text must not become a list entry: the code relies on fixed positions, such as 0 for
    // the caption and 1 for the replacement decimal separator.
    lCombo->setInsertPolicy(QComboBox::NoInsert);
    lCombo->setMinimumWidth(140);
    return lCombo;
  };
  lGroup.laTextDelimiter = new QLabel(lGroup.vBox);
  lGroup.coTextDelimiter = lCombo("coTextDelimiter");
  lGroup.laFieldDivider = new QLabel(lGroup.vBox);
  lGroup.coFieldDivider = lCombo("coFieldDivider");
  lGroup.laDecimalSeparator = new QLabel(lGroup.vBox);
  lGroup.coDecimalSeparator = lCombo("coDecimalSeparator");
  lGroup.ckShowHeader = new QCheckBox(lGroup.vBox);
  lGroup.ckShowHeader->setObjectName(QStringLiteral("ckShowHeader"));
  auto* lGrid = new QGridLayout(lGroup.vBox);
  int lRow = 0;
  for (const auto& [lLabel, lBox] : {std::pair{lGroup.laTextDelimiter, lGroup.coTextDelimiter},
                                     std::pair{lGroup.laFieldDivider, lGroup.coFieldDivider},
                                     std::pair{lGroup.laDecimalSeparator, lGroup.coDecimalSeparator}}) {
    lLabel->setBuddy(lBox);
    lGrid->addWidget(lLabel, lRow, 0);
    lGrid->addWidget(lBox, lRow++, 1);
  }
  lGrid->addWidget(lGroup.ckShowHeader, lRow, 0, 1, 2);
  lGrid->setColumnStretch(2, 1);

  // The entry the user leaves is checked against the other one.
  const bool lCSV = qstrcmp(pName, "grCSV") == 0;
  for (QComboBox* lBox : {lGroup.coFieldDivider, lGroup.coDecimalSeparator}) {
    const bool lDivider = lBox == lGroup.coFieldDivider;
    // Picks the member group when the check runs. Capturing lGroup by reference would dangle,
    // because it is a local that is returned by value.
    auto lCheck = [this, lCSV, lDivider] { CheckSeparators(lCSV ? grCSV : grText, lDivider); };
    // activated comes from a choice by the user and not from setCurrentIndex, so replacing an
    // entry in code does not start the check again.
    connect(lBox, &QComboBox::activated, this, lCheck);
    // Covers typed text, which is checked when the user presses Enter or leaves the box, not at
    // each key.
    connect(lBox->lineEdit(), &QLineEdit::editingFinished, this, lCheck);
  }
  return lGroup;
}

bool TFraSettingsImportExport::Init(TLMRSettingsController* pData) {
  // Fills the lists first; on empty lists there would be no entry for the loaded values to select.
  SetLangstrings();
  StartWith(pData);
  return true;
}

void TFraSettingsImportExport::FillLists(TGroup& pGroup) {
  // Keeps the user's choice across a change of language. An entry is found again by its index,
  // since its caption may read differently now: index 0 stays the tabulator under any caption.
  // With index -1 the text itself is put back, and if that is empty too, as on the first fill,
  // entry 0 is selected.
  const auto lRefill = [](QComboBox* pCombo, const QStringList& pItems) {
    const QString lText = pCombo->currentText();
    const int lIndex = pCombo->currentIndex();
    pCombo->clear();
    pCombo->addItems(pItems);
    pCombo->setCurrentIndex(lIndex < 0 ? 0 : lIndex);
    if (lIndex < 0 && !lText.isEmpty()) {
      pCombo->setCurrentIndex(-1);
      pCombo->setEditText(lText);
    }
  };
  lRefill(pGroup.coTextDelimiter,
          {GetLString("IDSETTINGS_TextDelimiterNone", "[keines]"), kQuote, QStringLiteral("'")});
  lRefill(pGroup.coFieldDivider, {GetLString("IDSETTINGS_FieldDividerTabulator", "[Tabulator]"),
                                  QStringLiteral(";"), QStringLiteral(",")});
  lRefill(pGroup.coDecimalSeparator, TSettingsImportExportValues::DecimalSeparatorChoices(vDecimalSeparator));
}

void TFraSettingsImportExport::SetLangstrings() {
  // Clearing and refilling pass through states where divider and decimal separator may be equal;
  // the flag keeps CheckSeparators from acting on them.
  vLoading = true;
  grText.vBox->setTitle(GetLString("IDSETTINGS_ImportExport_TextTitle", "Text Import / Export"));
  grCSV.vBox->setTitle(GetLString("IDSETTINGS_ImportExport_CSVTitle", "CSV Import / Export"));
  for (TGroup* lGroup : {&grText, &grCSV}) {
    lGroup->laTextDelimiter->setText(
        GetLString("IDSETTINGS_ImportExport_TextDelimiterCaption", "Textanführungszeichen"));
    lGroup->laFieldDivider->setText(
        GetLString("IDSETTINGS_ImportExport_FieldDivider_Caption", "Feldtrennzeichen"));
    lGroup->laDecimalSeparator->setText(
        GetLString("IDSETTINGS_ImportExport_DecimalSign_Caption", "Dezimaltrennzeichen"));
    lGroup->ckShowHeader->setText(
        GetLString("IDSETTINGS_ImportExport_ShowHeaderCaption", "Die erste Zeile enthält Feldnamen"));
    FillLists(*lGroup);
  }
  vLoading = false;
}

void TFraSettingsImportExport::LoadGroup(TGroup& pGroup, const TSettingsTextFormatValues& pValues) {
  for (QComboBox* lCombo : {pGroup.coTextDelimiter, pGroup.coFieldDivider, pGroup.coDecimalSeparator})
    lCombo->setCurrentIndex(0);
  // An empty quote selects "[keines]", and below a kTab divider selects "[Tabulator]". GroupValues
  // uses the same pairs in reverse, so the two methods have to change together.
  Show(pGroup.coTextDelimiter, pValues.vTextDelimiter, QString());
  Show(pGroup.coFieldDivider, pValues.vFieldDivider, TSettingsImportExportValues::kTab);
  Show(pGroup.coDecimalSeparator, pValues.vDecimalSeparator, vDecimalSeparator);
  pGroup.ckShowHeader->setChecked(pValues.vShowHeader);
}

TSettingsTextFormatValues TFraSettingsImportExport::GroupValues(const TGroup& pGroup) const {
  TSettingsTextFormatValues lValues;
  lValues.vTextDelimiter = ValueOf(pGroup.coTextDelimiter, QString());
  lValues.vFieldDivider = ValueOf(pGroup.coFieldDivider, TSettingsImportExportValues::kTab);
  // Read directly, without ValueOf, because this list's first entry is not a caption: its text is
  // the value.
  lValues.vDecimalSeparator = pGroup.coDecimalSeparator->currentText();
  lValues.vShowHeader = pGroup.ckShowHeader->isChecked();
  return lValues;
}

// Refuses the entry just changed and leaves the other one alone. With "," as decimal separator,
// choosing "," as field divider sets the divider back to entry 0, the tabulator. If the decimal
// separator was the one changed, it goes to entry 1 instead.
void TFraSettingsImportExport::CheckSeparators(TGroup& pGroup, bool pDividerChanged) {
  if (vLoading) return;
  TSettingsTextFormatValues lValues = GroupValues(pGroup);
  // lValues is a throwaway copy here: the result only tells whether there was a conflict, and the
  // boxes are corrected by index below.
  if (!TSettingsImportExportValues::ResolveSeparatorConflict(lValues, pDividerChanged, vDecimalSeparator))
    return;
  // Replaced before the message, so that a second check finds nothing to refuse.
  if (pDividerChanged)
    pGroup.coFieldDivider->setCurrentIndex(0);
  else
    pGroup.coDecimalSeparator->setCurrentIndex(1);
  ShowMessageBox(this,
                 GetLString("IDSETTINGS_ImportExport_SeparatorError",
                            "Der Feldtrenner und Dezimaltrenner müssen unterschiedlich sein!"),
                 window()->windowTitle(), mbtOK, {GetLString("IDBUTTON_OK", "OK")});
}

void TFraSettingsImportExport::LoadSettings() {
  TSettingsImportExportValues lValues;
  // The locale's separator is the default for both groups, so a missing setting follows the user's
  // number format.
  lValues.Load(*vSettings, vDecimalSeparator);
  vLoading = true;
  LoadGroup(grText, lValues.vText);
  LoadGroup(grCSV, lValues.vCSV);
  vLoading = false;
}

bool TFraSettingsImportExport::SaveSettings() {
  TSettingsImportExportValues lValues;
  lValues.vText = GroupValues(grText);
  lValues.vCSV = GroupValues(grCSV);
  return lValues.Save(*vSettings);
}
