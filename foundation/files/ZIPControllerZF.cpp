/*
 * Implements the archive interface on libzip. OpenArchive sets vZF, the handle the entry methods
 * work on; they find entries by name through FindEntry or MatchingEntries. Changes are held by
 * libzip until Commit writes them and opens the file again. Outside an update each changing method
 * commits by itself, while BeginUpdate holds the changes back until EndUpdate or CancelUpdate.
 * Failures end in vLastError, and for files added or extracted by mask the failure handler chooses
 * between retry, ignore and abort. CloseArchive drops whatever was not committed.
 */
#include "foundation/files/ZIPControllerZF.h"

#include <zip.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "foundation/values/FileNameResolver.h"
#include "foundation/text/Codepage.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// Counts all attempts, the first included. A handler that answers zfaRetry three times ends the
// loop, and the file then counts as failed.
constexpr int kMaxRetries = 3;

QByteArray EncodedPath(const QString& pPath) { return QFile::encodeName(pPath); }

QString LibzipErrorText(int pCode) {
  // zip_open reports a failure as a bare code, with no archive to ask for the text. The text
  // belongs to err, so it is copied before err is released.
  zip_error_t err;
  zip_error_init_with_code(&err, pCode);
  const QString text = QString::fromUtf8(zip_error_strerror(&err));
  zip_error_fini(&err);
  return text;
}

// Expects a normalized name: a folder written with a closing "\" is recognized only after the
// separators are replaced.
bool IsFolderEntry(const QString& pName) { return pName.endsWith(QLatin1Char('/')); }

}  // namespace

TZIPControllerZF::TZIPControllerZF() = default;

// An update that was not ended is dropped here, not written.
TZIPControllerZF::~TZIPControllerZF() { CloseArchive(); }

QString TZIPControllerZF::GetFilename() const { return vFilename; }
// Takes effect at the next OpenArchive. An archive already open goes on under vOpenFilename, while
// GetExists and CheckArchiveValidity look at the new name at once.
void TZIPControllerZF::SetFilename(const QString& Filename) { vFilename = Filename; }
bool TZIPControllerZF::GetExists() const { return !vFilename.isEmpty() && QFileInfo(vFilename).isFile(); }
bool TZIPControllerZF::GetActive() const { return vZF != nullptr; }
QString TZIPControllerZF::GetBaseDir() const { return vBaseDir; }
void TZIPControllerZF::SetBaseDir(const QString& Dir) { vBaseDir = Dir; }
bool TZIPControllerZF::GetInUpdate() const { return vInUpdate; }
bool TZIPControllerZF::GetExtractOverwriteAlways() const { return vOverwriteAlways; }
void TZIPControllerZF::SetExtractOverwriteAlways(bool Overwrite) { vOverwriteAlways = Overwrite; }
bool TZIPControllerZF::GetExtractCreateDirs() const { return vCreateDirs; }
void TZIPControllerZF::SetExtractCreateDirs(bool CreateDirs) { vCreateDirs = CreateDirs; }
bool TZIPControllerZF::GetExtractReplaceReadonly() const { return vReplaceReadonly; }
void TZIPControllerZF::SetExtractReplaceReadonly(bool ReplaceRO) { vReplaceReadonly = ReplaceRO; }

bool TZIPControllerZF::SetError(const QString& pText) {
  // The result is always false, so callers can record an error and return in one statement. The
  // log line names the opened archive, which can differ from vFilename.
  vLastError = pText;
  TLogInfo::AddLog(QStringLiteral("ZIP ERROR: ") + vOpenFilename + QStringLiteral(": ") + pText);
  return false;
}

// ---- names --------------------------------------------------------------

QString TZIPControllerZF::NormalizeEntryName(const QString& pName) {
  QString name = pName;
  // Only separators change, so "data\a.txt" becomes "data/a.txt"; letter case is left for
  // FindEntry to deal with.
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return name;
}

bool TZIPControllerZF::MatchesMask(const QString& pName, const QString& pMask) {
  const QString mask = NormalizeEntryName(pMask);
  // Taken as everything, so that names without a dot, such as "README", match too.
  if (mask == QLatin1String("*.*")) return true;
  return WildcardMatches(NormalizeEntryName(pName), mask);
}

