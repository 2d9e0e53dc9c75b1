/*
 * Registers scripted Java classes that an ad client can call, and reads back what the client left
 * in them. Install resets the shared JavaVm, empties the recorded state and runs Define, which
 * calls DefineAd for the ad classes. Setter bodies store their argument in a named field of the
 * Java object, and static readers such as ListenerOf and AreaOf fetch it by the same name, so both
 * sides must agree on the strings. Configuration, ads, tracker listeners and the two global
 * objects live in the C++ object under mutex_, which the method bodies lock when they run.
 */
#include "platform/adnetwork/AdNetworkStandIn.h"

#include <algorithm>

namespace Hostrun {

namespace {

constexpr std::string_view kActivityClass = "android.app.Activity";
constexpr std::string_view kLineItemClass = "com.corvane.ads.core.api.bean.LineItem";
constexpr std::string_view kRewardItemClass = "com.corvane.ads.core.api.bean.RewardItem";

std::string L(std::string_view className) { return JniClass(className); }

const std::string kString = "Ljava/lang/String;";
const std::string kActivity = L(kActivityClass);
const std::string kContext = L("android.content.Context");

// The views often point at temporaries such as L(kNetwork). Those live until the end of the full
// expression, and by then the signature has been built as a string of its own.
std::string Sig(std::initializer_list<std::string_view> params, std::string_view result) {
    return JniSignature(params, result);
}

// Makes the body of a one-argument setter. It reads a[0] without looking at the size, so it
// belongs only with signatures that have a parameter.
JavaMethodBody Keep(std::string field) {
    return [field = std::move(field)](ScriptedObject* self, std::span<const JavaValue> a) {
        self->SetField(field, a[0]);
        return JavaValue();
    };
}

// Makes the body of a builder's add method: it appends the method's own name to the builder's
// elements and returns the same builder, so that calls chain. After addTitle and addBody the
// elements are "addTitle", "addBody".
JavaMethodBody AppendView(std::string method) {
    return [method = std::move(method)](ScriptedObject* self, std::span<const JavaValue>) {
        std::vector<JavaValue> views = self->elements();
        views.emplace_back(method);
        self->SetElements(std::move(views));
        return JavaValue(self->self());
    };
}

// Turns the null that Scripted gives for a foreign object into a Java exception, so the readers
// further down can use the result without a check.
ScriptedObject& Script(const JavaObject& o) {
    ScriptedObject* s = JavaVm::Scripted(o);
    if (!s)
        throw JavaException("java.lang.IllegalArgumentException",
                            "not an object of the ad network stand-in");
    return *s;
}

}  // namespace

AdNetworkStandIn& AdNetworkStandIn::Install() {
    // Made once and never deleted, because the method bodies registered in the JavaVm hold this
    // pointer. Later calls return the same object with its state cleared, so a reference from an
    // earlier Install stays usable.
    static AdNetworkStandIn* standIn = new AdNetworkStandIn();
    // Must come before Define, or it would drop the classes that Define registers.
    JavaVm::Get().Reset();
    {
        // The block ends the lock before Define, which takes mutex_ itself. The mutex is not
        // recursive, so holding it across that call would deadlock. The two global objects are not
        // cleared here because Define replaces them.
        std::lock_guard lock(standIn->mutex_);
        standIn->config_.clear();
        standIn->trackerListeners_.clear();
        standIn->ads_.clear();
    }
    standIn->Define();
    // Comes last, so that nothing noted while Define was making its objects is left in the
    // journal.
    JavaVm::Get().journal().Clear();
    return *standIn;
}

void AdNetworkStandIn::Define() {
    JavaVm& vm = JavaVm::Get();
    vm.Define(std::string(kActivityClass));
    // The activity class is defined just before, since New makes the instance from its class name.
    vm.Define(std::string(kJavaPlayerClassName))
        .StaticField("currentActivity", JavaObject::New(kActivityClass));

    const std::string network = L(kNetwork);
    // Methods are told apart by name and signature together: setNetworkDebugMode is registered
    // once with a boolean alone and once with a network in front of it.
    vm.Define(std::string(kCorvaneAds))
        .StaticMethod("getDefault", Sig({}, L(kCorvaneAds)),
                      [this](ScriptedObject*, auto) {
                          // Reads the member at call time, which matters because corvaneAds_ is
                          // only assigned at the end of Define.
                          std::lock_guard lock(mutex_);
                          return JavaValue(corvaneAds_);
                      })
        .Method("init", Sig({kActivity, kString}, "V"))
        .Method("setGdprConsent", "(Z)V")
        .Method("setLogEnable", "(Z)V")
        .Method("setTestMode", "(Z)V")
        .Method("setTestServer", Sig({kString}, "V"))
        .Method("setNetworkDebugMode", "(Z)V")
        .Method("setNetworkDebugMode", Sig({network, "Z"}, "V"))
        .Method("setNetworkTestMode", "(Z)V")
        .Method("setNetworkTestMode", Sig({network, "Z"}, "V"))
        .Method("setGlobalNetworkConfigs", Sig({L(kNetworkConfigs)}, "V"))
        .Method("setSegment", Sig({L(kSegment)}, "V"))
        .Method("setDownloadConfirmNetwork", "(I)V")
        .Method("setLineItemFilter",
                Sig({L("com.corvane.ads.core.api.requestfilter.LineItemFilter")}, "V"))
        .Method("getUid", Sig({}, kString));

    // Makes the body of a configuration getter. The lookup key is the fixed prefix, followed by a
    // colon and the second argument if the call has one: getAppId(context) looks up "appId", and
    // getAdUnitId(context, "daily") looks up "adUnitId:daily", the form SetAdUnitId writes.
    auto config = [this](std::string key) {
        // Holds its own copy of key, because the body is called long after Define and its locals
        // are gone.
        return [this, key](ScriptedObject*, std::span<const JavaValue> a) {
            std::string name = key;
#pragma GCC diagnostic push
            // GCC 12 takes ":" + std::string for an overlapping copy: a false
            // -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"
            if (a.size() > 1) name += ":" + a[1].As<std::string>();
#pragma GCC diagnostic pop
            std::lock_guard lock(mutex_);
            auto it = config_.find(name);
            // Null stands only for a key that was never set; a key set to an empty text is found
            // and returned as that text.
            return it == config_.end() ? JavaValue::NullString() : JavaValue(it->second);
        };
    };
    vm.Define(std::string(kGameConfigUtil))
        .StaticMethod("getAppId", Sig({kContext}, kString), config("appId"))
        .StaticMethod("getAdUnitId", Sig({kContext, kString}, kString), config("adUnitId"))
        .StaticMethod("getChannel", Sig({kContext}, kString), config("channel"))
        .StaticMethod("getString", Sig({kContext, kString}, kString), config("string"));

    // Registered without bodies; SetPortrait and SetTablet attach the answers later by method
    // name.
    vm.Define(std::string(kScreenUtil))
        .StaticMethod("isScreenPortrait", Sig({kContext}, "Z"))
        .StaticMethod("isTablet", Sig({kContext}, "Z"));

    vm.Define(std::string(kTracker))
        .StaticMethod("getInstance", Sig({}, L(kTracker)),
                      [this](ScriptedObject*, auto) {
                          std::lock_guard lock(mutex_);
                          return JavaValue(tracker_);
                      })
        .Method("registerListener",
                Sig({L("com.corvane.ads.core.api.tracker.TrackerListener")}, "V"),
                [this](ScriptedObject*, std::span<const JavaValue> a) {
                    std::lock_guard lock(mutex_);
                    // A listener registered twice is listed twice, and entries stay until the next
                    // Install.
                    trackerListeners_.push_back(a[0].AsObject());
                    return JavaValue();
                });

    const std::string listeners = "com.corvane.ads.core.api.listener.newapi.base.";
    // The listener type only shapes the signature of setHostrunADListener. Two are shared:
    // VurErirAd takes the same one as the banner, and MixFullScreenAd the same one as the rewarded
    // video.
    DefineAd(kBannerAd, listeners + "BaseAdListener");
    DefineAd(kInterstitialAd, listeners + "BaseInterstitialAdListener");
    DefineAd(kRewardedVideoAd, listeners + "BaseRewardedVideoAdListener");
    DefineAd(kVurErirAd, listeners + "BaseAdListener");
    DefineAd(kMixFullScreenAd, listeners + "BaseRewardedVideoAdListener");
    DefineAd(kSplashAd, listeners + "BaseSplashAdListener");

    vm.Define(std::string(kBannerAdSize))
        .StaticMethod(
            "getSize", Sig({"I"}, L(kBannerAdSize)),
            [](ScriptedObject*, std::span<const JavaValue> a) {
                // Each call makes a new object that carries its own getId answer, so getSize(3)
                // returns an object whose getId gives 3. BannerSizeCodeOf relies on this.
                return JavaValue(JavaVm::Get().MakeObject(kBannerAdSize, {{"getId", a[0]}}));
            });
    vm.Define(std::string(kAdSize))
        .Constructor("(FF)V", [](ScriptedObject* self, std::span<const JavaValue> a) {
            // AdSizeOf reads these two names back, in this order.
            self->SetField("width", a[0]);
            self->SetField("height", a[1]);
            return JavaValue();
        });
    vm.Define(std::string(kNetwork))
        .StaticMethod(
            "fromId", Sig({"I"}, L(kNetwork)), [](ScriptedObject*, std::span<const JavaValue> a) {
                // Works like getSize above, with getNetworkId as the answer that NetworkIdOf asks
                // for.
                return JavaValue(JavaVm::Get().MakeObject(kNetwork, {{"getNetworkId", a[0]}}));
            });

    // Java's binary name for a nested class joins outer and inner name with a dollar sign.
    const std::string segmentBuilder = std::string(kSegment) + "$Builder";
    vm.Define(segmentBuilder)
        .Method("setChannel", Sig({kString}, L(segmentBuilder)),
                [](ScriptedObject* self, std::span<const JavaValue> a) {
                    self->SetField("channel", a[0]);
                    return JavaValue(self->self());
                })
        .Method("build", Sig({}, L(kSegment)), [](ScriptedObject* self, auto) {
            // A field that was never set reads as Void, but getChannel has to answer a String. A
            // builder without setChannel therefore produces a segment whose channel is a null
            // String.
            JavaValue channel = self->Field("channel");
            return JavaValue(JavaVm::Get().MakeObject(
                kSegment, {{"getChannel", channel.type() == JavaType::Void ? JavaValue::NullString()
                                                                           : channel}}));
        });
    vm.Define(std::string(kSegment))
        .StaticMethod("Builder", Sig({}, L(segmentBuilder)), [segmentBuilder](auto...) {
            // Captures the class name by value, since the local string ends with Define.
            return JavaValue(JavaObject::New(segmentBuilder));
        });

    const std::string configsBuilder = std::string(kNetworkConfigs) + "$Builder";
    vm.Define(configsBuilder)
        .Method(
            "addConfig",
            Sig({L("com.corvane.ads.core.api.ad.networkconfig.NetworkConfig")}, L(configsBuilder)),
            [](ScriptedObject* self, std::span<const JavaValue> a) {
                // Extends a copy of the list and stores it back, which keeps the configurations in
                // the order they were added.
                std::vector<JavaValue> configs = self->elements();
                configs.push_back(a[0]);
                self->SetElements(std::move(configs));
                return JavaValue(self->self());
            })
        .Method("build", Sig({}, L(kNetworkConfigs)), [](ScriptedObject* self, auto) {
            JavaObject built = JavaVm::Get().MakeObject(kNetworkConfigs);
            // The built object gets its own list. A later addConfig stores a new list in the
            // builder only, so it does not change what was built before.
            JavaVm::Scripted(built)->SetElements(self->elements());
            return JavaValue(built);
        });
    vm.Define(std::string(kNetworkConfigs))
        .StaticMethod("Builder", Sig({}, L(configsBuilder)), [configsBuilder](auto...) {
            return JavaValue(JavaObject::New(configsBuilder));
        });

    const std::string areaBuilder = std::string(kInteractiveArea) + "$Builder";
    JavaClassDef& builder = vm.Define(areaBuilder);
    // These methods differ only in name, and each one records itself. A further add method needs
    // no more than its name in this list.
    for (const char* add :
         {"addTitle", "addSubTitle", "addBody", "addAdvertiser", "addCallToAction", "addIconLayout",
          "addMediaViewLayout", "addAdChoicesLayout", "addRatingBar", "addRatingTextView",
          "addPrice", "addStore", "addRootLayout", "addCustomView"})
        builder.Method(add, Sig({}, L(areaBuilder)), AppendView(add));
    builder.Method("build", Sig({}, L(kInteractiveArea)), [](ScriptedObject* self, auto) {
        JavaObject built = JavaVm::Get().MakeObject(kInteractiveArea);
        // Scripted needs no null check here, because MakeObject has just made the object.
        JavaVm::Scripted(built)->SetElements(self->elements());
        return JavaValue(built);
    });
    vm.Define(std::string(kInteractiveArea))
        .StaticMethod("Builder", Sig({}, L(areaBuilder)),
                      [areaBuilder](auto...) { return JavaValue(JavaObject::New(areaBuilder)); });
    // Keep also serves as a constructor body: the name passed to the constructor lands in
    // "layout", where LayoutNameOf finds it.
    vm.Define(std::string(kNativeAdLayout))
        .Constructor(Sig({kString}, "V"), Keep("layout"))
        .Method("setInteractiveArea", Sig({L(kInteractiveArea)}, "V"), Keep("area"));

    // The two process-wide objects, made once their classes exist.
    JavaObject defaultObject = JavaObject::New(kCorvaneAds), tracker = JavaObject::New(kTracker);
    // Guards only the two assignments. The objects are made before, so no call into the JavaVm
    // happens while mutex_ is held.
    std::lock_guard lock(mutex_);
    corvaneAds_ = defaultObject;
    tracker_ = tracker;
}

// Registers one ad class: first the members common to all of them, then groups picked by comparing
// className with the class constants. For kVurErirAd that adds getReadyLineItem and destroy, the
// position, show and hide group, setBannerAdSize, the native layout, loadAdHostrun and the width
// and height setters, but not the show methods that take an activity.
void AdNetworkStandIn::DefineAd(std::string_view className, std::string_view listenerInterface) {
    const std::string lineItem = L(kLineItemClass);
    const std::string bannerSize = L(kBannerAdSize);
    JavaClassDef& def = JavaVm::Get().Define(std::string(className));
    def.Constructor(Sig({kActivity}, "V"),
                    [this](ScriptedObject* self, std::span<const JavaValue> a) {
                        self->SetField("activity", a[0]);
                        std::lock_guard lock(mutex_);
                        // The list keeps a reference to the ad until the next Install, so Ad still
                        // finds one on which the client has called destroy.
                        ads_.push_back(self->self());
                        return JavaValue();
                    })
        .Method("setAdUnitId", Sig({kString}, "V"), Keep("adUnitId"))
        .Method("setHostrunADListener", Sig({L(listenerInterface)}, "V"), Keep("listener"))
        .Method("setMuted", "(Z)V")
        .Method("setNetworkConfigs", Sig({L(kNetworkConfigs)}, "V"))
        .Method("setLineItemFilter",
                Sig({L("com.corvane.ads.core.api.requestfilter.LineItemFilter")}, "V"))
        .Method("setExpressAdSize", Sig({L(kAdSize)}, "V"))
        .Method("isReady", "()Z");
    const bool banner = className == kBannerAd, vurErir = className == kVurErirAd;
    const bool mixFull = className == kMixFullScreenAd, splash = className == kSplashAd;
    // The splash ad is not counted here: it is shown through showHostrun with an int, not through
    // show with an activity.
    const bool fullScreen =
        className == kInterstitialAd || className == kRewardedVideoAd || mixFull;
    if (!splash) def.Method("getReadyLineItem", Sig({}, lineItem)).Method("destroy", "()V");
    if (banner || vurErir) {
        def.Method("setPositionHostrun", "(I)V")
            .Method("setPositionHostrun", "(II)V")
            .Method("showHostrun", "()V")
            .Method("hideHostrun", "()V");
    }
    if (banner) def.Method("setAdSize", Sig({bannerSize}, "V"));
    if (vurErir || mixFull)
        def.Method("setBannerAdSize", Sig({bannerSize}, "V"))
            .Method("setHostrunNativeAdLayout", Sig({L(kNativeAdLayout)}, "V"));
    if (banner || vurErir || mixFull) def.Method("loadAdHostrun", "()V");
    if (vurErir) {
        // Adds to the group registered above, so this class ends up with two forms of showHostrun,
        // one without arguments and one with a String.
        def.Method("setPositionHostrunRelative", "(III)V")
            .Method("setHostrunWidth", "(I)V")
            .Method("setHostrunHeight", "(I)V")
            .Method("setHostrunWidthDp", "(F)V")
            .Method("setHostrunHeightDp", "(F)V")
            .Method("showHostrun", Sig({kString}, "V"));
    }
    if (fullScreen)
        def.Method("show", Sig({kActivity}, "V")).Method("show", Sig({kActivity, kString}, "V"));
    // The load call's name depends on the class: loadAd here, loadAdHostrun for the banner,
    // VurErirAd and MixFullScreenAd, and loadAdOnly for the splash ad. That is why fullScreen
    // cannot be used as the condition.
    if (className == kInterstitialAd || className == kRewardedVideoAd) def.Method("loadAd", "()V");
    if (className == kRewardedVideoAd) def.Method("getRewardItem", Sig({}, L(kRewardItemClass)));
    if (mixFull) def.Method("setBackPressEnable", "(Z)V");
    if (splash) {
        def.Method("setHostrunBottomView", Sig({kString}, "V"))
            .Method("setBottomText", Sig({kString, kString}, "V"))
            .Method("loadAdOnly", "()V")
            .Method("showHostrun", "(I)V")
            .Method("showHostrun", Sig({kString, "I"}, "V"));
    }
}

// Reads the Java static field on each call and keeps no copy, so it follows ReplaceActivity.
JavaObject AdNetworkStandIn::activity() const {
    return JavaClass(kJavaPlayerClassName).GetStatic<JavaObject>("currentActivity");
}

// Only later reads of currentActivity see the new object; ads made before keep the old one in
// their "activity" field.
JavaObject AdNetworkStandIn::ReplaceActivity() {
    JavaObject next = JavaObject::New(kActivityClass);
    // Find is used without a null check, so Install must have defined the player class first.
    JavaVm::Get().Find(kJavaPlayerClassName)->StaticField("currentActivity", next);
    return next;
}

void AdNetworkStandIn::SetAppId(std::string appId) {
    std::lock_guard lock(mutex_);
    // The key has no colon part, because getAppId is called with the context alone.
    config_["appId"] = std::move(appId);
}
void AdNetworkStandIn::SetChannel(std::string channel) {
    std::lock_guard lock(mutex_);
    config_["channel"] = std::move(channel);
}
void AdNetworkStandIn::SetAdUnitId(std::string name, std::string adUnitId) {
    std::lock_guard lock(mutex_);
    // The prefix keeps ad unit names and string names apart: SetAdUnitId("a", ...) writes
    // "adUnitId:a" while SetString("a", ...) writes "string:a". Setting a name again replaces its
    // value.
    config_["adUnitId:" + name] = std::move(adUnitId);
}
void AdNetworkStandIn::SetString(std::string name, std::string value) {
    std::lock_guard lock(mutex_);
    config_["string:" + name] = std::move(value);
}
void AdNetworkStandIn::SetPortrait(bool portrait) {
    // The answer is kept by the Java class and not in this object, so mutex_ is not needed. It
    // needs the class from Install, and the next Install starts over without it.
    JavaVm::Get().Find(kScreenUtil)->Answer("isScreenPortrait", portrait);
}
void AdNetworkStandIn::SetTablet(bool tablet) {
    JavaVm::Get().Find(kScreenUtil)->Answer("isTablet", tablet);
}

// Returns a copy, so the caller can call the listeners without holding mutex_.
std::vector<JavaObject> AdNetworkStandIn::trackerListeners() const {
    std::lock_guard lock(mutex_);
    return trackerListeners_;
}

std::vector<JavaObject> AdNetworkStandIn::Ads(std::string_view className) const {
    std::lock_guard lock(mutex_);
    std::vector<JavaObject> out;
    for (const JavaObject& ad : ads_)
        if (ad.get()->className() == className) out.push_back(ad);
    return out;
}

JavaObject AdNetworkStandIn::Ad(std::string_view className, std::string_view adUnitId) const {
    // Ads locks mutex_ itself, so this method must not hold it.
    std::vector<JavaObject> ads = Ads(className);
    // Walks from the newest ad back, so of two ads with the same id the later one wins. The id is
    // read during the search, so an ad is found under its id only once setAdUnitId has run.
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
        if (AdUnitIdOf(*it) == adUnitId) return *it;
    return {};
}

JavaObject AdNetworkStandIn::ListenerOf(const JavaObject& ad) {
    // Before setHostrunADListener the field is not an Object, and the caller gets a null
    // JavaObject.
    JavaValue v = Script(ad).Field("listener");
    return v.type() == JavaType::Object ? v.AsObject() : JavaObject();
}

std::string AdNetworkStandIn::AdUnitIdOf(const JavaObject& ad) {
    JavaValue v = Script(ad).Field("adUnitId");
    return v.type() == JavaType::String ? v.As<std::string>() : std::string();
}

int32_t AdNetworkStandIn::BannerSizeCodeOf(const JavaObject& size) {
    return size.Call<int32_t>("getId");
}

std::pair<float, float> AdNetworkStandIn::AdSizeOf(const JavaObject& size) {
    return {Script(size).Field("width").AsFloat(), Script(size).Field("height").AsFloat()};
}

int32_t AdNetworkStandIn::NetworkIdOf(const JavaObject& network) {
    return network.Call<int32_t>("getNetworkId");
}

// Returns the JavaValue itself and names String as the expected type, so the caller can tell a
// null channel from a text.
JavaValue AdNetworkStandIn::SegmentChannelOf(const JavaObject& segment) {
    return segment.CallWith("getChannel", {}, JavaType::String);
}

std::vector<JavaValue> AdNetworkStandIn::ConfigsOf(const JavaObject& networkConfigs) {
    return Script(networkConfigs).elements();
}

std::string AdNetworkStandIn::LayoutNameOf(const JavaObject& layout) {
    // Needs no type check, unlike AreaOf: the layout's constructor sets this field, while
    // setInteractiveArea may never have been called.
    return Script(layout).Field("layout").As<std::string>();
}

JavaObject AdNetworkStandIn::AreaOf(const JavaObject& layout) {
    JavaValue v = Script(layout).Field("area");
    return v.type() == JavaType::Object ? v.AsObject() : JavaObject();
}

std::vector<std::string> AdNetworkStandIn::AreaViewsOf(const JavaObject& area) {
    std::vector<std::string> out;
    // The elements are the method names that AppendView stored and build copied over.
    for (const JavaValue& v : Script(area).elements()) out.push_back(v.As<std::string>());
    return out;
}

}  // namespace Hostrun
