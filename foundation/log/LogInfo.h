#pragma once
// The process-wide log. Every part of every program writes to it with
// TLogInfo::AddLog; lines go to a callback and, once set up, to a file.
// Safe to call from any thread: one mutex guards the state, and the
// OnAddLog callback always runs on the application's (GUI) thread.
#include <QString>
#include <functional>

using TProcAddLog = std::function<void(const QString& pText)>;
using TProcNotify = std::function<void()>;

class TLogInfo {
 public:
  // Instances only give access to the class-wide state.
  TLogInfo() = default;

  static void SetLogFile(const QString& pFName);
  static void SetLogParam(bool pUseLogfile, bool pUseNewLogfile);
  static void StartLog();
  static void StopLog();
  static void PauseLog(bool pONOFF);
  static void AddLog(const QString& pText);

  static void SetOnAddLog(TProcAddLog pProc);
  static void SetOnStartLog(TProcNotify pProc);
  static void SetOnStopLog(TProcNotify pProc);

  // The name of the file the log currently writes to (empty when none).
  static QString CurrentLogFileName();
  static bool IsStarted();
  // Started and not paused: AddLog now writes its line. Callers that log
  // per record ask first, so a paused log builds no texts. Lock-free.
  static bool Active();
  static bool IsFileOpen();

  // Time of day as it stands in log lines and log file names ("hh:mm:ss").
  static QString TimeText();
  // The same with milliseconds ("hh:mm:ss.zzz").
  static QString TimeTextMs();

  // Back to the state of a fresh process (closes the file). For tests.
  static void Reset();
};
