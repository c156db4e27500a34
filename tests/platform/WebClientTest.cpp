// Web clients awaited from routines: when a scripted response arrives, what it carries, and
// what happens to requests nobody waits for any more.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "testing/ScriptedWebClient.h"
#include "platform/services/Services.h"
#include "platform/services/UnavailableWebClient.h"

namespace plimble {
namespace {

using ::testing::ElementsAre;
using testing::TestWorld;

// Fetches one URL before its first frame and keeps what came back.
class Fetcher : public Component {
public:
    std::string url;
    WebRequestKind kind = WebRequestKind::Text;
    std::shared_ptr<WebRequest> response;  // set when the routine resumes
    double resumedAt = -1;                 // game seconds

protected:
    // The tests set url and kind after AddComponent has returned. That works because this runs
    // only in the start phase of the next frame; values set after that frame have no effect on the
    // request.
    void OnStart() override { StartRoutine("fetch", Fetch(url, kind)); }

private:
    // Both parameters are taken by value, so the coroutine's frame holds its own copies across the
    // suspension.
    Routine Fetch(std::string address, WebRequestKind requestKind) {
        // The routine holds on to the request while it waits and publishes it only after resuming.
        // Until then response stays null and resumedAt stays -1, which is how a test tells that
        // nothing has come back.
        auto request = GetWorld().GetServices().web->Get(address, requestKind);
        co_await *request;
        resumedAt = GetWorld().Time();
        response = request;
    }
};

class WebScripted : public ::testing::Test {
protected:
    WebScripted() {
        t.SetFps(10);  // frames at 0, 0.1, 0.2, ...
        auto client = std::make_unique<ScriptedWebClient>();
        // The plain pointer has to be taken before the move empties `client`. The world's services
        // own the client from then on, so `web` is good only while they keep it.
        web = client.get();
        t->GetServices().web = std::move(client);
    }
    Fetcher& Fetch(const std::string& url, WebRequestKind kind = WebRequestKind::Text) {
        auto& f = t->CreateObject("fetcher").AddComponent<Fetcher>();
        f.url = url;
        f.kind = kind;
        return f;
    }

