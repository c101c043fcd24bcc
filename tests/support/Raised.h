// What an operation that may raise the library's errors raised, as one line: "ok", "<code>
// <message>" for an IoError, the message of a FileCreateError.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pilot/IoError.h"

namespace quorvex::test {

inline std::string Raised(const std::function<void()>& operation) {
  try {
    operation();
    return "ok";
  } catch (const IoError& error) {
    return std::to_string(error.Code()) + " " + error.what();
  } catch (const FileCreateError& error) {
    return error.what();
  }
}

// Checks that `action` raises an IoError of `code` and `message`.
inline void ExpectIoError(const std::function<void()>& action, int code,
                          const std::string& message) {
  EXPECT_EQ(Raised(action), std::to_string(code) + " " + message);
}

}  // namespace quorvex::test