long long TZIPControllerZF::FindEntry(const QString& pName) const {
  if (!vZF) return -1;
  const QString wanted = NormalizeEntryName(pName);
  // An exact match wins over an earlier one that differs in case. With entries "A.TXT" and
  // "a.txt", asking for "a.txt" gives index 1, and "A.txt" gives 0, the first caseless match. The
  // index holds only until the archive is reopened.
  long long caseless = -1;
  const zip_int64_t count = zip_get_num_entries(vZF, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(vZF, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!raw) continue;  // deleted in this update
    const QString name = NormalizeEntryName(QString::fromUtf8(raw));
    if (name == wanted) return i;
    if (caseless < 0 && name.compare(wanted, Qt::CaseInsensitive) == 0) caseless = i;
  }
  return caseless;
}

QStringList TZIPControllerZF::MatchingEntries(const QString& pMask, int pSearchAttr,
                                              const QString& pExclusionMask) const {
  // Collects names instead of indexes, so that callers can change the archive while they go
  // through the list and look each name up again.
  QStringList names;
  if (!vZF) return names;
  const zip_int64_t count = zip_get_num_entries(vZF, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(vZF, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!raw) continue;
    const QString name = NormalizeEntryName(QString::fromUtf8(raw));
    // Of the search attributes only faDirectory has an effect; the other bits are not looked at.
    if (IsFolderEntry(name) && !(pSearchAttr & faDirectory)) continue;
    if (!MatchesMask(name, pMask)) continue;
    if (!pExclusionMask.isEmpty() && MatchesMask(name, pExclusionMask)) continue;
    names.append(name);
  }
  return names;
}

// ---- events -------------------------------------------------------------

bool TZIPControllerZF::FileProgressEV(const QString& pFileName, double pProgress,
                                      TZipProcessOperation pOperation, TZipProgressPhase pPhase) {
  // Stays false unless the handler sets it, so without a handler the work goes on. The result is
  // true to continue.
  bool cancel = false;
  if (FOnZipFileProgress) FOnZipFileProgress(this, pFileName, pProgress, pOperation, pPhase, cancel);
  return !cancel;
}

bool TZIPControllerZF::OverallProgressEV(double pProgress, TZipProcessOperation pOperation,
                                         TZipProgressPhase pPhase) {
  bool cancel = false;
  if (FOnZipOverallProgress) FOnZipOverallProgress(this, pProgress, pOperation, pPhase, cancel);
  return !cancel;
}

// Without a handler a failure ends the operation.
TZipFailureAction TZIPControllerZF::ProcessFileFailureEV(const QString& pFileName,
                                                         TZipProcessOperation pOperation, int pErrorCode,
                                                         const QString& pMessage) {
  // Read before SetError, whose logging can change errno.
  const int native = errno;
  SetError(pFileName + QStringLiteral(": ") + pMessage);
  // Also the answer when a handler leaves the action untouched.
  TZipFailureAction action = zfaAbort;
  if (FOnZipProcessFailure)
    FOnZipProcessFailure(this, pFileName, pOperation, native, pErrorCode, pMessage, action);
  return action;
}

// ---- open, close, commit ------------------------------------------------

bool TZIPControllerZF::CreateEmptyArchive(const QString& pFilename) {
  // End of central directory record of an archive without entries.
  QByteArray eocd(22, '\0');
  // The 22 bytes are the whole record: after the signature, the zeros stand for no entries, an
  // empty directory and no comment.
  std::memcpy(eocd.data(), "PK\x05\x06", 4);
  QSaveFile f(pFilename);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // The result needs no check here, since QSaveFile remembers a write error and commit then fails.
  f.write(eocd);
  return f.commit();
}

bool TZIPControllerZF::OpenFile(int pFlags) {
  int code = 0;
  vZF = zip_open(EncodedPath(vOpenFilename).constData(), pFlags, &code);
  if (!vZF) return SetError(LibzipErrorText(code));
  // Remembered so that Commit and DiscardChanges reopen the archive in the same mode.
  vReadOnly = (pFlags & ZIP_RDONLY) != 0;
  return true;
}

bool TZIPControllerZF::OpenArchive() {
  // A missing archive is created on disk at once, not with the first entry.
  return OpenArchive(GetExists() ? quint16(fmOpenReadWrite) : fmCreate);
}

