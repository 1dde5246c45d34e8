/*
 * Forwards progress state and values to one process-wide sink installed by SetTaskbarList. A
 * controller takes the sink when it is constructed, so a later change reaches only controllers
 * made after it. Setters store a changed value and then pass it on; without a sink, a window
 * function or a nonzero handle it is merely stored and not sent again later.
 */
#include "foundation/values/TaskbarProgressW7.h"

namespace {

class TSilentTaskbarList : public ITaskbarList3 {
 public:
  void SetProgressState(quintptr, TTaskbarProgressState) override {}
  void SetProgressValue(quintptr, qint64, qint64) override {}
};

ITaskbarList3* sTaskbarList = nullptr;

}  // namespace

// Returns the old sink so that a caller can put it back; ownership stays outside.
ITaskbarList3* SetTaskbarList(ITaskbarList3* pSink) {
  ITaskbarList3* lPrevious = sTaskbarList;
  sTaskbarList = pSink;
  return lPrevious;
}

ITaskbarList3* SilentTaskbarList() {
  static TSilentTaskbarList sSilent;
  return &sSilent;
}

tWin7TaskbarController::tWin7TaskbarController(TTaskbarWindowHandle pForm) {
  if (!Win7OK()) return;
  TaskbarList3 = sTaskbarList;
  vForm = std::move(pForm);
}

tTaskbarProgressExtended::tTaskbarProgressExtended(TTaskbarWindowHandle pForm)
    : tWin7TaskbarController(std::move(pForm)) {}

void tTaskbarProgressExtended::SetActive(bool Value) {
  if (Value == m_Active) return;
  m_Active = Value;
  ApplyState();
}

void tTaskbarProgressExtended::SetState(TTaskbarProgressState Value) {
  if (Value == m_State) return;
  m_State = Value;
  ApplyState();
}

void tTaskbarProgressExtended::SetCompleted(qint64 Value) {
  if (Value == m_Completed) return;
  m_Completed = Value;
  ApplyValues();
}

void tTaskbarProgressExtended::SetTotal(qint64 Value) {
  if (Value == m_Total) return;
  m_Total = Value;
  ApplyValues();
}

bool tTaskbarProgressExtended::Usable(quintptr& pHandle) const {
  if (!Win7OK() || !TaskbarList3 || !vForm) return false;
  pHandle = vForm();
  return pHandle != 0;
}

void tTaskbarProgressExtended::ApplyState() {
  quintptr lHandle = 0;
  // While inactive, a new state is stored but TBPF_NOPROGRESS is sent; SetActive(true) then sends
  // the stored state.
  if (Usable(lHandle)) TaskbarList3->SetProgressState(lHandle, m_Active ? m_State : TBPF_NOPROGRESS);
}

void tTaskbarProgressExtended::ApplyValues() {
  quintptr lHandle = 0;
  if (Usable(lHandle)) TaskbarList3->SetProgressValue(lHandle, m_Completed, m_Total);
}
