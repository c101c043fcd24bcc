/*
 * Writes bytes to a file by way of a temporary in the target's folder. WriteBeside runs the whole
 * sequence of Open, write, Finish and MoveInto, and a caller wanting another order of names can
 * drive FileBeside itself. The member temporary_ carries the state between the steps: while it is
 * non-empty there is a file to remove, and Abandon, also run by the destructor, acts on it.
 */
#include "os/WriteBeside.h"

#include <chrono>
#include <functional>

#include "os/Error.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"

namespace quorvex {
namespace {

constexpr std::string_view kTemporaryPrefix = ".quorvex-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// What backups were written under before.
constexpr std::string_view kEarlierPartialPrefix = ".partial ";
// Names tried before giving up; each is taken only by another run's temporary.
constexpr int kNamesTried = 100;

bool StartsWith(std::string_view text, std::string_view start) {
  // substr cuts the count to what is there, so a text shorter than `start` compares unequal.
  return text.substr(0, start.size()) == start;
}

// Eight hex digits that differ between runs and between calls of one run.
std::string Serial() {
  // Seeded once from an address and the clock; later calls only step the sequence.
  static std::uint32_t serial = static_cast<std::uint32_t>(
      std::hash<const void*>{}(&serial) ^
      static_cast<std::size_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  serial = serial * 1664525u + 1013904223u;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits(8, '0');
  // Masking to 31 bits keeps `value` from being negative, so the shifts bring in zeros and the
  // index stays within 0 to 15. The first digit is thus at most 7.
  for (int i = 7, value = static_cast<int>(serial & 0x7FFFFFFF); i >= 0; --i, value >>= 4) {
    digits[static_cast<std::size_t>(i)] = kHex[value & 15];
  }
  return digits;
}

}  // namespace

bool IsOurTemporaryName(std::string_view name) {
  if (StartsWith(name, kEarlierPartialPrefix)) return true;
  // The sizes are 9 and 4, so a name needs at least 14 characters; those made in Open have 21.
  return name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() &&
         StartsWith(name, kTemporaryPrefix) &&
         name.substr(name.size() - kTemporarySuffix.size()) == kTemporarySuffix;
}

std::size_t RemoveAbandonedTemporaries(const std::string& folder) {
  std::vector<std::string> names;
  if (os::ListFolder(folder, names).Failed()) return 0;
  std::size_t removed = 0;
  for (const std::string& name : names) {
    // The name is tested first, so no other file is ever offered for removal.
    if (IsOurTemporaryName(name) &&
        os::RemoveIfAbandoned(os::JoinPath(folder, name), kAbandonedAfterSeconds)) {
      ++removed;
    }
  }
  return removed;
}

os::OsError FileBeside::Open(const std::string& folder) {
  Abandon();
  RemoveAbandonedTemporaries(folder);
  folder_ = folder;
  os::OsError error;
  for (int attempt = 0; attempt < kNamesTried; ++attempt) {
    const std::string name =
        std::string(kTemporaryPrefix) + Serial() + std::string(kTemporarySuffix);
    temporary_ = os::JoinPath(folder, name);
    error = file_.CreateTemporary(temporary_);
    if (!error.Failed()) return {};
    // Another run's name: try the next. Anything else is the folder's own answer.
    if (!os::IsTaken(error)) break;
  }
  // The last name tried may be another run's file; left here, Abandon would delete it.
  temporary_.clear();
  return error;
}

os::OsError FileBeside::Finish() {
  if (const os::OsError error = file_.Flush(); error.Failed()) return error;
  return file_.Close();
}

Placed FileBeside::MoveInto(const std::string& target, bool replace) {
  const os::OsError moved = replace ? os::MoveIntoPlace(temporary_, target, true)
                                    : os::MoveIntoFreeName(temporary_, target, true);
  if (moved.Failed()) {
    // A taken name keeps the temporary, so MoveInto can be called again with another target.
    if (!(replace == false && os::IsTaken(moved))) Abandon();
    return {moved, target};
  }
  // From here the destructor has nothing to remove, even if the folder flush below fails.
  temporary_.clear();
  os::RemoveOnSignal({});
  if (const os::OsError flushed = os::FlushFolder(folder_); flushed.Failed()) {
    return {flushed, folder_};
  }
  return {};
}

void FileBeside::Abandon() {
  (void)file_.Close();
  if (temporary_.empty()) return;
  (void)os::RemoveFile(temporary_);
  temporary_.clear();
  os::RemoveOnSignal({});
}

Placed WriteBeside(const std::string& target, const std::vector<std::uint8_t>& bytes) {
  FileBeside beside;
  const std::string folder = os::ParentFolder(target);
  if (const os::OsError error = beside.Open(folder); error.Failed()) return {error, folder};
  if (const os::OsError error = beside.File().Write(bytes.data(), bytes.size()).Error;
      error.Failed()) {
    // The name is copied into the result before `beside` is destroyed and its temporary removed.
    return {error, beside.Temporary()};
  }
  if (const os::OsError error = beside.Finish(); error.Failed()) {
    return {error, beside.Temporary()};
  }
  return beside.MoveInto(target, true);
}

}  // namespace quorvex
