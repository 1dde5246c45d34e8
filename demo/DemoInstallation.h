#pragma once
// Generates the complete demo installation into one folder:
//
//   FOLDER/.lumora-demo        the folder belongs to the generator
//   FOLDER/.complete           written last; absent after a failed run
//   FOLDER/Program/            program folder (Lumora's PATH=), with the built
//                              programs when a folder of them is given
//   FOLDER/Data/KV2501/        the catalogue release
//   FOLDER/Users/Personal/     user base folder (the system adds the login name)
//   FOLDER/Users/AllUsers/     all-users base folder
//   FOLDER/Users/Archive/      archive of sent orders
//   FOLDER/OldInstallation/    customer database of an older installation (kdb.mdb,
//                              arch_kdb.mdb) for the old-cart import and Crossfold
//
// The writers of each file kind live in their own module (settings, texts,
// definitions, base database, release databases, archives, updates).
#include <QString>

#include "demo/DemoLayout.h"

struct TDemoReport {
  int articles = 0;
  int oldArticles = 0;
  qint64 milliseconds = 0;
};

// Writes the installation; false with pError set when anything failed (the
// marker .complete is then missing). A non-empty folder that was not made
// by the generator is refused.
bool DemoGenerateInstallation(const QString& pFolder, const TDemoOptions& pOptions, QString* pError,
                              TDemoReport* pReport = nullptr);

// Copies a customer database template into the program folder
// (Common/Templates/CustomerData.mdb). An empty source means the default:
// CustomerData.mdb beside the running executable, when it exists; without
// one nothing is copied and the result is true.
bool DemoInstallCustomerDataTemplate(TDemoContext& pCtx, const QString& pSource);

inline constexpr char kDemoCustomerTemplate[] = "Common/Templates/CustomerData.mdb";

// Copies the built programs found in pFolder to their places in the program
// folder (Lumora, Tidewell, Crossfold, Patcher/Menderby, DLL/libLumlink.so,
// libTrimlib.so, lumora-mdb-convert), keeping their access rights; those
// not built are left out. An empty folder copies nothing.
bool DemoInstallPrograms(TDemoContext& pCtx, const QString& pFolder);

// Makes the release's customer database from the installed template (nothing
// without one) with the demo customer, and makes that the active customer of
// all users of the release, with a maker contact whose organisation has an
// EDI mail address.
bool DemoAddActiveCustomer(TDemoContext& pCtx);

inline constexpr char kDemoCustomerNumber[] = "10001";
inline constexpr char kDemoCustomerContact[] = "K100";
// The order print-out's logo in the program folder.
inline constexpr char kDemoPrinterLogo[] = "Common/PrinterLogo/Logo.PNG";
