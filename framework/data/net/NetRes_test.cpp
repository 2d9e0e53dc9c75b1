// Network images and texts, the net image view and the sprite component.
#include "framework/data/net/NetRes.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/data/testing/AssetTableTestSupport.h"
#include "platform/testing/AssetTestSupport.h"
#include "framework/data/resources/AsyncSpriteRenderer.h"
#include "platform/testing/LoopbackHttpForTests.h"
#include "framework/data/net/NetImageView.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/scene/Scenit.h"
#include "framework/data/resources/ShaderFinder.h"
#include "platform/scene/World.h"

using Hostrun::ImageAsset;
using Hostrun::LogKind;
using Ostra::IRes;
using Ostra::NetImageRes;
using Ostra::NetImageView;
using Ostra::NetTextRes;
using Hostrun::RawImage;
using Ostra::ResLoader;
using Ostra::ResMgr;
namespace T = Ostra::Testing;
using Ostra::eResState;

namespace {

// Serves small files from a loopback server and steps a world by hand, so each test decides how
// far a fetch gets.
class NetResThreaded : public T::TempDataFolder {
  protected:
    void SetUp() override {
        T::TempDataFolder::SetUp();
        // The flag is static, so an earlier test could have left it set.
        Ostra::MonoSingleton::isApplicationQuit(false);
        server.Put("/red.png",
                   {"200 OK", Hostrun::Testing::MakePng(2, 1, {255, 0, 0, 255, 255, 0, 0, 255})});
        server.Put("/blue.png", {"200 OK", Hostrun::Testing::MakePng(1, 1, {0, 0, 255, 255})});
        // The first three bytes are a UTF-8 byte order mark, which the text test expects to be
        // gone from the raw asset; C3 A9 is one accented letter and must survive.
        server.Put("/hello.txt", {"200 OK", "\xEF\xBB\xBFhello \xC3\xA9"});
        // Tests that ask for this file call server.Release() to let it through. Twelve bytes are 3
        // x 1 pixels of 4 bytes, and the width of 3 tells it from red (2) and blue (1).
        server.Put("/held.png",
                   {"200 OK", Hostrun::Testing::MakePng(3, 1, std::vector<uint8_t>(12, 9)), 10});
    }
    bool StepUntil(const std::function<bool()>& done) { return T::StepUntil(world, done); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.016);
    }
    // A loader holding one name, loading it over frames.
    struct Held {
        // The loader has to be recycled by the test; nothing here does it on destruction.
        ResLoader* loader = nullptr;
        IRes* res = nullptr;
        // Empty until the listener runs, which keeps "not told yet" apart from "told it failed".
        std::optional<bool> told;
    };
    // Starts a load and returns its record. The record lives on the heap because the listener
    // keeps a raw pointer to it: returning it moves the owner but not the object. It must outlive
    // the load.
    std::unique_ptr<Held> Fetch(const std::string& name) {
        auto held = std::make_unique<Held>();
        Held* h = held.get();
        h->loader = ResLoader::Allocate("Net");
        h->loader->Add2Load(name, Ostra::ResListener([h](bool ok, IRes*) { h->told = ok; }), true);
        // Passing false only looks up the resource that Add2Load has just brought in; the pointer
        // is borrowed and takes no reference.
        h->res = ResMgr::S()->GetRes(name, false);
        h->loader->LoadAsync();
        return held;
    }
    // A view on a new scenit with a raw image beside it.
    NetImageView* View(bool hideWhenLoading = true) {
        // The raw image goes on the same scenit because the view looks there for its element when
        // it is created. Tests then step the world before they rely on that.
        Hostrun::Scenit* s = Hostrun::Scenit::Create("Photo");
        image = s->AddBehaviour<Hostrun::RawImage>();
        NetImageView* view = s->AddBehaviour<NetImageView>();
        view->hideWhenLoading(hideWhenLoading);
        return view;
    }
    // Gives 0 for a missing element or texture, which no served image has as its width, so waiting
    // for a width also waits for the texture.
    int Width() const {
        ImageAsset* t = image ? image->texture() : nullptr;
        return t ? t->width() : 0;
    }

