#pragma once
// One read transaction on each open database of a backend for as long as
// the scope lives. Loading and pricing an article runs many small
// statements over several databases; outside a transaction each of them
// takes and drops the file locks on its own, which costs more than the
// reads. A handle already inside a transaction nests (a savepoint).
#include <vector>

class tDBBackend;
class tDBHandler;

class TLMRGridReadScope {
 public:
  explicit TLMRGridReadScope(const tDBBackend* pBackend);
  // Ends what it started; a failed end of a transaction it began is rolled
  // back (it wrote nothing), one nested in another's is left to its owner.
  ~TLMRGridReadScope();
  TLMRGridReadScope(const TLMRGridReadScope&) = delete;
  TLMRGridReadScope& operator=(const TLMRGridReadScope&) = delete;

  // The handles whose transaction this scope holds.
  int Count() const { return int(vStarted.size()); }

 private:
  struct TStarted {
    tDBHandler* DB;
    bool Outermost;
  };
  std::vector<TStarted> vStarted;
};
