// System calls that fail on demand, for tests: the test executable is linked with
// -Wl,--wrap for each call below, so the OS layer's calls come here first. Nothing changes
// until a FaultPlan is made; while one lives, the calls are counted by kind and the one it
// names fails once.
#pragma once

#include <cerrno>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace quorvex::test {

// The kinds of call, as the OS layer makes them.
enum class Call { Open, Read, Write, Close, Stat, Chmod, Rename, Unlink, Flush, Lock };
// How the chosen call fails: with an error number, moving a third of the bytes asked (a read
// or a write; the rest is left to a following call, and the cut falls inside a piece of a
// scattered read), or moving none. A disk that fills takes part of a write and then refuses
// the rest: a third moved, and the next call of that kind fails with the error number.
enum class Form { Error, Short, Zero, ShortThenError };

struct Fault {
  Call call = Call::Open;
  int nth = 0;  // 1 for the first call of that kind; 0 fails none
  Form form = Form::Error;
  int error = EIO;
};

std::string CallName(Call call);
std::string FormName(Form form);
inline void PrintTo(Call call, std::ostream* out) {
  *out << CallName(call);
}

// While it lives, counts and fails calls as `fault` says. One at a time.
class FaultPlan {
 public:
  explicit FaultPlan(Fault fault = {});
  ~FaultPlan();
  FaultPlan(const FaultPlan&) = delete;
  FaultPlan& operator=(const FaultPlan&) = delete;

  // Calls of `call`'s kind made so far.
  int Count(Call call) const;
  // True once the chosen call has failed.
  bool Struck() const;
  // Descriptors opened while the plan lived and not closed since.
  std::set<int> OpenDescriptors() const;
  // True when every open asked for its descriptor to close across an exec.
  bool EveryOpenClosesOnExec() const;
  // The steps that decide what reaches the disk, in order: "open for writing PATH",
  // "rename to PATH", "fsync PATH" and "lock PATH" (the path its descriptor was opened with).
  std::vector<std::string> Steps() const;
};

}  // namespace quorvex::test