    Hostrun::Testing::LoopbackHttp server;
    Hostrun::World world;
    T::RecordedLog log;
    Hostrun::RawImage* image = nullptr;
};

// Loads one resource of each kind side by side and checks that each result lands in its own slot:
// text in the raw asset, image in the asset.
TEST_F(NetResThreaded, TextAndImageArriveAsRawAssetAndAsset) {
    auto text = Fetch("NetText:" + server.Url("/hello.txt"));
    auto png = Fetch("NetImage:" + server.Url("/red.png"));
    // The casts show that each prefix reached the factory of its own kind.
    ASSERT_NE(dynamic_cast<NetTextRes*>(text->res), nullptr);
    ASSERT_NE(dynamic_cast<NetImageRes*>(png->res), nullptr);
    EXPECT_EQ(dynamic_cast<NetImageRes*>(png->res)->url(), server.Url("/red.png"));
    EXPECT_TRUE(dynamic_cast<NetImageRes*>(png->res)->hashCode().starts_with("Photo_"));
    ASSERT_TRUE(StepUntil([&] { return text->told && png->told; }));
    EXPECT_EQ(text->told, true);
    ASSERT_NE(text->res->rawAsset(), nullptr);
    EXPECT_EQ(*text->res->rawAsset(), "hello \xC3\xA9");
    EXPECT_EQ(text->res->asset(), nullptr);
    auto* red = dynamic_cast<ImageAsset*>(png->res->asset());
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->width(), 2);

    // Releasing the last holder destroys the texture.
    Hostrun::Handle<ImageAsset> texture(red);
    // Recycling the loader gives up the last reference, which leads to OnReleaseRes destroying the
    // texture; the handle notices and turns empty.
    png->loader->Recycle2Cache();
    EXPECT_FALSE(texture);
    text->loader->Recycle2Cache();
}

// Each failure must reach the listener as false, put an error in the log and leave the resource
// empty and ready for another try.
TEST_F(NetResThreaded, FailuresAreToldToTheHolders) {
    struct Case {
        const char* name;
        std::string resource;
        const char* logged;
    };
    // The first row sends a request and fails on the server's answer. The other two are refused by
    // their scheme before a request is made, so they need no server or file.
    const Case cases[] = {
        {"server error", "NetImage:" + server.Url("/missing.png"), "WWW Errors:404 Not Found"},
        {"a local file", "NetText:file:///etc/hostname", "only http and https"},
        {"another scheme", "NetImage:ftp://127.0.0.1/x.png", "only http and https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto held = Fetch(c.resource);
        ASSERT_NE(held->res, nullptr);
        ASSERT_TRUE(StepUntil([&] { return held->told.has_value(); }));
        EXPECT_EQ(held->told, false);
        // Waiting, not loading: a later LoadAsync can try again.
        EXPECT_EQ(held->res->resState(), eResState::kWaiting);
        EXPECT_EQ(held->res->rawAsset(), nullptr);
        // One matching line is enough; other errors may be logged beside it.
        bool found = false;
        for (const std::string& line : log.Texts(LogKind::Error))
            found |= line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found);
        held->loader->Recycle2Cache();
    }
}

// Covers the second reference check in the fetch: the holder leaves while the request is under
// way, so the finished image must be neither kept nor left behind as an asset.
TEST_F(NetResThreaded, AFetchWhoseHolderLeftKeepsNothing) {
    size_t before = Hostrun::Assets::Count();
    auto held = Fetch("NetImage:" + server.Url("/held.png"));
    IRes* res = held->res;
    std::optional<bool> heard;
    // Gives the queue time to start the request, since leaving earlier would end at the first
    // check instead.
    Steps(3);
    // This listener takes no reference, so it can hear the outcome while the count is 0.
    res->RegisteResListener(Ostra::ResListener([&](bool ok, IRes*) { heard = ok; }));
    held->loader->Recycle2Cache();
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(heard, false);
    EXPECT_EQ(res->asset(), nullptr);
    // The same count as before the fetch shows that the downloaded image left no asset behind.
    EXPECT_EQ(Hostrun::Assets::Count(), before);
}

