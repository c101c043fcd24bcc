#include "pilot/Settings.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

#include "os/Drive.h"
#include "os/Environment.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "os/WriteBeside.h"
#include "pilot/Paths.h"

namespace quorvex {
namespace {

using SettingsBytes = std::array<std::uint8_t, kSettingsRecordSize>;

// Reserved bytes and the unused tail of the folder are written as zero.
SettingsBytes EncodeSettings(const std::string& directory, bool customOnly, bool skipEmpty) {
  SettingsBytes bytes{};
  // A longer folder cannot be held; cutting it would name some other folder, so store none,
  // which the next start reads as "stay where you are".
  if (directory.size() <= kDirectoryMaxLength) {
    bytes[kDirectoryLengthOffset] = static_cast<std::uint8_t>(directory.size());
    for (std::size_t i = 0; i < directory.size(); ++i) {
      bytes[kDirectoryTextOffset + i] = static_cast<std::uint8_t>(directory[i]);
    }
  }
  bytes[kCustomOnlyOffset] = customOnly ? 1 : 0;
  bytes[kSkipEmptyOffset] = skipEmpty ? 1 : 0;
  return bytes;
}

Settings DecodeSettings(const SettingsBytes& bytes) {
  Settings settings;
  const std::size_t length = bytes[kDirectoryLengthOffset];
  settings.Directory.assign(reinterpret_cast<const char*>(bytes.data() + kDirectoryTextOffset),
                            length);
  settings.CustomOnly = bytes[kCustomOnlyOffset] != 0;
  settings.SkipEmpty = bytes[kSkipEmptyOffset] != 0;
  return settings;
}

// The record put into `cfgFileName` whole, or what kept it from being written, in words.
std::string WriteRecord(const std::string& cfgFileName, const SettingsBytes& bytes) {
  // Through a link to the file it names, which stays a link.
  const std::string target = os::FollowLinks(cfgFileName);
  // A file its owner made read-only keeps its settings, though its folder would take a new one;
  // a device or a FIFO is nobody's settings file, and a move would take its place.
  switch (os::KindOf(target)) {
    case os::PathKind::Absent:
      break;
    case os::PathKind::Regular:
      if (const os::OsError error = os::MayWrite(target); error.Failed()) {
        return os::ErrorText(error);
      }
      break;
    case os::PathKind::Directory:
      return std::string(os::kIsAFolderText);
    case os::PathKind::Other:
      return "not a regular file";
  }
  const Placed written = WriteBeside(target, {bytes.begin(), bytes.end()});
  return written.Error.Failed() ? os::ErrorText(written.Error) : std::string();
}

}  // namespace

std::string CfgFileNameFor(const std::string& executablePath) {
  const std::size_t nameStart = os::NameStart(executablePath);
  const auto dot = executablePath.find_last_of('.');
  // A name's leading dot marks it hidden and starts no extension: ".quorvex" has none.
  const bool hasExtension = dot != std::string::npos && dot > nameStart;
  return executablePath.substr(0, hasExtension ? dot : executablePath.size()) + ".cfg";
}

namespace {

constexpr char kUserCfgName[] = "quorvex.cfg";

// The user's own settings folder, as the platform's conventions name it.
std::string UserSettingsFolder(const os::Places& places) {
  if constexpr (os::kWindowsConventions) return os::JoinPath(places.AppData, "Quorvex");
  return os::JoinPath(os::UserConfigHome(places), "quorvex");
}

// A file this copy may keep its settings in: its folder takes the new file written beside it,
// and the file, when there, may be written.
bool Writable(const std::string& cfgFileName) {
  return os::CanCreateIn(os::ParentFolder(cfgFileName)) &&
         (!os::Exists(cfgFileName) || os::CanOpenForWriting(cfgFileName));
}

}  // namespace

std::string ChooseCfgFileName(const os::Places& places) {
  const std::string beside = CfgFileNameFor(places.Program);
  const bool installed = !places.InstalledPrograms.empty() &&
                         os::SameFile(os::ParentFolder(places.Program), places.InstalledPrograms);
  if (!installed && Writable(beside)) return beside;
  const std::string folder = UserSettingsFolder(places);
  // A folder that cannot be made shows as the settings errors it then leads to.
  os::MakeDirectories(folder);
  return os::JoinPath(folder, kUserCfgName);
}

LoadedSettings LoadSettings(const std::string& cfgFileName, bool customOnly, bool skipEmpty,
                            const std::function<std::string()>& newFolder) {
  SettingsBytes bytes{};
  bool haveRecord = false;
  {
    // Failures to open or read are no errors: they only lead to a new file.
    os::File file;
    if (!file.OpenForReading(cfgFileName).Failed()) {
      haveRecord = file.Read(bytes.data(), bytes.size()).Count == bytes.size();
    }
  }
  LoadedSettings loaded;
  if (!haveRecord) {
    std::string folder = newFolder ? newFolder() : std::string();
    if (folder.empty()) os::CurrentDirectory(folder);
    bytes = EncodeSettings(folder, customOnly, skipEmpty);
    loaded.WriteFailure = WriteRecord(cfgFileName, bytes);
  }
  loaded.Values = DecodeSettings(bytes);
  return loaded;
}

namespace {

// EnterFolder's steps: a drive first where a folder names one.
std::string ChangeFolder(const std::string& directory) {
  // A zero byte cannot be part of a folder's name; the bytes before it name another folder.
  if (directory.find('\0') != std::string::npos) return "No such folder";
  if constexpr (os::kHasDriveLetters) {
    if (directory.size() >= 2 && directory[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(directory[0]))) {
      if (const os::OsError error = os::ChangeDrive(directory[0]); error.Failed()) {
        return os::ErrorText(error);
      }
      if (directory.size() == 2) return {};
    }
  }
  const os::OsError error = os::ChangeDirectory(directory);
  return error.Failed() ? os::ErrorText(error) : std::string();
}

}  // namespace

std::string EnterFolder(const std::string& directory) {
  if (directory.empty()) return {};
  std::string before;
  const bool known = !os::CurrentDirectory(before).Failed();
  const std::string failed = ChangeFolder(directory);
  // A drive made current on the way is no folder entered.
  if (!failed.empty() && known) (void)os::ChangeDirectory(before);
  return failed;
}

std::string SaveSettings(const std::string& cfgFileName, const std::string& directory,
                         bool customOnly, bool skipEmpty) {
  return WriteRecord(cfgFileName, EncodeSettings(directory, customOnly, skipEmpty));
}

}  // namespace quorvex
