// The settings file of the user's own: names that open a file and names
// that do not, values read and written by key, the file written when the
// user saves (and the error when it cannot be), damaged files left as they
// are, and files that were only read never rewritten.
#include "exchange/cart/CustomSettingsController.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "CustomExportFakes.h"
#include "TestSupport.h"

namespace {

// Members are destroyed in reverse order, so the controller goes before the fake dialog it points
// to and before the folder that holds its files.
struct SettingsFile : ::testing::Test {
  QTemporaryDir Dir;
  TFakeCustomDialog Ui;
  TCustomSettingsController Controller;
  int Loads = 0;
  int Saves = 0;

  void SetUp() override {
    Controller.SetUi(&Ui);
    Controller.OnRequestLoadSettings = [this] { ++Loads; };
    // Stands in for the export that stores its choice on request. The value goes through the
    // controller, so the chosen file must already be open when this hook runs.
    Controller.OnRequestSaveSettings = [this] {
      ++Saves;
      Controller.SetValue("SCExport/Custom/SelectedFields", "a|b", shcUserdata);
    };
  }
  QString Path(const char* pName) const { return Dir.filePath(pName); }
};

TEST_F(SettingsFile, OnlyXmlNamesOpenAFile) {
  struct TCase {
    const char* vName;
    bool vOpen;
  } const lCases[] = {{"a.XML", true},  {"b.xml", true}, {"c.Xml", true},
                      {"d.txt", false}, {"eXML", false}, {"", false}};
  // The name must end in ".xml" in any case: "eXML" has the letters but no dot and opens nothing.
  for (const TCase& c : lCases) {
    // An empty name is passed on as such, since Path("") would give the folder itself.
    Controller.SetFileName(*c.vName ? Path(c.vName) : QString());
    EXPECT_EQ(Controller.IsOpen(), c.vOpen) << c.vName;
    // SetValue answers whether a file took the value. With none open the value is dropped, and the
    // next line reads the default instead of the "1" of the file before.
    EXPECT_EQ(Controller.SetValue("K/V", "1", shcNONE), c.vOpen) << c.vName;
    EXPECT_EQ(Controller.GetValue("K/V", "none"), c.vOpen ? "1" : "none") << c.vName;
  }
  // Closes whatever is still open, so the check on disk below does not depend on a file being
  // held.
  Controller.SetFileName(QString());
  EXPECT_TRUE(QFileInfo::exists(Path("a.XML")));
  EXPECT_FALSE(QFileInfo::exists(Path("d.txt")));
  // Loading a file of another kind answers false and applies nothing.
  ASSERT_TRUE(testsupport::writeFile(Path("s.txt"), "<User/>"));
  Ui.OpenPath = Path("s.txt");
  EXPECT_FALSE(Controller.LoadSettings(QString()));
  EXPECT_EQ(Loads, 0);
}

TEST_F(SettingsFile, ValuesByKeyFromTheFileOnly) {
  ASSERT_TRUE(testsupport::writeFile(
      Path("v.xml"),
      "<User><SCExport><Custom><SelectedFields>x|y</SelectedFields></Custom></SCExport></User>"));
  Controller.SetFileName(Path("v.xml"));
  // Starts at a level the call must overwrite, so the check for shcNONE proves that the parameter
  // was set.
  TSettingsHookContent lLevel = shcPrivate;
  EXPECT_EQ(Controller.GetValue("SCExport/Custom/SelectedFields", lLevel), "x|y");
  EXPECT_EQ(lLevel, shcNONE);
  // Keys are matched without case.
  EXPECT_EQ(Controller.GetValue("scexport/custom/selectedfields"), "x|y");
  EXPECT_EQ(Controller.GetValue("SCExport/Custom/RenamedFieldNames"), "");
  EXPECT_EQ(Controller.GetValue("SCExport/Custom/RenamedFieldNames", "d", lLevel), "d");
  // Asking for a certain level reads the same file.
  EXPECT_EQ(Controller.GetValueFrom(shcUserdata, "SCExport/Custom/SelectedFields", "d"), "x|y");
}

TEST_F(SettingsFile, SavingAddsTheExtensionAndWritesAtOnce) {
  struct TCase {
    const char* vChosen;
    const char* vWritten;
  } const lCases[] = {{"mine", "mine.XML"}, {"other.xml", "other.xml"}, {"third.txt", "third.txt.XML"}};
  // The extension is added, not exchanged: "third.txt" becomes "third.txt.XML", while "other.xml"
  // keeps its own spelling.
  for (const TCase& c : lCases) {
    Ui.SavePath = Path(c.vChosen);
    EXPECT_TRUE(Controller.SaveSettings(QString())) << c.vChosen;
    EXPECT_EQ(Controller.FileName(), Path(c.vWritten));
    // On disk while the controller still holds it.
    TSettingsHookXML lRead(Path(c.vWritten), true, shcNONE);
    EXPECT_EQ(lRead.GetValue("SCExport/Custom/SelectedFields"), "a|b") << c.vWritten;
  }
  // The third dialog opened while the file of the second save was still current.
  EXPECT_EQ(Ui.OfferedName, Path("other.xml"));  // the current file is offered next
  EXPECT_EQ(Saves, 3);
  EXPECT_TRUE(Ui.Errors.isEmpty());
}

TEST_F(SettingsFile, AFailedSaveIsShown) {
  // A plain file stands where the path needs a folder, so neither the folder nor the settings file
  // can be created.
  ASSERT_TRUE(testsupport::writeFile(Path("plain"), "not a folder"));
  Ui.SavePath = Path("plain/sub/mine");
  EXPECT_FALSE(Controller.SaveSettings(QString()));
  ASSERT_EQ(Ui.Errors.size(), 1);
  // The message names the path with the extension added, not the one the user typed.
  EXPECT_EQ(Ui.Errors[0], "Die Einstellungen konnten nicht in der Datei " + Path("plain/sub/mine.XML") +
                              " gespeichert werden.");
  // Through the text hook.
  Controller.OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
    // The replaced text carries "%s", where the path is put in.
    return pKey == "IDSCEXPORTCUSTOM_ERRORSAVESETTINGS" ? QString("Not saved: %s") : pDefault;
  };
  EXPECT_FALSE(Controller.SaveSettings(QString()));
  EXPECT_EQ(Ui.Errors.last(), "Not saved: " + Path("plain/sub/mine.XML"));
}

