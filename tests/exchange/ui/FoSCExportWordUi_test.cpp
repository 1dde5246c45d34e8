// The Word export's template dialog offscreen: the stored template
// preselected when it still exists, a missing one not, cancel writes
// nothing and is no error.
#include "exchange/ui/FoSCExportWordUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include "../CommonExportFakes.h"
#include "TestSupport.h"
#include "carts/SCTemplate.h"

namespace {

// Looks at the dialog as the user would see it, then cancels.
struct TCancellingUi : TFoSCExportWordUi {
  using TFoSCExportWordUi::TFoSCExportWordUi;
  // Copies of what the dialog showed, kept here because the test looks at them only after GO() has
  // returned.
  QStringList Selected;
  QString Folder;
  QString Title;
  // Takes the place of the modal run: the dialog is shown, one round of events fills it, and
  // Rejected is returned at once, so the test cannot hang waiting for a user.
  int Exec(QFileDialog& pDialog) override {
    // Qt's own widgets are used because a platform's native dialog could not be inspected
    // offscreen; the option has to be set before the dialog is shown.
    pDialog.setOption(QFileDialog::DontUseNativeDialog);
    pDialog.show();
    QApplication::processEvents();
    Selected = pDialog.selectedFiles();
    Folder = pDialog.directory().absolutePath();
    Title = pDialog.windowTitle();
    return QDialog::Rejected;
  }
};

}  // namespace

TEST(FoSCExportWordUi, StoredTemplatePreselectedMissingOneNotCancelWritesNothing) {
  QTemporaryDir lDir;
  const QString lTemplates = lDir.filePath("Vorlagen");
  ASSERT_TRUE(testsupport::writeFile(lTemplates + "/Stueckliste.docx", "PK"));
  auto lCart = CreateSCDocument(kSCTypeOrder);
  const struct {
    const char* Stored;
    bool Preselected;
  } kCases[] = {{"Stueckliste.docx", true}, {"Weg.docx", false}};
  for (const auto& c : kCases) {
    QWidget lWindow;
    TCancellingUi lUi(&lWindow);
    TFakeExportUi lExportUi;
    lExportUi.Folder = lDir.path();
    TSCExportWord lExport;
    lExport.SetDocument(lCart.get());
    lExport.SetUi(&lUi);
    lExport.SetTemplateFolder(lTemplates);
    lExport.OnGetProductPage = [](const QString&) { return QString(); };
    // Answers each settings key with the stored template's name, so the export finds it whichever
    // key it asks for.
    lExport.OnGetSettings = [&](const QString&, const QString&) { return QString::fromLatin1(c.Stored); };
    EXPECT_TRUE(lExport.GO(lExportUi)) << c.Stored;
    EXPECT_EQ(lUi.Title, "Vorlage öffnen");
    EXPECT_EQ(QDir(lUi.Folder), QDir(lTemplates)) << c.Stored;
    // A non-empty selection is not enough: it must name an existing file, and the right one. For
    // Weg.docx, which is not in the folder, the result has to be false.
    const bool lSelected = !lUi.Selected.isEmpty() && QFileInfo(lUi.Selected.first()).isFile() &&
                           QFileInfo(lUi.Selected.first()).fileName() == "Stueckliste.docx";
    EXPECT_EQ(lSelected, c.Preselected) << c.Stored;
    EXPECT_EQ(lExportUi.Filters.size(), 0u);  // no target asked
  }
  // Only files directly in the folder are listed, so the template in its subfolder does not count
  // and any exported document would show up.
  EXPECT_EQ(QDir(lDir.path()).entryList(QDir::Files), QStringList());
}
