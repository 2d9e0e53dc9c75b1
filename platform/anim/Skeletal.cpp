/*
 * Reads skeleton files into timed animations and plays them on tracks, raising event and complete
 * callbacks. SetData gets shared data through SkeletalData::Load, SetAnimation puts an entry that
 * points into that data on a track, and SkeletalRuntime calls Advance with the frame's delta times
 * timeScale. Callbacks run in the middle of Advance and may replace entries or add tracks, so
 * Advance keeps checking that its entry is still the current one, and Forget holds replaced
 * entries back until the step is over.
 */
#include "platform/anim/Skeletal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/assets/BuiltIns.h"
#include "platform/log/EngineLog.h"

namespace Hostrun {

std::shared_ptr<const SkeletalData> SkeletalData::Parse(std::string_view json, std::string_view file,
                                                        std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const SkeletalData> {
        if (error) *error = std::string(file) + ": " + why;
        return nullptr;
    };
    // The false turns parse exceptions off: bad text gives a discarded value, which becomes a null
    // result with a reason.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    auto anims = doc.find("animations");
    if (anims == doc.end() || !anims->is_object()) return fail("needs an \"animations\" object");
    auto data = std::make_shared<SkeletalData>();
    for (auto& [name, a] : anims->items()) {
        std::string where = "animation \"" + name + "\"";
        if (!a.is_object() || !a.contains("duration") || !a["duration"].is_number() || a["duration"].get<float>() < 0)
            return fail(where + ": needs a \"duration\" of 0 or more seconds");
        SkeletalAnimation anim{name, a["duration"].get<float>(), {}};
        if (auto ev = a.find("events"); ev != a.end()) {
            if (!ev->is_array()) return fail(where + ": \"events\" must be a list");
            for (auto& e : *ev) {
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("time") ||
                    !e["time"].is_number())
                    return fail(where + ": an event needs a \"name\" and a \"time\"");
                SkeletalEvent se{e["name"].get<std::string>(), e["time"].get<float>(), e.value("int", 0),
                                 e.value("float", 0.f), e.value("string", std::string())};
                anim.events.push_back(std::move(se));
            }
            // Advance walks events in list order, so this sort sets the order of calls; being
            // stable, it keeps the file's order for equal times.
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const SkeletalEvent& a, const SkeletalEvent& b) { return a.time < b.time; });
        }
        data->animations_.push_back(std::move(anim));
    }
    return data;
}

namespace {
// Parsed data files of one world, by path.
struct SkeletalDataCache final : WorldService {
    std::map<std::string, std::shared_ptr<const SkeletalData>, std::less<>> byPath;
};
}  // namespace

std::shared_ptr<const SkeletalData> SkeletalData::Load(const std::string& path, std::string* error) {
    World* w = World::Current();
    if (!w) return nullptr;
    auto& cache = w->Service<SkeletalDataCache>().byPath;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string why;
    auto* file = BuiltIns::Load<FileAsset>(path, &why);
    if (!file) {
        if (error) *error = path + ": " + (why.empty() ? "not a data file" : why);
        return nullptr;
    }
    auto data = Parse(file->text(), path, error);
    // Only a successful parse is stored, so a path that failed is tried again at the next call.
    if (data) cache.emplace(path, data);
    return data;
}

const SkeletalAnimation* SkeletalData::Find(std::string_view name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

// A copy takes the settings but not the entries or callbacks; it starts its own animation in
// OnFirstRun.
SkeletalAnimator::SkeletalAnimator(const SkeletalAnimator& o)
    : Behaviour(o),
      timeScale(o.timeScale),
      data_(o.data_),
      startAnimation_(o.startAnimation_),
      startLoop_(o.startLoop_),
      color_(o.color_) {}

// The runtime's list holds plain pointers, so the animator has to leave it before its memory goes.
SkeletalAnimator::~SkeletalAnimator() { OnDisabled(); }

bool SkeletalAnimator::SetData(const std::string& path) {
    std::string error;
    data_ = SkeletalData::Load(path, &error);
    if (!data_) EngineLog::Write(LogKind::Error, "SkeletalAnimator: " + error);
    return data_ != nullptr;
}

void SkeletalAnimator::Forget(std::unique_ptr<SkeletalEntry> entry) {
    if (!entry) return;
    // A callback of this entry may be what replaced it: free it later.
    if (stepping_)
        replaced_.push_back(std::move(entry));
}

SkeletalEntry* SkeletalAnimator::SetAnimation(int track, std::string_view name, bool loop) {
    const SkeletalAnimation* a = data_ ? data_->Find(name) : nullptr;
    // Checked before the track is touched, so a wrong name leaves what plays there running.
    if (!a || track < 0) {
        EngineLog::Write(LogKind::Error, "SkeletalAnimator: \"" + this->name() + "\" has no animation \"" +
                                             std::string(name) + "\"");
        return nullptr;
    }
    // Tracks skipped over stay null: setting track 2 on an empty animator gives three slots, two
    // of them empty.
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
    Forget(std::move(tracks_[static_cast<size_t>(track)]));
    tracks_[static_cast<size_t>(track)].reset(new SkeletalEntry(a, track, loop));
    return tracks_[static_cast<size_t>(track)].get();
}

SkeletalEntry* SkeletalAnimator::GetCurrent(int track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? tracks_[static_cast<size_t>(track)].get()
                                                                      : nullptr;
}

void SkeletalAnimator::ClearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) Forget(std::move(tracks_[static_cast<size_t>(track)]));
}

