#pragma once
// Starts a program of the installation (the update tool, the patcher) that
// outlives the caller: posix_spawn, no shell, one argument per item, its
// own working folder, and a pipe on its standard input that carries at
// most one secret line and is closed at once. The caller does not wait;
// a QProcess would end its child when it goes.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TSiblingStart {
  QString vProgram;
  QStringList vArguments;
  QString vWorkingFolder;
  // Written to the pipe and followed by its end; empty: the end only.
  QByteArray vInput;
};

// True when the program was executed. The process id goes to pPid when given.
bool StartSiblingProgram(const TSiblingStart& pStart, qint64* pPid = nullptr);

// Copies pSource to pTarget (its folder made when missing) whole (a temporary file beside it, then one
// rename over an existing target) and makes it executable for its owner,
// group and others to run, writable only by its owner.
bool CopyProgramFresh(const QString& pSource, const QString& pTarget);
