#pragma once
// The archive interface that the data files and the cart file work through,
// so that they do not depend on the archive library behind it.
//
// Entries are addressed by their path inside the archive; "\" in a name is a
// path separator, and names are compared without regard to letter case.
// Operations report failure by their result; LastError() tells why.
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <functional>

enum TZipProcessOperation {
  zpoAdd,
  zpoMove,
  zpoDelete,
  zpoUpdate,
  zpoExtract,
  zpoTest,
  zpoRename,
  zpoChangeAttr,
  zpoChangeComment,
  zpoMakeSFX,
  zpoMerge
};
enum TZipProgressPhase { zppStart, zppProcess, zppEnd };
enum TZipFailureAction { zfaRetry, zfaIgnore, zfaAbort };

struct TZipArchiveItem {
  QString Filename;  // the entry's path in the archive, "/" as separator
  qint64 UncompressedSize = 0;
  qint64 CompressedSize = 0;
  QDateTime LastModified;  // invalid when the archive holds none
  bool Encrypted = false;
  quint32 ExternalAttributes = 0;  // as stored; a Unix mode sits in the upper 16 bits
  QString Comment;
};

class TZIPController;

using TZipFileProgressEvent =
    std::function<void(TZIPController* Sender, const QString& FileName, double Progress,
                       TZipProcessOperation Operation, TZipProgressPhase ProgressPhase, bool& Cancel)>;
using TZipOveralProgressEvent =
    std::function<void(TZIPController* Sender, double Progress, TZipProcessOperation Operation,
                       TZipProgressPhase ProgressPhase, bool& Cancel)>;
// The handler must set Action.
using TZipProcessFailureEvent = std::function<void(
    TZIPController* Sender, const QString& FileName, TZipProcessOperation Operation, int NativeError,
    int ErrorCode, const QString& ErrorMessage, TZipFailureAction& Action)>;

class TZIPController {
 public:
  // File modes for OpenArchive (values as callers store them).
  static constexpr quint16 fmCreate = 0xFF00;
  static constexpr quint16 fmOpenRead = 0x0000;
  static constexpr quint16 fmOpenWrite = 0x0001;
  static constexpr quint16 fmOpenReadWrite = 0x0002;
  static constexpr quint16 fmShareExclusive = 0x0010;
  static constexpr quint16 fmShareDenyWrite = 0x0020;
  static constexpr quint16 fmShareDenyNone = 0x0040;

  // Search attributes for FindFirst and ExtractFiles: folder entries are
  // only found with faDirectory (part of faAnyFile).
  static constexpr int faReadOnly = 0x01;
  static constexpr int faHidden = 0x02;
  static constexpr int faSysFile = 0x04;
  static constexpr int faDirectory = 0x10;
  static constexpr int faArchive = 0x20;
  static constexpr int faAnyFile = 0x3F;

  TZIPController() = default;
  TZIPController(const TZIPController&) = delete;
  TZIPController& operator=(const TZIPController&) = delete;
  virtual ~TZIPController() = default;

  virtual QString GetFilename() const = 0;
  virtual void SetFilename(const QString& Filename) = 0;
  virtual bool GetExists() const = 0;
  virtual bool GetActive() const = 0;
  virtual QString GetBaseDir() const = 0;
  virtual void SetBaseDir(const QString& Dir) = 0;
  virtual bool GetInUpdate() const = 0;
  virtual bool GetExtractOverwriteAlways() const = 0;
  virtual void SetExtractOverwriteAlways(bool Overwrite) = 0;
  virtual bool GetExtractCreateDirs() const = 0;
  virtual void SetExtractCreateDirs(bool CreateDirs) = 0;
  virtual bool GetExtractReplaceReadonly() const = 0;
  virtual void SetExtractReplaceReadonly(bool ReplaceRO) = 0;

  virtual bool OpenArchive() = 0;
  virtual bool OpenArchive(quint16 Mode) = 0;
  virtual void CloseArchive() = 0;

  // The entry as text in the character set it declares (Windows-1252 when none).
  virtual bool ExtractToString(const QString& FileName, QString& Text) = 0;
  virtual bool ExtractToStream(const QString& FileName, QIODevice& Stream) = 0;
  virtual bool ExtractFiles(const QString& FileMask, int SearchAttr = faAnyFile,
                            const QString& ExclusionMask = QString()) = 0;
  virtual bool AddFromStream(const QString& FileName, QIODevice& Stream) = 0;
  virtual bool AddFromFile(const QString& pSourcePath) = 0;
  virtual void RemoveFromZip(const QString& pFileName) = 0;

  virtual bool BeginUpdate() = 0;
  virtual bool CancelUpdate() = 0;
  virtual bool EndUpdate() = 0;

  virtual bool FindFirst(const QString& FileMask, TZipArchiveItem& ArchiveItem, int SearchAttr = faAnyFile,
                         const QString& ExclusionMask = QString()) = 0;
  virtual bool FindNext(TZipArchiveItem& ArchiveItem) = 0;
  virtual bool RenameFileInZIP(const QString& pOldName, const QString& pNewName) = 0;
  virtual bool CheckArchiveValidity() = 0;

  // Why the last operation that failed did so.
  QString LastError() const { return vLastError; }

  TZipFileProgressEvent OnFileProgress() const { return FOnZipFileProgress; }
  void SetOnFileProgress(TZipFileProgressEvent pEvent) { FOnZipFileProgress = std::move(pEvent); }
  TZipOveralProgressEvent OnOverallProgress() const { return FOnZipOverallProgress; }
  void SetOnOverallProgress(TZipOveralProgressEvent pEvent) { FOnZipOverallProgress = std::move(pEvent); }
  TZipProcessFailureEvent OnProcessFailure() const { return FOnZipProcessFailure; }
  void SetOnProcessFailure(TZipProcessFailureEvent pEvent) { FOnZipProcessFailure = std::move(pEvent); }

 protected:
  TZipFileProgressEvent FOnZipFileProgress;
  TZipOveralProgressEvent FOnZipOverallProgress;
  TZipProcessFailureEvent FOnZipProcessFailure;
  QString vLastError;
};
