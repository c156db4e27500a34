// The web build's entry: sets the game up and hands its frames to the browser. main()
// returns at once (the page keeps the program alive), so the loop lives on the heap.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "game/Game.h"
#include "browser/PageOptions.h"
#include "browser/WebLoop.h"

namespace {

// The page address's query string ("?scene=..."), in memory the caller frees.
EM_JS(char*, plimble_page_query, (), { return stringToNewUTF8(location.search); });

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
    char* query = plimble_page_query();
    const plimble::Options options = plimble::OptionsFromQuery(query);
    std::free(query);
    auto* loop = new plimble::WebLoop(options);
    if (!loop->Start()) {
        delete loop;
        // The page hears of it (Module.onAbort): the reason is on the console already.
        std::abort();
    }
    // 0 frames a second: the browser's own rate, the display's.
    emscripten_set_main_loop_arg(StepFrame, loop, 0, false);
    return 0;
}