// Follows a view from no URL to a shown image and back to an empty one, counting requests on the
// way.
TEST_F(NetResThreaded, ViewShowsItsImageAndFetchesAUrlOnce) {
    NetImageView* view = View();
    int shown = 0;
    view->RegisterShowCallback([&] { ++shown; });
    Steps(1);
    EXPECT_FALSE(image->enabled());  // no URL: nothing shown
    view->imageUrl(server.Url("/red.png"));
    // Setting the same URL again returns early in imageUrl, hence the single request counted
    // below.
    view->imageUrl(server.Url("/red.png"));
    ASSERT_TRUE(StepUntil([&] { return shown == 1; }));
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(Width(), 2);
    // Extra frames give an unwanted second request the chance to show up before the count is read.
    Steps(3);
    EXPECT_EQ(server.requests(), 1);
    // An empty URL drops the resource and hides the element at once, with no frame in between.
    view->imageUrl("");
    EXPECT_FALSE(image->enabled());
}

// Changes the URL while the first fetch is still held back, so the view must ignore the first
// result and show just the second.
TEST_F(NetResThreaded, HidingWhileLoadingShowsOnlyTheLastUrl) {
    NetImageView* view = View(true);
    int shown = 0;
    view->RegisterShowCallback([&] { ++shown; });
    Steps(1);
    view->imageUrl(server.Url("/held.png"));
    // This request drops the listener and the reference of the first one before it takes its own.
    view->imageUrl(server.Url("/blue.png"));
    EXPECT_FALSE(image->enabled());
    // The server answers one request at a time: the first image arrives
    // first, to a view that no longer listens for it.
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return Width() == 1; }));
    Steps(5);
    // A count of 2 would mean that the abandoned image had still reached the view.
    EXPECT_EQ(shown, 1);
    IRes* first = ResMgr::S()->GetRes("NetImage:" + server.Url("/held.png"), false);
    ASSERT_NE(first, nullptr);
    // The registry still finds the abandoned resource, but the view's reference to it is gone.
    EXPECT_EQ(first->refCount(), 0);
}

// With hiding off, the red image (width 2) must stay up while the held one (width 3) loads, and be
// released once that arrives.
TEST_F(NetResThreaded, WithoutHidingTheOldImageStaysUntilTheNewArrives) {
    NetImageView* view = View(false);
    Steps(1);
    view->imageUrl(server.Url("/red.png"));
    ASSERT_TRUE(StepUntil([&] { return Width() == 2; }));
    view->imageUrl(server.Url("/held.png"));
    // The server has not been released yet, so these frames cover the waiting time, when the old
    // texture must still be there.
    Steps(5);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(Width(), 2);
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return Width() == 3; }));
    IRes* old = ResMgr::S()->GetRes("NetImage:" + server.Url("/red.png"), false);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->refCount(), 0);  // the previous image was let go
}

// Destroying the view must withdraw its listener and its reference, after which the running fetch
// ends as a failure and not as a call into a dead view.
TEST_F(NetResThreaded, AViewDestroyedWhileLoadingLetsTheFetchFail) {
    NetImageView* view = View();
    Steps(1);
    view->imageUrl(server.Url("/held.png"));
    Steps(2);
    IRes* res = ResMgr::S()->GetRes("NetImage:" + server.Url("/held.png"), false);
    ASSERT_NE(res, nullptr);
    // The view is the one holder, so its destruction alone brings the count to 0.
    EXPECT_EQ(res->refCount(), 1);
    Hostrun::Scenit::Destroy(view->scenit());
    // OnDestroyed has run by the end of this step, which is why the count is read after it.
    Steps(1);
    EXPECT_EQ(res->refCount(), 0);
    server.Release();
    // The state was loading until now; waiting means the coroutine ran to its failure exit.
    ASSERT_TRUE(StepUntil([&] { return res->resState() == eResState::kWaiting; }));
    EXPECT_EQ(res->asset(), nullptr);
}