TEST_F(SettingsFile, ADamagedFileIsReportedAndLeftAsItIs) {
  // A file cut off before its end tags, one nested 300 levels deep but otherwise well formed, and
  // one whose tags do not match.
  const QByteArray lDamaged[] = {
      "<User><SCExport><Custom><SelectedFields>a</SelectedFields>",
      "<User>" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + "</User>",
      "<User><SCExport></Custom></User>",
  };
  for (const QByteArray& lBytes : lDamaged) {
    ASSERT_TRUE(testsupport::writeFile(Path("broken.XML"), lBytes));
    // The fake dialog is shared by the cases, so its errors are cleared to count those of one
    // case.
    Ui.Errors.clear();
    Ui.OpenPath = Path("broken.XML");
    EXPECT_FALSE(Controller.LoadSettings(QString()));
    // The load request must not go out, or the export would take over values from a file that
    // could not be read.
    EXPECT_EQ(Loads, 0);
    ASSERT_EQ(Ui.Errors.size(), 1);
    EXPECT_EQ(Ui.Errors[0],
              "Die Einstellungen konnten nicht aus der Datei " + Path("broken.XML") + " gelesen werden.");
    EXPECT_FALSE(Controller.IsOpen());
    // Saving over it is refused too, with the error; the bytes stay.
    Ui.SavePath = Path("broken.XML");
    EXPECT_FALSE(Controller.SaveSettings(QString()));
    EXPECT_EQ(Ui.Errors.size(), 2);
    // Closes the controller before comparing, so a write on closing would show up too.
    Controller.SetFileName(QString());
    EXPECT_EQ(testsupport::readFile(Path("broken.XML")), lBytes);
  }
}

TEST_F(SettingsFile, AFileOnlyReadIsNotRewritten) {
  const QByteArray lBytes =
      "<User>\n<SCExport><Custom><SelectedFields>x</SelectedFields></Custom></SCExport>\n</User>";
  ASSERT_TRUE(testsupport::writeFile(Path("read.xml"), lBytes));
  Ui.OpenPath = Path("read.xml");
  EXPECT_TRUE(Controller.LoadSettings(Dir.path()));
  EXPECT_EQ(Loads, 1);
  // Closing is the last chance for the controller to write. The comparison is byte for byte and so
  // includes the line breaks between the elements.
  Controller.SetFileName(QString());
  EXPECT_EQ(testsupport::readFile(Path("read.xml")), lBytes);
}

TEST_F(SettingsFile, CancelledOrUnboundDoesNothing) {
  // OpenPath and SavePath are still empty, which the fake dialog answers as Cancel.
  EXPECT_FALSE(Controller.LoadSettings(QString()));
  EXPECT_FALSE(Controller.SaveSettings(QString()));
  EXPECT_EQ(Loads + Saves, 0);
  // With no file open, a fixed name is offered.
  EXPECT_EQ(Ui.OfferedName, "CustomSettings.xml");
  TCustomSettingsController lUnbound;
  lUnbound.SetUi(&Ui);
  Ui.SavePath = Path("unbound");
  // A path was chosen, but without a save hook there is nothing to store, and the save answers
  // false.
  EXPECT_FALSE(lUnbound.SaveSettings(QString()));
  // Without a dialog there is no one to ask for a path, so loading answers false.
  TCustomSettingsController lNoUi;
  EXPECT_FALSE(lNoUi.LoadSettings(QString()));
}

}  // namespace
