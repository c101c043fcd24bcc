/*
 * Puts counting wrappers in front of the file system calls, so that a test can make a chosen call
 * fail or transfer less than asked. Each wrapper asks Strikes once, which counts the call and
 * decides whether the fault applies; otherwise the real call runs with its arguments unchanged.
 * One State, reached through Plan, is shared by the wrappers and by FaultPlan, whose constructor
 * resets and arms it and whose destructor disarms it. While armed, successful opens, renames,
 * exclusive locks and fsyncs also leave a record that the test can read back.
 */
#include "tests/faults/FaultyCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <map>
#include <stdexcept>
#include <vector>

// The real calls, as the linker's --wrap names them.
extern "C" {
int __real_open(const char* path, int flags, ...);
ssize_t __real_read(int fd, void* buffer, size_t size);
ssize_t __real_pread(int fd, void* buffer, size_t size, off_t offset);
ssize_t __real_preadv(int fd, const struct iovec* vectors, int count, off_t offset);
ssize_t __real_write(int fd, const void* buffer, size_t size);
ssize_t __real_pwrite(int fd, const void* buffer, size_t size, off_t offset);
int __real_close(int fd);
int __real_fstat(int fd, struct stat* info);
int __real_stat(const char* path, struct stat* info);
int __real_chmod(const char* path, mode_t mode);
int __real_rename(const char* from, const char* to);
int __real_unlink(const char* path);
int __real_fsync(int fd);
int __real_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned int flags);
int __real_flock(int fd, int operation);
}

namespace quorvex::test {
namespace {

// Sizes both the counters and the name table, which are indexed by the value of Call, so a new
// kind of call needs this raised and a name added.
constexpr std::size_t kCallKinds = 10;

struct State {
  bool armed = false;
  Fault fault;
  // Calls seen per kind since arming, the struck ones included. Related calls share a counter:
  // read, pread and preadv all count as Read.
  std::array<int, kCallKinds> counts{};
  bool struck = false;
  // Descriptors opened while armed and not closed since; one opened before the plan is absent.
  std::set<int> open;
  // Paths by descriptor, so that lock and fsync, which get only a number, can be recorded by name.
  std::map<int, std::string> openedAs;
  bool allCloseOnExec = true;
  // Successful steps in the order they happened, which lets a test check, say, that an fsync came
  // before a rename.
  std::vector<std::string> steps;
};

// The state is built on first use, so a wrapped call made during static initialisation already
// finds it ready.
State& Plan() {
  static State state;
  return state;
}

// Counts the call; true when this is one to fail: the chosen one, and for a part then an
// error, the one after it.
bool Strikes(Call call) {
  State& state = Plan();
  if (!state.armed) return false;
  // Counting comes before the kind is compared, so kinds other than the faulty one are counted
  // too. The first call gets 1, which makes `nth` one-based.
  const int count = ++state.counts[static_cast<std::size_t>(call)];
  if (state.fault.call != call) return false;
  // With nth = 2, calls 2 and 3 both strike: the second is cut short and the third fails.
  const bool followUp = state.fault.form == Form::ShortThenError && count == state.fault.nth + 1;
  if (state.fault.nth != count && !followUp) return false;
  state.struck = true;
  return true;
}

// Whether the call that strikes now is the follow-up of a part then an error.
bool IsFollowUp(Call call) {
  // Relies on Strikes having already counted the current call, so it must be asked after it.
  const State& state = Plan();
  return state.fault.form == Form::ShortThenError &&
         state.counts[static_cast<std::size_t>(call)] == state.fault.nth + 1;
}

int Failed() {
  errno = Plan().fault.error;
  return -1;
}

// A read or write of `size` bytes of the kind `call` as the fault's form has it: -1 for an
// error, or the size to pass on to the real call.
ssize_t TransferSize(Call call, size_t size) {
  switch (Plan().fault.form) {
    case Form::Error:
      return Failed();
    case Form::ShortThenError:
      if (IsFollowUp(call)) return Failed();
      // A third, rounded down: 10 bytes become 3. A size below 3 gives 0, and the wrappers then
      // return 0 without making the real call.
      return static_cast<ssize_t>(size / 3);
    case Form::Short:
      return static_cast<ssize_t>(size / 3);
    case Form::Zero:
      return 0;
  }
  return static_cast<ssize_t>(size);
}

}  // namespace

std::string CallName(Call call) {
  // Must stay in the order of Call's values. A missing entry would be a null pointer, which cannot
  // be made into a string.
  static constexpr std::array<const char*, kCallKinds> kNames = {
      "open", "read", "write", "close", "stat", "chmod", "rename", "unlink", "fsync", "lock"};
  return kNames[static_cast<std::size_t>(call)];
}

std::string FormName(Form form) {
  switch (form) {
    case Form::Error:
      return "error";
    case Form::Short:
      return "short";
    case Form::Zero:
      return "zero";
    case Form::ShortThenError:
      return "short then error";
  }
  return "?";
}

FaultPlan::FaultPlan(Fault fault) {
  State& state = Plan();
  // Checked before the reset, so a second plan throws and leaves the running one's counts and
  // records intact.
  if (state.armed) throw std::logic_error("one fault plan at a time");
  state = State{};
  state.fault = fault;
  state.armed = true;
}

FaultPlan::~FaultPlan() {
  // Only disarms; the counts and records stay until the next plan resets them.
  Plan().armed = false;
}

int FaultPlan::Count(Call call) const {
  return Plan().counts[static_cast<std::size_t>(call)];
}

bool FaultPlan::Struck() const {
  return Plan().struck;
}

std::set<int> FaultPlan::OpenDescriptors() const {
  return Plan().open;
}

bool FaultPlan::EveryOpenClosesOnExec() const {
  return Plan().allCloseOnExec;
}

std::vector<std::string> FaultPlan::Steps() const {
  return Plan().steps;
}

}  // namespace quorvex::test