bool TZIPControllerZF::OpenArchive(quint16 Mode) {
  // Changes still held for the archive open until now are lost here, even when it is the same
  // file.
  CloseArchive();
  vOpenFilename = vFilename;
  if (vFilename.isEmpty()) return SetError(QStringLiteral("no archive file name"));
  // Creating replaces an existing archive with an empty one.
  if ((Mode & fmCreate) == fmCreate) {
    if (!CreateEmptyArchive(vFilename)) return SetError(QStringLiteral("cannot create the archive"));
    return OpenFile(0);
  }
  // Only the two lowest bits choose the access, the share bits have no effect: 0x0020 opens for
  // reading, 0x0021 for writing.
  return OpenFile((Mode & 3) == fmOpenRead ? ZIP_RDONLY : 0);
}

void TZIPControllerZF::CloseArchive() {
  if (!vZF) return;
  // Changes not written by now are dropped: the file stays as it was.
  zip_discard(vZF);
  vZF = nullptr;
  vInUpdate = false;
  // Ends a search in progress: the next FindNext returns false.
  vZI.clear();
}

// Reopens the archive from its file; libzip's own undo leaves added
// entries behind as slots that make the next write fail.
bool TZIPControllerZF::DiscardChanges() {
  if (!vZF) return false;
  zip_discard(vZF);
  vZF = nullptr;
  vZI.clear();
  // When reopening fails, vZF stays null and the archive counts as closed. vInUpdate is not
  // touched, so callers settle it themselves.
  return OpenFile(vReadOnly ? ZIP_RDONLY : 0);
}

// Writes the held changes (new file, renamed over the archive) and opens
// the archive again. On failure the changes are dropped.
bool TZIPControllerZF::Commit() {
  if (!vZF) return SetError(QStringLiteral("archive not open"));
  // Worked out before zip_close, which frees the handle. Deleted entries keep their slot but have
  // no name, so the archive is empty when no slot has one.
  bool empty = true;
  const zip_int64_t count = zip_get_num_entries(vZF, 0);
  for (zip_int64_t i = 0; i < count && empty; ++i) empty = zip_get_name(vZF, zip_uint64_t(i), 0) == nullptr;

  vCancelRequested = false;
  // A cancel at the start only sets the flag. The cancel callback below then makes zip_close fail,
  // so every cancel takes the same way out.
  if (!OverallProgressEV(0, zpoUpdate, zppStart)) vCancelRequested = true;
  if (FOnZipOverallProgress) {
    // libzip reports steps of at least 0.01 on a scale from 0 to 1; the handler gets percent, so
    // 0.25 arrives as 25. This callback cannot stop the write itself and leaves the wish in
    // vCancelRequested.
    zip_register_progress_callback_with_state(
        vZF, 0.01,
        [](zip_t*, double pProgress, void* pData) {
          auto* self = static_cast<TZIPControllerZF*>(pData);
          if (!self->OverallProgressEV(pProgress * 100.0, zpoUpdate, zppProcess))
            self->vCancelRequested = true;
        },
        nullptr, this);
  }
  zip_register_cancel_callback_with_state(
      vZF,
      [](zip_t*, void* pData) { return static_cast<TZIPControllerZF*>(pData)->vCancelRequested ? 1 : 0; },
      nullptr, this);

  const int flags = vReadOnly ? ZIP_RDONLY : 0;
  if (zip_close(vZF) != 0) {
    // After a failed zip_close the handle is still valid and holds the reason. It must be read
    // before DiscardChanges frees the handle.
    const QString error = QString::fromUtf8(zip_strerror(vZF));
    DiscardChanges();
    return SetError(error);
  }
  // A successful zip_close freed the handle.
  vZF = nullptr;
  // libzip removes an archive whose last entry went; keep an empty one.
  if (empty && !QFileInfo::exists(vOpenFilename) && !CreateEmptyArchive(vOpenFilename)) {
    return SetError(QStringLiteral("cannot write the empty archive"));
  }
  // The archive is already written, so a cancel from this call is ignored.
  OverallProgressEV(100, zpoUpdate, zppEnd);
  // Entry indexes can differ from here on. The names in vZI stay, so a search can go on across a
  // commit.
  return OpenFile(flags);
}

// Outside an update each change writes the archive anew, so many changes are better put between
// BeginUpdate and EndUpdate.
bool TZIPControllerZF::CommitIfNotInUpdate() { return vInUpdate ? true : Commit(); }

