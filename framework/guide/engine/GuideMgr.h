#pragma once
// The table-driven guide engine's manager: which guides are tracked, which
// wait for the guide they require, and what is persisted of progress.
//
//   GuideMgr::S()->RegisterGuideTrigger<MyTrigger>();  // the game's classes
//   GuideMgr::S()->StartGuideTrack();                  // the one entry
//
// Progress lives in the key-value record (DataRecord), per guide id:
// "guide_<id>" (true once finished) and "guidekey_<id>" (the highest key-frame
// step reached, the resume point after a restart); the record is saved after
// every change of either. A step activating sends "Guide" / "Start_<id>" to
// the analytics seam (GuideAnalytics), an active step finishing "Finish_<id>";
// a guide activating sends OnGuideIdChange with its id.
//
// What a caller must know: creating the manager registers the framework's
// commands, triggers and runtime parameters under their class names; a game
// registers its own before StartGuideTrack. Guides that are over are released
// at the manager's next frame. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "framework/guide/engine/Guide.h"
#include "framework/guide/engine/GuideFactories.h"
#include "platform/scene/TypeName.h"
#include "framework/guide/tables/TDGuide.h"

namespace Ostra {

class GuideMgr : public TMonoSingleton<GuideMgr> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::GuideMgr};

    // Tracks every guide not finished yet; those whose required guide is not
    // finished wait for it.
    void StartGuideTrack();

    // Registers T under its unqualified class name. A class that cannot be
    // made without arguments is passed over; one that is not of the factory's
    // kind registers a creator that makes nothing.
    template <class T>
    void RegisterGuideCommand() {
        if constexpr (std::is_default_constructible_v<T>)
            GuideCommandFactory::S().RegisterCreator(Hostrun::TypeNameOf<T>(), &Make<AbstractGuideCommand, T>);
    }
    template <class T>
    void RegisterGuideTrigger() {
        if constexpr (std::is_default_constructible_v<T>)
            GuideTriggerFactory::S().RegisterCreator(Hostrun::TypeNameOf<T>(), &Make<ITrigger, T>);
    }
    template <class T>
    void RegisterRuntimeParam() {
        if constexpr (std::is_default_constructible_v<T>)
            RuntimeParamFactory::S().RegisterCreator(Hostrun::TypeNameOf<T>(), &MakeShared<IRuntimeParam, T>);
    }

    // Removes the guide from tracking, stores it as finished and starts the
    // guides that waited for it.
    void FinishGuide(Guide* guide);
    // Moves the guide's resume point up to the highest key-frame step reached.
    void FinishStep(GuideStep* step);
    // Starts waiting guides whose required guide is finished, again while
    // one of them finishes at once.
    void ReCheckUnTrackGuide();
    void AddTrackingGuide(std::shared_ptr<Guide> guide);
    bool IsGuideFinish(int32_t guideID) const;
    void SaveFinishGuideID(int32_t guideID);
    // The persisted resume point, else the id before the guide's first step;
    // -1 for a guide without steps.
    int32_t GetGuideLastStep(int32_t guideID) const;
    static std::string GetGuideKey(int32_t guideID) { return "guide_" + std::to_string(guideID); }
    static std::string GetLastKeyStepKey(int32_t guideID) { return "guidekey_" + std::to_string(guideID); }

    const std::vector<std::shared_ptr<Guide>>& trackingGuides() const { return m_TrackingGuideList; }
    // Ids of the guides waiting for their required guide, in list order.
    std::vector<int32_t> waitingGuideIDs() const;
    Guide* FindTrackingGuide(int32_t guideID) const;

    void OnSingletonInit() override;
    void OnFrame() override;

private:
    template <class Base, class T>
    static std::unique_ptr<Base> Make() {
        if constexpr (std::is_base_of_v<Base, T>)
            return std::make_unique<T>();
        else
            return nullptr;
    }
    template <class Base, class T>
    static std::shared_ptr<Base> MakeShared() {
        if constexpr (std::is_base_of_v<Base, T>)
            return std::make_shared<T>();
        else
            return nullptr;
    }

    // Joins the tracked list and starts tracking; a guide that cannot track
    // (it jumps, or has no trigger) is stored as finished instead. False then.
    bool TrackNewGuide(int32_t guideID);
    // Out of the tracked list, kept alive until the next frame.
    void Untrack(const Guide* guide);
    bool IsTracked(const Guide* guide) const;
    bool IsWaiting(const TDGuideTable::RowPtr& row) const;
    void EraseWaiting(const TDGuideTable::RowPtr& row);

    std::vector<std::shared_ptr<Guide>> m_TrackingGuideList;
    std::vector<TDGuideTable::RowPtr> m_UnTrackingGuide;
    std::vector<std::shared_ptr<Guide>> m_Released;
};

}  // namespace Ostra
