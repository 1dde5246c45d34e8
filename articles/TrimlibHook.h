#pragma once
// The binding to Trimlib, this system's order-number normalising library
// (libTrimlib.so; its records are those of normaliser/TrimlibRecords.h).
// The library is loaded at run time by the first hook that binds and
// unloaded when the last hook holding it goes, so the loader, the part-number
// controllers and the option-key controllers share one loaded copy. Each
// hook passes its own two records to cnorm and remembers its last input: a
// repeated number with the same options does not reach the library again.
//
// The library file is the first that exists of: the system's library
// folder, TrimlibFolder, the "dll" folder beside the program and the
// program's folder; names are matched without regard to case.
#include <QString>
#include <QStringList>

#include "normaliser/TrimlibRecords.h"

class TCommandLineController;

inline constexpr char kTrimlibFileName[] = "libTrimlib.so";

// The extra folder searched for the library ("\" or "/" separated); empty
// unless a program sets it.
QString TrimlibFolder();
void SetTrimlibFolder(const QString& pFolder);
// PATH=<folder> on the command line makes <folder>\DLL the extra folder;
// without the key it stays as it is.
void SetTrimlibFolderFromCommandLine(const TCommandLineController& pCommandLine);

// The library files tried, in order; an empty folder gives no candidate.
QStringList TrimlibCandidates(const QString& pSystemFolder, const QString& pTrimlibFolder,
                              const QString& pProgramFolder);
// The first candidate that exists, as it is spelled on disk; empty if none.
QString FindTrimlib(const QString& pSystemFolder, const QString& pTrimlibFolder,
                    const QString& pProgramFolder);

class tTrimlibHook {
 public:
  // Options are three-character codes; the records take at most 32.
  static constexpr int kMaxOptionCodes = 32;

  tTrimlibHook();
  // Gives up the hook's binding; the last one unloads the library.
  ~tTrimlibHook();
  tTrimlibHook(const tTrimlibHook&) = delete;
  tTrimlibHook& operator=(const tTrimlibHook&) = delete;

  // Binds the library (once per hook); false when it is not found, cannot
  // be loaded or has no cnorm.
  bool Init();
  // Whether this hook holds the library.
  bool Initialized() const { return vCnorm != nullptr; }

  // Normalises pPartNo with pOptions (codes with or without "+"). False
  // when unbound, for options that are not whole codes or more than 32 of
  // them (the library is not called then), and for any library status but
  // 0. The same number and options again answer from the last call.
  bool NormalizeNumber(const QString& pPartNo, const QString& pOptions);

  // Of the last call: empty after a failure.
  const QString& ReadableNumber() const { return vReadableNumber; }
  const QString& NormalizedNumber() const { return vNormalizedNumber; }
  // The codes joined by "+"; empty after a failure.
  const QString& Options() const { return vOptions; }
  // Of the last call that reached the library, also a failed one.
  const QString& NormByte() const { return vNormByte; }
  const QString& Error() const { return vError; }

  // How many hooks hold the library, and the file loaded (empty when none).
  static int BindCount();
  static QString LibraryFile();

 private:
  bool CallNormalizer(const QString& pNumber, const QString& pOptions);
  void ClearRecords();

  QString vSourceNumber;
  QString vSourceOptions;
  QString vReadableNumber;
  QString vNormalizedNumber;
  QString vOptions;
  QString vError;
  QString vNormByte;
  tTrimlibRec1 vNormRec1;
  tTrimlibRec2 vNormRec2;
  bool vLastResult = false;
  // The entry point while this hook holds the library.
  tCnormProc vCnorm = nullptr;
};
