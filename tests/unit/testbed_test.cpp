// The testbed's own guards: what the plugin gets wrong must fail the test.
#include "core/testbed.h"

#include <gtest/gtest.h>

#include "platform/native.h"

namespace {

std::vector<std::string> takeErrors() {
  std::vector<std::string> found = tb::errors();
  tb::clearErrors();
  return found;
}

TEST(TestbedGuards, UnknownNativeIsReportedAndTraced) {
  invoke(0x1234567890ABCDEFu, 1, 2.0f);
  const auto found = takeErrors();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("unknown native 0x1234567890ABCDEF"), std::string::npos);
  ASSERT_EQ(tb::trace().size(), 1u);
  EXPECT_EQ(tb::trace()[0].args.size(), 2u);
}

TEST(TestbedGuards, WrongArgumentCountIsReported) {
  invoke(0x66E0276CC5F6B9DAu, 0, 0);  // the text font takes one argument
  EXPECT_EQ(takeErrors().size(), 1u);
}

TEST(TestbedGuards, ScriptWaitOutsideTheScriptIsReported) {
  scriptWait(0);
  EXPECT_EQ(takeErrors().size(), 1u);
}

TEST(TestbedGuards, TraceDecodesArguments) {
  const char* text = "Peyote 7";
  invoke(0x6C188BE134E074AAu, text);
  invoke(0x07C837F9A01C34C9u, 0.0f, 0.45f);
  invoke(0x25FBB336DF1804CBu, "STRING");
  EXPECT_EQ(takeErrors().size(), 1u);  // a string component before its entry began
  ASSERT_EQ(tb::trace().size(), 3u);
  EXPECT_EQ(tb::trace()[0].describe(), "addTextString(\"Peyote 7\")");
  EXPECT_EQ(tb::trace()[1].describe(), "setTextScale(0, 0.45)");
}

}  // namespace