bool TZIPControllerZF::BeginUpdate() {
  if (!vZF) return SetError(QStringLiteral("archive not open"));
  // Updates do not nest; the failed second call leaves the first update running.
  if (vInUpdate) return SetError(QStringLiteral("update already begun"));
  vInUpdate = true;
  return true;
}

bool TZIPControllerZF::CancelUpdate() {
  if (!vInUpdate) return false;
  // Without an update begun the call fails and leaves LastError as it was.
  vInUpdate = false;
  return DiscardChanges();
}

bool TZIPControllerZF::EndUpdate() {
  if (!vInUpdate) return SetError(QStringLiteral("no update begun"));
  // Cleared before the commit, so the update is over even when writing fails; its changes are then
  // gone.
  vInUpdate = false;
  return Commit();
}

// ---- reading ------------------------------------------------------------

bool TZIPControllerZF::ReadEntry(long long pIndex, QIODevice& pTarget) {
  zip_file_t* zf = zip_fopen_index(vZF, zip_uint64_t(pIndex), 0);
  if (!zf) return SetError(QString::fromUtf8(zip_strerror(vZF)));
  // Read in blocks so that a large entry need not fit into memory. With full blocks, 150000 bytes
  // come as 65536, 65536 and 18928, then 0 ends the loop.
  QByteArray block(64 * 1024, Qt::Uninitialized);
  bool ok = true;
  QString error;
  for (;;) {
    const zip_int64_t n = zip_fread(zf, block.data(), zip_uint64_t(block.size()));
    if (n < 0) {  // damaged data or checksum mismatch
      ok = false;
      // Copied before zip_fclose frees zf. Blocks read earlier have already gone to pTarget, so
      // after a failure it can hold part of the entry.
      error = QString::fromUtf8(zip_file_strerror(zf));
      break;
    }
    if (n == 0) break;
    if (pTarget.write(block.constData(), n) != n) {
      ok = false;
      error = pTarget.errorString();
      break;
    }
  }
  zip_fclose(zf);
  return ok ? true : SetError(error);
}

bool TZIPControllerZF::ExtractToStream(const QString& FileName, QIODevice& Stream) {
  const long long idx = FindEntry(FileName);
  // A closed archive ends here too, since FindEntry then gives -1; ReadEntry relies on an open
  // one.
  if (idx < 0) return SetError(FileName + QStringLiteral(": no such entry"));
  return ReadEntry(idx, Stream);
}

bool TZIPControllerZF::ExtractToString(const QString& FileName, QString& Text) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!ExtractToStream(FileName, buffer)) return false;
  // Reached only with the whole entry read, so Text keeps its old value on failure.
  Text = Codepage::DecodeDeclared(buffer.data());
  return true;
}

bool TZIPControllerZF::FindFirst(const QString& FileMask, TZipArchiveItem& ArchiveItem, int SearchAttr,
                                 const QString& ExclusionMask) {
  // Replaces the list of the previous search: a controller runs one search at a time.
  vZI = MatchingEntries(FileMask, SearchAttr, ExclusionMask);
  return FindNext(ArchiveItem);
}

bool TZIPControllerZF::FindNext(TZipArchiveItem& ArchiveItem) {
  if (vZI.isEmpty()) return false;
  // Reset so that no value of the previous entry remains where this one has none.
  ArchiveItem = TZipArchiveItem();
  ArchiveItem.Filename = vZI.takeFirst();
  // Looked up by name again, because a commit since FindFirst can have moved the entry. If it is
  // gone, the item carries only its name and the result is still true.
  const long long idx = FindEntry(ArchiveItem.Filename);
  zip_stat_t st;
  if (idx >= 0 && zip_stat_index(vZF, zip_uint64_t(idx), 0, &st) == 0) {
    // libzip marks which fields it knows. The others keep their defaults, such as size 0 or an
    // invalid date.
    if (st.valid & ZIP_STAT_SIZE) ArchiveItem.UncompressedSize = qint64(st.size);
    if (st.valid & ZIP_STAT_COMP_SIZE) ArchiveItem.CompressedSize = qint64(st.comp_size);
    if (st.valid & ZIP_STAT_MTIME) ArchiveItem.LastModified = QDateTime::fromSecsSinceEpoch(st.mtime);
    if (st.valid & ZIP_STAT_ENCRYPTION_METHOD) ArchiveItem.Encrypted = st.encryption_method != ZIP_EM_NONE;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(vZF, zip_uint64_t(idx), 0, &system, &attributes) == 0)
      ArchiveItem.ExternalAttributes = attributes;
    zip_uint32_t length = 0;
    if (const char* comment = zip_file_get_comment(vZF, zip_uint64_t(idx), &length, ZIP_FL_ENC_GUESS))
      ArchiveItem.Comment = QString::fromUtf8(comment, qsizetype(length));
  }
  return true;
}

