// A fault sweep over the file-replacement calls: a test runs its scenario
// with the 1st write, flush or rename failing, then the 2nd, and so on, until
// a run goes through without reaching the fault. With andAfter every later
// call fails too, as on a disk that stays full.
#pragma once

#include <cerrno>

#include "replace_file.h"

namespace testing_support {

class FailingCalls {
 public:
  // failAt counts from 1 over every write, flush and rename; 0 fails none.
  explicit FailingCalls(int failAt, bool andAfter = false) : saved_(files::systemCalls()) {
    state().failAt = failAt;
    state().andAfter = andAfter;
    state().calls = 0;
    state().fired = false;
    state().real = saved_;
    files::systemCalls() = {write, fsync, rename};
  }
  ~FailingCalls() { files::systemCalls() = saved_; }
  FailingCalls(const FailingCalls&) = delete;
  FailingCalls& operator=(const FailingCalls&) = delete;

  bool fired() const { return state().fired; }  // false: the run got past every call
  int calls() const { return state().calls; }

 private:
  struct State {
    int failAt, calls;
    bool andAfter, fired;
    files::SystemCalls real;
  };
  static State& state() {
    static State shared{};
    return shared;
  }
  static bool failNow() {
    State& s = state();
    ++s.calls;
    if (s.failAt == 0 || s.calls < s.failAt || (s.calls > s.failAt && !s.andAfter)) return false;
    s.fired = true;
    errno = ENOSPC;
    return true;
  }
  static ssize_t write(int fd, const void* data, std::size_t size) {
    return failNow() ? -1 : state().real.write(fd, data, size);
  }
  static int fsync(int fd) { return failNow() ? -1 : state().real.fsync(fd); }
  static int rename(const char* from, const char* to) {
    return failNow() ? -1 : state().real.rename(from, to);
  }

  files::SystemCalls saved_;
};

}  // namespace testing_support