    TestWorld t;
    ScriptedWebClient* web = nullptr;
};

TEST_F(WebScripted, RoutineResumesInTheFrameThatCompletesTheRequest) {
    struct Case {
        const char* name;
        WebDelay delay;
        // Frames poll at 0.1, 0.2, 0.3 and so on. A delay of 0.25 s has not run out at 0.2, so the
        // poll at 0.3 completes it; three polls are those at 0.1, 0.2 and 0.3.
        double resumedAt;
    };
    // Each request is made in the start phase of the frame at 0, after that frame's poll.
    const Case cases[] = {
        {"next poll by default", {}, 0.1},
        {"0.25 s ends between frames", WebDelay::Seconds(0.25), 0.3},
        {"0.3 s ends on a frame", WebDelay::Seconds(0.3), 0.3},
        {"three polls", WebDelay::Polls(3), 0.3},
        {"zero polls still waits for one", WebDelay::Polls(0), 0.1},
    };
    std::vector<Fetcher*> fetchers;
    for (const Case& c : cases) {
        // Answers are scripted by URL, so each case needs a URL of its own for its delay to reach
        // the right fetcher.
        std::string url = std::string("http://test/") + c.name;
        web->Script(url, ScriptedResponse::Text(200, "ok"), c.delay);
        fetchers.push_back(&Fetch(url));
    }
    t.RunUntil(1.0);
    for (size_t i = 0; i < fetchers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Tenths of a second have no exact binary form, hence the tolerance. A routine that never
        // resumed would show -1 here.
        EXPECT_NEAR(fetchers[i]->resumedAt, cases[i].resumedAt, 1e-9);
    }
}

TEST_F(WebScripted, NetworkErrorHasNoResponseWhileAnErrorStatusDoes) {
    web->Script("http://test/list.txt", ScriptedResponse::Text(200, "12;abc"));
    web->Script("http://test/missing.txt", ScriptedResponse::Text(404, "<h1>Not Found</h1>"));
    web->Script("http://test/down.txt", ScriptedResponse::NetworkError("connection refused"));
    auto& ok = Fetch("http://test/list.txt");
    auto& missing = Fetch("http://test/missing.txt");
    auto& down = Fetch("http://test/down.txt");
    auto& unscripted = Fetch("http://elsewhere/x");
    t.RunUntil(0.1);

    // Stops the test before a null response is dereferenced below.
    ASSERT_TRUE(ok.response && missing.response && down.response && unscripted.response);
    EXPECT_FALSE(ok.response->NetworkError());
    EXPECT_FALSE(ok.response->HttpError());
    EXPECT_EQ(ok.response->Status(), 200);
    EXPECT_EQ(ok.response->Text(), "12;abc");

    // A 404 is an answer from the server: it has a status and a body, and only HttpError reports
    // it.
    EXPECT_FALSE(missing.response->NetworkError());
    EXPECT_TRUE(missing.response->HttpError());
    EXPECT_EQ(missing.response->Status(), 404);
    EXPECT_EQ(missing.response->Text(), "<h1>Not Found</h1>");

    // With no answer there is no status to judge, so HttpError stays false. Code that wants to
    // catch both kinds of failure has to ask both questions.
    EXPECT_TRUE(down.response->NetworkError());
    EXPECT_FALSE(down.response->HttpError());
    EXPECT_EQ(down.response->Status(), 0);
    EXPECT_EQ(down.response->Error(), "connection refused");

    // A URL without a script still completes at the next poll, as a network error naming the URL,
    // so a routine waiting for it does not hang.
    EXPECT_TRUE(unscripted.response->NetworkError());
    EXPECT_EQ(unscripted.response->Error(), "no route to http://elsewhere/x");

    // Requests are listed in the order the fetchers were created, failed ones included;
    // ElementsAre checks both order and number.
    EXPECT_THAT(web->Requested(), ElementsAre("http://test/list.txt", "http://test/missing.txt",
                                              "http://test/down.txt", "http://elsewhere/x"));
}

TEST_F(WebScripted, PictureRequestsCarryTheTextureOrWhyItDidNotDecode) {
    auto texture = std::make_shared<Texture>(Texture{"abc", 2, 1, std::vector<uint8_t>(8, 255)});
    web->Script("http://test/abc.png", ScriptedResponse::Picture(texture, "PNG-BYTES"));
    web->Script("http://test/gone.png",
                ScriptedResponse::UndecodablePicture(404, "<h1>Not Found</h1>", "not a PNG file"));
    web->Script("http://test/page.html", ScriptedResponse::Text(200, "<html></html>"));
    auto& good = Fetch("http://test/abc.png", WebRequestKind::Picture);
    auto& broken = Fetch("http://test/gone.png", WebRequestKind::Picture);
    auto& page = Fetch("http://test/page.html", WebRequestKind::Picture);
    t.RunUntil(0.1);

    ASSERT_TRUE(good.response && broken.response && page.response);
    // The very texture object that was scripted comes back. It is not decoded from the bytes,
    // which are no real picture.
    EXPECT_EQ(good.response->Picture(), texture);
    EXPECT_EQ(good.response->Bytes(), "PNG-BYTES");
    EXPECT_EQ(good.response->Error(), "");

    // The exchange itself worked and only the decoding failed, so Error() has text although
    // NetworkError() is false. A non-empty error alone does not mean the server was out of reach.
    EXPECT_FALSE(broken.response->NetworkError());
    EXPECT_EQ(broken.response->Status(), 404);
    EXPECT_EQ(broken.response->Picture(), nullptr);
    EXPECT_EQ(broken.response->Error(), "not a PNG file");

    // A body scripted as text does not become a picture.
    EXPECT_EQ(page.response->Picture(), nullptr);
    EXPECT_FALSE(page.response->Error().empty());
}

TEST_F(WebScripted, RequestOfAStoppedRoutineIsLetGo) {
    web->Script("http://test/slow.txt", ScriptedResponse::Text(200, "late"), WebDelay::Seconds(1.0));
    auto& f = Fetch("http://test/slow.txt");
    t.RunUntil(0.2);
    // Made at 0 and due at 1.0, the request is still open at 0.2.
    EXPECT_EQ(web->PendingCount(), 1u);
    // Destroying the object ends its routine in mid-wait. `f` is not to be used after this.
    t->Destroy(f.Object());
    t.RunUntil(1.5);
    EXPECT_EQ(web->PendingCount(), 0u);
}

// No client is installed here, so the request goes to the one the services start with. Its failure
// arrives through the same await, one poll after the request at 0, and not from within Get.
TEST(Services, DefaultWebClientFailsEveryRequestAtTheNextPoll) {
    TestWorld t;
    t.SetFps(10);
    auto& f = t->CreateObject("fetcher").AddComponent<Fetcher>();
    f.url = "http://plimble.example/list.txt";
    t.RunUntil(0.1);
    ASSERT_TRUE(f.response);
    EXPECT_NEAR(f.resumedAt, 0.1, 1e-9);
    EXPECT_TRUE(f.response->NetworkError());
    EXPECT_EQ(f.response->Error(), "web requests are not available in this build");
}

}  // namespace
}  // namespace plimble