using quorvex::test::Call;
using quorvex::test::Plan;
using quorvex::test::Strikes;

extern "C" {

int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  if (Strikes(Call::Open)) return quorvex::test::Failed();
  // The mode is passed on every time; open ignores it when the flags create nothing.
  const int fd = __real_open(path, flags, mode);
  if (fd >= 0 && Plan().armed) {
    Plan().open.insert(fd);
    Plan().openedAs[fd] = path;
    if ((flags & O_CLOEXEC) == 0) Plan().allCloseOnExec = false;
    // The access mode is a small field and not separate bits, O_RDONLY being 0, so it is masked
    // out and compared.
    if ((flags & O_ACCMODE) != O_RDONLY)
      Plan().steps.push_back(std::string("open for writing ") + path);
  }
  return fd;
}

ssize_t __wrap_read(int fd, void* buffer, size_t size) {
  if (!Strikes(Call::Read)) return __real_read(fd, buffer, size);
  const ssize_t pass = quorvex::test::TransferSize(Call::Read, size);
  // A pass of 0 returns at once, which a reader sees as end of file, and -1 arrives with errno
  // already set.
  return pass <= 0 ? pass : __real_read(fd, buffer, static_cast<size_t>(pass));
}

ssize_t __wrap_pread(int fd, void* buffer, size_t size, off_t offset) {
  if (!Strikes(Call::Read)) return __real_pread(fd, buffer, size, offset);
  const ssize_t pass = quorvex::test::TransferSize(Call::Read, size);
  return pass <= 0 ? pass : __real_pread(fd, buffer, static_cast<size_t>(pass), offset);
}

ssize_t __wrap_preadv(int fd, const struct iovec* vectors, int count, off_t offset) {
  if (!Strikes(Call::Read)) return __real_preadv(fd, vectors, count, offset);
  // The fault applies to the request as a whole, so the pieces are summed first.
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += vectors[i].iov_len;
  const ssize_t pass = quorvex::test::TransferSize(Call::Read, total);
  if (pass <= 0) return pass;
  // The same pieces, cut after `pass` bytes.
  std::vector<struct iovec> cut;
  for (int i = 0, left = static_cast<int>(pass); i < count && left > 0; ++i) {
    // Pieces of 4 and 20 bytes total 24, so 8 pass: the first piece stays whole and the second is
    // cut to 4.
    const size_t take = std::min(vectors[i].iov_len, static_cast<size_t>(left));
    cut.push_back({vectors[i].iov_base, take});
    left -= static_cast<int>(take);
  }
  return __real_preadv(fd, cut.data(), static_cast<int>(cut.size()), offset);
}

