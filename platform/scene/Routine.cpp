/*
 * Runs coroutines across frames. Starting one puts its handle in a record slot and resumes it at
 * once; when it waits, the awaiter writes the kind of wait into that record, and a later
 * RunRoutines pass resumes the record's leaf once the wait is over. Nested routines share the
 * record of the outermost one and move its leaf as they begin and end. A slot's generation changes
 * when it is freed, which is how ids of ended routines are told apart from the slot's next user.
 */
#include "platform/scene/Routine.h"

#include <exception>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Hostrun {

// Routine plumbing -----------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // A nested routine hands control straight back to the one awaiting it. The outermost one marks
    // the record finished and returns a no-op handle, so that control falls back to Resume. Either
    // way the frame stays suspended, so its error can still be read.
    auto& p = h.promise();
    if (p.continuation) {
        p.record->leaf = p.continuation;
        return p.continuation;
    }
    p.record->finished = true;
    return std::noop_coroutine();
}

// Sharing the parent's record means a wait made at any depth is noted in one place, and the
// scheduler resumes the child rather than the parent.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    auto& child = h_.promise();
    child.record = parent.promise().record;
    child.continuation = parent;
    child.record->leaf = h_;
    return h_;
}

// Rethrowing here carries a nested routine's exception into its parent, which may catch it. Left
// uncaught up to the outermost routine, it is logged by Resume.
void Routine::await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineRecord* r = h.promise().record;
    World* w = World::Current();
    r->wait = kind;
    // RunRoutines asks for a later frame than this one, so even a wait of 0 seconds begun on frame
    // 7 ends on frame 8 at the earliest.
    r->waitFrame = w->frameCount_;
    if (kind == WaitKind::GameSeconds) r->wakeAt = w->gameTime_ + seconds;
    if (kind == WaitKind::RealSeconds) r->wakeAt = w->realTime_ + seconds;
    r->until = std::move(until);
}

// Scheduler ------------------------------------------------------------------------

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!scenit_ || dead_) return {};
    return scenit_->world_->StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (scenit_) scenit_->world_->StopRoutine(id);
}

void Behaviour::StopAllRoutines() {
    if (scenit_) scenit_->world_->StopRoutines(this);
}

RoutineId World::StartRoutine(Behaviour* owner, Routine routine) {
    // The handle is owned by hand from here on: each path must destroy it or store it in a record.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner->scenit_->activeInHierarchy_ || owner->destroyPending_) {
        h.destroy();
        EngineLog::Write(LogKind::Error, "Routine '" + owner->name() + "' could not start: its scenit is inactive");
        return {};
    }
    uint32_t slot;
    if (!freeRecords_.empty()) {
        slot = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    // The promise keeps this record's address, so records_ must not move its elements when it
    // grows.
    detail::RoutineRecord& r = records_[slot];
    r.slot = slot;
    r.root = h;
    r.leaf = h;
    r.owner = owner;
    r.wait = detail::WaitKind::None;
    r.finished = false;
    r.stopRequested = false;
    h.promise().record = &r;
    ++owner->routineCount_;
    // Taken before the first run, which may already finish the routine. Free then raises the
    // generation, and the returned id is stale but harmless.
    RoutineId id{slot, r.generation};
    liveRecords_.push_back(id);
    Resume(r);
    return id;
}

void World::Resume(detail::RoutineRecord& r) {
    Busy busy(*this);  // the routine may destroy its owner
    r.running = true;
    r.wait = detail::WaitKind::None;
    r.leaf.resume();
    r.running = false;
    if (r.finished && r.root.promise().error) {
        try {
            std::rethrow_exception(r.root.promise().error);
        } catch (const std::exception& e) {
            EngineLog::Write(LogKind::Exception, std::string("Routine ended by an exception: ") + e.what());
        } catch (...) {
            EngineLog::Write(LogKind::Exception, "Routine ended by an unknown exception");
        }
    }
    // A stop asked for during the run is carried out only now, because a frame cannot be destroyed
    // while it executes.
    if (r.finished || r.stopRequested) Free(r);
}

// The record is emptied before the frame is destroyed, since destructors of the routine's locals
// may call back into the scheduler; the check on root makes a repeated call do nothing. The
// generation skips 0 on wrap-around because 0 means no routine.
void World::Free(detail::RoutineRecord& r) {
    if (!r.root) return;
    auto root = r.root;
    r.root = {};
    r.leaf = {};
    r.until = nullptr;
    if (r.owner) --r.owner->routineCount_;
    r.owner = nullptr;
    if (++r.generation == 0) r.generation = 1;
    freeRecords_.push_back(r.slot);
    root.destroy();
}

void World::StopRoutine(RoutineId id) {
    if (!id || id.slot >= records_.size()) return;
    detail::RoutineRecord& r = records_[id.slot];
    if (r.generation != id.generation || !r.root) return;
    if (r.running)
        r.stopRequested = true;
    else
        Free(r);
}

void World::StopRoutines(Behaviour* owner) {
    if (owner->routineCount_ == 0) return;
    // Goes by index and rereads the size, as destructors run by Free may start routines and
    // lengthen the list. Stale ids stay until RunRoutines drops them.
    for (size_t i = 0; i < liveRecords_.size(); ++i) {
        RoutineId id = liveRecords_[i];
        detail::RoutineRecord& r = records_[id.slot];
        if (r.generation != id.generation || r.owner != owner || !r.root) continue;
        if (r.running)
            r.stopRequested = true;
        else
            Free(r);
    }
}

size_t World::routineCount() const { return records_.size() - freeRecords_.size(); }

void World::RunRoutines(bool endOfFrame) {
    using detail::WaitKind;
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next one.
    const size_t n = liveRecords_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineRecord& r = records_[liveRecords_[i].slot];
        if (r.generation != liveRecords_[i].generation || !r.root || r.running) continue;
        bool ready = false;
        if (endOfFrame) {
            // No frame check here: a wait for the end of the frame may end on the frame it began.
            ready = r.wait == WaitKind::EndOfFrame;
        } else if (r.waitFrame < frameCount_) {
            switch (r.wait) {
                case WaitKind::NextFrame: ready = true; break;
                // With game time 10 and a wait of 0.5, wakeAt is 10.5 and the first pass at or
                // after that resumes it.
                case WaitKind::GameSeconds: ready = gameTime_ >= r.wakeAt; break;
                case WaitKind::RealSeconds: ready = realTime_ >= r.wakeAt; break;
                case WaitKind::Until:
                    // Running while asked, so that a condition stopping its own
                    // routine does not free itself.
                    r.running = true;
                    try {
                        ready = !r.until || r.until();
                    } catch (const std::exception& e) {
                        EngineLog::Write(LogKind::Exception, std::string("Routine condition threw: ") + e.what());
                        r.stopRequested = true;
                    } catch (...) {
                        EngineLog::Write(LogKind::Exception, "Routine condition threw an unknown exception");
                        r.stopRequested = true;
                    }
                    r.running = false;
                    if (r.stopRequested) {
                        Free(r);
                        continue;
                    }
                    break;
                default: break;
            }
        }
        if (ready) Resume(r);
    }
    // Done after the loop, as erasing inside it would shift the indices still to be visited.
    std::erase_if(liveRecords_, [this](RoutineId id) {
        const auto& r = records_[id.slot];
        return r.generation != id.generation || !r.root;
    });
}

}  // namespace Hostrun
