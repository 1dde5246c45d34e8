/*
 * Stands in for the migration dialog and builds the old database it is tested on. Setters store
 * their values in public fields, and the getters answer from the same fields, so a test can read
 * what was set or plant an answer beforehand. Control goes back to the code under test only
 * through callbacks: Choose, UpdateStart and Repaint call one if it is set and otherwise carry on
 * without it.
 */
#pragma once
// Shared by the migration tests: a dialog stand-in that keeps what the
// controller sets and answers like the window, and an old customer database
// with carts in folders, customer part numbers, articles and addresses.
#include <QMap>
#include <QSet>

#include "../exchange/OldKDBTestSupport.h"
#include "migration/MigrationCartTreeModel.h"
#include "migration/MigrationDialogView.h"

namespace migrationtest {

class TFakeMigrationDialog : public TMigrationDialogView {
 public:
  void SetCartModel(TMigrationCartTreeModel* pModel) override { vModel = pModel; }
  QString KDBFile() const override { return vFile; }
  void SetKDBFile(const QString& pFile) override { vFile = pFile; }
  void SetOpenFolder(const QString& pFolder) override { vOpenFolder = pFolder; }
  void SetKDBType(int pIndex) override { vKDBType = pIndex; }
  // A group with no entry counts as visible, so just the groups listed as false in vVisible start
  // hidden; a box with no entry in vChecked counts as unchecked.
  bool GroupVisible(TMigrationGroup pGroup) const override { return vVisible.value(pGroup, true); }
  void SetGroupVisible(TMigrationGroup pGroup, bool pVisible) override { vVisible[pGroup] = pVisible; }
  bool Checked(TMigrationBox pBox) const override { return vChecked.value(pBox, false); }
  void SetChecked(TMigrationBox pBox, bool pChecked) override { vChecked[pBox] = pChecked; }
  void SetDeliveryAddressPanelVisible(bool pVisible) override { vAddressPanel = pVisible; }
  void SetCustomerNumbers(const QStringList& pNumbers, const QString& pCurrent) override {
    vNumbers = pNumbers;
    vNumber = pCurrent;
  }
  QString CustomerNumber() const override { return vNumber; }
  void SetProgress(int pPosition, int pMaximum) override {
    vPosition = pPosition;
    vMaximum = pMaximum;
  }
  int ProgressPosition() const override { return vPosition; }
  void SetButtonsEnabled(bool pEnabled) override { vButtons = pEnabled; }
  // Without OnCanProceed the result is false. vStart holds the answer of the latest call and goes
  // stale until the next one.
  void UpdateStart() override { vStart = OnCanProceed && OnCanProceed(); }
  void Repaint() override {
    // Counted before the callback, so OnRepaint already sees its own repaint: 1 during the first.
    ++vRepaints;
    if (OnRepaint) OnRepaint();
  }
  void ShowMessage(const QString& pTitle, const QString& pText, const QString&) override {
    vMessages << pTitle + QStringLiteral(": ") + pText;
  }
  void SetLangStrings(const TLangStringHookFunc&) override {}
  void ShowDialog() override { ++vShown; }

  // Chooses a file as the user does.
  void Choose(const QString& pFile) {
    // Stored before the callback, so that a handler asking KDBFile() gets the new file. SetKDBFile
    // stores without calling back.
    vFile = pFile;
    if (OnKDBFileChange) OnKDBFileChange();
  }

  // Borrowed: the fake never deletes it, and it stays null until SetCartModel.
  TMigrationCartTreeModel* vModel = nullptr;
  QString vFile;
  // The dash tells a folder never set from one set to empty; -1 in vKDBType likewise marks a type
  // not yet set.
  QString vOpenFolder = QStringLiteral("-");
  int vKDBType = -1;
  QMap<TMigrationGroup, bool> vVisible{{TMigrationGroup::CustomerNumbers, false},
                                       {TMigrationGroup::DeliveryAddresses, false},
                                       {TMigrationGroup::Progress, false}};
  QMap<TMigrationBox, bool> vChecked;
  bool vAddressPanel = false;
  QStringList vNumbers;
  QString vNumber;
  int vPosition = 0;
  int vMaximum = 0;
  bool vButtons = true;
  bool vStart = false;
  int vRepaints = 0;
  int vShown = 0;
  QStringList vMessages;
  std::function<void()> OnRepaint;
};

// Carts in folders (one below Projects\2010, one trying to leave the carts
// folder), and a row of each kind of customer data.
inline std::vector<TOldKDBTable> MigrationDatabase(int pKind = 4) {
  using namespace kdbtest;
  // pKind reaches the header row alone; the other rows are the same for every value. Name and
  // number together tie a cart's rows across the tables: P1 with 2 has one head, one folder and
  // positions 10 and 20. A/B:C and T1 have no tree row, and Abs has an absolute path as its
  // folder. The part numbers of P1's positions return in Kundenerzeugnisnummern, so changing one
  // means changing both.
  return {HeaderTable({{QVariant(12.0), QVariant(pKind)}}),
          HeadTable({Head("P1", 2), Head("A/B:C", 2), Head("O1", 1), Head("T1", 3), Head("Out", 2),
                     Head("Abs", 2)}),
          TreeTable({{"P1", 2, "Projects\\2010"},
                     {"O1", 1, ":0Kunden"},
                     {"Out", 2, "..\\..\\x"},
                     {"Abs", 2, "/tmp/x"}}),
          PositionTable({Position("P1", 2, 10, {{"MLFB", "7QX5 500-0AA00"}, {"Menge", 3}}),
                         Position("P1", 2, 20, {{"MLFB", "7QX5 500-0AA01"}, {"Grouping", "Schrank"}}),
                         Position("A/B:C", 2, 10), Position("O1", 1, 10), Position("T1", 3, 10),
                         Position("Out", 2, 10), Position("Abs", 2, 10)}),
          {QStringLiteral("Kundennummern"), {"KdNr", "KdPg"}, {{"K1", "PG1"}}},
          {QStringLiteral("Kundenerzeugnisnummern"),
           {"PartNo", "CustPartNo", "CustText"},
           {{"7QX5 500-0AA00", "C-1", "Pumpe"}, {"7QX5 500-0AA01", "C-2", "Ventil"}}},
          {QStringLiteral("KundenAdressen"),
           {"KeyID", "Firma", "Abteilung", "LieferOrt", "LKZ", "Adr1", "Adr2", "Adr3", "APartner"},
           {{1, "Firma Süd", "Lager", "Tor 2", "DE", "Weg 1", "10115", "Berlin", "Ann"}}},
          {QStringLiteral("Preisliste"),
           {"MLFB", "PE", "ME", "ECCN", "AL", "LKZ", "PGruppe", "FabGruppe", "LPreis", "ShortDesc"},
           {{"7QX9 001", "", "ST", "N", "N", "A", "PG", "FG", 12.5, "Kühler"}}}};
}

}  // namespace migrationtest