ssize_t __wrap_write(int fd, const void* buffer, size_t size) {
  if (!Strikes(Call::Write)) return __real_write(fd, buffer, size);
  const ssize_t pass = quorvex::test::TransferSize(Call::Write, size);
  return pass <= 0 ? pass : __real_write(fd, buffer, static_cast<size_t>(pass));
}

ssize_t __wrap_pwrite(int fd, const void* buffer, size_t size, off_t offset) {
  if (!Strikes(Call::Write)) return __real_pwrite(fd, buffer, size, offset);
  const ssize_t pass = quorvex::test::TransferSize(Call::Write, size);
  return pass <= 0 ? pass : __real_pwrite(fd, buffer, static_cast<size_t>(pass), offset);
}

int __wrap_close(int fd) {
  const bool strikes = Strikes(Call::Close);
  // Done whether or not a plan is armed, and also for a close that is to fail, so a descriptor
  // whose close reports an error does not count as left open.
  Plan().open.erase(fd);
  // As Linux does: the descriptor is gone even when close reports an error.
  const int result = __real_close(fd);
  // Failed runs after the real close, so errno ends up as the plan's error and not whatever the
  // real call left.
  return strikes ? quorvex::test::Failed() : result;
}

int __wrap_fstat(int fd, struct stat* info) {
  // Calls that move no data have nothing to shorten, so they fail outright whatever the fault's
  // form.
  return Strikes(Call::Stat) ? quorvex::test::Failed() : __real_fstat(fd, info);
}

int __wrap_stat(const char* path, struct stat* info) {
  return Strikes(Call::Stat) ? quorvex::test::Failed() : __real_stat(path, info);
}

int __wrap_chmod(const char* path, mode_t mode) {
  return Strikes(Call::Chmod) ? quorvex::test::Failed() : __real_chmod(path, mode);
}

int __wrap_rename(const char* from, const char* to) {
  if (Strikes(Call::Rename)) return quorvex::test::Failed();
  const int result = __real_rename(from, to);
  if (result == 0 && Plan().armed) Plan().steps.push_back(std::string("rename to ") + to);
  return result;
}

int __wrap_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned int flags) {
  // Shares its counter with plain rename, so a plan for the nth rename counts both. A struck
  // rename never reaches the file system and leaves no step.
  if (Strikes(Call::Rename)) return quorvex::test::Failed();
  const int result = __real_renameat2(fromFolder, from, toFolder, to, flags);
  if (result == 0 && Plan().armed) Plan().steps.push_back(std::string("rename to ") + to);
  return result;
}

int __wrap_flock(int fd, int operation) {
  if (Strikes(Call::Lock)) return quorvex::test::Failed();
  const int result = __real_flock(fd, operation);
  // Shared locks and unlocks are not recorded. A descriptor opened while no plan was armed has no
  // known path, so its step has an empty name.
  if (result == 0 && Plan().armed && (operation & LOCK_EX) != 0) {
    Plan().steps.push_back("lock " + Plan().openedAs[fd]);
  }
  return result;
}

int __wrap_unlink(const char* path) {
  return Strikes(Call::Unlink) ? quorvex::test::Failed() : __real_unlink(path);
}

int __wrap_fsync(int fd) {
  if (Strikes(Call::Flush)) return quorvex::test::Failed();
  const int result = __real_fsync(fd);
  // Recorded only once the real flush has succeeded, so a failed one cannot pass for a completed
  // step.
  if (result == 0 && Plan().armed) Plan().steps.push_back("fsync " + Plan().openedAs[fd]);
  return result;
}

}  // extern "C"
