#pragma once
// ZIP archives over libzip.
//
// Changes made outside an update are written at once. Between BeginUpdate
// and EndUpdate they are held and written together: libzip writes a new file
// beside the archive and renames it over the old one, so the archive is
// replaced whole or not at all. CancelUpdate drops the held changes; so does
// CloseArchive while an update is open.
//
// Entry names that IsNameInsideFolder refuses are refused when adding,
// renaming and extracting to files.
#include <QStringList>

#include "foundation/files/ZIPController.h"

struct zip;

class TZIPControllerZF : public TZIPController {
 public:
  TZIPControllerZF();
  ~TZIPControllerZF() override;

  QString GetFilename() const override;
  // Only stores the name; an open archive stays open on its file.
  void SetFilename(const QString& Filename) override;
  bool GetExists() const override;
  bool GetActive() const override;
  QString GetBaseDir() const override;
  void SetBaseDir(const QString& Dir) override;
  bool GetInUpdate() const override;
  bool GetExtractOverwriteAlways() const override;  // default true
  void SetExtractOverwriteAlways(bool Overwrite) override;
  bool GetExtractCreateDirs() const override;  // default true
  void SetExtractCreateDirs(bool CreateDirs) override;
  bool GetExtractReplaceReadonly() const override;  // default false
  void SetExtractReplaceReadonly(bool ReplaceRO) override;

  // Opens the archive for reading and writing; a missing one is created.
  bool OpenArchive() override;
  // fmCreate makes a new empty archive (replacing an existing one);
  // fmOpenRead opens read-only; fmOpenWrite/fmOpenReadWrite need the file.
  // Share flags have no effect here.
  bool OpenArchive(quint16 Mode) override;
  void CloseArchive() override;

  // Entry bytes decoded as Windows-1252.
  bool ExtractToString(const QString& FileName, QString& Text) override;
  // Appends the entry's bytes at the stream's position.
  bool ExtractToStream(const QString& FileName, QIODevice& Stream) override;
  // Writes the matching entries below BaseDir; true when none failed.
  bool ExtractFiles(const QString& FileMask, int SearchAttr = faAnyFile,
                    const QString& ExclusionMask = QString()) override;
  // Stores the whole stream (from its start) as the entry, replacing one of that name.
  bool AddFromStream(const QString& FileName, QIODevice& Stream) override;
  // Adds the files that match the path or mask (relative paths are taken
  // from BaseDir), stored under their path relative to BaseDir.
  bool AddFromFile(const QString& pSourcePath) override;
  void RemoveFromZip(const QString& pFileName) override;

  bool BeginUpdate() override;
  bool CancelUpdate() override;
  bool EndUpdate() override;

  // Masks use * and ? over the whole entry path; "*.*" matches every entry.
  bool FindFirst(const QString& FileMask, TZipArchiveItem& ArchiveItem, int SearchAttr = faAnyFile,
                 const QString& ExclusionMask = QString()) override;
  bool FindNext(TZipArchiveItem& ArchiveItem) override;
  bool RenameFileInZIP(const QString& pOldName, const QString& pNewName) override;
  // Reads the archive file as it is on disk, structure and every entry's
  // checksum; false for a damaged or missing archive.
  bool CheckArchiveValidity() override;

  // Writes an archive without entries (libzip does not write those).
  static bool CreateEmptyArchive(const QString& pFilename);
  // "\" read as "/".
  static QString NormalizeEntryName(const QString& pName);
  // Wildcard match (* and ?) over the whole name, letter case ignored.
  static bool MatchesMask(const QString& pName, const QString& pMask);

 private:
  bool SetError(const QString& pText);
  bool OpenFile(int pFlags);
  bool Commit();
  bool CommitIfNotInUpdate();
  bool DiscardChanges();
  long long FindEntry(const QString& pName) const;
  QStringList MatchingEntries(const QString& pMask, int pSearchAttr, const QString& pExclusionMask) const;
  bool ReadEntry(long long pIndex, QIODevice& pTarget);
  bool ReplaceOrAdd(const QString& pName, struct zip_source* pSource);
  bool ExtractEntry(const QString& pName);
  TZipFailureAction ProcessFileFailureEV(const QString& pFileName, TZipProcessOperation pOperation,
                                         int pErrorCode, const QString& pMessage);
  bool FileProgressEV(const QString& pFileName, double pProgress, TZipProcessOperation pOperation,
                      TZipProgressPhase pPhase);
  bool OverallProgressEV(double pProgress, TZipProcessOperation pOperation, TZipProgressPhase pPhase);

  struct zip* vZF = nullptr;  // the open archive
  QString vFilename;
  QString vOpenFilename;  // the file vZF was opened on
  QString vBaseDir;
  bool vReadOnly = false;
  bool vInUpdate = false;
  bool vOverwriteAlways = true;
  bool vCreateDirs = true;
  bool vReplaceReadonly = false;
  bool vCancelRequested = false;
  QStringList vZI;  // FindFirst/FindNext: the matching names still to give
};
