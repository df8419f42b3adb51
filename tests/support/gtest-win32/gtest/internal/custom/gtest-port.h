// GoogleTest's hook for local changes, read in place of Debian's empty one by
// the Windows build. That build uses the compiler's win32 thread model (the
// shipped programs then carry no threads library), which has no std::mutex or
// std::condition_variable; GoogleTest needs them only for Notification, which
// starts its own test threads. Here Notification is a Win32 manual-reset
// event instead. GoogleTest's other locks are Win32 critical sections already.
#ifndef GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
#define GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

// Lets the threads that wait on it go once Notify() is called.
class Notification {
 public:
  Notification();
  ~Notification();
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify();
  void WaitForNotification();

 private:
  void* event_;  // a HANDLE, kept as void* so that <windows.h> stays out
};

}  // namespace internal
}  // namespace testing

#endif  // GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
