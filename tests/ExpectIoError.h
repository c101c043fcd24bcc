// Checks an action that must raise an IoError of a given code and message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pilot/IoError.h"

namespace quorvex::test {

inline void ExpectIoError(const std::function<void()>& action, int code,
                          const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), code);
    EXPECT_EQ(std::string(error.what()), message);
  }
}

}  // namespace quorvex::test