// ---- extracting to files ------------------------------------------------

bool TZIPControllerZF::ExtractEntry(const QString& pName) {
  // Checked before anything on disk is touched. This method only sets vLastError; ExtractFiles
  // passes it to ProcessFileFailureEV, which logs it.
  if (!IsNameInsideFolder(pName)) {
    vLastError = QStringLiteral("unsafe entry name refused");
    return false;
  }
  if (IsFolderEntry(pName) && !vCreateDirs) return true;  // nothing to make
  const QDir base(vBaseDir.isEmpty() ? QDir::currentPath() : vBaseDir);
  // Without folders only the last part is kept: "docs/a/b.txt" goes to "b.txt". Entries of that
  // file name in other folders share the target, and the date rule below decides between them.
  const QString relative = vCreateDirs ? pName : QFileInfo(pName).fileName();
  if (!IsNameInsideFolder(relative)) {  // "a/." would name the folder itself
    vLastError = QStringLiteral("unsafe entry name refused");
    return false;
  }
  const QString target = QDir::cleanPath(base.absoluteFilePath(relative));
  if (IsFolderEntry(pName)) {
    if (!QDir().mkpath(target)) {
      vLastError = QStringLiteral("cannot create the folder");
      return false;
    }
    return true;
  }

  const long long idx = FindEntry(pName);
  zip_stat_t st;
  if (idx < 0 || zip_stat_index(vZF, zip_uint64_t(idx), 0, &st) != 0) {
    vLastError = QStringLiteral("no such entry");
    return false;
  }
  const QFileInfo existing(target);
  if (existing.exists()) {
    // An entry of 10:00 leaves a file of 10:00 or later alone, and that counts as success; a file
    // of 09:59 is replaced. An entry without a time gives nothing to compare and is written.
    if (!vOverwriteAlways && (st.valid & ZIP_STAT_MTIME) &&
        existing.lastModified() >= QDateTime::fromSecsSinceEpoch(st.mtime)) {
      return true;  // the file on disk is not older
    }
    if (!(existing.permissions() & QFileDevice::WriteOwner) && !vReplaceReadonly) {
      vLastError = QStringLiteral("read-only file not replaced");
      return false;
    }
  }
  // The result is not needed: if the folder is missing, opening the output file fails and gives
  // the reason.
  if (vCreateDirs) QDir().mkpath(QFileInfo(target).absolutePath());

  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    vLastError = out.errorString();
    return false;
  }
  if (!ReadEntry(idx, out)) return false;  // the partial file is dropped
  if (!out.commit()) {
    vLastError = out.errorString();
    return false;
  }
  // Set after the commit, since writing gives the file the current time. With the entry's own
  // time, the next extraction finds the file not older and skips it.
  if (st.valid & ZIP_STAT_MTIME) {
    QFile f(target);
    // ReadWrite keeps the content, where WriteOnly would truncate the file just written.
    if (f.open(QIODevice::ReadWrite))
      f.setFileTime(QDateTime::fromSecsSinceEpoch(st.mtime), QFileDevice::FileModificationTime);
  }
  return true;
}

bool TZIPControllerZF::ExtractFiles(const QString& FileMask, int SearchAttr, const QString& ExclusionMask) {
  if (!vZF) return SetError(QStringLiteral("archive not open"));
  bool ok = true;
  for (const QString& name : MatchingEntries(FileMask, SearchAttr, ExclusionMask)) {
    // A cancel ends the whole call; files extracted before it stay on disk.
    if (!FileProgressEV(name, 0, zpoExtract, zppStart)) return false;
    bool done = false;
    for (int attempt = 0; !done && attempt < kMaxRetries; ++attempt) {
      done = ExtractEntry(name);
      if (done) break;
      const TZipFailureAction action = ProcessFileFailureEV(name, zpoExtract, 0, vLastError);
      if (action == zfaAbort) return false;
      // An ignored entry does not stop the others, but it makes the final result false.
      if (action == zfaIgnore) break;
    }
    if (!done) ok = false;
    if (!FileProgressEV(name, 100, zpoExtract, zppEnd)) return false;
  }
  return ok;
}