void SkeletalAnimator::ClearTracks() {
    for (auto& t : tracks_) Forget(std::move(t));
}

float SkeletalAnimator::AnimationLength(std::string_view name) const {
    const SkeletalAnimation* a = data_ ? data_->Find(name) : nullptr;
    return a ? a->duration : -1;
}

void SkeletalAnimator::Advance(double seconds) {
    if (seconds <= 0) return;
    stepping_ = true;
    // The size is read again on every round: a higher track that a callback adds is stepped in
    // this same call.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        SkeletalEntry* e = tracks_[i].get();
        if (!e || e->finished()) continue;
        Handle<SkeletalEntry> alive(e);
        const SkeletalAnimation& a = *e->animation_;
        double from = e->time_, to = from + seconds;
        e->time_ = to;
        // time_ counts on over loops, so the current loop's start is worked out from it: with d =
        // 2 and from = 3.5 it is 2. A step of 1 then raises events up to 4, a complete at 4, and
        // in a second pass the events up to 4.5.
        double d = a.duration;
        // Events and loop ends crossed in (from, to], in order.
        double loopStart = d > 0 ? std::floor(from / d) * d : 0;
        // A replaced entry is parked by Forget and still alive, so comparing with the track is
        // what notices a replacement.
        while (alive && tracks_[i].get() == e) {
            double loopEnd = loopStart + d;
            for (const SkeletalEvent& ev : a.events) {
                double at = loopStart + ev.time;
                // from itself is excluded, so an event at 0 is not raised on the first pass, only
                // at the start of later loops.
                if (at > from && at <= to && at <= loopEnd) {
                    e->onEvent(*e, ev);
                    if (alive && tracks_[i].get() == e) onEvent(*e, ev);
                    if (!alive || tracks_[i].get() != e) break;
                }
            }
            // Stops when the loop's end lies past this step or was already reached at from, so
            // that one end gives one complete.
            if (!alive || tracks_[i].get() != e || loopEnd > to || (from >= loopEnd && d > 0)) break;
            e->onComplete(*e);
            if (alive && tracks_[i].get() == e) onComplete(*e);
            // loop_ is read after the callbacks, so SetLoop(false) inside one ends the entry here.
            // With a duration of 0 there are no loops to walk, and a looping entry completes once
            // per step.
            if (!e->loop_ || d <= 0) {
                if (alive && !e->loop_) e->time_ = std::max(e->time_, d);
                break;
            }
            loopStart = loopEnd;
        }
    }
    stepping_ = false;
    replaced_.clear();
}

void SkeletalAnimator::OnEnabled() {
    if (World* w = World::Current()) w->Service<SkeletalRuntime>().animators_.push_back(this);
}

void SkeletalAnimator::OnDisabled() {
    if (World* w = World::Current()) std::erase(w->Service<SkeletalRuntime>().animators_, this);
}

void SkeletalAnimator::OnFirstRun() {
    // An animation already set on track 0 by other code takes precedence, even if it has finished.
    if (!startAnimation_.empty() && !GetCurrent(0)) SetAnimation(0, startAnimation_, startLoop_);
}

void SkeletalAnimator::Read(const nlohmann::json& fields) {
    // Absent fields keep their present values. The animation's name is only stored here, since
    // OnFirstRun starts it.
    if (auto it = fields.find("data"); it != fields.end() && it->is_string()) SetData(it->get<std::string>());
    startAnimation_ = fields.value("animation", startAnimation_);
    startLoop_ = fields.value("loop", startLoop_);
    timeScale = fields.value("timeScale", timeScale);
}

void SkeletalRuntime::OnFrameUpdate() {
    World* w = World::Current();
    if (!w || animators_.empty() || w->deltaTime() <= 0) return;
    // A copy, since callbacks may change the list; the find below skips animators that were
    // disabled earlier in this pass.
    std::vector<Handle<SkeletalAnimator>> now(animators_.begin(), animators_.end());
    for (auto& h : now)
        if (SkeletalAnimator* a = h.get(); a && std::find(animators_.begin(), animators_.end(), a) != animators_.end())
            a->Advance(static_cast<double>(w->deltaTime()) * a->timeScale);
}

}  // namespace Hostrun
