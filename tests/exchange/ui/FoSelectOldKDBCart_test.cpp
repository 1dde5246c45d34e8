// The choice of an old cart: the list, the import button only with carts,
// the first line preselected, the chosen entry; a screenshot in artefacts/.
// And the open dialog's name filters of the imports.
#include "exchange/ui/FoSelectOldKDBCart.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "exchange/ui/FoCommonImportUi.h"

namespace {

// The list owns its entries. The tests compare raw pointers into it, so it has to outlive the
// dialog that was filled from it.
TMigrationCartList Carts(const QStringList& pNames) {
  TMigrationCartList lList;
  for (const QString& lName : pNames)
    lList.push_back(std::make_unique<TMigrationShoppingCartItem>(motOrder, lName, QString()));
  return lList;
}

// Translates the title and the import button only; other keys keep the German default.
TLangStringHookFunc EnglishTexts() {
  return [](const QString& pKey, const QString&, const QString& pDefault) {
    if (pKey == QLatin1String("IDMIGRATE_SelectOldCart_Title"))
      return QStringLiteral("Choose a cart to import");
    if (pKey == QLatin1String("IDMIGRATE_SelectOldCart_ButtonImport")) return QStringLiteral("Import");
    return pDefault;
  };
}

}  // namespace

TEST(FoSelectOldKDBCart, ImportOnlyWithCarts) {
  const struct {
    QStringList vNames;
    bool vEnabled;
  } kCases[] = {{{"Halle 3", "Angebot 2019", "Vorlage Pumpen"}, true}, {{}, false}};
  for (const auto& c : kCases) {
    const TMigrationCartList lCarts = Carts(c.vNames);
    TFoSelectOldKDBCart lDialog;
    // FillList() reports whether there is anything to choose, and the import button follows the
    // same answer. With three names row 0 is current; with none the row is -1.
    EXPECT_EQ(lDialog.FillList(lCarts), c.vEnabled);
    EXPECT_EQ(lDialog.btImport->isEnabled(), c.vEnabled);
    EXPECT_EQ(lDialog.LiSelectCart->count(), c.vNames.size());
    EXPECT_EQ(lDialog.LiSelectCart->currentRow(), c.vEnabled ? 0 : -1);
  }
  // Without a text hook the dialog shows its built-in German texts.
  TFoSelectOldKDBCart lGerman;
  EXPECT_EQ(lGerman.windowTitle(), QStringLiteral("Wählen Sie einen zu importierenden Warenkorb"));
  EXPECT_EQ(lGerman.btImport->text(), QStringLiteral("Importiere"));
  EXPECT_EQ(lGerman.btCancel->text(), QStringLiteral("Abbrechen"));
  EXPECT_EQ(TFoSelectOldKDBCart::kHelpContext, 3060);
}

// Row -1 means the user touches nothing and takes the preselected first cart. The last case
// selects row 1 and cancels: the selection must not leak out, so the result is null.
TEST(FoSelectOldKDBCart, ReturnsTheChosenCart) {
  const TMigrationCartList lCarts = Carts({"Halle 3", "Angebot 2019", "Vorlage Pumpen"});
  const struct {
    int vRow;
    bool vImport;
    // The very entry of the list is expected, compared by address, so a copy with the same name
    // would fail.
    const TMigrationShoppingCartItem* vExpected;
  } kCases[] = {{-1, true, lCarts[0].get()}, {2, true, lCarts[2].get()}, {1, false, nullptr}};
  for (const auto& c : kCases) {
    TFoSelectOldKDBCart lDialog(nullptr, EnglishTexts());
    lDialog.FillList(lCarts);
    // Armed before GO(), which blocks until one of the two buttons ends the dialog.
    WhenModal<TFoSelectOldKDBCart>([&c](TFoSelectOldKDBCart* d) {
      if (c.vRow >= 0) d->LiSelectCart->setCurrentRow(c.vRow);
      (c.vImport ? d->btImport : d->btCancel)->click();
    });
    EXPECT_EQ(lDialog.GO(), c.vExpected) << c.vRow;
  }
}

TEST(FoSelectOldKDBCart, Screenshot) {
  const TMigrationCartList lCarts = Carts({"Halle 3", "Angebot 2019", "Vorlage Pumpen", "Umbau Linie 7"});
  TFoSelectOldKDBCart lDialog;
  lDialog.FillList(lCarts);
  lDialog.show();
  EXPECT_EQ(lDialog.LiSelectCart->currentItem()->text(), QStringLiteral("Halle 3"));
  ASSERT_TRUE(lDialog.grab().save(testsupport::artefactDir() + "/FoSelectOldKDBCart.png"));
}

TEST(FoCommonImportUi, NameFiltersOfAnyCase) {
  // The input is a chain of caption and patterns separated by "|", with ";" between patterns.
  // "Excel 2000 (*.XLS)|*.XLS;*.XLSX|" gives one entry: the caption's own parentheses are replaced
  // by both patterns, and the trailing "|" adds nothing. "*.*" has no letters and stays as it is.
  // For saving, the literal "*.XML" is kept in front of the bracket form.
  const struct {
    const char* vFilter;
    bool vForSave;
    QStringList vExpected;
  } kCases[] = {
      {"CSV (*.CSV)|*.CSV|Text (*.TXT)|*.TXT", false, {"CSV (*.[cC][sS][vV])", "Text (*.[tT][xX][tT])"}},
      {"Excel 2000 (*.XLS)|*.XLS;*.XLSX|", false, {"Excel 2000 (*.[xX][lL][sS] *.[xX][lL][sS][xX])"}},
      {"", false, {}},
      // A save dialog takes the first pattern's suffix for the typed name.
      {"XML (*.XML)|*.XML|Alle (*.*)|*.*", true, {"XML (*.XML *.[xX][mM][lL])", "Alle (*.*)"}},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(TFoCommonImportUi::NameFilters(QString::fromLatin1(c.vFilter), c.vForSave), c.vExpected)
        << c.vFilter;
}