// ---- changing -----------------------------------------------------------

bool TZIPControllerZF::ReplaceOrAdd(const QString& pName, zip_source_t* pSource) {
  const QByteArray name = pName.toUtf8();
  // Finds the entry without regard to case, so adding "read.txt" replaces "Read.TXT" instead of
  // putting a second entry beside it.
  const long long idx = FindEntry(pName);
  bool ok;
  if (idx >= 0) {
    ok = zip_file_replace(vZF, zip_uint64_t(idx), pSource, 0) == 0;
    const char* old = ok ? zip_get_name(vZF, zip_uint64_t(idx), ZIP_FL_ENC_GUESS) : nullptr;
    // Replacing the data keeps the old spelling of the name, so the entry is renamed to the one
    // now given.
    if (ok && old && name != old) zip_file_rename(vZF, zip_uint64_t(idx), name.constData(), ZIP_FL_ENC_UTF_8);
  } else {
    ok = zip_file_add(vZF, name.constData(), pSource, ZIP_FL_ENC_UTF_8) >= 0;
  }
  if (!ok) {
    // libzip takes over the source only when the call succeeds; otherwise it must be freed here.
    // Callers therefore never free pSource after this method.
    zip_source_free(pSource);
    return SetError(pName + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(vZF)));
  }
  return true;
}

bool TZIPControllerZF::AddFromStream(const QString& FileName, QIODevice& Stream) {
  if (!vZF) return SetError(QStringLiteral("archive not open"));
  const QString name = NormalizeEntryName(FileName);
  if (!IsNameInsideFolder(name)) return SetError(FileName + QStringLiteral(": unsafe entry name refused"));
  // The whole content is stored wherever the stream stands. A sequential stream cannot go back and
  // gives what is left.
  if (!Stream.isSequential()) Stream.seek(0);
  const QByteArray data = Stream.readAll();
  // libzip reads the buffer only when the archive is written, perhaps as late as EndUpdate, so it
  // needs a copy that outlives this call. At least 1 byte is asked for, because malloc(0) may
  // return null and would pass for a lack of memory.
  void* copy = std::malloc(std::max<size_t>(size_t(data.size()), 1));
  if (!copy) return SetError(QStringLiteral("out of memory"));
  std::memcpy(copy, data.constData(), size_t(data.size()));
  // The last argument hands the copy to libzip, which releases it with free; hence malloc above.
  // Only if no source is made does the copy remain ours.
  zip_source_t* src = zip_source_buffer(vZF, copy, zip_uint64_t(data.size()), 1);
  if (!src) {
    std::free(copy);
    return SetError(QString::fromUtf8(zip_strerror(vZF)));
  }
  if (!ReplaceOrAdd(name, src)) return false;
  return CommitIfNotInUpdate();
}

