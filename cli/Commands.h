// The commands of quorvex-cli, one file each, on what the parser read for them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Run.h"
#include "cli/Table.h"

namespace quorvex::cli {

class OutputFile;

// The arguments of a command line that name files, read where they are: one bit each to tell
// them from the options, whatever their number.
class FileList {
 public:
  class Iterator {
   public:
    Iterator(const FileList& list, std::size_t at) : list_(&list), at_(list.Next(at)) {}
    std::string_view operator*() const { return list_->args_[at_]; }
    // The file's place among the arguments, for At.
    std::size_t Argument() const { return at_; }
    Iterator& operator++() {
      at_ = list_->Next(at_ + 1);
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const FileList* list_;
    std::size_t at_;
  };

  FileList() = default;
  FileList(std::span<const char* const> args, std::vector<bool> isFile);
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view front() const { return *begin(); }
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, args_.size()}; }
  std::string_view At(std::size_t argument) const { return args_[argument]; }

 private:
  // The first file from `at` on, or the end.
  std::size_t Next(std::size_t at) const;
  std::span<const char* const> args_;
  std::vector<bool> isFile_;
  std::size_t count_ = 0;
};

// What the command line gave a command: its files and its options' values, by name.
struct Arguments {
  const CommandSpec* Command = nullptr;
  FileList Files;
  std::map<std::string_view, std::vector<std::string>> Values;

  bool Given(std::string_view option) const;
  // The last value given, or the option's default.
  std::string Value(std::string_view option) const;
  // Every value given, in order; the default alone when none was.
  std::vector<std::string> All(std::string_view option) const;
};

// Each returns the run's status, or a usage error's.
int RunShow(Run& run, const Arguments& args);
int RunReport(Run& run, const Arguments& args);
int RunSet(Run& run, const Arguments& args);
// True, the refusal told and the run's status 3, when the game runs and --force is not given:
// set and restore then write nothing to `path`.
bool RefusedWhileTheGameRuns(Run& run, const Arguments& args, std::string_view path);
// Why `path` is no file set or restore may write: a folder, a FIFO or a device; none for a
// regular file or nothing at all.
std::optional<std::string> NotAFileToWrite(const std::string& path);
int RunBackups(Run& run, const Arguments& args);
int RunRestore(Run& run, const Arguments& args);
int RunLocate(Run& run, const Arguments& args);
int RunReview(Run& run, const Arguments& args);

// Sends the run's output to the file --output names, when one other than "-" is given:
// `file` holds it from then on. A status to end with when that cannot be (2 for an --output
// that is one of the files, 1 for one that cannot be made); none when the run goes on.
std::optional<int> SendOutput(Run& run, const Arguments& args, std::unique_ptr<OutputFile>& file);

}  // namespace quorvex::cli
