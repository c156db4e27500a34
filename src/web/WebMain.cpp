// The web build's entry: sets the game up and hands its frames to the browser. main()
// returns at once (the page keeps the program alive), so the loop lives on the heap.

#include <emscripten.h>

#include <cstdio>

#include "Game.h"
#include "web/WebLoop.h"

namespace {

void StepFrame(void* loop) {
    auto* web = static_cast<plimble::WebLoop*>(loop);
    if (web->Step()) return;
    emscripten_cancel_main_loop();
    delete web;
    std::printf("[engine] the game has ended\n");
}

}  // namespace

int main() {
    plimble::game::RegisterAllComponents();
    auto* loop = new plimble::WebLoop(plimble::Options{});
    if (!loop->Start()) {
        delete loop;
        return 1;
    }
    // 0 frames a second: the browser's own rate, the display's.
    emscripten_set_main_loop_arg(StepFrame, loop, 0, false);
    return 0;
}
