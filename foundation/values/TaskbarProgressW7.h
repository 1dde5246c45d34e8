#pragma once
// Progress and state of a long job on a window's task bar button. Linux
// desktops have no such button (the progress shows in the window), so the
// shell side is a sink: the program's does nothing, tests record the calls.
// Values are kept while nothing can be sent, so the next change after the
// window exists sends the current state or values.
#include <QtGlobal>
#include <functional>

// The states of the shell's progress call.
enum TTaskbarProgressState : quint8 {
  TBPF_NOPROGRESS = 0,
  TBPF_NORMAL = 2,
  TBPF_ERROR = 4,
  TBPF_PAUSED = 8,
};

// What stands for the shell's task bar list with progress.
class ITaskbarList3 {
 public:
  virtual ~ITaskbarList3() = default;
  virtual void SetProgressState(quintptr pWindow, TTaskbarProgressState pState) = 0;
  virtual void SetProgressValue(quintptr pWindow, qint64 pCompleted, qint64 pTotal) = 0;
};

// The sink every controller made afterwards takes (process-wide; none: no
// progress is sent). Returns the previous one.
ITaskbarList3* SetTaskbarList(ITaskbarList3* pSink);
// The program's: takes every call and shows nothing.
ITaskbarList3* SilentTaskbarList();

// The window whose button is driven: its native handle, 0 while it has none.
// The call must not create the handle.
using TTaskbarWindowHandle = std::function<quintptr()>;

class tWin7TaskbarController {
 public:
  explicit tWin7TaskbarController(TTaskbarWindowHandle pForm);
  virtual ~tWin7TaskbarController() = default;
  tWin7TaskbarController(const tWin7TaskbarController&) = delete;
  tWin7TaskbarController& operator=(const tWin7TaskbarController&) = delete;

  // Every Linux desktop counts as new enough; the sink decides what shows.
  static bool Win7OK() { return true; }

 protected:
  ITaskbarList3* TaskbarList3 = nullptr;
  TTaskbarWindowHandle vForm;
};

class tTaskbarProgressExtended : public tWin7TaskbarController {
 public:
  explicit tTaskbarProgressExtended(TTaskbarWindowHandle pForm);

  bool Active() const { return m_Active; }
  TTaskbarProgressState State() const { return m_State; }
  qint64 Completed() const { return m_Completed; }
  qint64 Total() const { return m_Total; }

  void SetActive(bool Value);
  void SetState(TTaskbarProgressState Value);
  void SetCompleted(qint64 Value);
  void SetTotal(qint64 Value);

 private:
  // The sink, the window and its native handle all there; never forces the
  // handle into being.
  bool Usable(quintptr& pHandle) const;
  void ApplyState();
  void ApplyValues();

  bool m_Active = false;
  TTaskbarProgressState m_State = TBPF_NOPROGRESS;
  qint64 m_Completed = 0;
  qint64 m_Total = 100;
};
