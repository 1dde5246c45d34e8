#pragma once
// Processes of the machine as a tree, read from /proc, and a program started
// in a process group of its own so that it can be stopped with everything it
// started.
//
// A saved process id may pass to an unrelated process once its owner has
// ended and been reaped. TProcessGroup therefore never reaps the first
// process of its group before the group is stopped: while it is not reaped,
// neither its id nor the group's id (the same number) can be given to
// another process. Processes below it are signalled only through a pidfd
// taken while their parent, itself held, was still alive.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

// One process of a snapshot.
class tProcessInfo {
 public:
  tProcessInfo(qint64 _pid, qint64 _ppid, const QString& _imagename)
      : pid(_pid), ppid(_ppid), imagename(_imagename) {}

  void add_child(tProcessInfo* child) { children.push_back(child); }

  std::vector<tProcessInfo*> children;  // not owned
  qint64 pid;
  qint64 ppid;
  QString imagename;
};

using tProcessTree = std::map<qint64, std::unique_ptr<tProcessInfo>>;

// Every process of the machine by id, with its children linked. Processes
// that have ended but are not yet reaped (zombies) are left out: they run
// no more.
tProcessTree GetProcessTree();
// The full file name of the program the process runs; empty when it cannot
// be read (the process is gone or belongs to another user).
QString ProcessImageName(qint64 pid);
// True when the process exists and at least one process has it as parent.
bool ProcessHasChildren(const tProcessTree& pTree, qint64 pPid);

class TProcessGroup {
 public:
  TProcessGroup() = default;
  // Stops the group.
  ~TProcessGroup();
  TProcessGroup(const TProcessGroup&) = delete;
  TProcessGroup& operator=(const TProcessGroup&) = delete;

  // Starts the program with the arguments (never through a shell) as the
  // first process of a new process group, with input and output on
  // /dev/null and the working folder of this process. False when it could
  // not be started or a group is running already.
  bool Start(const QString& pProgram, const QStringList& pArguments);
  bool Started() const { return vPid > 0; }
  // The id of the first process; 0 when none was started.
  qint64 ProcessID() const { return vPid; }

  // Kills the processes below the first process (children first), every
  // process of the group, and the first process itself, then reaps it.
  // Failures are ignored; a second call does nothing.
  void Stop();

 private:
  qint64 vPid = 0;
  int vPidFd = -1;
};