bool TZIPControllerZF::AddFromFile(const QString& pSourcePath) {
  if (!vZF) return SetError(QStringLiteral("archive not open"));
  const QString source = NormalizeEntryName(pSourcePath);
  const QDir base(vBaseDir.isEmpty() ? QDir::currentPath() : vBaseDir);
  // With the base "/data", "in\*.txt" is split into the folder "/data/in" and the mask "*.txt".
  // Wildcards work in the last part only, and subfolders are not entered.
  const QFileInfo pattern(base.absoluteFilePath(source));
  const QString mask = pattern.fileName();
  const bool wildcard = mask.contains(QLatin1Char('*')) || mask.contains(QLatin1Char('?'));

  const QFileInfoList files =
      pattern.dir().entryInfoList({mask}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  // A mask that finds nothing is no error, but a plain name without a file is.
  if (files.isEmpty() && !wildcard) return SetError(pSourcePath + QStringLiteral(": no such file"));

  bool ok = true;
  for (const QFileInfo& file : files) {
    // With the base "/data", "/data/in/a.txt" is stored as "in/a.txt"; without a base only "a.txt"
    // remains.
    const QString name =
        vBaseDir.isEmpty() ? file.fileName() : base.relativeFilePath(file.absoluteFilePath());
    if (!FileProgressEV(name, 0, zpoAdd, zppStart)) return false;
    bool done = false;
    for (int attempt = 0; !done && attempt < kMaxRetries; ++attempt) {
      if (!IsNameInsideFolder(name)) {
        vLastError = QStringLiteral("unsafe entry name refused");
      } else if (zip_source_t* src =
                     zip_source_file(vZF, EncodedPath(file.absoluteFilePath()).constData(), 0, -1)) {
        // The content is read when the archive is written, so the file must stay in place until
        // then. A read error shows up in Commit, not in the failure handler.
        done = ReplaceOrAdd(name, src);
      } else {
        vLastError = QString::fromUtf8(zip_strerror(vZF));
      }
      if (done) break;
      const TZipFailureAction action = ProcessFileFailureEV(name, zpoAdd, 0, vLastError);
      if (action == zfaAbort) {
        // Drops the files this call has added so far. Inside an update they stay held, and the
        // caller decides with CancelUpdate or EndUpdate.
        if (!vInUpdate) DiscardChanges();
        return false;
      }
      if (action == zfaIgnore) break;
    }
    if (!done) ok = false;
    if (!FileProgressEV(name, 100, zpoAdd, zppEnd)) {
      if (!vInUpdate) DiscardChanges();
      return false;
    }
  }
  // The commit stands first so that the files that were added are written even when another one
  // failed.
  return CommitIfNotInUpdate() && ok;
}

void TZIPControllerZF::RemoveFromZip(const QString& pFileName) {
  if (!vZF) return;
  // The name may be a mask, and matching folder entries go too. With no result returned, a failed
  // commit shows only in LastError.
  for (const QString& name : MatchingEntries(pFileName, faAnyFile, QString())) {
    const long long idx = FindEntry(name);
    if (idx >= 0) zip_delete(vZF, zip_uint64_t(idx));
  }
  CommitIfNotInUpdate();
}

bool TZIPControllerZF::RenameFileInZIP(const QString& pOldName, const QString& pNewName) {
  if (!vZF) return SetError(QStringLiteral("archive not open"));
  const long long idx = FindEntry(pOldName);
  if (idx < 0) return SetError(pOldName + QStringLiteral(": no such entry"));
  const QString name = NormalizeEntryName(pNewName);
  if (!IsNameInsideFolder(name)) return SetError(pNewName + QStringLiteral(": unsafe entry name refused"));
  const long long other = FindEntry(name);
  // Finding the entry itself is allowed, so that "A.TXT" can be renamed to "a.txt".
  if (other >= 0 && other != idx) return SetError(pNewName + QStringLiteral(": entry exists"));
  if (zip_file_rename(vZF, zip_uint64_t(idx), name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) != 0) {
    return SetError(QString::fromUtf8(zip_strerror(vZF)));
  }
  return CommitIfNotInUpdate();
}

// ---- checking -----------------------------------------------------------

bool TZIPControllerZF::CheckArchiveValidity() {
  int code = 0;
  // Opens the file on disk through a handle of its own. The archive need not be open, and changes
  // still held by vZF are not checked.
  zip_t* za = zip_open(EncodedPath(vFilename).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!za) {
    vLastError = LibzipErrorText(code);
    return false;
  }
  bool ok = true;
  QByteArray block(64 * 1024, Qt::Uninitialized);
  const zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count && ok; ++i) {
    zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
    if (!zf) {
      ok = false;
      vLastError = QString::fromUtf8(zip_strerror(za));
      break;
    }
    zip_int64_t n;
    // The data is thrown away. Reading to the end makes libzip unpack the entry and compare its
    // checksum, and a mismatch gives a negative n.
    while ((n = zip_fread(zf, block.data(), zip_uint64_t(block.size()))) > 0) {
    }
    if (n < 0) {
      ok = false;
      vLastError = QString::fromUtf8(zip_file_strerror(zf));
    }
    zip_fclose(zf);
  }
  // Nothing was changed, so the handle is released without writing. An archive without entries
  // passes the check.
  zip_discard(za);
  return ok;
}