// ------------------------------------------------------ sprite component

// "Sprite:" names: a ready sprite asset named after the rest of the name;
// "Sprite:text" gives a file asset and "Sprite:image" an image instead.
class SpriteRes final : public Ostra::AbstractRes {
  public:
    static std::unique_ptr<IRes> Allocate(const std::string& name) {
        auto res = std::make_unique<SpriteRes>();
        res->SetName(name);
        return res;
    }
    bool LoadSync() override {
        // Loads once: a resource that is already loading or ready is left as it is.
        if (!CheckLoadAble()) return false;
        // "Sprite:" has 7 characters, so "Sprite:idle" leaves "idle", which becomes the sprite's
        // name.
        std::string rest = name().substr(7);
        std::unique_ptr<Hostrun::Asset> made;
        if (rest == "text")
            made = std::make_unique<Hostrun::FileAsset>("x");
        else if (rest == "image")
            made = std::make_unique<ImageAsset>(1, 1, std::vector<uint8_t>(4, 7));
        else
            made = std::make_unique<Hostrun::Sprite>(rest);
        // Ownership moves to the asset registry; the resource keeps the pointer it gets back.
        asset(Hostrun::Assets::Adopt(std::move(made)));
        resState(eResState::kReady);
        return true;
    }
    void LoadAsync() override {
        if (!CheckLoadAble()) return;
        resState(eResState::kLoading);
        ResMgr::S()->PostIEnumeratorTask(this);
    }
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finish) override {
        co_await Hostrun::NextFrame();
        // LoadAsync left the state at loading, which CheckLoadAble would refuse, so it goes back
        // to waiting for LoadSync to do the work.
        resState(eResState::kWaiting);
        LoadSync();
        finish();
    }
};

// Adds the "Sprite:" kind to the resource factory, so these tests load without a network.
class SpriteRendererTest : public T::TempDataFolder {
  protected:
    void SetUp() override {
        T::TempDataFolder::SetUp();
        // The static flag outlives each fixture, so the kind is registered once per process
        // however many tests run.
        static bool registered = false;
        if (!registered) Ostra::ResFactory::RegisterResCreate("Sprite:", &SpriteRes::Allocate);
        registered = true;
    }
    Hostrun::World world;
};

// Drives one component through a synchronous load, an asynchronous one, a wrong asset type and an
// empty name.
TEST_F(SpriteRendererTest, LoadsItsSpriteAtOnceOrOverFrames) {
    Hostrun::Scenit* s = Hostrun::Scenit::Create("Hero");
    auto* renderer = s->AddBehaviour<Hostrun::SpriteRenderer>();
    auto* component = s->AddBehaviour<Ostra::AsyncSpriteRenderer>();
    // With async off, the sprite must be in place when Load returns; no frame is stepped before
    // the check.
    component->SetAsync(false);
    component->Load("Sprite:idle");
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_EQ(renderer->sprite()->name(), "idle");

    component->SetAsync(true);
    component->Load("Sprite:run");
    // The old sprite stays up until the new one arrives some frames later.
    EXPECT_EQ(renderer->sprite()->name(), "idle");
    for (int i = 0; i < 3; ++i) world.Step(0.016);
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_EQ(renderer->sprite()->name(), "run");

    component->SetAsync(false);
    component->Load("Sprite:text");  // not a sprite: cleared
    EXPECT_EQ(renderer->sprite(), nullptr);
    component->Load("");  // nothing happens
    // The name is still the last one asked for, although that load gave no sprite.
    EXPECT_EQ(component->spriteName(), "Sprite:text");
    // Four calls to Load, one loader: the component uses the same one or gives the old one back.
    EXPECT_EQ(Ostra::ResLoader::activeResLoaderCount(), 1);
    Hostrun::Scenit::Destroy(s);
    world.Step(0.016);
    EXPECT_EQ(Ostra::ResLoader::activeResLoaderCount(), 0);
}

