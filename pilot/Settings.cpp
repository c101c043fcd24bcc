#include "pilot/Settings.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

#include "pilot/IoError.h"
#include "pilot/OsFile.h"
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

// Creates the file anew and writes one record. The steps are not checked one by one: each
// failure replaces the one before. Returns the last failure.
std::optional<IoError> WriteNewRecord(const std::string& cfgFileName, const SettingsBytes& bytes) {
  os::File file;
  // The write and the close of a file that was not created both fail with "file not open",
  // so that is what a failed create ends in.
  if (file.Create(cfgFileName).Failed()) return IoError(kIoFileNotOpen);
  std::optional<IoError> failure;
  const os::Transfer written = file.Write(bytes.data(), bytes.size());
  if (written.Error.Failed()) {
    failure = IoError::FromOs(written.Error);
  } else if (written.Count < bytes.size()) {
    failure = IoError(kIoDiskFull);
  }
  if (const os::OsError closed = file.Close(); closed.Failed()) failure = IoError::FromOs(closed);
  return failure;
}

// Makes the stored folder current. Returns the error to raise, if any.
std::optional<IoError> TryEnterDirectory(const std::string& directory) {
  if (directory.empty()) return std::nullopt;
  // A zero byte cannot be part of a folder's name; the bytes before it name another folder.
  if (directory.find('\0') != std::string::npos) return IoError(kIoPathNotFound);
  if constexpr (os::kHasDriveLetters) {
    if (directory.size() >= 2 && directory[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(directory[0]))) {
      if (os::ChangeDrive(directory[0]).Failed()) return IoError(kIoInvalidDrive);
      if (directory.size() == 2) return std::nullopt;
    }
  }
  const os::OsError error = os::ChangeDirectory(directory);
  if (error.Failed()) return IoError::FromOs(error);
  return std::nullopt;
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
std::string UserSettingsFolder(const SettingsPlaces& places) {
  if constexpr (os::kHasDriveLetters) return os::JoinPath(places.AppData, "Quorvex");
  if (os::IsAbsolutePath(places.ConfigHome)) return os::JoinPath(places.ConfigHome, "quorvex");
  return os::JoinPath(os::JoinPath(places.Home, ".config"), "quorvex");
}

// A file this copy may keep its settings in: one it can write, or none yet where it may make one.
bool Writable(const std::string& cfgFileName) {
  if (os::CanOpenForWriting(cfgFileName)) return true;
  return !os::Exists(cfgFileName) && os::CanCreateIn(os::ParentFolder(cfgFileName));
}

}  // namespace

std::string ChooseCfgFileName(const SettingsPlaces& places) {
  const std::string beside = CfgFileNameFor(places.ExecutablePath);
  const bool installed =
      !places.InstalledBinDir.empty() &&
      os::SameFile(os::ParentFolder(places.ExecutablePath), places.InstalledBinDir);
  if (!installed && Writable(beside)) return beside;
  const std::string folder = UserSettingsFolder(places);
  // A folder that cannot be made shows as the settings errors it then leads to.
  os::MakeDirectories(folder);
  return os::JoinPath(folder, kUserCfgName);
}

Settings LoadSettings(const std::string& cfgFileName, bool customOnly, bool skipEmpty,
                      const std::function<std::string()>& newFolder) {
  SettingsBytes bytes{};
  bool haveRecord = false;
  std::optional<IoError> failure;
  {
    // Failures to open or read are no errors: they only lead to a new file.
    os::File file;
    if (!file.OpenExisting(cfgFileName).Failed()) {
      haveRecord = file.Read(bytes.data(), bytes.size()).Count == bytes.size();
    }
    // The close that ends a read record is one of the recorded steps, as the new file's is.
    if (haveRecord) {
      if (const os::OsError closed = file.Close(); closed.Failed())
        failure = IoError::FromOs(closed);
    }
  }
  if (!haveRecord) {
    std::string folder = newFolder ? newFolder() : std::string();
    if (folder.empty()) os::CurrentDirectory(folder);
    bytes = EncodeSettings(folder, customOnly, skipEmpty);
    failure = WriteNewRecord(cfgFileName, bytes);
  }
  const Settings settings = DecodeSettings(bytes);
  if (auto entered = TryEnterDirectory(settings.Directory)) failure = std::move(entered);
  if (failure) throw *failure;
  return settings;
}

void EnterDirectory(const std::string& directory) {
  if (auto failure = TryEnterDirectory(directory)) throw *failure;
}

void SaveSettings(const std::string& cfgFileName, const std::string& directory, bool customOnly,
                  bool skipEmpty) {
  os::File file;
  if (const os::OsError created = file.Create(cfgFileName); created.Failed()) {
    throw IoError::FromOs(created);
  }
  const SettingsBytes bytes = EncodeSettings(directory, customOnly, skipEmpty);
  const os::Transfer written = file.Write(bytes.data(), bytes.size());
  if (written.Error.Failed()) throw IoError::FromOs(written.Error);
  if (written.Count < bytes.size()) throw IoError(kIoDiskFull);
  if (const os::OsError closed = file.Close(); closed.Failed()) throw IoError::FromOs(closed);
}

}  // namespace quorvex
