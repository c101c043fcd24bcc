/*
 * Makes and removes the scratch folders that tests work in, and reads, writes and lays out the
 * files in them. Making a folder and moving bytes raise an exception on failure, while the
 * destructors collect file system errors in an error_code and go on, since an exception leaving a
 * destructor would end the program.
 */
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace quorvex::test {

TempDir::TempDir(const std::string& under) {
  std::random_device random;
  const std::filesystem::path base =
      under.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(under);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "quorvex-test-%08x", static_cast<unsigned>(random()));
    // False means the folder already exists, so a name in use just leads to another try; other
    // failures throw at once.
    if (std::filesystem::create_directory(base / name)) {
      path_ = (base / name).string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // Give back what a test took away (search and write rights, the read-only mark), so that
  // everything can go.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  // A folder is visited before its contents, so its rights are back by the time increment goes
  // into it.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    ClearImmutable(it->path().string());
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

CurrentDirGuard::CurrentDirGuard() : saved_(CurrentDir()) {}

CurrentDirGuard::~CurrentDirGuard() {
  std::error_code ignored;
  std::filesystem::current_path(saved_, ignored);
}

Bytes SettingsRecordBytes(const std::string& directory, std::uint8_t customOnly,
                          std::uint8_t skipEmpty) {
  Bytes bytes(310, 0);
  // The directory may have at most 255 bytes: one byte holds the length, and the flags start at
  // 256. "/tmp" gives a 4 followed by its four characters.
  bytes[0] = static_cast<std::uint8_t>(directory.size());
  std::copy(directory.begin(), directory.end(), bytes.begin() + 1);
  bytes[256] = customOnly;
  bytes[257] = skipEmpty;
  return bytes;
}

Bytes ReadBytes(const std::string& path) {
  // One read of the whole file: byte by byte through a stream iterator is slow enough to
  // dominate a fuzz run.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path);
  // The stream was opened at its end, so the position is the file's size.
  Bytes bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A read that comes up short sets the stream's fail state, so a partly filled buffer is not
  // returned.
  if (!in) throw std::runtime_error("cannot read " + path);
  return bytes;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path) {
  std::error_code unreachable;
  // Looks at the link itself, so a dangling one still exists. A path whose status cannot be read
  // counts as absent.
  return std::filesystem::exists(std::filesystem::symlink_status(path, unreachable));
}

std::string CurrentDir() {
  return std::filesystem::current_path().string();
}

}  // namespace quorvex::test