// A copy of a scenit (a list item made from a live one) gets components of
// its own: its own element, loader and references.
TEST_F(SpriteRendererTest, CopiedComponentsHoldTheirOwnElementsLoadersAndReferences) {
    Hostrun::Scenit* s = Hostrun::Scenit::Create("Item");
    auto* renderer = s->AddBehaviour<Hostrun::SpriteRenderer>();
    auto* sprite = s->AddBehaviour<Ostra::AsyncSpriteRenderer>();
    sprite->SetAsync(false);
    sprite->Load("Sprite:idle");
    auto* image = s->AddBehaviour<RawImage>();
    auto* view = s->AddBehaviour<NetImageView>();
    // The view joins its prefix and URL into "Sprite:image", so it loads the test kind's 1 x 1
    // image instead of fetching.
    view->prefixKey("Sprite:");
    view->imageUrl("image");
    for (int i = 0; i < 2; ++i) world.Step(0.016);
    ASSERT_NE(image->texture(), nullptr);
    IRes* idle = ResMgr::S()->GetRes("Sprite:idle", false);
    IRes* picture = ResMgr::S()->GetRes("Sprite:image", false);
    // Both imageUrl and OnCreated make a request, yet the count is 1, because each request first
    // drops what the last one held.
    ASSERT_EQ(picture->refCount(), 1);

    Hostrun::Scenit* copy = Hostrun::Scenit::Instantiate(*s);
    auto* copyRenderer = copy->GetBehaviour<Hostrun::SpriteRenderer>();
    auto* copyImage = copy->GetBehaviour<RawImage>();
    // Clears what the copy may have taken over from the original, so that what shows up later must
    // come from its own components.
    copyRenderer->SetSprite(nullptr);
    copyImage->SetTexture(nullptr);
    copy->GetBehaviour<Ostra::AsyncSpriteRenderer>()->Load("Sprite:idle");
    EXPECT_NE(copyRenderer->sprite(), nullptr);
    EXPECT_EQ(copy->GetBehaviour<NetImageView>()->imageUrl(), "image");
    // The copy already has the URL "image", and setting it again would return early; going through
    // an empty URL forces a new request.
    copy->GetBehaviour<NetImageView>()->imageUrl("");
    copy->GetBehaviour<NetImageView>()->imageUrl("image");
    EXPECT_NE(copyImage->texture(), nullptr);  // ready: shown at once
    // One loader for each sprite component; the views take their resources straight from the
    // registry.
    EXPECT_EQ(Ostra::ResLoader::activeResLoaderCount(), 2);
    // One reference from the original and one from the copy, for both resources.
    EXPECT_EQ(picture->refCount(), 2);
    EXPECT_EQ(idle->refCount(), 2);

    Hostrun::Scenit::Destroy(copy);
    world.Step(0.016);
    EXPECT_EQ(Ostra::ResLoader::activeResLoaderCount(), 1);
    // Destroying the copy gives back its own references and loader and leaves the original's
    // alone.
    EXPECT_EQ(picture->refCount(), 1);
    EXPECT_EQ(idle->refCount(), 1);
    EXPECT_NE(renderer->sprite(), nullptr);
    EXPECT_NE(image->texture(), nullptr);
    Hostrun::Scenit::Destroy(s);
    world.Step(0.016);
    EXPECT_EQ(Ostra::ResLoader::activeResLoaderCount(), 0);
}

// A lookup by file name gives null and logs the name that was asked for.
TEST_F(SpriteRendererTest, ShadersByResourceAreNotFound) {
    T::RecordedLog log;
    EXPECT_EQ(Ostra::ShaderFinder::FindShaderByFileName("Shaders/Outline"), nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error, "Not Find Shader:Shaders/Outline"));
}

}  // namespace
