// No heap allocation in a frame while a menu is open: every allocation the
// script makes is counted (the testbed itself allocates nothing on the
// script's side once its trace is off and its buffers are warm).
#include <atomic>
#include <cstdlib>
#include <new>

#include "core/internal.h"
#include "support/fixture.h"
#include "support/menu_driver.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> scriptAllocations{0};

void* allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed) && tb::detail::onScriptSide())
    scriptAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

class FrameAllocations : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    // The log switched on, so every frame's poll goes as far as the key test.
    writeFile("trovelyn.ini", "[SETTINGS]\nWRITE_COORDS=1\n");
    tb::world().pluginBlips.reserve(4096);
    start();
    tb::setTracing(false);
  }

  // Runs what, then reports how many allocations the script made meanwhile.
  template <class What>
  int allocationsDuring(What what) {
    scriptAllocations = 0;
    counting = true;
    what();
    counting = false;
    return scriptAllocations.load();
  }
};

TEST_F(FrameAllocations, NoneWhileMenusDrawMoveAndAct) {
  menu::openRoot();
  EXPECT_EQ(allocationsDuring([] { tb::runFor(500); }), 0) << "root menu frames";

  EXPECT_EQ(allocationsDuring([] {
              menu::select();
              menu::down(12);  // through every teleport row, wrapping
              tb::runFor(500);
            }),
            0)
      << "teleport menu";

  // "Teleport to Marker" with no marker puts a message on the status line.
  EXPECT_EQ(allocationsDuring([] {
              menu::select();
              tb::runFor(1000);
            }),
            0)
      << "status line";

  // The longest item names, scrolled past the window's bottom and wrapped.
  EXPECT_EQ(allocationsDuring([] {
              menu::up();
              menu::select();
              menu::down(30);
              menu::up(31);
              menu::select();  // teleports without probing
              menu::back();
            }),
            0)
      << "item list";

  EXPECT_EQ(allocationsDuring([] {
              menu::back();
              menu::down();
              menu::select();
              menu::up();  // "Under the Bridges [OFF]", the longest row
              menu::select();
              menu::down(5);
              menu::select();
              tb::runFor(500);
            }),
            0)
      << "blip menu";
  EXPECT_EQ(tb::shownPluginBlips().size(), 50u + 50u);
}

}  // namespace
